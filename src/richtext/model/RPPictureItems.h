// Inline pictures of a document: the picture item, which owns a graphic of any graphic
// class (bitmap, JPEG, PNG), and the hot picture, a picture that is also a hyperlink.
// Their sizes, screen drawing, printing through a bitmap (a tall picture may print in
// parts over pages, RPImagePrintParts.h), palette copies and item properties.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Palette.h"
#include "richtext/model/RPExportContexts.h"
#include "richtext/model/RPItemInfo.h"
#include "richtext/model/RPItemStreaming.h"
#include "richtext/model/RPPaletteAction.h"
#include "richtext/model/RPPictureCrop.h"
#include "richtext/model/RPScaling.h"
#include "richtext/model/RPTextItems.h"

class TRPGraphicItemInfo;
class IRPHtmlImageContext;

// Draw states of pictures and bullets beside rpidsSelected and rpidsFocused: the item is
// the editor's current item; the mouse is over it.
inline constexpr uint32_t rpidsCurrent = 0x02;
inline constexpr uint32_t rpidsHover = 0x04;

// The frames of an item's draw states around a box of width x height at (x, y) with
// spacing around it: the current item's in CurrentItemColor, one pixel outside, and the
// selection's in SelColor (focused) or InactiveSelColor (none drawn for clNone).
void DrawItemStateFrames(TCanvas& canvas, int32_t x, int32_t y, int32_t width, int32_t height, int32_t spacing,
                         uint32_t drawState, const TRPStyle& rpStyle);

// What a picture asks of the animation that plays its frames (the image animation of the
// control). The picture owns its animator.
class IRPPictureAnimator {
public:
  virtual ~IRPPictureAnimator() = default;
  // Draws the current frame with its top-left at (x, y).
  virtual void Draw(TCanvas& canvas, int32_t x, int32_t y) = 0;
  // The animator now plays another picture (taken over by a copy of its item).
  virtual void Rebind(TRPGraphicItemInfo& item) = 0;
};

// Creates, renews or frees a picture's Animator for a document (the control's animation
// decides whether the document animates). While none is set, UpdateAnimator frees the
// animator.
using TRPAnimatorUpdater = std::function<void(TRPGraphicItemInfo& item, TCustomRPData& rpData)>;
void SetRPAnimatorUpdater(TRPAnimatorUpdater updater);

// The graphic class written to RTF as PNG (the model's start-up sets the PNG class);
// none before.
void SetRPPngGraphicClass(TGraphicClass graphicClass);
TGraphicClass GetRPPngGraphicClass();

// The words that state the size of an RTF picture shown at shownPx (screen pixels) with
// crop, of a picture of ownPx pixels: "\picwgoal" and "\pichgoal" of the whole picture,
// then "\piccropl", "\piccropt", "\piccropr" and "\piccropb" of the sides the crop cuts or
// adds room to (twips of the goal, negative for room; none for a side of 0), then
// "\picscalex" and "\picscaley" of the cropped axes. An uncropped axis's goal is the shown
// twips (15 a pixel); a cropped axis states its goal and crops at a scale of 50 % (twice
// the shown size), or a larger one where a crop would say more twips than LibreOffice
// 7.4 holds, so that a reader that takes (goal - crops) x scale shows the picture at
// shownPx exactly; an axis whose crop leaves nothing states twice its own twips (ownPx)
// and crops that take all of them. Empty when a side of shownPx is not positive on an axis
// of which the crop leaves something.
AnsiString RtfPictureSizeWords(TSize shownPx, const TRPPictureCrop& crop, TSize ownPx = {});
// "{\pict" with the \dibitmap0 form of a bitmap: its size words (sizeWords, or with none
// its own size as its goal), then the hex digits of its stream without the file header,
// and "}".
AnsiString RtfBitmapPicture(const TBitmap& bitmap, const AnsiString& sizeWords);
// Any graphic as an RTF picture group: a JPEG image (with rprtfSaveJpegAsJpeg) or a PNG
// image in its own format; a bitmap, and a graphic stored as one (TGraphic::StoredClass),
// as the bitmap it shows; a metafile as a metafile; anything else as a bitmap with
// rprtfSaveBitmapDefault (drawn on white when it cannot become one), else drawn into a
// metafile. Every kind states its size by sizeWords (RtfPictureSizeWords), or with none
// by its own size as its goal. An enhanced metafile goes out converted with
// rprtfSaveEMFAsWMF, by the export's conversions (none: converted for itself, with no
// bound beyond the picture's own), unless they answer that its bitmaps do not fit: then
// as it is.
AnsiString RtfGraphicPicture(const TGraphic& graphic, uint32_t rtfOptions, TRPRTFConversions* conversions,
                             const AnsiString& sizeWords = {});
// Image index of imageList as an RTF picture: with rprtfSaveBitmapDefault a bitmap of
// the list's image size with the image drawn on white, else the image drawn into a
// Windows metafile of that size (\wmetafile1, sizes in pixels).
AnsiString RtfImageListPicture(const TCustomImageList& imageList, int32_t index, uint32_t rtfOptions);

// A new graphic of source's class (through RPCreateGraphic) holding a copy of it.
std::unique_ptr<TGraphic> CopyRPGraphic(const TGraphic& source);

// Registers the classes of these kinds (picture, hot picture); the model's start-up does it
// (RPModelStartup.h).
void RegisterPictureItemClasses();

class TRPGraphicItemInfo : public TRPRectItemInfo {
public:
  explicit TRPGraphicItemInfo(TCustomRPData* rpData) : TRPRectItemInfo(rpData) { StyleNo = rpkindPicture; }
  // The item that shows graphic (owned from now on), aligned vertically by vAlign.
  TRPGraphicItemInfo(TCustomRPData* rpData, std::unique_ptr<TGraphic> graphic, TRPVAlign vAlign);
  ~TRPGraphicItemInfo() override;
  static const TRPItemClassInfo ClassInfo;
  TRPItemClass ItemClass() const override { return &ClassInfo; }

  std::unique_ptr<IRPPictureAnimator> Animator;
  bool Resizable = true;
  std::unique_ptr<TGraphic> Image;
  // A palette-adjusted copy drawn in place of Image.
  std::unique_ptr<TGraphic> ImageCopy;
  // The stretched size in screen pixels; 0 or less: the image's own (of the part the
  // crop leaves).
  int32_t ImageWidth = 0;
  int32_t ImageHeight = 0;
  // What is cut off the image on each side, or added around it as blank room: the shown
  // part is what shows at the item's size (RPPictureCrop.h).
  TRPPictureCrop Crop;
  int32_t Interval = 0;  // animation interval; 0 for none
  bool NoHTMLImageSize = false;
  AnsiString Alt;
  AnsiString ImageFileName;

  // ImageWidth or ImageHeight is not 0.
  bool IsStretched() const { return ImageWidth != 0 || ImageHeight != 0; }
  const TGraphic* GetGraphic() const { return Image.get(); }

  // The stretched size, or the image's own of the part the crop leaves (0 without an
  // image).
  int32_t GetImageWidth(const IRPStyleSheet* rpStyle) const override;
  int32_t GetImageHeight(const IRPStyleSheet* rpStyle) const override;
  // The image size with Spacing on both sides.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // The width, scaled to the device when a resolution is given.
  int32_t GetMinWidth(const TRPResolution* resolution, TCanvas* canvas, TCustomRPData* rpData) const override;
  // Has content with an image; selected as an object; resizable with an image and
  // Resizable; live with an animator. Prints through a bitmap unless the image is a
  // metafile (which Print draws on the page at the device's resolution).
  bool GetBoolValue(TRPItemBoolQuery query) const override;
  bool GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const override;

  // From a picture: Alt, Resizable, ImageFileName, the stretched size, the crop,
  // NoHTMLImageSize, and new copies of Image and ImageCopy of their classes (not Interval).
  void CopyPropertiesFrom(const TCustomRPItemInfo& source) override;
  // Takes a picture source's animator when this item has none.
  void TakeOverAnimator(TCustomRPItemInfo& source, TCustomRPData* rpData) override;
  void UpdateAnimator(TCustomRPData* rpData) override;
  // Frees ImageCopy and the animator first.
  void MovingToUndoList(int32_t itemNo, TCustomRPData* rpData) override;
  // Frees ImageCopy (unless copies are asked for with a palette and no forced renewal);
  // gives Image the palette, or makes a palette copy (a bitmap for a JPEG image with
  // rppaCreateCopiesEx).
  void UpdatePaletteInfo(TRPPaletteAction action, bool forceRecreate, HPALETTE palette,
                         const TLogPalette* logPalette) override;

  // 3 width, 4 height, 5-7 transparency of a bitmap, 8 MinHeightOnPage, 10 Resizable,
  // 12 NoHTMLImageSize, 13 Interval, 15-18 the crop's sides; 2 Alt and 3 ImageFileName.
  bool SetIntProperty(int32_t code, int32_t value) override;
  bool GetIntProperty(int32_t code, int32_t& value) const override;
  bool SetStrProperty(int32_t code, const AnsiString& value) override;
  bool GetStrProperty(int32_t code, AnsiString& value) const override;
  int32_t GetRPFPropertyCount() const override;
  void SaveRPFProperties(TStream& stream) const override;

  // Draws graphic (Image or a copy of it) as the item shows it in box: the shown part of
  // the crop stretched to fill box and clipped to it (the whole graphic stretched into box
  // without a crop); the room the crop adds around the picture is left as it is, and a
  // crop that leaves nothing draws nothing. Every drawing of the picture, on the screen
  // and on pages, comes here; what drawing the graphic raises passes on.
  void DrawShownPart(TCanvas& canvas, const TGraphic& graphic, const TRect& box) const;
  // Screen drawing with the item's box at (x, y): the animator's frame, the copy or the
  // image inside Spacing, then the current-item and selection frames. A graphic that
  // raises while drawing is skipped.
  void Paint(int32_t x, int32_t y, TCanvas& canvas, uint32_t drawState, const TRPStyle& rpStyle) const;
  // Printing: the picture as the page shows it (the part its crop leaves), stretched over
  // box (the whole shown picture at its shown size in the canvas's pixels, the page's
  // resolution), which may reach far outside what the canvas shows (a picture shown
  // larger than its page, or a part of a picture split over pages, whose other rows lie
  // above or below the page): only the pixels inside the canvas's clip are worked out, so
  // the cost and the memory follow what the page shows, not the picture's shown size.
  // With preview the palette copy stands for Image when there is one. A transparent
  // picture is drawn over what the canvas holds. A picture that raises while drawing is
  // skipped.
  void PrintPicture(TCanvas& canvas, const TRect& box, bool preview) const;
  // Whether PrintPicture paints every pixel of its box, so that what lies under the box
  // need not be painted first: a picture of pixels that is never transparent (a JPEG, a
  // bitmap without a transparent colour) and not empty, whose crop adds no room around it
  // and leaves some of it.
  bool PrintCoversItsBox(bool preview) const;
  // Printing a metafile: its shown part stretched into the image's box inside Spacing at
  // (x, y) of the page canvas, sizes scaled to the device, clipped to that box; the
  // canvas's drawing state is as it was afterwards.
  void Print(TCanvas& canvas, int32_t x, int32_t y, const TRPResolution& resolution) const;
  // The header, the name line, then with rpfoSavePicturesBody (and an image) the class
  // name, the property lines and the picture as one hex line or, with rpfoSaveBinary, a
  // binary block; without a body the name and property lines only.
  void SaveRPF(TStream& stream, IRPFStreaming& streaming, int32_t itemNo, int32_t paraNo, const AnsiString& name,
               const TRPMultiDrawItemPart* part, bool forceSameAsPrev) const override;
  // Line lineNo of the item's lineCount lines in body mode readType. Without a body: line
  // 0 is the name, and the picture is asked of the document by name (or by a file name
  // read later while there is none). With a body: the name, the graphic class (unknown:
  // rpfwUnknownPicFmt, and false unless rpfoIgnoreUnknownPicFmt), property lines, and the
  // data in the last line (false for bad hex; data that does not load gives the style
  // sheet's invalid picture and rpfwInvalidPicture). readMode asks for the data line as
  // a binary block; readState is rpfrsItemDone after the last line.
  bool ReadRPFLine(const AnsiString& s, IRPFStreaming& streaming, TRPFBodyMode readType, int32_t lineNo,
                   int32_t lineCount, AnsiString& name, TRPFLineMode& readMode, TRPFReadState& readState) override;
  // "<img ...>" with the picture's location: its own file (option 0x1000), what the
  // document's hook gives, or the picture saved by the document; nothing without one.
  void SaveToHTML(TStream& stream, TRPHTMLSaveContext& context, const AnsiString& text, int32_t itemNo) const override;
  // The picture as an RTF picture group with the size it shows at and its crop as goals
  // and crops (RtfPictureSizeWords): JPEG (with rprtfSaveJpegAsJpeg) and PNG images in
  // their own format, metafiles as enhanced (\emfblip) or Windows (\wmetafile8) metafiles
  // by the options, every other graphic as a bitmap. Nothing without an image.
  void SaveRTF(TStream& stream, TRPRTFSaveContext& context, const AnsiString& text, int32_t itemNo) const override;
  // Whether printing needs a draw item that can split the picture over pages: it prints
  // through a bitmap, has a MinHeightOnPage, is not stretched vertically and not cropped.
  bool PrintsInParts() const;

private:
  // DrawShownPart, skipping a graphic that raises while drawing.
  void DrawGraphic(TCanvas& canvas, const TGraphic& graphic, const TRect& box) const;
  // The RTF picture group of Image (there is one) under the export's options.
  AnsiString RtfPicture(const TRPRTFSaveContext& context) const;
};

class TRPHotGraphicItemInfo : public TRPGraphicItemInfo {
public:
  explicit TRPHotGraphicItemInfo(TCustomRPData* rpData) : TRPGraphicItemInfo(rpData) { StyleNo = rpkindHotPicture; }
  TRPHotGraphicItemInfo(TCustomRPData* rpData, std::unique_ptr<TGraphic> graphic, TRPVAlign vAlign);
  static const TRPItemClassInfo ClassInfo;
  TRPItemClass ItemClass() const override { return &ClassInfo; }

  // A hyperlink: jump, focusable, jump cursor.
  bool GetBoolValueEx(TRPItemBoolQueryEx query, const IRPStyleSheet* rpStyle) const override;
  // Tells its document to follow the link (a formatted document does).
  void ExecuteJump(TCustomRPData* rpData) override;
};
