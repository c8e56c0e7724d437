// The gate of every call from a rich view control into the program: each handler of an
// On... event that the control, its document data, a table in its document, an editor of a
// table's cell shown in place over it, its style sheet, its RTF reading or its print helper
// calls is held in a TRPProgramEvent (RPProgramEvent.h of the model), whose call only this
// gate makes: calling a handler anywhere else does not compile, so the program's code runs
// nowhere else. A handler may do anything the program may do: run the event loop
// (Application->ProcessMessages) or show a message box while it waits, clear the document
// and build another or load one, change it in place, insert or delete a table's rows and
// columns or merge its cells, close the window, or raise. The gate makes all of it safe for
// the step of the control that called out:
// - The handler runs as a call on the control whose step calls out (RPCallScope.h), so the
//   user's input that comes meanwhile waits for the step, an editor in place closed
//   meanwhile is only retired, and an item or an undo step the document frees meanwhile (a
//   table the handler cleared away) is kept until the calls have ended: nothing the step
//   still holds is freed under it.
// - A handler that only hears of something (Tell) runs once the outermost call on the root
//   control has done its work, in the order the events came, before OnChange (at once when
//   no call runs): it may replace the document, and no step is left to meet the new one.
// - A handler that answers (Ask) runs at once; the answer says whether the step may go on:
//   the handler returned, the control still edits, and its document (the documents inside
//   it too) did not change meanwhile (any change: items in or out, a text set, a table's
//   rows or cells, the layout made anew; TCustomRPData::Changes). The answer cannot be
//   dropped ([[nodiscard]], an error in this tree): a step that may not go on ends there,
//   where it can return, or deep in a layout, a paint, a reading or a writing by
//   ERPStepEnded (RPGateDoor.h), which ends it where it began. So an export or a copy that
//   is refused fails and writes nothing, a paint stops, a typed key is not inserted.
// - An exception a handler raises is kept and goes to the caller of the outermost call once
//   that call's work is done (to the application's handler for an event of a window), once;
//   the step sees a refusal and ends as it would after one.
// - A control being destroyed, or closed, tells the program nothing and asks it nothing: a
//   destructor closing an editor in place or clearing the document fires no event, and its
//   painting and layout apply the style sheet's defaults.
// - Code below the view (the style sheet, document data that asks for a document) reaches
//   the gate through its door (RPGateDoor.h), which the gate opens as the program starts.
//
// An editor of a cell (RPTInplace.h) fires the events of the editor it stands in, with that
// one as the sender, through the gate as the root editor does; its document's requests go
// to its host's handlers the same way. The live spelling's events run on its thread
// (TRPSpellingThreadEvent), which never touches the document or the window: they are the
// only ones that do not come through here. The events, by the class that declares them:
// --- The gate's list (scripts/gen_program_events.py writes what follows) ---
// - TCustomRichPaneEdit (RichPaneEdit.h): OnCaretGetOut, OnChange, OnChanging, OnCaretMove, OnCurParaStyleChanged,
//   OnCurTextStyleChanged, OnDropFiles, OnOleDragEnter, OnOleDragLeave, OnOleDragOver, OnOleDrop,
//   OnParaStyleConversion, OnStyleConversion, OnPaste.
// - TRPRTFReaderProperties (RPRTFProps.h): OnAllowUseStyle, OnCustomImageItem.
// - TRPRTFReader (RPRTFReader.h): OnNewText, OnNewUnicodeText, OnNewPicture, OnNewObject, OnUpdateMarker, OnTable,
//   OnRequiredPageBreak, OnHeaderFooter, OnImportPicture, OnTranslateKeyword, OnProgress, OnEndParsing.
// - TCustomRPPrint (RPReportHelper.h): OnPrintComponent.
// - TRPReportHelper (RPReportHelper.h): OnDrawHyperlink, OnDrawCheckpoint.
// - TRPScroller (RPScroller.h): OnVScrolled, OnHScrolled, OnResize.
// - TCustomRichPane (RichPane.h): OnPaint, OnJump, OnSelect, OnItemAction, OnControlAction, OnRPFPictureNeeded,
//   OnRPFImageListNeeded, OnRPFControlNeeded, OnSaveItemToFile, OnSaveComponentToFile, OnWriteHyperlink, OnSaveImage2,
//   OnSaveRTFExtra, OnSaveHTMLExtra, OnSaveParaToHTML, OnHTMLSaveImage, OnRPMouseMove, OnRPMouseDown, OnRPMouseUp,
//   OnRPDblClick, OnRPRightClick, OnItemHint, OnCopy, OnImportPicture, OnReadHyperlink, OnProgress, OnURLNeeded,
//   OnSpellingCheck (the spelling thread's), OnSpellingCheckW (the spelling thread's), OnSmartPopupClick.
// - TRPStyle (RPStyle.h): OnApplyStyle, OnApplyStyleColor, OnDrawStyleText, OnStyleHoverSensitive, OnDrawTextBack,
//   OnDrawCheckpoint, OnDrawPageBreak, OnDrawParaBack.
// - TRPTableItemInfo (RPTableItem.h): OnCellEditing, OnCellEndEdit, OnDrawBorder.
// --- End of the gate's list ---
#pragma once

#include <cstdint>

#include "richtext/model/RPGateDoor.h"
#include "richtext/model/RPProgramEvent.h"

class TCustomRPData;
class TRPScroller;

class TRPProgramGate {
public:
  // Runs the call now as a call on control (the control whose step asks: the innermost
  // editor whose document the step works on). Whether the step may go on: the handler
  // returned, control is not closed, and the root control's document (its documents inside
  // it too) was not changed meanwhile (RPControlData.h). Without asking (false) when control
  // or its root control is closed; true without a handler bound.
  [[nodiscard]] static bool Ask(TRPScroller& control, const TRPEventCall& call);
  // The same for a step that finds its place again once the handler returned (a drop, which
  // finds its cell, or its item, by what it is, not by where it stood): whether it may go on
  // as far as the handler returned and control is not closed; what the handler changed is
  // the step's to look at.
  [[nodiscard]] static bool AskFindingThePlaceAgain(TRPScroller& control, const TRPEventCall& call);
  // The same for a step that edits items, at a place control keeps (its caret), whatever
  // else of the root's document the handler changed: whether it may go on as far as the
  // handler returned, control is not closed and items were not changed meanwhile
  // (TCustomRPData::ItemChanges; a document replaced at the root changes them, one replaced
  // under an editor in place closes it). A handler that inserts a table's row above the
  // cell typed into leaves the typing to go on.
  [[nodiscard]] static bool AskKeepingTheItems(TRPScroller& control, const TCustomRPData& items,
                                               const TRPEventCall& call);
  // Runs the call (bound with TRPEventCall::Told) once no call runs on control's root
  // control: at once when none runs, else when the outermost call's work is done
  // (RPCallScope.h), after what was told before it. Nothing when the root control is
  // closed, then or by the time it would run, or when control was freed by then.
  static void Tell(TRPScroller& control, TRPEventCall call);
  // Runs the call at once as a call on control, when neither control nor its root control
  // is closed: an editor in place passes what it is told on to its host (its handlers tell
  // the host in turn).
  static void TellNow(TRPScroller& control, const TRPEventCall& call);
  // The control whose document data is, or holds data (a table's cell, at any depth);
  // nullptr for data that no control shows.
  static TRPScroller* ControlOf(TCustomRPData& data);
  // Ask through the control of data, and Tell through its root control (the call names no
  // editor in place); the call alone (answered: true; what it raises goes to the caller)
  // for data that no control shows. The door of the code below the view (RPGateDoor.h)
  // leads to AskFor.
  [[nodiscard]] static bool AskFor(TCustomRPData* data, const TRPEventCall& call);
  static void TellFor(TCustomRPData* data, TRPEventCall call);

private:
  friend class TRPScroller;
  // Runs call; an exception it raises is kept by root (the first of a call) and the answer
  // is false. A step the handler made itself that ended (ERPStepEnded) is an answer of
  // false too, and raises nothing.
  static bool RunHandler(TRPScroller& root, const TRPEventCall& call);
  // Runs call as a call on control; whether the handler returned, control is not closed and
  // what watched counts of the root control was not changed meanwhile.
  template <typename Watched>
  static bool AskWatching(TRPScroller& control, const TRPEventCall& call, Watched watched);
};
