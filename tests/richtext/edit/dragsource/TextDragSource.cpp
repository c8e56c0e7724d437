// A second process that drags text onto a point of the screen through the platform's drag
// loop, as another program's window does: text-drag-source <x> <y> <text> shows a small
// window, presses on it and drags the text; inside the drag's loop the mouse moves to the
// screen point (x, y) and is released there. The program then keeps its loop running a
// while, so that the window that took the drop can read the text from it, and ends: 0 when
// the drop was taken, 1 when not, 2 for wrong arguments.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <utility>

namespace {

// How long the program serves the text after the drop, and waits for the target's answer at
// most, in milliseconds.
constexpr int ServeAfterTheDropMs = 1500;
constexpr int WaitForTheAnswerMs = 5000;

class TTextDragSource : public QWidget {
public:
  TTextDragSource(QPoint target, QString text) : FTarget(target), FText(std::move(text)) {
    setGeometry(700, 500, 80, 60);
  }

  // The press, then a move that begins the drag; the drag's action.
  Qt::DropAction Drag() {
    QTest::mousePress(this, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(this, QPoint(40, 20));
    return FAction;
  }

protected:
  void mouseMoveEvent(QMouseEvent*) override {
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(FText);
    drag->setMimeData(mime);
    // Inside the drag's loop: over the target; the release there once the target answered
    // that it takes the drop (the window system carries the answer back a moment later), or
    // after a while without an answer.
    QObject::connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
      if (action != Qt::IgnoreAction) Release();
    });
    QTimer::singleShot(0, this, [this] { QTest::mouseMove(this, mapFromGlobal(FTarget)); });
    QTimer::singleShot(WaitForTheAnswerMs, this, [this] { Release(); });
    FAction = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  }

private:
  void Release() {
    if (FReleased) return;
    FReleased = true;
    QTest::mouseRelease(this, Qt::LeftButton, {}, mapFromGlobal(FTarget));
  }

  QPoint FTarget;
  QString FText;
  Qt::DropAction FAction = Qt::IgnoreAction;
  bool FReleased = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 4) return 2;
  TTextDragSource source(QPoint(std::atoi(argv[1]), std::atoi(argv[2])), QString::fromUtf8(argv[3]));
  source.show();
  if (!QTest::qWaitForWindowExposed(&source)) return 2;
  const Qt::DropAction action = source.Drag();
  QTimer::singleShot(ServeAfterTheDropMs, &application, &QApplication::quit);
  QApplication::exec();
  return action == Qt::IgnoreAction ? 1 : 0;
}
