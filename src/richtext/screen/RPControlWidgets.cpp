/*
 * Wraps a platform control so a rich pane can hold it as an item, and draws buttons and edits
 * itself when there is no window to paint them. TRPWidgetControl owns the control and keeps its
 * position in FPlace, an embedded-window record that it adds to the pane's EmbeddedWindows when
 * given a TRPWindow parent, and removes again on any later reparenting or on destruction. When the
 * pane moves that record, its hook calls ApplyPlace, which copies the place onto the control's
 * bounds. RegisterRPControlClasses registers the component classes and installs
 * MakeRPWidgetControl as the factory that wraps a created component.
 */
#include "richtext/screen/RPControlWidgets.h"

#include <algorithm>

#include "platform/base/Filer.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/TextDraw.h"
#include "platform/gui/StdCtrls.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/screen/RPWindow.h"

namespace {

// The font controls draw their text in when they are drawn without a window.
void UseControlFont(TCanvas& canvas, TColor color) {
  canvas.Font().SetName("MS Sans Serif");
  canvas.Font().SetSize(8);
  canvas.Font().SetColor(color);
}

// A line of pen width 1 from (x1, y1) to (x2, y2), its last point left out.
void Line(TCanvas& canvas, TColor color, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(color);
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2);
}

// One ring of a 3-D edge inside r: topLeft on the top and left lines, bottomRight on
// the others; r shrinks by a pixel on every side.
void EdgeRing(TCanvas& canvas, TRect& r, TColor topLeft, TColor bottomRight) {
  if (r.Right - r.Left < 2 || r.Bottom - r.Top < 2) return;
  // With the last point left out, r = {0,0,10,5} gives a top line at x 0..8 and a bottom line at x
  // 0..9, so both right-hand corners take the bottomRight colour.
  Line(canvas, topLeft, r.Left, r.Top, r.Right - 1, r.Top);
  Line(canvas, topLeft, r.Left, r.Top, r.Left, r.Bottom - 1);
  Line(canvas, bottomRight, r.Left, r.Bottom - 1, r.Right, r.Bottom - 1);
  Line(canvas, bottomRight, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1);
  // Shrinking after drawing makes the next call's ring nest just inside this one.
  r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
}

void FillBox(TCanvas& canvas, const TRect& r, TColor color) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(color);
  canvas.FillRect(r);
}

void DrawLine(TCanvas& canvas, const WideString& text, TRect r, uint32_t format) {
  canvas.Brush().SetStyle(bsClear);
  // DT_SINGLELINE is always added, and the clear brush keeps the face already filled under the
  // text.
  DrawTextW(canvas.Handle(), text.data(), static_cast<int32_t>(text.size()), &r, format | DT_SINGLELINE);
}

// A raised push button: white and black outside, light and shadow inside, the face, the
// caption centred.
void DrawPushButton(TCanvas& canvas, const TButton& button, const TRect& bounds) {
  TRect r = bounds;
  // The whole box is filled first, so the rings then paint only their edge pixels over the face.
  FillBox(canvas, r, clBtnFace);
  EdgeRing(canvas, r, clBtnHighlight, clBlack);
  EdgeRing(canvas, r, clBtnFace, clBtnShadow);
  UseControlFont(canvas, button.Enabled() ? clBtnText : clGrayText);
  // The caption is centred in the full bounds, not in the rect the rings shrank.
  DrawLine(canvas, button.Caption(), bounds, DT_VCENTER | DT_CENTER);
}

// An edit: its colour, a sunken 3-D border, a pixel inside it, its text on one line.
void DrawEdit(TCanvas& canvas, const TCustomEdit& edit, const TRect& bounds) {
  TRect r = bounds;
  FillBox(canvas, r, clWindow);
  EdgeRing(canvas, r, clBtnShadow, clBtnHighlight);
  EdgeRing(canvas, r, clBlack, clBtnFace);
  // One more pixel inset keeps the text clear of the inner ring.
  r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  WideString text = edit.Text();
  // Each UTF-16 unit becomes the password character, so the drawn length matches the text.
  if (edit.PasswordChar() != 0) text.assign(text.size(), edit.PasswordChar());
  UseControlFont(canvas, edit.Enabled() ? clWindowText : clGrayText);
  DrawLine(canvas, text, r, DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}

}  // namespace

// FPlace starts at the control's own position; Tag also takes its top.
TRPWidgetControl::TRPWidgetControl(std::unique_ptr<TControl> control) : FControl(std::move(control)) {
  FPlace.Left = FControl->Left();
  FPlace.Top = FPlace.Tag = FControl->Top();
  FPlace.MovedHook = [this](TRPEmbeddedWindow&) { ApplyPlace(); };
}

// Detaching takes FPlace out of the pane's list before FPlace itself is destroyed.
TRPWidgetControl::~TRPWidgetControl() { SetParent(nullptr); }

void TRPWidgetControl::ApplyPlace() {
  // Only the position comes from FPlace; the control keeps its width and height.
  FControl->SetBounds(FPlace.Left, FPlace.Top, FControl->Width(), FControl->Height());
}

void TRPWidgetControl::SetLeft(int32_t value) {
  FPlace.Left = value;
  ApplyPlace();
}

void TRPWidgetControl::SetTop(int32_t value) {
  FPlace.Top = value;
  ApplyPlace();
}

void TRPWidgetControl::SetSize(int32_t width, int32_t height) {
  // FPlace is not changed here; the position is read back from the control.
  FControl->SetBounds(FControl->Left(), FControl->Top(), width, height);
}

void TRPWidgetControl::SetParent(IRPControlParent* parent) {
  // Only a TRPWindow attaches: any other parent is handled like nullptr, leaving the control
  // without a parent and FPlace in no pane.
  auto* window = dynamic_cast<TRPWindow*>(parent);
  if (FPane) {
    auto& windows = FPane->EmbeddedWindows;
    // Removing from the old pane first also keeps a repeated SetParent with the same window from
    // adding FPlace twice.
    windows.erase(std::remove(windows.begin(), windows.end(), &FPlace), windows.end());
  }
  FPane = window ? &window->Pane() : nullptr;
  FParent = window ? parent : nullptr;
  FControl->SetParent(window);
  if (FPane) FPane->EmbeddedWindows.push_back(&FPlace);
}

bool TRPWidgetControl::IsWindowControl() const { return dynamic_cast<const TWinControl*>(FControl.get()) != nullptr; }

bool TRPWidgetControl::CanTakeFocus() const {
  const auto* windowed = dynamic_cast<const TWinControl*>(FControl.get());
  return windowed && windowed->CanFocus();
}

void TRPWidgetControl::SetFocus() {
  if (auto* windowed = dynamic_cast<TWinControl*>(FControl.get())) windowed->SetFocus();
}

void TRPWidgetControl::Draw(TCanvas& canvas, int32_t x, int32_t y) {
  const TRect bounds{x, y, x + FControl->Width(), y + FControl->Height()};
  // TButton is tested before TCustomEdit; any other control paints itself through PaintTo.
  if (const auto* button = dynamic_cast<const TButton*>(FControl.get()))
    DrawPushButton(canvas, *button, bounds);
  else if (const auto* edit = dynamic_cast<const TCustomEdit*>(FControl.get()))
    DrawEdit(canvas, *edit, bounds);
  else
    FControl->PaintTo(canvas, x, y);
}

std::unique_ptr<IRPItemControl> MakeRPWidgetControl(std::unique_ptr<TComponent> component) {
  auto* control = dynamic_cast<TControl*>(component.get());
  if (!control) return nullptr;
  // Ownership is released only after the cast succeeds; a component that is not a control is freed
  // when the function returns null.
  component.release();
  return std::make_unique<TRPWidgetControl>(std::unique_ptr<TControl>(control));
}

void RegisterRPControlClasses() {
  RegisterControlItemClass();
  RegisterComponentClass("TButton", [] { return std::make_unique<TButton>(nullptr); });
  // The class name TCustomEdit is made as a TEdit.
  RegisterComponentClass("TCustomEdit", [] { return std::make_unique<TEdit>(nullptr); });
  SetRPItemControlFactory(&MakeRPWidgetControl);
}
