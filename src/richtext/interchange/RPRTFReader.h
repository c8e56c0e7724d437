// TRPRTFReader: reads an RTF stream and reports what it finds through events (text runs
// with their paragraph position, pictures, objects, table structure, numbering updates,
// headers and footers, progress). It builds no document; an importer subscribes to the
// events and reads the current formatting (`RTFState`) and the document tables while it
// handles them.
//
// The scanner is table-driven: every control word is looked up in the control-word table
// (RPRTFSymbols.h), whose row says whether the word emits a character, opens a
// destination, sets a property (RPRTFProperties.h) or is special. A stack of group states
// keeps the formatting of the open groups; the stack is a list, never recursion.
//
// ParseStream never raises: every failure ends the parse with a TRPRTFErrorCode, an
// exception raised by an event handler gives rtf_ec_Aborted, any other exception
// rtf_ec_Exception. The tables keep their contents after a parse until the next parse or
// the reader's destruction. A picture whose data does not decode is no failure: it is
// reported without a graphic, as one of a kind that gives none.
//
// Untrusted input is bounded by `Limits` (RPRTFLimits.h). Field pictures
// (INCLUDEPICTURE, IMPORT) are read from local files only when `AllowFieldPictureFiles`
// is set, and only from inside `BasePath`; otherwise the field shows its result.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/Components.h"
#include "platform/base/Streams.h"
#include "platform/base/Types.h"
#include "platform/graphics/Graphic.h"
#include "richtext/interchange/RPRTFBudget.h"
#include "richtext/interchange/RPRTFFolds.h"
#include "richtext/interchange/RPRTFLimits.h"
#include "richtext/interchange/RPRTFProperties.h"
#include "richtext/interchange/RPRTFReaderState.h"
#include "richtext/interchange/RPRTFShapePictures.h"
#include "richtext/interchange/RPRTFSymbols.h"
#include "richtext/interchange/RPRTFTypes.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/model/RPProgramEvent.h"

class TRPRTFReader;

// A run of 8-bit text (in the reader's current code page) or of UTF-16 text.
using TRPRTFNewTextEvent = TRPProgramEvent<void(TRPRTFReader* sender, const AnsiString& text, TRPRTFPosition position)>;
using TRPRTFNewUnicodeTextEvent =
    TRPProgramEvent<void(TRPRTFReader* sender, const WideString& text, TRPRTFPosition position)>;
// A picture: rtfPicture is nullptr for a field's picture (fileName then names it);
// graphic is nullptr when the data gives none (metafiles, unknown kinds). The handler may
// take the graphic over (moving it out); what it leaves is freed. inserted starts false.
using TRPRTFNewPictureEvent =
    TRPProgramEvent<void(TRPRTFReader* sender, TRPRTFPicture* rtfPicture, std::unique_ptr<TGraphic>& graphic,
                         TRPRTFPosition position, const AnsiString& fileName, bool& inserted)>;
using TRPRTFNewObjectEvent =
    TRPProgramEvent<void(TRPRTFReader* sender, TRPRTFObject* rtfObject, TRPRTFPosition position, bool& inserted)>;
using TRPRTFTableEvent = TRPProgramEvent<void(TRPRTFReader* sender, TRPRTFTableEventKind whatHappens)>;
using TRPRTFHeaderFooterEvent =
    TRPProgramEvent<void(TRPRTFReader* sender, TRPRTFHeaderFooterType hfType, bool starting, bool& supported)>;
// Supplies the picture of an INCLUDEPICTURE or IMPORT field; invalid marks a graphic
// that stands for a picture that could not be had.
using TRPRTFImportPictureEvent = TRPProgramEvent<void(TRPRTFReader* sender, const AnsiString& location,
                                                      std::unique_ptr<TGraphic>& graphic, bool& invalid)>;
// Lets the owner replace any control word by text; doDefault false drops the word.
using TRPRTFTranslateKeywordEvent = TRPProgramEvent<void(TRPRTFReader* sender, const AnsiString& keyword, int32_t param,
                                                         bool fParam, AnsiString& text, bool& doDefault)>;
using TRPRTFProgressEvent = TRPProgramEvent<void(TRPRTFReader* sender, TRPRTFProgressStage stage, uint8_t percentDone)>;

class TRPRTFReader : public TComponent {
public:
  explicit TRPRTFReader(TComponent* owner = nullptr);
  ~TRPRTFReader() override;

  // Back to the state before any input: the control-word table sorted (once per
  // process), the tables and the stack emptied, the state reset, no pending text, the
  // code page DefCodePage, \uc 1, depth 0, no open table; PixelsPerInch takes the
  // screen's when it is 0.
  void Reset();
  // Reads the whole stream from its position; see TRPRTFErrorCode.
  TRPRTFErrorCode ParseStream(TStream& stream);

  // --- What event handlers read -------------------------------------------------------
  TRPRTFReaderState& RTFState() { return *FState; }
  const TRPRTFReaderState& RTFState() const { return *FState; }
  TRPRTFFontList& FontTable() { return FFontTable; }
  TRPRTFColorList& ColorTable() { return FColorTable; }
  TRPRTFStyleSheet& StyleSheet() { return FStyleSheet; }
  // The lists and overrides of every \listtable and \listoverridetable of the document,
  // in order: a later table adds to them, so that the \ls numbers said before it still
  // hold.
  TRPRTFListTable97& ListTable() { return FListTable; }
  TRPRTFListOverrideTable97& ListOverrideTable() { return FListOverrideTable; }
  // The code page of 8-bit text (\ansicpg, else DefCodePage).
  uint32_t CodePage() const { return FCodePage; }
  // The table alignment of \trql, \trqr, \trqc (0 left, 1 right, 2 centre) and whether a
  // row gave one since the last table start.
  uint8_t TableAlign() const { return FTableAlign; }
  bool TableAlignDefined() const { return FTableAlignDefined; }
  // Tables open now (the events told so far).
  int32_t TableLevel() const { return FTableLevel; }
  // What the parse may still build (started from Limits and the input's size); a handler
  // that builds table cells spends them here.
  TRPRTFBudget& Budget() { return FBudget; }
  // What the parse folded to stay within its limits; a handler that folds what it builds
  // (a table over the budget) adds its own.
  TRPRTFFolds& Folds() { return FFolds; }
  const TRPRTFFolds& Folds() const { return FFolds; }
  // The instruction of the innermost field being read, empty outside fields.
  AnsiString FieldInstruction() const;
  // The font name of character properties: the SYMBOL override, else the font table's
  // name, else empty.
  AnsiString FontNameOf(const TRPRTFCharProperties& charProps) const;

  // --- Properties ---------------------------------------------------------------------
  uint32_t DefCodePage = 0;
  TRPRTFHighlightConvert ConvertHighlight = rtf_hl_FixedColors;
  // A metafile that only draws one bitmap is reported as that bitmap.
  bool ExtractMetafileBitmaps = true;
  // For picture sizes; 0 takes the screen's at the next reset.
  int32_t PixelsPerInch = 0;
  // Tabs arrive as runs of their own (a TAB alone).
  bool TabAsSeparateChar = false;
  // The folder relative names of field pictures are taken from (with its trailing
  // delimiter or without).
  AnsiString BasePath;
  // Field pictures may be loaded from files inside BasePath; off, only OnImportPicture
  // gives them.
  bool AllowFieldPictureFiles = false;
  TRPRTFLimits Limits;

  // --- Events -------------------------------------------------------------------------
  TRPRTFNewTextEvent OnNewText;
  // Setting it switches \u handling on.
  TRPRTFNewUnicodeTextEvent OnNewUnicodeText;
  // Setting it switches picture reading on.
  TRPRTFNewPictureEvent OnNewPicture;
  // Setting it switches object reading on.
  TRPRTFNewObjectEvent OnNewObject;
  TRPNotifyEvent OnUpdateMarker;
  TRPRTFTableEvent OnTable;
  TRPNotifyEvent OnRequiredPageBreak;
  TRPRTFHeaderFooterEvent OnHeaderFooter;
  TRPRTFImportPictureEvent OnImportPicture;
  TRPRTFTranslateKeywordEvent OnTranslateKeyword;
  TRPRTFProgressEvent OnProgress;
  TRPNotifyEvent OnEndParsing;

private:
  using Code = TRPRTFErrorCode;

  // Scanner (RPRTFReader.cpp).
  bool GetChar(uint8_t& ch);
  void UnGetChar(uint8_t ch);
  Code ParseLoop();
  Code ParseKeyword();
  Code TranslateKeyword(const AnsiString& keyword, int32_t param, bool fParam, bool& handled);
  Code ParseSpecial(TRPRTFSpecial special, int32_t param, bool fParam);
  Code ParseHexDigit(uint8_t ch);
  static bool HexDigitValue(uint8_t ch, uint8_t& value);
  Code FinishParse();
  // Bytes of the stream not yet parsed; -1 when the stream cannot tell its size.
  int64_t BytesLeft() const;

  // Characters and text (RPRTFReaderText.cpp).
  Code ParseChar(uint8_t ch);
  Code ParseCharNormal(uint8_t ch);
  Code ParseWideChar(int32_t ansiCode, WideChar wide);
  Code ParseUnicode(int32_t value);
  Code AddTextChar(uint8_t ch);
  Code AddUnicodeChar(WideChar ch);
  Code FlushOutput(uint8_t breakChar);
  Code ReportText(TRPRTFPosition position);
  Code AppendPictureHex(uint8_t first);
  Code AppendPictureByte(uint8_t byte);
  Code FlushPictureHex();
  // The numbering whose text \pntxta and \pntxtb collect; the level of the list being read.
  TRPRTFMarkerProperties* MarkerOfText() const;
  TRPRTFListLevel97* CurrentListLevel() const;
  Code AppendObjectByte(uint8_t ch);
  Code AppendLevelText(uint8_t ch);
  Code AppendFieldInstruction(uint8_t ch);
  WideString CodePageToWide(AnsiStringView text) const;
  AnsiString WideToCodePage(WideStringView text) const;

  // Groups and destinations (RPRTFReaderGroups.cpp).
  Code PushState();
  Code PopState();
  Code ChangeDest(TRPRTFDestination destination);
  Code EndGroupAction(TRPRTFDestination leaving);
  Code StartHeaderFooter(TRPRTFHeaderFooterType kind);

  // Properties (RPRTFReaderProps.cpp).
  Code ApplyProperty(const TRPRTFsymbol& symbol, int32_t value);
  // inText: the words that report text (\page, \cell, \row, \v's start) act.
  Code ApplyNormalProperty(TRPRTFProperty property, int32_t value, bool inText);
  Code ApplyTableProperty(TRPRTFProperty property, int32_t value);
  Code ApplyPictureProperty(TRPRTFProperty property, int32_t value);
  // The shape number whose value ends (rdsShapePropNumber) goes to the innermost shape;
  // a value that is no 32-bit number changes nothing.
  void ApplyShapeNumber();
  void ApplyMarkerProperty(TRPRTFMarkerProperties& marker, TRPRTFProperty property, int32_t value);
  void ApplyListLevelProperty(TRPRTFProperty property, int32_t value);
  void ApplyStyleSheetProperty(TRPRTFProperty property, int32_t value);
  void ApplyBorderProperty(TRPRTFProperty property, int32_t value);
  Code ApplyHidden(bool hidden, bool inText);
  int32_t ResolveDefFontIndex();
  TColor ColorOf(int32_t index, TColor fallback) const { return FColorTable.ColorOr(index, fallback); }

  // Tables and numbering (RPRTFReaderTables.cpp).
  // The deepest table level the events open (Limits.MaxTableNesting, at least 1).
  int32_t TableNestingLimit() const { return std::max(Limits.MaxTableNesting, 1); }
  Code UpdateTableLevel(int32_t wanted, bool allowClose);
  Code FireTable(TRPRTFTableEventKind kind);
  Code UpdateMarker();
  Code CellEnd();
  Code RowEnd();

  // Pictures, objects, fields (RPRTFReaderPictures.cpp, RPRTFReaderFields.cpp).
  Code StartPicture();
  Code EndPicture();
  // The picture read ends: reported, or left out as a repeat, or owed; property: it is a
  // shape's picture property.
  Code ShowPicture(bool property);
  Code ReportPicture(TRPRTFPicture* picture, std::unique_ptr<TGraphic> graphic, const AnsiString& fileName,
                     bool& inserted);
  Code ReportRejectedFieldPicture();
  Code ReportOwedPicture();
  // An alternative (\nonshppict, \shprslt) starts: read unless the picture before it was
  // inserted.
  Code StartAlternative();
  // The owed picture waits behind the alternative that starts now (HoldBehindAlternative),
  // goes when the alternative shows a picture (DropPictureBehindAlternative), and is owed
  // again when the alternative's group ends without one (EndAlternativeGroups, from
  // PopState).
  void HoldBehindAlternative();
  void DropPictureBehindAlternative();
  void EndAlternativeGroups();
  // Admits a raster about to be decoded: refused (EInvalidGraphic) when its data cannot
  // fill more than a small part of it or the pixels charged for it do not fit in the
  // budget.
  void AdmitRaster(int64_t declaredPx, int64_t fillablePx, int64_t chargedPx);
  // The picture being reported goes without its graphic: what it took of the budget
  // comes back.
  void DropPictureGraphic(std::unique_ptr<TGraphic>& graphic);
  Code EndObjectData();
  Code ProcessFieldInstruction();
  Code ProcessFieldPicture(const AnsiString& instruction, size_t keywordChars);
  Code ProcessSymbolField(const AnsiString& instruction);
  std::unique_ptr<TGraphic> LoadFieldPictureFile(const AnsiString& location);

  // Calls that turn a handler's exception into rtf_ec_Aborted; a step of a control that
  // the program's answer ended (ERPStepEnded) ends the parse with it.
  template <class F>
  Code CallHandler(F&& call) {
    try {
      call();
      return rtf_ec_OK;
    } catch (const ERPStepEnded&) {
      throw;
    } catch (...) {
      return rtf_ec_Aborted;
    }
  }
  // An event, through the program's gate (RPProgramGate.h; the reader knows no document:
  // the handler runs as it is asked).
  Code CallEvent(const TRPEventCall& call) {
    return CallHandler([&] { GoOnOrEndTheStep(TRPProgramGate::AskFor(nullptr, call)); });
  }

  // Input.
  TStream* FStream = nullptr;
  int64_t FStreamStart = 0;
  int64_t FStreamSize = 0;  // -1 when the stream cannot tell
  int64_t FBytesRead = 0;
  std::vector<uint8_t> FBuffer;
  size_t FBufferFill = 0;
  size_t FBufferPos = 0;
  bool FStreamEnded = false;
  uint8_t FPushedBack = 0;
  bool FHasPushedBack = false;
  bool FProgress = false;

  // Pending output.
  AnsiString FText;
  WideString FTextW;
  TRPRTFPosition FPosition = rtf_ts_NewPara;
  // The main text's pending position while a header or footer is read.
  TRPRTFPosition FPositionBeforeHF = rtf_ts_NewPara;
  bool FForceFlush = false;

  uint32_t FCodePage = 0;
  int32_t FSkipLeft = 0;  // fallback characters still to drop
  int32_t FDepth = 0;
  // The bytes the saved group states take, and how many this input may have them take.
  int64_t FGroupStateBytes = 0;
  int64_t FGroupStateBudget = 0;
  int32_t FTableLevel = 0;
  // The level past the nesting limit of the text read last; 0 within the limit.
  int32_t FFoldedTableLevel = 0;
  std::unique_ptr<TRPRTFPicture> FPicture;
  int64_t FDibHeaderOffset = -1;  // where the picture's bitmap file header goes
  std::unique_ptr<TRPRTFObject> FObject;
  std::unique_ptr<TRPRTFMarkerProperties> FPNMarker;  // of an old-style \pn group
  int32_t FPNSecLevel = 1;
  bool FShpPictInserted = false;
  // A picture with an alternative that gave nothing; it is reported without a graphic
  // before anything else is, unless its alternative follows first.
  std::unique_ptr<TRPRTFPicture> FOwedPicture;
  // The image of the owed picture's data as written, inside a shape: a repeat of it in
  // the shape is left out, and once the owed picture shows, the shape holds it.
  TRPRTFShapeImage FOwedImage;
  // The group depth of the shape whose picture property the owed picture is
  // (TRPRTFShapePictures::InnermostDepth), -1 for another picture.
  int32_t FOwedShapeDepth = -1;
  // The picture being read is a shape's picture property.
  bool FPictureOfProperty = false;
  // The owed picture while its alternative is read (a group at FAlternativeDepth): a
  // picture or object the alternative shows stands for it; an alternative that shows
  // none (empty, a drawing object, words alone) leaves it owed again once it ends.
  std::unique_ptr<TRPRTFPicture> FPictureBehindAlternative;
  TRPRTFShapeImage FImageBehindAlternative;
  int32_t FAlternativeDepth = 0;
  // The name of the shape property being read (\sn), and the text of its value when that
  // is a number read (TRPRTFShapeWords::Reads) of at most kShapeNumberChars characters.
  AnsiString FShapePropName;
  AnsiString FShapePropValue;
  static constexpr size_t kShapeNumberChars = 16;  // a 32-bit value, its sign and blanks
  // The images the open shapes gave, so that a shape gives each once.
  TRPRTFShapePictures FShapePictures;
  bool FObjectInserted = false;
  uint8_t FHexNibble = 0;    // picture and object hex: the first digit of a pair
  bool FHexHalf = false;     // a nibble is waiting
  uint8_t FEscapeValue = 0;  // the digits of \' read so far
  int32_t FEscapeDigits = 0;
  int64_t FBinBytesLeft = 0;  // of \bin
  bool FSkipDestIfUnknown = false;
  uint8_t FTableAlign = 0;
  bool FTableAlignDefined = false;
  // The first failure of a step that cannot return one (a handler inside a flush).
  Code FPendingCode = rtf_ec_OK;
  TRPRTFBudget FBudget;
  TRPRTFFolds FFolds;
  // Pixels of the picture being reported that AdmitRaster took from the budget already.
  int64_t FPictureAdmittedPx = 0;
  // The picture being read was refused by AdmitRaster (not damaged, but past what the
  // document allows): it stands at the size its words state, not its data's.
  bool FPictureRefused = false;
  // The hex decoding buffer of pictures, written to the data when full.
  std::vector<uint8_t> FPictureHex;

  TRPRTFFontList FFontTable;
  TRPRTFStyleSheet FStyleSheet;
  TRPRTFColorList FColorTable;
  TRPRTFListTable97 FListTable;
  TRPRTFListOverrideTable97 FListOverrideTable;
  std::vector<std::unique_ptr<TRPRTFReaderState>> FStack;
  std::unique_ptr<TRPRTFReaderState> FState;
};
