/*
 * Paints and runs a rich view's smart popup button, a small child of the view's window whose size,
 * hint, colours, image and menu all come from the shared settings. Hover state switches the
 * colours, a left release inside the button clicks it, and a click asks the view's program gate
 * before a drop-down button shows the settings' menu below itself.
 */
#include "richtext/screen/RPSmartPopupButton.h"

#include "platform/base/CodePages.h"
#include "platform/gui/Menus.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/screen/RPWindow.h"

TRPSmartPopupButton::TRPSmartPopupButton(TRPWindow& window, TRPSmartPopupProperties& settings)
    : TCustomControl(nullptr), FWindow(window), FSettings(settings) {
  // The button starts at (0, 0) with the settings' size; the view places it later through
  // SetBounds.
  TCustomControl::SetBounds(0, 0, settings.ButtonWidth(), settings.ButtonHeight());
  TControl::SetHint(AnsiToWide(settings.Hint()));
  SetParent(&window);
}

void TRPSmartPopupButton::SetHint(const AnsiString& hint) { TControl::SetHint(AnsiToWide(hint)); }

void TRPSmartPopupButton::Click() {
  TCustomRichPane& pane = FWindow.Pane();
  // A handler that changed the document may have freed this button with it (the gate's
  // answer is no then), or the button went when its item left the lines shown.
  const std::weak_ptr<bool> lives = FLives;
  // The weak copy lives on this stack frame, so testing it after the gate reads nothing from a
  // button that may already be freed.
  if (!TRPProgramGate::Ask(pane, {pane.OnSmartPopupClick, &pane, this}) || lives.expired()) return;
  if (FSettings.ButtonType() == rpsptDropDown && FSettings.Menu()) {
    // The button's lower-left corner becomes the menu's screen position: Left 10, Top 20, Height
    // 16 gives the client point (10, 36).
    const TPoint below = FWindow.ClientToScreen(TPoint{Left(), Top() + Height()});
    FSettings.Menu()->Popup(below.X, below.Y);
  }
}

void TRPSmartPopupButton::Paint(const TRect&) {
  TCanvas& canvas = Canvas();
  const int32_t width = ClientWidth(), height = ClientHeight();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(FHovered ? FSettings.HoverColor() : FSettings.Color());
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(FHovered ? FSettings.HoverLineColor() : FSettings.LineColor());
  canvas.Rectangle(0, 0, width, height);
  if (const TCustomImageList* images = FSettings.ImageList()) images->Draw(canvas, 2, 2, FSettings.ImageIndex());
  // The arrow or the dots stand in the part right of the image.
  const int32_t part = width - 8;
  canvas.Pen().SetColor(clBlack);
  if (FSettings.ButtonType() == rpsptDropDown) {
    // With part = width - 8 and the last point of each line left out, the rows are 5, 3 and 1
    // pixels wide, starting at x part+1, part+2 and part+3, which forms a downward arrow.
    const int32_t top = height / 2 - 1;
    for (int32_t row = 0; row < 3; ++row) {
      canvas.MoveTo(part + 1 + row, top + row);
      canvas.LineTo(part + 6 - row, top + row);
    }
  } else if (FSettings.ButtonType() == rpsptShowDialog) {
    for (int32_t dot = 0; dot < 3; ++dot) {
      // Each dot is one pixel, at x part+1, part+3 and part+5, four pixels above the bottom edge.
      canvas.MoveTo(part + 1 + 2 * dot, height - 4);
      canvas.LineTo(part + 2 + 2 * dot, height - 4);
    }
  }
}

void TRPSmartPopupButton::MouseMove(TShiftState, int32_t, int32_t) {
  // Only the first move after entering repaints; MouseLeave clears the flag again.
  if (FHovered) return;
  FHovered = true;
  Invalidate();
}

void TRPSmartPopupButton::MouseLeave() {
  FHovered = false;
  Invalidate();
}

void TRPSmartPopupButton::MouseUp(TMouseButton button, TShiftState, int32_t x, int32_t y) {
  // Only a left release inside the client rect counts as a click.
  if (button == mbLeft && x >= 0 && y >= 0 && x < Width() && y < Height()) Click();
}
