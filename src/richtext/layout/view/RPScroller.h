// The scrolling part of a rich view: scroll positions (horizontal in pixels, vertical in
// "small step" units of several pixels, so that tall documents keep a 16-bit-era range),
// the document size as last given, scroll commands of the bars and the wheel, and the
// embedded child windows that move with the content. The pixels on screen belong to the
// window host (RPWindowHost.h); without one the state is kept all the same.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Components.h"
#include "platform/base/Object.h"
#include "platform/base/UserInput.h"
#include "richtext/layout/RPBackground.h"
#include "richtext/layout/view/RPWindowHost.h"
#include "richtext/model/RPParaInfo.h"
#include "richtext/model/RPProgramEvent.h"
#include "richtext/model/RPThemes.h"

enum TBorderStyle : uint8_t { bsNone, bsSingle };

class TCustomRPItemInfo;
class TRPScroller;

// An item that makes editors shown in place over the control (a table editing a cell):
// the control asks it to free its editor, or tells it that the editor was forgotten.
class IRPInplaceEditorOwner {
public:
  virtual ~IRPInplaceEditorOwner() = default;
  // Frees editor (which the item made) now.
  virtual void FreeInplaceEditor(TRPScroller& editor) = 0;
  // The control no longer shows editor in place.
  virtual void InplaceEditorCleared(TRPScroller& editor) = 0;
};

// A window placed inside the content (an embedded control's). Its unclamped vertical
// position lives in Tag; Top is Tag clamped to -10000 .. 10000.
struct TRPEmbeddedWindow {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Tag = 0;
  // The screen's own wiring, called after the scroller moved the window (the screen moves
  // its widget); empty: the place is only recorded.
  std::function<void(TRPEmbeddedWindow&)> MovedHook;
};

// Scroll-bar commands: arrows, page areas, the thumb, the ends.
enum TRPScrollCode : uint8_t {
  rpscLineBack,
  rpscLineForward,
  rpscPageBack,
  rpscPageForward,
  rpscThumbTrack,
  rpscThumbPosition,
  rpscStart,
  rpscEnd,
};

class TRPScroller : public TComponent {
public:
  explicit TRPScroller(TComponent* owner);
  ~TRPScroller() override;

  TBorderStyle BorderStyle = bsNone;
  bool Tracking = true;     // the view follows the thumb while it is dragged
  bool FullRedraw = false;  // the background cannot be shifted: scrolling repaints everything
  // What pictures do about a palette; every device of this platform is true-colour, so
  // no palette is ever realized and the action has nothing to copy for.
  TRPPaletteAction DoInPaletteMode = rppaCreateCopies;
  bool KeyboardScroll = true;
  // The vertical bar stays, disabled, when there is nothing to scroll (an editor's).
  bool VScrollDisableNoScroll = false;
  int32_t LineStep = 1;   // units per arrow click
  int32_t WheelStep = 2;  // units per wheel notch of three lines
  TRPNotifyEvent OnVScrolled;
  TRPNotifyEvent OnHScrolled;
  TRPNotifyEvent OnResize;
  // Windows that move with the content; not owned.
  std::vector<TRPEmbeddedWindow*> EmbeddedWindows;

  TRPBiDiMode BiDiMode() const { return FBiDiMode; }
  // The host recreates its window for a new direction (scroll bar side).
  virtual void SetBiDiMode(TRPBiDiMode value) { FBiDiMode = value; }

  // The window that shows the control, or none (not owned).
  IRPWindowHost* Host() const { return FHost; }
  void SetHost(IRPWindowHost* host) { FHost = host; }

  // Size of the control and of its client area (pixels).
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetBounds(int32_t width, int32_t height);
  int32_t ClientWidth() const { return FClientWidth; }
  int32_t ClientHeight() const { return FClientHeight; }
  void SetClientWidth(int32_t value) { FClientWidth = value; }
  void SetClientHeight(int32_t value) { FClientHeight = value; }

  bool VScrollVisible() const { return FVScrollVisible; }
  bool HScrollVisible() const { return FHScrollVisible; }
  void SetVScrollVisible(bool value);
  void SetHScrollVisible(bool value);

  int32_t HScrollPos() const { return FHPos; }
  int32_t VScrollPos() const { return FVPos; }
  int32_t HScrollMax() const { return FHMax; }
  int32_t VScrollMax() const { return FVMax; }
  int32_t VScrollPage() const { return FVPage; }
  // Pixels per vertical unit; a value below 1 is ignored (it divides every position).
  int32_t VSmallStep() const { return FVSmallStep; }
  virtual void SetVSmallStep(int32_t value) {
    if (value > 0) FVSmallStep = value;
  }

  // The document is width pixels wide and heightUnits units high: ranges, pages and
  // positions are set again (the horizontal ones with updateHorizontal); OnResize fires.
  void UpdateScrollBars(int32_t width, int32_t heightUnits, bool updateHorizontal);
  // Moves the view to a vertical unit position, clamped to 0 .. maximum - page. With
  // redraw the content is shifted on screen; the embedded windows always move. Fires
  // OnVScrolled when the position changed.
  virtual void VScrollTo(int32_t pos, bool redraw);
  // The same horizontally, in pixels, always redrawing; fires OnHScrolled.
  virtual void HScrollTo(int32_t pos);
  void SetVScrollPos(int32_t pos) { VScrollTo(pos, true); }
  // To a document y in pixels.
  void ScrollTo(int32_t y) { VScrollTo(y / FVSmallStep, true); }
  void ScrollToNoRedraw(int32_t y) { VScrollTo(y / FVSmallStep, false); }
  // Each embedded window's Tag grows by dy and its Top follows, clamped; Left moves by dx.
  void MoveEmbeddedWindows(int32_t dx, int32_t dy);

  // A command of the vertical or horizontal bar (thumb: the thumb's position).
  void VScrollCommand(TRPScrollCode code, int32_t thumb);
  void HScrollCommand(TRPScrollCode code, int32_t thumb);
  // notches > 0 turn the wheel down; wheelLines is the system's lines per notch (negative:
  // a page per notch). True when the wheel was handled (WheelStep is not 0).
  bool MouseWheel(int32_t notches, int32_t wheelLines);
  // With KeyboardScroll: PageUp, PageDown, Home, End, Up and Down are the vertical bar's
  // page, end and line commands, Left and Right the horizontal bar's line commands. True
  // when the key scrolled (or would have, at an end).
  bool ScrollKeyDown(uint16_t key, TShiftState shift);

  // The view over the control that edits part of it in place (a table cell's editor), or
  // nullptr; not owned: the item that made it (its owner item) frees it.
  TRPScroller* GetInplaceEditor() const { return FInplaceEditor; }
  void SetInplaceEditor(TRPScroller* editor) { FInplaceEditor = editor; }
  // The item that owns the editor shown in place (nullptr: none).
  TCustomRPItemInfo* GetInplaceEditorOwnerItem() const { return FInplaceOwnerItem; }
  // editor becomes the control's editor in place, made by ownerItem: the editor shown
  // before is freed first (its owner item frees it) and the owner of the one registered
  // before is detached. The editor places itself as an embedded window (its Top in Tag).
  void SetInplaceEditorOwner(TRPScroller* editor, TCustomRPItemInfo* ownerItem);
  // Only for the registered editor: the editor's document drops its selection (unless
  // the editor is going), the editor is forgotten and its owner item hears of it.
  void ClearInplaceEditorOwner(TRPScroller* editor);
  // Has the editor shown in place freed by its owner item (forgotten without one).
  void DestroyInplaceEditor();
  // Whether the control or an editor in place over it (at any depth) has the focus.
  bool IsFocusedDeep() const;

  // How many calls from outside run now on the control or on an editor in place inside
  // it (RPCallScope.h). Whoever owns the control never frees it while this is above 0.
  int32_t CallsInProgress() const { return FCallsInProgress; }
  // The moves in memory of the program's handlers told to wait for a call (RPProgramGate.h),
  // by every control since the start: the work of keeping them, counted for the tests.
  static int64_t ToldHandlerMoves() { return TTold::Moves; }
  // The control this one stands over as its editor in place (the host of a table cell's
  // editor); nullptr for a control that edits in place for none. A call on this control
  // is a call inside that one too.
  virtual TRPScroller* InplaceHostControl() const { return nullptr; }
  // The outermost control: the one this control edits in place for, at any depth, or this.
  TRPScroller& RootControl();
  // Whether the control takes no more calls: it is being destroyed (in this class), or it
  // was closed (an editor in place). The program hears nothing of such a control
  // (RPProgramGate.h).
  virtual bool Closed() const;
  // How often the control's document, or a document inside it, changed so far (items in or
  // out, a text set, a table's rows or cells; not a layout made anew; RPData.h): a step that
  // asked the program sees whether the document is still as it worked on it. 0 in this
  // class, which holds no document.
  virtual uint64_t DocumentChanges() { return 0; }
  // What the control's documents freed while a call on the control runs, which the call may
  // still hold: kept until the count of calls is back at 0, then freed. An item (freed by
  // TCustomRPData::DisposeItem) leaves its document first; a step of an undo list goes with
  // the list's clearing.
  void KeepItemUntilCallsEnd(std::unique_ptr<TCustomRPItemInfo> item);
  void KeepUntilCallsEnd(std::unique_ptr<TObject> object);

  // Stores the palette action and passes it on (the control's document).
  virtual void SetDoInPaletteMode(TRPPaletteAction value) { DoInPaletteMode = value; }
  // Visual themes: with UseXPThemes and an active theme the window's border is drawn
  // themed (theme data of class "Edit"). No visual theme is ever active on this
  // platform: the theme data stays null and the border is the plain one.
  bool UseXPThemes() const { return FUseXPThemes; }
  // Opens the theme data again.
  void SetUseXPThemes(bool value);
  HTHEME ThemeHandle() const { return FTheme; }
  // Opens the theme data when UseXPThemes is on and a theme is active; the host calls it
  // once its window exists (after binding the theme service).
  virtual void CreateThemeHandle();
  // Closes the theme data (the host calls it before its window goes).
  virtual void CloseThemeHandle();

protected:
  virtual void DoVScrolled();
  virtual void DoHScrolled();
  // The control's document drops its selection (it leaves the place it edited); nothing
  // in this class.
  virtual void DeselectForInplaceEditor() {}
  // The last call in progress on the control or inside it returned: in this class the
  // host hears of it (what it held back meanwhile may go on).
  virtual void CallsEnded() {
    if (FHost) FHost->CallsEnded();
  }
  // The outermost call on the control has done its work and still counts (RPCallScope.h):
  // the place to tell the program what the call changed (nothing in this class).
  virtual void OutermostCallDone() {}
  // Frees what was kept for calls (KeepUntilCallsEnd) now: the control's destructor does,
  // while the document it came from still exists.
  void FreeKeptForCalls();

private:
  friend class TRPCallScope;
  friend class TRPProgramGate;
  // The outermost call's work is done and it still counts: what the program is told after
  // a call (RPProgramGate.h) goes out, OutermostCallDone's and what was told in the call,
  // in the order told, until nothing more is; then an exception a handler raised meanwhile
  // goes to the caller.
  void TellTheProgram();
  // The count of calls reached 0: what was told and not told goes (nothing tells it any
  // more), and what was kept for the calls is freed once the event being handled is done
  // (at once without a host).
  void CallsGone();

  IRPWindowHost* FHost = nullptr;
  int32_t FCallsInProgress = 0;
  // The root control's: the program's handlers told to wait until the outermost call's
  // work is done, and the first exception a handler raised inside the calls.
  struct TTold {
    TTold(std::weak_ptr<bool> controlLives, TRPEventCall call)
        : ControlLives(std::move(controlLives)), Call(std::move(call)) {}
    TTold(TTold&& other) noexcept : ControlLives(std::move(other.ControlLives)), Call(std::move(other.Call)) {
      ++Moves;
    }
    TTold& operator=(TTold&& other) noexcept {
      ControlLives = std::move(other.ControlLives);
      Call = std::move(other.Call);
      ++Moves;
      return *this;
    }
    // The control whose step told it: a handler that names a control freed since is not
    // run.
    std::weak_ptr<bool> ControlLives;
    TRPEventCall Call;
    // Told handlers moved in memory, by every control: the work of keeping them in order.
    static inline int64_t Moves = 0;
  };
  // Taken from the front as they run: a queue, so that n tells cost n moves, not n².
  std::deque<TTold> FToldAfterCall;
  // Expires with the control.
  std::shared_ptr<bool> FLives = std::make_shared<bool>(true);
  std::exception_ptr FRaisedInCall;
  std::vector<std::unique_ptr<TObject>> FKeptForCalls;
  TRPScroller* FInplaceEditor = nullptr;
  TCustomRPItemInfo* FInplaceOwnerItem = nullptr;
  bool FUseXPThemes = true;
  HTHEME FTheme = nullptr;
  TRPBiDiMode FBiDiMode = rpbdUnspecified;
  int32_t FWidth = 0, FHeight = 0, FClientWidth = 0, FClientHeight = 0;
  bool FVScrollVisible = true, FHScrollVisible = true;
  bool FUpdatingBars = false;
  int32_t FVMax = 0, FVPage = 0, FHMax = 0, FHPage = 0, FHPos = 0, FVPos = 0;
  int32_t FDocWidth = 0, FDocHeightUnits = 0;
  int32_t FVSmallStep = 1;
};
