// A deadline for one event of a storm of a user's events: an event that has not ended by
// then holds the input in a loop of its own (a drag loop that no release ends, a modal
// window), where keys reach nothing and the storm would wait for good. The deadline's
// timer runs inside that loop: it says what held the input and ends it (the platform's
// drag cancelled, the modal window closed), so that the storm fails with its script
// instead of hanging.
#pragma once

#include <QApplication>
#include <QDrag>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

class TEventDeadline {
public:
  explicit TEventDeadline(int milliseconds) {
    FTimer.setSingleShot(true);
    FTimer.setInterval(milliseconds);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { EndTheLoop(); });
  }

  // Runs event; what held the input past the deadline, empty when it ended in time.
  std::string Run(const std::function<void()>& event) {
    FHeld.clear();
    FTimer.start();
    event();
    FTimer.stop();
    return FHeld;
  }

private:
  void EndTheLoop() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      FHeld = std::string("a modal window (") + modal->metaObject()->className() + ")";
      modal->close();
      return;
    }
    FHeld = "a loop inside the event, ended by cancelling the platform's drag";
    QDrag::cancel();
  }

  QTimer FTimer;
  std::string FHeld;
};
