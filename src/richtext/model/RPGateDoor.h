// The door to the program's gate for code below the view: the style sheet's events and the
// requests of document data are asked for a document (the one the step works on), and the
// gate of the layout's view (RPProgramGate.h), which opens this door as the program starts,
// asks them as a call on the control that shows that document. A program without any
// control (the model alone, or documents no control shows) has no gate to go through: the
// handler runs as it is asked, and what it raises goes to the caller.
#pragma once

#include "richtext/model/RPProgramEvent.h"

class TCustomRPData;

// Asks call for data (nullptr: no document): whether the step may go on (the gate's answer,
// RPProgramGate.h; true without a gate, or when no handler is bound).
using TRPGateDoor = bool (*)(TCustomRPData* data, const TRPEventCall& call);
void OpenTheGateDoor(TRPGateDoor door);

[[nodiscard]] bool AskThroughTheGate(TCustomRPData* data, const TRPEventCall& call);

// A step of a control met, where it cannot return (deep in a layout, a measure, a reading
// or a writing, or in the middle of a command), the gate's answer that it may not go on: a
// handler raised, changed the document the step was working on, or closed the control.
// Raised there (GoOnOrEndTheStep) and caught where the step began, where it ends as
// refused: the outermost call on the root control ends quietly (RPCallScope.h of the
// view), a handler's own step answers false to the step that asked it. It is no
// std::exception, so that no code in between that turns an error into a failure of its own
// (a format not copied, a picture not read) takes it for one and goes on: the steps a
// program starts run as calls (the commands and the saves of the controls), and a
// program's own call on document data that no call on its control brackets sees it raised.
class ERPStepEnded {};

// Ends the step (ERPStepEnded) when answer is false.
void GoOnOrEndTheStep(bool answer);
