/*
 * Makes the component that turns a document into pages. The base class ties itself to a printable
 * control and keeps its color mode and transparency in that control's main document, where it also
 * reads the page count. The report helper creates and owns a report control. Its layout and
 * painting steps each run as one call on that control (RunAsCall, ResultOfCall), so a step the
 * program's answer ends finishes there, and what a handler raised reaches the caller only after
 * the work. PaintPageAt moves the canvas's window origin around PaintPage and puts it back on
 * every exit.
 */
#include "richtext/layout/print/RPReportHelper.h"

#include "platform/base/ScopeExit.h"
#include "platform/graphics/DeviceContext.h"
#include "richtext/layout/view/RPCallScope.h"

TCustomRPPrint::TCustomRPPrint(TComponent* owner) : TComponent(owner) {}

// The control gets a pointer back to this component, and the color mode starts as printer color;
// the report helper's constructor replaces it afterwards.
void TCustomRPPrint::SetPrintableRP(TCustomPrintableRP* control) {
  FControl = control;
  FControl->RPPrint = this;
  SetColorMode(rpcmPrinterColor);
}

TRPColorMode TCustomRPPrint::GetColorMode() const { return MainData().ColorMode; }
void TCustomRPPrint::SetColorMode(TRPColorMode mode) { MainData().ColorMode = mode; }
bool TCustomRPPrint::GetTransparentBackground() const { return MainData().TransparentBackground; }
void TCustomRPPrint::SetTransparentBackground(bool value) { MainData().TransparentBackground = value; }
int32_t TCustomRPPrint::GetPagesCount() const { return MainData().Pages.Count(); }
void TCustomRPPrint::Clear() { FControl->Clear(); }

TRPReportHelper::TRPReportHelper(TComponent* owner) : TCustomRPPrint(owner) {
  SetPrintableRP(CreateOwned<TReportRichPane>(*this));
  // Runs after SetPrintableRP, so the report starts in full color rather than printer color.
  SetColorMode(rpcmColor);
}

void TRPReportHelper::Loaded() {
  TCustomRPPrint::Loaded();
  RichPane().SetBackgroundStyle(RichPane().BackgroundStyle());
}

void TRPReportHelper::PaintPage(int32_t pageNo, TCanvas& canvas, bool preview, int32_t pageHeight) {
  // A call on the report's control: a painting that a program's handler ends (one that
  // changed the document) ends here, and what a handler raised goes to the caller once.
  RunAsCall(RichPane(), [&] {
    // Set before DrawPage, so the painting uses this page height as the document's height.
    ReportData().PaintHeight = pageHeight;
    RichPane().DrawPage(pageNo, canvas, preview, PreviewCorrection);
  });
}

void TRPReportHelper::BeginLayout(TCanvas& canvas, int32_t width) {
  RunAsCall(RichPane(), [&] { ReportData().BeginLayout(canvas, width); });
}

bool TRPReportHelper::LayoutNextPage(int32_t height) {
  return ResultOfCall(RichPane(), [&] { return ReportData().LayoutNextPage(height); });
}

void TRPReportHelper::PaintPageAt(int32_t x, int32_t y, int32_t pageNo, TCanvas& canvas, bool preview,
                                  int32_t pageHeight) {
  TPoint old;
  // A negative origin makes the page's point (0, 0) land at (x, y); the old origin is saved for
  // the restore below.
  SetWindowOrgEx(canvas.Handle(), -x, -y, &old);
  const TScopeExit restoreOrigin([&] { SetWindowOrgEx(canvas.Handle(), old.X, old.Y, nullptr); });
  PaintPage(pageNo, canvas, preview, pageHeight);
}
