// The Qt side of a window control that draws itself: a scroll area whose viewport shows
// the control's buffer and hands its events to the control.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/base/InputLanguage.h"
#include "platform/base/ScopeExit.h"
#include "platform/graphics/Bitmap.h"
#include "platform/gui/CustomControl.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Menus.h"
#include "platform/gui/QtClipboard.h"
#include "platform/gui/QtCursors.h"
#include "platform/gui/QtInput.h"
#include "platform/gui/QtText.h"

namespace {

// One notch of a wheel in Qt's eighths of a degree.
constexpr int WheelNotch = 120;

int32_t EffectsOf(Qt::DropActions actions) {
  int32_t effects = DROPEFFECT_NONE;
  if (actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) effects |= DROPEFFECT_LINK;
  return effects;
}

Qt::DropAction ActionOf(int32_t effect) {
  if (effect == DROPEFFECT_MOVE) return Qt::MoveAction;
  if (effect == DROPEFFECT_LINK) return Qt::LinkAction;
  return Qt::CopyAction;
}

TMouseButton ButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return mbRight;
  if (button == Qt::MiddleButton) return mbMiddle;
  return mbLeft;
}

// Drag and drop and painting under way (TCustomControl::PlatformUses): the top-level window
// that each drag loop running, each drag event being handled and each paint uses (the
// source's of a loop, the target's of an event, the painted one's, the one a resize or a scroll bar's action goes on
// with; one entry each); the
// calls that wait for the end of the uses of a window, and whether a call that runs them
// is posted.
std::vector<QPointer<QWidget>> WindowsInUse;
struct TCallAfterUse {
  QPointer<QWidget> Window;
  std::function<void()> Call;
};
std::vector<TCallAfterUse> CallsAfterUse;
bool CallsAfterUsePosted = false;

bool PlatformUsesWindow(const QWidget* window) {
  return std::find(WindowsInUse.begin(), WindowsInUse.end(), window) != WindowsInUse.end();
}

// Runs the calls whose drag or paint has ended from the event loop, once the platform's code
// that handled it has returned; a drag or paint begun meanwhile holds them until its own end.
void PostCallsAfterUse() {
  if (CallsAfterUsePosted || CallsAfterUse.empty()) return;
  CallsAfterUsePosted = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    CallsAfterUsePosted = false;
    std::vector<std::function<void()>> calls;
    for (auto waiting = CallsAfterUse.begin(); waiting != CallsAfterUse.end();) {
      if (waiting->Window && PlatformUsesWindow(waiting->Window)) {
        ++waiting;
        continue;
      }
      calls.push_back(std::move(waiting->Call));
      waiting = CallsAfterUse.erase(waiting);
    }
    for (const std::function<void()>& call : calls) Guarded(call);
  });
}

// A drag loop, a drag's event being handled, or a paint, for as long as it lasts, and the
// top-level window of widget, which it uses.
class TWindowUse {
public:
  explicit TWindowUse(QWidget& widget) : FWindow(widget.window()) { WindowsInUse.push_back(FWindow); }
  ~TWindowUse() {
    // The entry of this activity (null by now when its window went).
    const auto entry = std::find(WindowsInUse.begin(), WindowsInUse.end(), FWindow.data());
    if (entry != WindowsInUse.end()) WindowsInUse.erase(entry);
    PostCallsAfterUse();
  }
  TWindowUse(const TWindowUse&) = delete;
  TWindowUse& operator=(const TWindowUse&) = delete;

private:
  const QPointer<QWidget> FWindow;
};

// The drag events (enter, move, leave) being handled now, inside the platform's handling of
// the drag's move.
int DragEventsHandled = 0;

// The drag of this program's drag loop (DoDragDrop) is freed by the platform's drag code when
// the drag ends, dropped or cancelled (Esc). A drag that ends under the handling of its move
// (through a loop of events the handler runs, a message box) would be freed before that
// handling returns, and the platform goes on using it there: its freeing waits until no drag
// event is being handled.
class TDragKeeper : public QObject {
public:
  explicit TDragKeeper(QDrag& drag) : FDrag(&drag), FOuter(std::exchange(Current, this)) {
    drag.installEventFilter(this);
  }
  ~TDragKeeper() override { Current = FOuter; }
  TDragKeeper(const TDragKeeper&) = delete;
  TDragKeeper& operator=(const TDragKeeper&) = delete;

  // No drag event is being handled any more: the freeing that waited goes on.
  static void DragEventsDone() {
    for (TDragKeeper* keeper = Current; keeper; keeper = keeper->FOuter)
      if (std::exchange(keeper->FWaits, false) && keeper->FDrag) keeper->FDrag->deleteLater();
  }

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::DeferredDelete || DragEventsHandled == 0) return false;
    FWaits = true;
    return true;
  }

private:
  static inline TDragKeeper* Current = nullptr;
  QPointer<QDrag> FDrag;
  TDragKeeper* const FOuter;
  bool FWaits = false;
};

// The user's input that a hold (below) kept, posted again in its order: delivered from the
// event loop as the user's input still, so that a control whose input waits by then (a drop
// that the release which followed it made, whose handler runs the event loop) keeps it too.
// The window system's flag of such input is the platform's to set: the first unit of input
// that reaches a control while a kept event is delivered is taken as the user's
// (TakeRedeliveredInput).
bool RedeliveringHeldInput = false;

bool TakeRedeliveredInput() { return std::exchange(RedeliveringHeldInput, false); }

class THeldInputEvent : public QEvent {
public:
  THeldInputEvent(QObject* receiver, std::unique_ptr<QEvent> event)
      : QEvent(EventType()), Receiver(receiver), Event(std::move(event)) {}
  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  const QPointer<QObject> Receiver;
  const std::unique_ptr<QEvent> Event;
};

class THeldInputCourier : public QObject {
public:
  using QObject::QObject;
  // Posts event again to receiver, after the events posted before it.
  static void Post(QObject* receiver, std::unique_ptr<QEvent> event) {
    static QPointer<THeldInputCourier> courier;
    if (!courier) courier = new THeldInputCourier(QCoreApplication::instance());
    QCoreApplication::postEvent(courier, new THeldInputEvent(receiver, std::move(event)));
  }

protected:
  bool event(QEvent* event) override {
    if (event->type() != THeldInputEvent::EventType()) return QObject::event(event);
    auto& held = static_cast<THeldInputEvent&>(*event);
    if (!held.Receiver) return true;
    RedeliveringHeldInput = true;
    const TScopeExit delivered([] { RedeliveringHeldInput = false; });
    QCoreApplication::sendEvent(held.Receiver, held.Event.get());
    return true;
  }
};

// While a drag's enter, move or leave is handled (inside the platform's handling of the
// drag's move, which goes on with the drag afterwards), the user's keys and mouse that come
// through a loop of events the handler runs are held, and posted again in their order once
// it has returned (THeldInputCourier): a release handled meanwhile would end the drag under
// that move. Input for a modal window that came up meanwhile (a message box) goes through:
// Esc cancels the drag then (TDragKeeper keeps it meanwhile), Enter answers the box. Only
// the outermost hold holds.
class TDragEventInputHold : public QObject {
public:
  TDragEventInputHold() : FOutermost(DragEventsHandled++ == 0), FModalBefore(QApplication::activeModalWidget()) {
    if (FOutermost) QCoreApplication::instance()->installEventFilter(this);
  }
  ~TDragEventInputHold() override {
    --DragEventsHandled;
    if (!FOutermost) return;
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto& [receiver, event] : FHeld)
      if (receiver) THeldInputCourier::Post(receiver, std::move(event));
    TDragKeeper::DragEventsDone();
  }
  TDragEventInputHold(const TDragEventInputHold&) = delete;
  TDragEventInputHold& operator=(const TDragEventInputHold&) = delete;

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
        break;
      default:
        return false;
    }
    if (ForNewModalWindow(*receiver)) return false;
    FHeld.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
    return true;
  }

private:
  bool ForNewModalWindow(QObject& receiver) const {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == FModalBefore) return false;
    if (auto* widget = qobject_cast<QWidget*>(&receiver)) return widget->window() == modal;
    if (auto* window = qobject_cast<QWindow*>(&receiver)) return window == modal->windowHandle();
    return false;
  }

  const bool FOutermost;
  const QPointer<QWidget> FModalBefore;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> FHeld;
};

}  // namespace

class TCustomControlWidget : public QAbstractScrollArea {
public:
  TCustomControlWidget(TCustomControl& control, QWidget* parent) : QAbstractScrollArea(parent), FControl(control) {
    // A press takes the focus when the control is given it (Input), not when it comes: a
    // press that waits moves the focus once it is given, after the keys that came before it.
    setFocusPolicy(Qt::TabFocus);
    setFrameStyle(control.BorderSingle() ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Right clicks reach the control, which shows a menu on the release.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    ConnectBar(*horizontalScrollBar(), sbHorizontal);
    ConnectBar(*verticalScrollBar(), sbVertical);
    // A switch of the keyboard's language goes to the window with the focus.
    QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::localeChanged, this, [this] {
      if (hasFocus()) InputLocaleChanged(QGuiApplication::inputMethod()->locale());
    });
  }

  // The platform's input language becomes the locale's language; the control hears of it.
  void InputLocaleChanged(const QLocale& locale) {
    const LANGID language = FindLanguageByName(FromQString(QLocale::languageToString(locale.language())),
                                               FromQString(QLocale::territoryToString(locale.territory())));
    SetInputLanguage(language);
    FControl.RunEvent([&] { FControl.InputLanguageChanged(GetInputLanguage()); });
  }

  QScrollBar& Bar(TScrollBarKind kind) { return kind == sbVertical ? *verticalScrollBar() : *horizontalScrollBar(); }
  void SetBarPolicy(TScrollBarKind kind, Qt::ScrollBarPolicy policy) {
    if (kind == sbVertical)
      setVerticalScrollBarPolicy(policy);
    else
      setHorizontalScrollBarPolicy(policy);
  }
  void MoveFocus(bool next) { focusNextPrevChild(next); }

  void StartTimer(uint32_t id, uint32_t interval) {
    QTimer*& timer = FTimers[id];
    if (!timer) {
      timer = new QTimer(this);
      QObject::connect(timer, &QTimer::timeout, this, [this, id] { FControl.RunEvent([&] { FControl.Timer(id); }); });
    }
    timer->start(static_cast<int>(interval));
  }
  void StopTimer(uint32_t id) {
    const auto found = FTimers.find(id);
    if (found == FTimers.end()) return;
    delete found->second;
    FTimers.erase(found);
  }

  // The caret blinks while it is shown; a change of it starts an on phase.
  void RestartCaretBlink() {
    FCaretOn = true;
    const int period = QApplication::cursorFlashTime() / 2;
    if (!FControl.CaretShown() || period <= 0) {
      if (FCaretTimer) FCaretTimer->stop();
      return;
    }
    if (!FCaretTimer) {
      FCaretTimer = new QTimer(this);
      QObject::connect(FCaretTimer, &QTimer::timeout, this, [this] {
        FCaretOn = !FCaretOn;
        const TRect c = FControl.CaretRect();
        viewport()->update(QRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top));
      });
    }
    FCaretTimer->start(period);
  }

  // The place and buttons of the mouse's last unit of input given to the control (client
  // coordinates), and the keys held with the unit being given (none between units: the
  // keyboard's state then).
  QPoint MousePoint{0, 0};
  Qt::MouseButtons Buttons = Qt::NoButton;
  std::optional<Qt::KeyboardModifiers> UnitModifiers;

protected:
  // Tab and Shift+Tab go to the control when it takes them, before focus navigation.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::KeyPress && FControl.TakesTabs()) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        keyPressEvent(key);
        return true;
      }
    }
    return QAbstractScrollArea::event(event);
  }

  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::ToolTip && !FControl.ActiveHint().empty()) {
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), ToQString(FControl.ActiveHint()), viewport());
      return true;
    }
    if (event->type() == QEvent::Leave) FControl.RunEvent([this] { FControl.MouseLeave(); });
    return QAbstractScrollArea::viewportEvent(event);
  }

  void paintEvent(QPaintEvent* event) override {
    // The painting calls the program's handlers (the style sheet's, the tables'), which may
    // run the event loop while the user closes the window: the close waits until the
    // platform's painting of the window, which goes on using it and its backing store, has
    // returned (TCustomForm::Close).
    const TWindowUse painting(*this);
    const QRect r = event->rect();
    FControl.RunEvent([&] { FControl.PaintInvalid(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}); });
    const TBitmap& buffer = *FControl.FBuffer;
    const QRect area = r.intersected(QRect(0, 0, buffer.Width(), buffer.Height()));
    if (area.isEmpty()) return;
    QImage image(area.size(), QImage::Format_BGR888);
    for (int y = 0; y < area.height(); ++y)
      std::memcpy(image.scanLine(y), buffer.ScanLine(area.top() + y) + 3 * area.left(),
                  static_cast<size_t>(3 * area.width()));
    QPainter painter(viewport());
    painter.drawImage(area.topLeft(), image);
    // The caret over the buffer's pixels, inverting them, in its blink's on phase.
    if (FControl.CaretShown() && FCaretOn) {
      const TRect c = FControl.CaretRect();
      const QRect caret = QRect(c.Left, c.Top, c.Right - c.Left, c.Bottom - c.Top).intersected(area);
      if (!caret.isEmpty()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(caret, Qt::white);
      }
    }
  }

  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    ClientSizeChanged();
  }

  // The mouse's input: the button, the keys and buttons held and the client point.
  void mousePressEvent(QMouseEvent* event) override {
    const TMouseButton button = ButtonOf(event->button());
    const TShiftState shift = Shift(*event);
    const QPoint p = event->position().toPoint();
    Input(*event, false, [button, shift, p](TCustomControl& control) {
      control.MouseDown(button, shift, p.x(), p.y());
      return true;
    });
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    const TMouseButton button = ButtonOf(event->button());
    const TShiftState shift = Shift(*event) | ssDouble;
    const QPoint p = event->position().toPoint();
    Input(*event, false, [button, shift, p](TCustomControl& control) {
      if (button == mbLeft) control.DblClick();
      control.MouseDown(button, shift, p.x(), p.y());
      return true;
    });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    const TShiftState shift = Shift(*event);
    const QPoint p = event->position().toPoint();
    Input(
        *event, false,
        [shift, p](TCustomControl& control) {
          control.MouseMove(shift, p.x(), p.y());
          return true;
        },
        true);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const TMouseButton button = ButtonOf(event->button());
    const TShiftState shift = Shift(*event);
    const TPoint p{event->position().toPoint().x(), event->position().toPoint().y()};
    Input(*event, false, [button, shift, p](TCustomControl& control) {
      control.MouseUp(button, shift, p.X, p.Y);
      if (button == mbRight && !control.ContextPopup(p)) control.ShowPopupMenu(p);
      return true;
    });
  }
  void wheelEvent(QWheelEvent* event) override {
    FWheel += event->angleDelta().y();
    const int notches = -(FWheel / WheelNotch);
    FWheel %= WheelNotch;
    const TShiftState shift = ShiftOf(event->modifiers());
    bool used = true;
    if (notches != 0)
      used = Input(*event, false,
                   [shift, notches](TCustomControl& control) { return control.MouseWheel(shift, notches); });
    event->setAccepted(used);
  }
  // The keys' input: KeyDown, then the text the key typed when KeyDown left the key, as one
  // unit.
  void keyPressEvent(QKeyEvent* event) override {
    // The menu key: the control's menu at the client area's top-left corner.
    if (event->key() == Qt::Key_Menu) {
      Input(*event, true, [](TCustomControl& control) {
        if (!control.ContextPopup(TPoint{-1, -1})) control.ShowPopupMenu(TPoint{0, 0});
        return true;
      });
      return;
    }
    const uint16_t key = VirtualKey(*event);
    const TShiftState shift = ShiftOf(event->modifiers());
    const WideString text = FromQString(event->text());
    if (key == 0 && text.empty()) {
      event->ignore();
      return;
    }
    event->setAccepted(Input(*event, true, [key, shift, text](TCustomControl& control) {
      const bool used = key != 0 && control.KeyDown(key, shift);
      return used || (!text.empty() && control.KeyText(text, shift));
    }));
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    const uint16_t key = VirtualKey(*event);
    const TShiftState shift = ShiftOf(event->modifiers());
    if (key != 0 && !event->isAutoRepeat())
      Input(*event, true, [key, shift](TCustomControl& control) {
        control.KeyUp(key, shift);
        return true;
      });
    event->ignore();
  }
  void focusInEvent(QFocusEvent* event) override {
    QAbstractScrollArea::focusInEvent(event);
    TFocusArrival arrival = faOther;
    if (event->reason() == Qt::TabFocusReason) arrival = faTab;
    if (event->reason() == Qt::BacktabFocusReason) arrival = faBacktab;
    if (event->reason() == Qt::MouseFocusReason) arrival = faMouse;
    FControl.RunEvent([&] { FControl.DoEnter(arrival); });
  }
  void focusOutEvent(QFocusEvent* event) override {
    QAbstractScrollArea::focusOutEvent(event);
    FControl.RunEvent([&] { FControl.DoExit(); });
  }
  // The control moves its pixels itself when it scrolls.
  void scrollContentsBy(int, int) override {}

  // Drags over the viewport, in client coordinates; an effect of none refuses.
  void dragEnterEvent(QDragEnterEvent* event) override {
    const TDragEventInputHold hold;
    HandleDrag(*event, [this](const IDataObject& data, TShiftState shift, int32_t x, int32_t y, int32_t allowed) {
      return FControl.DragEnter(data, shift, x, y, allowed);
    });
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    const TDragEventInputHold hold;
    HandleDrag(*event, [this](const IDataObject&, TShiftState shift, int32_t x, int32_t y, int32_t allowed) {
      return FControl.DragOver(shift, x, y, allowed);
    });
  }
  void dragLeaveEvent(QDragLeaveEvent* event) override {
    const TWindowUse activity(*this);
    const TDragEventInputHold hold;
    FControl.RunEvent([&] { FControl.DragLeave(); });
    event->accept();
  }
  void dropEvent(QDropEvent* event) override {
    const TWindowUse activity(*this);
    // A drop refused ends the drag over the window.
    if (FControl.RefusesDrags()) {
      FControl.RunEvent([&] { FControl.DragLeave(); });
      event->ignore();
      return;
    }
    HandleDrag(*event, [this](const IDataObject& data, TShiftState shift, int32_t x, int32_t y, int32_t allowed) {
      return FControl.Drop(data, shift, x, y, allowed);
    });
  }

  // Input methods: the composed text goes to the control, the queries are answered from
  // it (its client coordinates moved onto this widget, whose viewport they are).
  void inputMethodEvent(QInputMethodEvent* event) override {
    const WideString commit = FromQString(event->commitString());
    const WideString preedit = FromQString(event->preeditString());
    Input(*event, true, [commit, preedit](TCustomControl& control) {
      control.InputMethodText(commit, preedit);
      return true;
    });
    event->accept();
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    switch (query) {
      case Qt::ImEnabled:
        return FControl.InputMethodEnabled();
      case Qt::ImCursorRectangle:
        return ToWidget(FControl.InputMethodCursor());
      case Qt::ImInputItemClipRectangle:
        return ToWidget(FControl.InputMethodArea());
      case Qt::ImFont: {
        WideString name;
        int32_t heightPx = 0;
        if (!FControl.InputMethodFont(name, heightPx)) break;
        QFont font(ToQString(name));
        if (heightPx > 0) font.setPixelSize(heightPx);
        return font;
      }
      default:
        break;
    }
    return QAbstractScrollArea::inputMethodQuery(query);
  }

private:
  void ConnectBar(QScrollBar& bar, TScrollBarKind kind) {
    QObject::connect(&bar, &QAbstractSlider::actionTriggered, this, [this, &bar, kind](int action) {
      static constexpr std::pair<int, TScrollCode> Codes[] = {
          {QAbstractSlider::SliderSingleStepAdd, scLineDown},
          {QAbstractSlider::SliderSingleStepSub, scLineUp},
          {QAbstractSlider::SliderPageStepAdd, scPageDown},
          {QAbstractSlider::SliderPageStepSub, scPageUp},
          {QAbstractSlider::SliderToMinimum, scTop},
          {QAbstractSlider::SliderToMaximum, scBottom},
          {QAbstractSlider::SliderMove, scTrack},
      };
      const auto found =
          std::find_if(std::begin(Codes), std::end(Codes), [action](const auto& c) { return c.first == action; });
      if (found == std::end(Codes)) return;
      const TScrollCode code = found->second;
      const int32_t position = bar.sliderPosition();
      // The bar's own code goes on with the bar once this signal returns: a close of the
      // window (by a handler that the scrolling tells, which runs the event loop) waits for
      // it, as it waits for a drag's event, so that the bar is not freed under it.
      const TWindowUse activity(*this);
      FControl.RunEvent([&] { FControl.ScrollBarCommand(kind, code, position); });
      // The bar shows where the control went.
      bar.setSliderPosition(FControl.FBars[kind].Pos);
    });
    QObject::connect(&bar, &QAbstractSlider::sliderReleased, this, [this, &bar, kind] {
      const int32_t position = bar.sliderPosition();
      const TWindowUse activity(*this);
      FControl.RunEvent([&] { FControl.ScrollBarCommand(kind, scPosition, position); });
      bar.setSliderPosition(FControl.FBars[kind].Pos);
    });
  }

  // Input of the window system (CustomControl.h) runs now as an event, or waits while the
  // control's input waits; an event the program sent runs now. Whether it was used (input
  // that waits counts as used).
  bool Input(const QEvent& event, bool keyboard, std::function<bool(TCustomControl&)> giveTo, bool move = false) {
    TUnitState state;
    if (const auto* input = dynamic_cast<const QInputEvent*>(&event)) state.Modifiers = input->modifiers();
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(&event)) {
      state.Mouse = std::pair(mouse->position().toPoint(), mouse->buttons());
      state.TakesFocus = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    }
    TCustomControl::TInput input{
        keyboard,
        [state, giveTo = std::move(giveTo)](TCustomControl& control) { return GiveInState(control, state, giveTo); },
        move, state.TakesFocus};
    const bool fromTheUser = TakeRedeliveredInput() || event.spontaneous();
    if (fromTheUser && FControl.InputWaits()) {
      FControl.HoldInput(std::move(input));
      return true;
    }
    return FControl.GiveInput(input);
  }

  // What the window system reported with a unit of input: the mouse's place and buttons
  // (a unit of the mouse), whether it takes the focus (a press), the keys held.
  struct TUnitState {
    std::optional<std::pair<QPoint, Qt::MouseButtons>> Mouse;
    bool TakesFocus = false;
    std::optional<Qt::KeyboardModifiers> Modifiers;
  };
  // A unit given to control: while the control handles it, the control reads the state the
  // unit came with (MousePos, ShiftState), whenever it is given, so that a unit that waited
  // is handled as it would have been at once; a press first takes the focus, as the window
  // system gives it to a window clicked. The control may go while it handles the unit.
  static bool GiveInState(TCustomControl& control, const TUnitState& state,
                          const std::function<bool(TCustomControl&)>& giveTo) {
    const QPointer<TCustomControlWidget> widget = static_cast<TCustomControlWidget*>(control.Widget());
    if (!widget) return giveTo(control);
    if (state.Mouse) std::tie(widget->MousePoint, widget->Buttons) = *state.Mouse;
    if (state.TakesFocus && widget->isEnabled()) widget->setFocus(Qt::MouseFocusReason);
    const std::optional<Qt::KeyboardModifiers> outer = std::exchange(widget->UnitModifiers, state.Modifiers);
    const TScopeExit restore([widget, outer] {
      if (widget) widget->UnitModifiers = outer;
    });
    return giveTo(control);
  }

  TShiftState Shift(const QMouseEvent& event) const { return ShiftOf(event.modifiers(), event.buttons()); }

  // Hands a drag event to the control and answers it with the effect the control gives
  // (none while the control refuses drags).
  template <typename TCall>
  void HandleDrag(QDropEvent& event, TCall call) {
    const TWindowUse activity(*this);
    if (FControl.RefusesDrags()) {
      AnswerDrag(event, DROPEFFECT_NONE);
      return;
    }
    const QPoint p = event.position().toPoint();
    const TMimeDataObject data(*event.mimeData());
    const TShiftState shift = ShiftOf(event.modifiers(), event.buttons());
    const int32_t allowed = EffectsOf(event.possibleActions());
    int32_t effect = DROPEFFECT_NONE;
    FControl.RunEvent([&] { effect = call(data, shift, p.x(), p.y(), allowed); });
    AnswerDrag(event, effect);
  }
  void AnswerDrag(QDropEvent& event, int32_t effect) {
    if (effect == DROPEFFECT_NONE) {
      event.ignore();
      return;
    }
    event.setDropAction(ActionOf(effect));
    event.accept();
  }
  QRect ToWidget(const TRect& r) const {
    return QRect(viewport()->mapTo(this, QPoint(r.Left, r.Top)), QSize(r.Right - r.Left, r.Bottom - r.Top));
  }

public:
  void ClientSizeChanged() {
    const QSize size = viewport()->size();
    const TBitmap& buffer = *FControl.FBuffer;
    if (size.width() == buffer.Width() && size.height() == buffer.Height()) return;
    FControl.ResizeBuffer(size.width(), size.height());
    // Qt's resizing goes on with this widget once the control's handlers have run.
    const TWindowUse activity(*this);
    FControl.RunEvent([this] { FControl.Resize(); });
  }

private:
  TCustomControl& FControl;
  std::map<uint32_t, QTimer*> FTimers;
  int FWheel = 0;
  QTimer* FCaretTimer = nullptr;
  bool FCaretOn = true;
};

namespace {

TCustomControlWidget* WidgetOf(const TCustomControl& control) {
  return static_cast<TCustomControlWidget*>(control.Widget());
}

}  // namespace

QWidget* TCustomControl::CreateWidget(QWidget* parent) { return new TCustomControlWidget(*this, parent); }

QWidget* TCustomControl::ChildrenWidget() const { return Widget() ? WidgetOf(*this)->viewport() : nullptr; }

void TCustomControl::InitWidget() {
  TWinControl::InitWidget();
  TCustomControlWidget& widget = *WidgetOf(*this);
  ShowScrollBar(sbHorizontal);
  ShowScrollBar(sbVertical);
  ShowCursor();
  widget.setAcceptDrops(FAcceptDrops);
  widget.viewport()->setAcceptDrops(FAcceptDrops);
  widget.setAttribute(Qt::WA_InputMethodEnabled, FInputMethodEnabled);
  for (const auto& [id, interval] : FTimers) widget.StartTimer(id, interval);
  widget.RestartCaretBlink();
  FCanvas->OnChange = [this] {
    if (!FPainting) ShowBuffer();
  };
  widget.ClientSizeChanged();
}

int32_t TCustomControl::ClientWidth() const {
  if (Widget()) return WidgetOf(*this)->viewport()->width();
  return std::max(Width() - (FBorderSingle ? 2 : 0), 0);
}

int32_t TCustomControl::ClientHeight() const {
  if (Widget()) return WidgetOf(*this)->viewport()->height();
  return std::max(Height() - (FBorderSingle ? 2 : 0), 0);
}

void TCustomControl::Invalidate() { InvalidateRect(TRect{0, 0, FBuffer->Width(), FBuffer->Height()}); }

void TCustomControl::ShowBuffer() {
  if (Widget()) WidgetOf(*this)->viewport()->update();
}

void TCustomControl::Update() {
  if (!Widget() || IsRectEmpty(FInvalid)) return;
  WidgetOf(*this)->viewport()->repaint(
      QRect(FInvalid.Left, FInvalid.Top, FInvalid.Right - FInvalid.Left, FInvalid.Bottom - FInvalid.Top));
}

void TCustomControl::Refresh() {
  InvalidateRect(TRect{0, 0, FBuffer->Width(), FBuffer->Height()});
  Update();
}

void TCustomControl::ShowScrollBar(TScrollBarKind kind) {
  if (!Widget()) return;
  TCustomControlWidget& widget = *WidgetOf(*this);
  const TScrollBarState& state = FBars[kind];
  QScrollBar& bar = widget.Bar(kind);
  const bool scrolls = state.Max - state.Min + 1 > state.Page && state.Page >= 0;
  const QSignalBlocker blocker(bar);
  bar.setRange(state.Min, std::max(state.Min, state.Max - std::max(state.Page, 1) + 1));
  bar.setPageStep(std::max(state.Page, 1));
  bar.setValue(state.Pos);
  bar.setEnabled(scrolls);
  const bool shown = state.Visible && (scrolls || state.DisableNoScroll);
  widget.SetBarPolicy(kind, shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // A bar that came or went changed the client area now, not when Qt gets to it.
  widget.ClientSizeChanged();
}

bool TCustomControl::ScrollBarShown(TScrollBarKind kind) const {
  if (!Widget()) return false;
  const TCustomControlWidget& widget = *WidgetOf(*this);
  return (kind == sbVertical ? widget.verticalScrollBarPolicy() : widget.horizontalScrollBarPolicy()) ==
         Qt::ScrollBarAlwaysOn;
}

void TCustomControl::CreateCaret(int32_t width, int32_t height) {
  const TRect before = CaretRect();
  FCaret = TCaretState{true, 1, FCaret.X, FCaret.Y, std::max(width, 0), std::max(height, 0)};
  ShowCaretChange(before);
}

void TCustomControl::DestroyCaret() {
  const TRect before = CaretRect();
  FCaret.Exists = false;
  FCaret.HideCount = 0;
  ShowCaretChange(before);
}

void TCustomControl::SetCaretPos(int32_t x, int32_t y) {
  const TRect before = CaretRect();
  FCaret.X = x;
  FCaret.Y = y;
  ShowCaretChange(before);
  // Composition follows the caret.
  if (FInputMethodEnabled) InputMethodUpdate();
}

void TCustomControl::ShowCaret() {
  if (!FCaret.Exists || FCaret.HideCount == 0) return;
  --FCaret.HideCount;
  ShowCaretChange(CaretRect());
}

void TCustomControl::HideCaret() {
  if (!FCaret.Exists) return;
  ++FCaret.HideCount;
  ShowCaretChange(CaretRect());
}

TRect TCustomControl::CaretRect() const {
  if (!FCaret.Exists) return TRect{0, 0, 0, 0};
  return TRect{FCaret.X, FCaret.Y, FCaret.X + FCaret.Width, FCaret.Y + FCaret.Height};
}

void TCustomControl::ShowCaretChange(const TRect& before) {
  if (!Widget()) return;
  TCustomControlWidget& widget = *WidgetOf(*this);
  const TRect now = CaretRect();
  widget.viewport()->update(QRect(before.Left, before.Top, before.Right - before.Left, before.Bottom - before.Top));
  widget.viewport()->update(QRect(now.Left, now.Top, now.Right - now.Left, now.Bottom - now.Top));
  widget.RestartCaretBlink();
}

void TCustomControl::ShowCursor() {
  if (Widget()) WidgetOf(*this)->viewport()->setCursor(ScreenCursorToQt(FCursor));
}

void TCustomControl::SetTimer(uint32_t id, uint32_t interval) {
  FTimers[id] = interval;
  if (Widget()) WidgetOf(*this)->StartTimer(id, interval);
}

void TCustomControl::KillTimer(uint32_t id) {
  FTimers.erase(id);
  if (Widget()) WidgetOf(*this)->StopTimer(id);
}

void TCustomControl::ActivateHint(const WideString& text) {
  FActiveHint = text;
  if (!Widget()) return;
  if (text.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(QCursor::pos(), ToQString(text), WidgetOf(*this)->viewport());
}

TPoint TCustomControl::ClientToScreen(const TPoint& point) const {
  if (!Widget()) return point;
  const QPoint p = WidgetOf(*this)->viewport()->mapToGlobal(QPoint(point.X, point.Y));
  return TPoint{p.x(), p.y()};
}

TPoint TCustomControl::ScreenToClient(const TPoint& point) const {
  if (!Widget()) return point;
  const QPoint p = WidgetOf(*this)->viewport()->mapFromGlobal(QPoint(point.X, point.Y));
  return TPoint{p.x(), p.y()};
}

TPoint TCustomControl::MousePos() const {
  if (!Widget()) return TPoint{0, 0};
  const QPoint p = WidgetOf(*this)->MousePoint;
  return TPoint{p.x(), p.y()};
}

void TCustomControl::PostCall(std::function<void()> call) {
  if (!QCoreApplication::instance()) {
    call();
    return;
  }
  QTimer::singleShot(0, QCoreApplication::instance(), [call = std::move(call)] { Guarded(call); });
}

void TCustomControl::RunEvent(const std::function<void()>& handler) { Guarded(handler); }

bool TCustomControl::PlatformUses(const TWinControl& control) {
  return control.Widget() && PlatformUsesWindow(control.Widget()->window());
}

void TCustomControl::AfterPlatformUseOf(const TWinControl& control, std::function<void()> call) {
  if (!PlatformUses(control)) {
    call();
    return;
  }
  CallsAfterUse.push_back(TCallAfterUse{control.Widget()->window(), std::move(call)});
}

void TCustomControl::ShowPopupMenu(const TPoint& point) {
  for (TControl* c = this; c; c = c->Parent()) {
    TPopupMenu* menu = c->PopupMenu();
    if (!menu) continue;
    if (!menu->AutoPopup()) return;
    const TPoint at = ClientToScreen(point);
    menu->SetPopupComponent(this);
    menu->Popup(at.X, at.Y);
    return;
  }
}

void TCustomControl::FocusNextControl(bool backward) {
  if (Widget()) WidgetOf(*this)->MoveFocus(!backward);
}

TShiftState TCustomControl::ShiftState() const {
  const TCustomControlWidget* widget = Widget() ? WidgetOf(*this) : nullptr;
  const Qt::MouseButtons buttons = widget ? widget->Buttons : Qt::NoButton;
  const Qt::KeyboardModifiers keys =
      widget && widget->UnitModifiers ? *widget->UnitModifiers : QGuiApplication::queryKeyboardModifiers();
  return ShiftOf(keys, buttons);
}

int32_t TCustomControl::WheelScrollLines() { return QApplication::wheelScrollLines(); }

void TCustomControl::SetAcceptDrops(bool value) {
  FAcceptDrops = value;
  if (!Widget()) return;
  WidgetOf(*this)->setAcceptDrops(value);
  WidgetOf(*this)->viewport()->setAcceptDrops(value);
}

void TCustomControl::SetInputMethodEnabled(bool value) {
  FInputMethodEnabled = value;
  if (!Widget()) return;
  WidgetOf(*this)->setAttribute(Qt::WA_InputMethodEnabled, value);
  if (WidgetOf(*this)->hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

void TCustomControl::InputMethodUpdate() {
  if (Widget() && WidgetOf(*this)->hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImInputItemClipRectangle | Qt::ImFont);
}

int32_t TCustomControl::DoDragDrop(const TDataObject& data, int32_t allowedEffects) {
  if (!Widget()) return DROPEFFECT_NONE;
  // Qt's drag manager frees the drag once it has ended (deleteLater, or the platform's
  // drag code when that keeps it for a late drop answer): it is not deleted here.
  auto* drag = new QDrag(WidgetOf(*this));
  drag->setMimeData(ToMimeData(data));
  Qt::DropActions actions;
  if (allowedEffects & DROPEFFECT_COPY) actions |= Qt::CopyAction;
  if (allowedEffects & DROPEFFECT_MOVE) actions |= Qt::MoveAction;
  if (allowedEffects & DROPEFFECT_LINK) actions |= Qt::LinkAction;
  const TWindowUse activity(*WidgetOf(*this));
  const TDragKeeper keeper(*drag);
  const bool overrideCursorBefore = QGuiApplication::overrideCursor() != nullptr;
  const Qt::DropAction done = drag->exec(actions, Qt::CopyAction);
  // A drag that ended under the handling of its move had its cursor set again there, after
  // the drag took its cursor away: it goes with the drag.
  if (!overrideCursorBefore)
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (done == Qt::MoveAction) return DROPEFFECT_MOVE;
  if (done == Qt::LinkAction) return DROPEFFECT_LINK;
  return done == Qt::CopyAction ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}
