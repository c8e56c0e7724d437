// The window of a rich view on screen: the control of the GUI layer that shows a rich
// view control's document (RichPane.h of the layout) and is its window host. It paints
// the document through the document's buffered painting into its client area, shows the
// scroll bars the control asks for and turns their commands, the mouse, the wheel, the
// keyboard, the focus and the timers into the control's calls; it gives the document the
// mouse cursor, the hints, the clipboard and drags.
//
// The control is not owned; it must outlive the window or be told of its end through
// the window's destruction (the window leaves the control without a host).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "platform/gui/Clipbrd.h"
#include "platform/gui/CustomControl.h"
#include "richtext/layout/view/RPWindowHost.h"

class TCustomRichPane;
class TRPScroller;

// Copying into the system clipboard: opened and emptied, then closed.
class TRPClipboardSink : public IRPClipboard {
public:
  void Open() override;
  void Close() override;
  void SetText(const AnsiString& text) override { Clipboard().SetTextBuf(text); }
  void SetUnicodeText(const WideString& text) override { Clipboard().SetUnicodeText(text); }
  void SetGraphic(const TGraphic& graphic) override { Clipboard().Assign(graphic); }
  void SetData(uint32_t format, const AnsiString& bytes) override { Clipboard().SetBuffer(format, bytes); }
};

// The data of a drag, gathered before it starts.
class TRPDragDataSink : public IRPClipboard {
public:
  void SetText(const AnsiString& text) override { Data.SetTextBuf(text); }
  void SetUnicodeText(const WideString& text) override { Data.SetUnicodeText(text); }
  void SetGraphic(const TGraphic& graphic) override { Data.Assign(graphic); }
  void SetData(uint32_t format, const AnsiString& bytes) override { Data.SetBuffer(format, bytes); }
  TDataObject Data;
};

class TRPWindow : public TCustomControl, public IRPWindowHost, public IRPControlParent {
public:
  TRPWindow(TComponent* owner, TCustomRichPane& pane);
  ~TRPWindow() override;

  TCustomRichPane& Pane() const { return FPane; }

  // --- The host of the control (RPWindowHost.h) ------------------------------------------
  void InvalidateRect(const TRect& rect) override { TCustomControl::InvalidateRect(rect); }
  void Invalidate() override { TCustomControl::Invalidate(); }
  void Refresh() override { TCustomControl::Refresh(); }
  void Update() override { TCustomControl::Update(); }
  TCanvas* WindowCanvas() override { return &Canvas(); }
  void SetCursor(TCursor cursor) override { TCustomControl::SetCursor(cursor); }
  TCursor GetCursor() const override { return Cursor(); }
  void SetFocus() override { TWinControl::SetFocus(); }
  TPoint ClientToScreen(const TPoint& point) const override { return TCustomControl::ClientToScreen(point); }
  TPoint GetMousePos() const override { return MousePos(); }
  TShiftState GetShiftState() const override { return ShiftState(); }
  void ActivateHint(const WideString& text) override { TCustomControl::ActivateHint(text); }
  void PostCall(std::function<void()> call) override { TCustomControl::PostCall(std::move(call)); }
  IRPClipboard* Clipboard() override { return &FClipboard; }
  // The platform's drag loop, in which drags over the windows of the root control are taken
  // while the call that started the drag runs. Refused (none) while waiting input is given
  // on: the press that began it went up long ago, and the loop would wait for a release
  // that has come already.
  int32_t DoDragDrop(const std::function<void(IRPClipboard&)>& fill, int32_t allowedEffects) override;
  // A bar over the document's units 0 .. max - 1.
  void SetScrollBar(TRPScrollBarKind bar, int32_t max, int32_t page, int32_t position, bool visible) override;
  void ScrollContent(int32_t dx, int32_t dy) override { ScrollWindow(dx, dy); }
  bool Focused() const override { return TWinControl::Focused(); }
  void SetTimer(uint32_t id, uint32_t interval) override { TCustomControl::SetTimer(id, interval); }
  void KillTimer(uint32_t id) override { TCustomControl::KillTimer(id); }
  void FocusNextControl(bool backward) override { TCustomControl::FocusNextControl(backward); }
  // The control's caret, drawn over the document's pixels.
  void CreateCaret(int32_t width, int32_t height) override { TCustomControl::CreateCaret(width, height); }
  void DestroyCaret() override { TCustomControl::DestroyCaret(); }
  void SetCaretPos(int32_t x, int32_t y) override { TCustomControl::SetCaretPos(x, y); }
  void ShowCaret() override { TCustomControl::ShowCaret(); }
  void HideCaret() override { TCustomControl::HideCaret(); }
  // The controls of control items stand in the window.
  IRPControlParent* ControlParent() override { return this; }
  // A TRPSmartPopupButton in the window.
  std::unique_ptr<IRPSmartPopupButton> CreateSmartPopupButton(TRPSmartPopupProperties& settings) override;

  // --- What the window hands on -------------------------------------------------------
  // Each event runs as a call on the control (RPCallScope.h), guarded as every event is: what
  // the program is told at the end of the outermost call is part of the event.
  void RunEvent(const std::function<void()>& handler) override;
  void Paint(const TRect& clip) override;
  void Resize() override;
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override;
  // A left press (not the second of a double click) released inside the client area is
  // a click: Click runs before the pane hears the release.
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
  void DblClick() override;
  void MouseLeave() override;
  bool MouseWheel(TShiftState shift, int32_t notches) override;
  bool KeyDown(uint16_t key, TShiftState shift) override;
  bool KeyText(const WideString& text, TShiftState shift) override;
  void KeyUp(uint16_t key, TShiftState shift) override;
  void DoEnter(TFocusArrival arrival) override;
  void DoExit() override;
  void Timer(uint32_t id) override;
  void ScrollBarCommand(TScrollBarKind kind, TScrollCode code, int32_t thumbPos) override;
  // Tab keys come to the view while it navigates by tab.
  bool TakesTabs() const override;

  // --- The user's input while calls run (RPCallScope.h) -------------------------------
  // The user's input (CustomControl.h) that reaches the control, or a control that edits in
  // place for it at any depth, while a call on the root control runs came through a loop
  // of events that the call runs (a program's handler that keeps its window alive): it
  // waits, kept by the root control's window, and input that comes while some waits waits
  // behind it. Once no call runs on the root control the window gives it on in the order
  // it came, as it would have gone in had it come then: each unit of the mouse an event of
  // the window it came to, each unit of keys and text one of the window among these that
  // has the keys when it is given (a press given before it may have moved them into the
  // editor in place it opened), and each unit only after what the unit before it posted
  // has run (a command that runs once its event is done). Keys that find none of these
  // windows with the keys go to the window they came to, or to the root control's window
  // when that one has gone or takes no input any more (an editor in place that was
  // closed); the mouse's units for such a window are dropped; of moves of the mouse that
  // wait one after another for one window only the last goes on. Drags over these windows
  // are refused while input waits, except the drag of the control's own drag loop
  // (DoDragDrop), which runs inside the call that started it.
  // The root windows of one form keep their input in one order: once input waits for one of
  // them, the input that comes to any other waits behind it too (keys the window system
  // sends to the editor that had the focus before a click that waits may belong to the
  // editor that click goes to), and the keys go to whichever window of the form has the keys
  // when they are given. A unit for a window whose own root runs a call waits for that call.
  // Only a press that waits (which may move the keys) or a unit that waits for one of its
  // own windows holds back the input of a root that runs no call: so a program's handler
  // that waits, running the event loop, for the user's input to another editor of the form
  // hears it, though the user touched its own editor first. Keys that wait before any press
  // keep the window that has the keys when such input goes ahead of them.
  bool InputWaits() const override;
  bool RefusesDrags() const override;
  void HoldInput(TInput input) override;
  bool GiveInput(TInput& input) override;
  void CallsEnded() override;
  // The keys' unit being given to this window now goes again, to window, once no call
  // runs on the root control, before the input that waits: the edit it asked for was
  // refused because this window's editor was closed meanwhile (by a program's handler asked
  // about the edit), and window's editor edits the same place again. A unit goes again
  // once at the most; nothing while no keys' unit is being given to this window (a
  // program's own call, a unit given to another window).
  void GiveInputAgainTo(TRPWindow& window);

protected:
  // The control's theme data opens with the widget and closes before it goes.
  void InitWidget() override;
  void SaveWidgetState() override;

private:
  // The root control (this window's control when it edits in place for none) and its
  // window, which keeps the input that waits (this window when the root has none).
  TRPScroller& RootControl() const;
  TRPWindow& RootWindow() const;
  // Gives on the unit that has waited longest while no call runs on the root control (the
  // root's window), then posts itself again for the next.
  void GiveWaitingInput();
  // The rich view's window of this window's form that has the keys (the root control's,
  // one that edits in place for it at any depth, or another root's); nullptr when none has.
  TRPWindow* WindowWithTheKeys() const;
  // The root window of this window's form whose input waits (at most one has any: what
  // comes while one has joins it), or this window's root window when none has.
  TRPWindow& QueueHolder() const;
  // Gives a unit as an event (GiveInput), one that may go again once (GiveInputAgainTo)
  // or not.
  bool GiveUnit(TInput& input, bool mayGoAgain);
  // The waiting input's: whether the input of root's windows waits behind it (a press waits,
  // or a unit for one of root's windows); the keys that wait before the first press given
  // to the window that has the keys now, whatever moves them meanwhile.
  bool HoldsBack(const TRPWindow& root) const;
  void KeepTheKeysWhereTheyGo();

  TCustomRichPane& FPane;
  TRPClipboardSink FClipboard;
  // A left press not yet released.
  bool FClickPending = false;
  // Expires with the window: input kept for it, and the call posted to give input on, go
  // only to a window that still lives.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  struct TWaitingInput {
    std::weak_ptr<bool> WindowAlive;
    TRPWindow* Window;
    TInput Input;
    bool GivenAgain = false;
    // Keys bound to Window (KeepTheKeysWhereTheyGo).
    bool KeepsItsWindow = false;
  };
  // The window a unit that waited goes to now; nullptr for the mouse's unit of a window
  // gone or disabled.
  TRPWindow* WindowOfUnit(const TWaitingInput& waiting);
  // A unit being given: the window it was given to, whether it may go again, and the window
  // it goes again to (none yet).
  struct TUnitInHand {
    const TRPWindow* Receiver = nullptr;
    bool MayGoAgain = false;
    std::weak_ptr<bool> AgainAlive;
    TRPWindow* Again = nullptr;
  };
  // The root's window: the input that waits, oldest first; the unit being given (the
  // innermost of those given inside one another; none); whether a call to give the waiting
  // input on is posted, or it is being given on; the calls that ran on the root control
  // when its own drag loop began (0: no drag loop of its own runs).
  std::deque<TWaitingInput> FWaiting;
  TUnitInHand* FInHand = nullptr;
  bool FGivingPosted = false;
  bool FGiving = false;
  int32_t FDragLoopCalls = 0;
};
