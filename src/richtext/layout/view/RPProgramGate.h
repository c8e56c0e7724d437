// The gate of every call from a rich view control into the program: each handler of an
// On... event that the control, its document data, a table in its document or an editor
// of a table's cell shown in place over it calls runs through TRPProgramGate, and the
// program's code runs nowhere else. A handler may do anything the program may do: run the
// event loop (Application->ProcessMessages) or show a message box while it waits, clear
// the document and build another or load one, insert or delete a table's rows and columns
// or merge its cells, close the window, or raise. The gate makes all of it safe for the
// step of the control that called out:
// - The handler runs as a call on the control whose step calls out (RPCallScope.h), so the
//   user's input that comes meanwhile waits for the step, an editor in place closed
//   meanwhile is only retired, and an item or an undo step the document frees meanwhile (a
//   table the handler cleared away) is kept until the calls have ended: nothing the step
//   still holds is freed under it.
// - A handler that only hears of something (Tell) runs once the outermost call on the root
//   control has done its work, in the order the events came, before OnChange (at once when
//   no call runs): it may replace the document, and no step is left to meet the new one.
// - A handler that answers (Ask) runs at once; the step goes on only when the handler
//   returned, the control still edits and its document is the one the step worked on; a
//   step that may not go on gives way and changes nothing more.
// - An exception a handler raises is kept and goes to the caller of the outermost call once
//   that call's work is done (to the application's handler for an event of a window); the
//   step sees a refusal and ends as it would after one.
// - A control being destroyed tells the program nothing and asks it nothing: a destructor
//   closing an editor in place or clearing the document fires no event.
//
// The events, by the control that fires them:
// - The editor (RichPaneEdit.h) asks OnChanging, OnPaste, OnOleDragEnter, OnOleDragOver,
//   OnOleDrop, OnDropFiles, OnStyleConversion and OnParaStyleConversion, and tells OnChange,
//   OnCaretMove, OnCaretGetOut, OnCurTextStyleChanged, OnCurParaStyleChanged and
//   OnOleDragLeave.
// - The view and its document data (RichPane.h, RPControlData.h) ask OnPaint, OnItemAction,
//   OnControlAction, OnRPFPictureNeeded, OnRPFImageListNeeded, OnRPFControlNeeded,
//   OnImportPicture, OnURLNeeded, OnReadHyperlink, OnProgress, OnItemHint, OnSaveItemToFile,
//   OnSaveComponentToFile, OnWriteHyperlink, OnSaveImage2, OnSaveRTFExtra, OnSaveHTMLExtra,
//   OnSaveParaToHTML, OnHTMLSaveImage and OnSmartPopupClick, and tell OnSelect, OnJump,
//   OnRPMouseMove, OnRPMouseDown, OnRPMouseUp, OnRPDblClick, OnRPRightClick, OnCopy,
//   OnResize, OnVScrolled and OnHScrolled.
// - A table in such a document (RPTableItem.h) asks OnCellEditing (CanEditCell, also for
//   each cell a command on the cells goes to) and OnDrawBorder, and tells OnCellEndEdit.
// - An editor of a cell (RPTInplace.h) fires the events of the editor it stands in, with
//   that one as the sender, through the gate as the root editor does; its document's
//   requests (OnControlAction, OnRPMouseMove, OnRPRightClick, OnItemHint, OnReadHyperlink,
//   OnImportPicture) go to its host's handlers the same way.
// Only the live spelling's OnSpellingCheck and OnSpellingCheckW do not come through here:
// they run on the spelling thread, which never touches the document or the window.
#pragma once

#include <functional>

class TCustomRPData;
class TRPScroller;

class TRPProgramGate {
public:
  // Runs handler now as a call on control (the control whose step asks: the innermost
  // editor whose document the step works on). Whether the step may go on: the handler
  // returned, control is not closed and the root control's document was not replaced
  // meanwhile. Without asking (false) when control or its root control is closed.
  static bool Ask(TRPScroller& control, const std::function<void()>& handler);
  // Runs handler once no call runs on control's root control: at once when none runs, else
  // when the outermost call's work is done (RPCallScope.h), after what was told before it.
  // Nothing when the root control is closed, then or by the time it would run, or when
  // control was freed by then (handler may name it).
  static void Tell(TRPScroller& control, std::function<void()> handler);
  // The control whose document data is, or holds data (a table's cell, at any depth);
  // nullptr for data that no control shows.
  static TRPScroller* ControlOf(TCustomRPData& data);
  // Ask through the control of data, and Tell through its root control (handler names no
  // editor in place); the handler alone (answered: true) for data that no control shows.
  static bool AskFor(TCustomRPData* data, const std::function<void()>& handler);
  static void TellFor(TCustomRPData* data, std::function<void()> handler);

private:
  friend class TRPScroller;
  // Runs handler; an exception it raises is kept by root (the first of a call) and the
  // answer is false.
  static bool RunHandler(TRPScroller& root, const std::function<void()>& handler);
};
