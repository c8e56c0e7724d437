// A deadline for one event of a storm of a user's events. An event that does not end holds
// the input in a loop of its own (a drag loop that no release ends, a modal window), where
// keys reach nothing and the storm would wait for good. Once the deadline's time has passed
// its timer runs inside any loop the event runs, and asks whether that loop holds the
// input: it types a key that edits nothing (Shift) as the window system types it. A key
// that reaches the form shows a loop that lets the input through: the event is only slow
// (on a loaded machine it takes as long as it takes), and the deadline looks again after
// its time. A key that reaches nothing twice, a moment apart (timers due by then, such as
// the one that releases a drag, have run in between), shows a loop that holds the input:
// the deadline says what held it and ends it (the platform's drag cancelled, the modal
// window closed), so that the storm fails with its script instead of hanging. Load changes
// when the verdict comes, never what it is.
#pragma once

#include <QApplication>
#include <QDrag>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

// Whether the window answers a key: typed as the window system types it, the key reaches a
// shown window of the form (no loop of an event, such as a drag loop that no release
// ends, ate it on the way).
class TKeyAnswer : public QObject {
public:
  explicit TKeyAnswer(QWidget& form) : FForm(form) { QCoreApplication::instance()->installEventFilter(this); }
  ~TKeyAnswer() override { QCoreApplication::instance()->removeEventFilter(this); }
  // Whether the key that type presses was answered.
  bool Answers(const std::function<void()>& type) {
    FReached = false;
    type();
    return FReached;
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress)
      if (auto* widget = qobject_cast<QWidget*>(watched);
          widget && widget->window() == &FForm && widget->isVisible() && widget->isEnabled())
        FReached = true;
    return false;
  }

private:
  QWidget& FForm;
  bool FReached = false;
};

class TEventDeadline {
public:
  TEventDeadline(QWidget& form, int milliseconds) : FForm(form), FAnswer(form), FMilliseconds(milliseconds) {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
  }

  // Runs event; what held the input in a loop of the event, empty when the event ended.
  std::string Run(const std::function<void()>& event) {
    FHeld.clear();
    FUnanswered = false;
    FTimer.start(FMilliseconds);
    event();
    FTimer.stop();
    return FHeld;
  }

private:
  // The pause between the two keys that find a loop holding the input.
  static constexpr int SecondLookMs = 500;

  void Look() {
    const bool answered = FAnswer.Answers([this] { QTest::keyClick(FForm.windowHandle(), Qt::Key_Shift); });
    if (answered || !FUnanswered) {
      FUnanswered = !answered;
      FTimer.start(answered ? FMilliseconds : SecondLookMs);
      return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      FHeld = std::string("a modal window (") + modal->metaObject()->className() + ")";
      modal->close();
      return;
    }
    FHeld = "a loop inside the event, ended by cancelling the platform's drag";
    QDrag::cancel();
  }

  QWidget& FForm;
  TKeyAnswer FAnswer;
  const int FMilliseconds;
  QTimer FTimer;
  bool FUnanswered = false;
  std::string FHeld;
};
