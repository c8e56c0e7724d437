// The import options, their published list, and one import: the reader set up for it,
// the parse, and what a failed import takes back.
#include "richtext/interchange/RPRTFProps.h"

#include <exception>

#include "richtext/interchange/RPRTFImport.h"
#include "richtext/interchange/RPRTFReader.h"
#include "richtext/layout/view/RPCallScope.h"
#include "richtext/layout/view/RPProgramGate.h"
#include "richtext/layout/view/RichPane.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPScaling.h"
#include "richtext/model/RPStyle.h"
#include "richtext/table/RPTablePropInfo.h"

namespace {

// Maps the published highlight option onto the reader's own enum. rtfhlColorTable and any value
// outside the three listed cases reach the final return, so they give rtf_hl_ColorTable, which is
// also the published default.
TRPRTFHighlightConvert ReaderHighlight(TRPRTFHighlight value) {
  switch (value) {
    case rtfhlIgnore:
      return rtf_hl_Ignore;
    case rtfhlFixedColors:
      return rtf_hl_FixedColors;
    case rtfhlColorTable:
      break;
  }
  return rtf_hl_ColorTable;
}

// The factory that RichPaneRTFReadProperties registers, so that a pane's GetRTFReadProperties can
// create an instance of this class.
std::unique_ptr<TPersistent> CreateReaderProperties() { return std::make_unique<TRPRTFReaderProperties>(); }

}  // namespace

TRPRTFReaderProperties::TRPRTFReaderProperties() = default;

TRPRTFReaderProperties::~TRPRTFReaderProperties() = default;

// A negative number throws before the field is touched, so the old value stays and zero is
// accepted. The TextStyleNo setter in Props() calls this too, so a stored negative value raises
// while loading.
void TRPRTFReaderProperties::SetTextStyleNo(int32_t value) {
  if (value < 0) throw ERichPaneError(errRPNegativeValue);
  FTextStyleNo = value;
}

void TRPRTFReaderProperties::SetParaStyleNo(int32_t value) {
  if (value < 0) throw ERichPaneError(errRPNegativeValue);
  FParaStyleNo = value;
}

// Copies only from a TRPRTFReaderProperties or a descendant; any other source goes to
// TPersistent::Assign. Only the published options are copied. BasePath, AllowFieldPictureFiles,
// TableWidthFromBoundaries, Limits, the events, the header and footer documents and the last
// import's results keep their values.
void TRPRTFReaderProperties::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TRPRTFReaderProperties*>(&source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  UnicodeMode = other->UnicodeMode;
  TextStyleMode = other->TextStyleMode;
  ParaStyleMode = other->ParaStyleMode;
  IgnorePictures = other->IgnorePictures;
  IgnoreTables = other->IgnoreTables;
  UseHypertextStyles = other->UseHypertextStyles;
  // The fields are copied directly, without the setters; the source's values already passed the
  // non-negative check when they were set.
  FTextStyleNo = other->FTextStyleNo;
  FParaStyleNo = other->FParaStyleNo;
  SkipHiddenText = other->SkipHiddenText;
  AutoHideTableGridLines = other->AutoHideTableGridLines;
  LineBreaksAsParagraphs = other->LineBreaksAsParagraphs;
  ExtractMetafileBitmaps = other->ExtractMetafileBitmaps;
  ConvertHighlight = other->ConvertHighlight;
  StoreImagesFileNames = other->StoreImagesFileNames;
  BasePathLinks = other->BasePathLinks;
}

// The table is built on the first call as a function-local static and shared by every instance.
// Each entry pairs an option name with its getter, its setter and a default. Each default equals
// the member initializer in the header, so a changed default must be changed in both places.
const TClassProps& TRPRTFReaderProperties::Props() {
  using T = TRPRTFReaderProperties;
  static const TClassProps props("TRPRTFReaderProperties", nullptr,
                                 {
                                     RPTableOrdProp<T, TRPReaderUnicode>(
                                         "UnicodeMode", [](const T& p) { return p.UnicodeMode; },
                                         [](T& p, TRPReaderUnicode v) { p.UnicodeMode = v; }, rpruNoUnicode),
                                     RPTableOrdProp<T, TRPReaderStyleMode>(
                                         "TextStyleMode", [](const T& p) { return p.TextStyleMode; },
                                         [](T& p, TRPReaderStyleMode v) { p.TextStyleMode = v; }, rprsUseClosest),
                                     RPTableOrdProp<T, TRPReaderStyleMode>(
                                         "ParaStyleMode", [](const T& p) { return p.ParaStyleMode; },
                                         [](T& p, TRPReaderStyleMode v) { p.ParaStyleMode = v; }, rprsUseClosest),
                                     RPTableOrdProp<T, bool>(
                                         "IgnorePictures", [](const T& p) { return p.IgnorePictures; },
                                         [](T& p, bool v) { p.IgnorePictures = v; }, false),
                                     RPTableOrdProp<T, bool>(
                                         "IgnoreTables", [](const T& p) { return p.IgnoreTables; },
                                         [](T& p, bool v) { p.IgnoreTables = v; }, false),
                                     RPTableOrdProp<T, bool>(
                                         "UseHypertextStyles", [](const T& p) { return p.UseHypertextStyles; },
                                         [](T& p, bool v) { p.UseHypertextStyles = v; }, false),
                                     RPTableOrdProp<T, int32_t>(
                                         "TextStyleNo", [](const T& p) { return p.GetTextStyleNo(); },
                                         [](T& p, int32_t v) { p.SetTextStyleNo(v); }, 0),
                                     RPTableOrdProp<T, int32_t>(
                                         "ParaStyleNo", [](const T& p) { return p.GetParaStyleNo(); },
                                         [](T& p, int32_t v) { p.SetParaStyleNo(v); }, 0),
                                     RPTableOrdProp<T, bool>(
                                         "SkipHiddenText", [](const T& p) { return p.SkipHiddenText; },
                                         [](T& p, bool v) { p.SkipHiddenText = v; }, true),
                                     RPTableOrdProp<T, bool>(
                                         "AutoHideTableGridLines", [](const T& p) { return p.AutoHideTableGridLines; },
                                         [](T& p, bool v) { p.AutoHideTableGridLines = v; }, false),
                                     RPTableOrdProp<T, bool>(
                                         "LineBreaksAsParagraphs", [](const T& p) { return p.LineBreaksAsParagraphs; },
                                         [](T& p, bool v) { p.LineBreaksAsParagraphs = v; }, false),
                                     RPTableOrdProp<T, bool>(
                                         "ExtractMetafileBitmaps", [](const T& p) { return p.ExtractMetafileBitmaps; },
                                         [](T& p, bool v) { p.ExtractMetafileBitmaps = v; }, true),
                                     RPTableOrdProp<T, TRPRTFHighlight>(
                                         "ConvertHighlight", [](const T& p) { return p.ConvertHighlight; },
                                         [](T& p, TRPRTFHighlight v) { p.ConvertHighlight = v; }, rtfhlColorTable),
                                     RPTableOrdProp<T, bool>(
                                         "StoreImagesFileNames", [](const T& p) { return p.StoreImagesFileNames; },
                                         [](T& p, bool v) { p.StoreImagesFileNames = v; }, false),
                                     RPTableOrdProp<T, bool>(
                                         "BasePathLinks", [](const T& p) { return p.BasePathLinks; },
                                         [](T& p, bool v) { p.BasePathLinks = v; }, true),
                                 });
  return props;
}

// Only raw pointers are kept; the documents are not owned and must stay alive until the next
// import has finished. SetUpReader wires header and footer events only when at least one of them
// is non-null.
void TRPRTFReaderProperties::SetHeaderFooters(TCustomRPData* header, TCustomRPData* footer) {
  FHeader = header;
  FFooter = footer;
}

// Leaves text empty and doDefault as the reader passed it (true), so the reader handles the
// control word itself.
void TRPRTFReaderProperties::TranslateKeyword(TRPRTFReader&, const AnsiString&, int32_t, bool, AnsiString&, bool&) {}

// Copies the options into the reader and binds each reader event to the import. The lambdas hold
// import by reference, so the reader may only parse while that import is alive; ReadRTFAsStep
// parses inside the scope that owns both.
void TRPRTFReaderProperties::SetUpReader(TRPRTFReader& reader, TRPRTFImport& import, TCustomRPData& data,
                                         TCustomRPData& stepData) {
  reader.PixelsPerInch = GetScreenPixelsPerInch();
  reader.ConvertHighlight = ReaderHighlight(ConvertHighlight);
  reader.BasePath = BasePath;
  reader.AllowFieldPictureFiles = AllowFieldPictureFiles;
  reader.ExtractMetafileBitmaps = ExtractMetafileBitmaps;
  reader.Limits = Limits;
  reader.DefCodePage = data.GetDefaultCodePage();
  // With SpacesInTab zero or negative, the reader is told to keep a tab as a separate character.
  reader.TabAsSeparateChar = import.Style().SpacesInTab <= 0;
  reader.OnNewText = [&import](TRPRTFReader*, const AnsiString& text, TRPRTFPosition position) {
    import.NewText(text, position);
  };
  reader.OnRequiredPageBreak = [&import](TObject*) { import.RequiredPageBreak(); };
  reader.OnUpdateMarker = [&import](TObject*) { import.UpdateMarker(); };
  // Under rpruNoUnicode no Unicode handler is attached. The reader's wide-character path checks
  // OnNewUnicodeText, so it then falls back to the 8-bit form of the character or drops it.
  if (UnicodeMode != rpruNoUnicode)
    reader.OnNewUnicodeText = [&import](TRPRTFReader*, const WideString& text, TRPRTFPosition position) {
      import.NewUnicodeText(text, position);
    };
  // With IgnorePictures both picture events stay unset, so the import never receives a picture.
  if (!IgnorePictures) {
    reader.OnNewPicture = [&import](TRPRTFReader*, TRPRTFPicture* picture, std::unique_ptr<TGraphic>& graphic,
                                    TRPRTFPosition position, const AnsiString& fileName, bool& inserted) {
      import.NewPicture(picture, graphic, position, fileName, inserted);
    };
    reader.OnImportPicture = [&import](TRPRTFReader*, const AnsiString& location, std::unique_ptr<TGraphic>& graphic,
                                       bool& invalid) { import.ImportPicture(location, graphic, invalid); };
  }
  // The progress is the step's: an editor's insertion reports it to the editor's handler.
  if (stepData.HasProgressHandler())
    reader.OnProgress = [&import](TRPRTFReader*, TRPRTFProgressStage stage, uint8_t percentDone) {
      import.Progress(stage, percentDone);
    };
  // Captures this rather than import, so that a descendant's override of the virtual
  // TranslateKeyword runs. The reader calls it for every control word, and a doDefault of false
  // skips the reader's own handling of that word.
  reader.OnTranslateKeyword = [this](TRPRTFReader* sender, const AnsiString& keyword, int32_t param, bool fParam,
                                     AnsiString& text, bool& doDefault) {
    TranslateKeyword(*sender, keyword, param, fParam, text, doDefault);
  };
  // Without a table event, cell text reaches NewText as ordinary paragraphs.
  if (!IgnoreTables)
    reader.OnTable = [&import](TRPRTFReader*, TRPRTFTableEventKind whatHappens) { import.Table(whatHappens); };
  // When SetHeaderFooters named neither document, no header or footer event is attached and the
  // import is never asked about that text.
  if (FHeader || FFooter)
    reader.OnHeaderFooter = [&import](TRPRTFReader*, TRPRTFHeaderFooterType kind, bool starting, bool& supported) {
      import.HeaderFooter(kind, starting, supported);
    };
}

// An editor step (stepData non-null) or data shown by no control reads directly, so an
// ERPStepEnded from ReadRTFAsStep reaches the caller unchanged.
TRPRTFErrorCode TRPRTFReaderProperties::ReadRTFFromStream(TStream& stream, TCustomRPData& data, int32_t& position,
                                                          TCustomRPData* stepData) {
  TRPScroller* control = stepData ? nullptr : TRPProgramGate::ControlOf(data);
  if (!control) return ReadRTFAsStep(stream, data, position, stepData);
  // The program's own reading into a control's document is a call on that control, as its
  // commands are: a handler's answer that ends it ends it here, and what a handler raised
  // goes to the program once the reading is done.
  bool finished = false;
  // finished becomes true only when ReadRTFAsStep returns normally inside the call. A call that a
  // handler's answer ended leaves it false.
  RunAsCall(*control, [&] {
    ReadRTFAsStep(stream, data, position, stepData);
    finished = true;
  });
  // An ended call reports rtf_ec_Aborted and a position of -1. Items the import already inserted
  // are not taken back here.
  if (!finished) {
    FErrorCode = rtf_ec_Aborted;
    FAborted = true;
    position = -1;
  }
  return FErrorCode;
}

TRPRTFErrorCode TRPRTFReaderProperties::ReadRTFAsStep(TStream& stream, TCustomRPData& data, int32_t& position,
                                                      TCustomRPData* stepData) {
  // Clears the error code, the abort flag and the folds before the style-sheet check, so that
  // check's early return does not report the previous import's values for these.
  FErrorCode = rtf_ec_OK;
  FAborted = false;
  FFolds = TRPRTFFolds();
  // The style sheet the import chooses from and adds to.
  auto* style = const_cast<TRPStyle*>(dynamic_cast<const TRPStyle*>(data.GetRPStyle()));
  // Without a style sheet nothing is read: the position is -1 and the result is rtf_ec_Exception.
  if (!style) {
    position = -1;
    FErrorCode = rtf_ec_Exception;
    return FErrorCode;
  }
  try {
    // The reader is declared before the import that holds a reference to it, so the import is
    // destroyed first.
    TRPRTFReader reader(nullptr);
    TRPRTFImport import(*this, data, *style, reader, position, stepData);
    // Without stepData the data itself stands as the step, so progress is wired according to
    // data's own handler.
    SetUpReader(reader, import, data, stepData ? *stepData : data);
    // On ERPStepEnded the import is abandoned and the exception passes on. The position, the folds
    // and the counters below then keep their earlier values.
    try {
      FErrorCode = reader.ParseStream(stream);
    } catch (const ERPStepEnded&) {
      import.Abandon();
      throw;
    }
    // The document refusing the first item overrides the reader's result with rtf_ec_Aborted.
    FAborted = import.Aborted();
    if (FAborted) FErrorCode = rtf_ec_Aborted;
    // Finish is told whether the import failed (any code other than rtf_ec_OK, aborts included),
    // and its result becomes the reported position.
    position = import.Finish(FErrorCode != rtf_ec_OK);
    // The folds and the two work counters are read only after a parse that returned, so they
    // describe this import.
    FFolds = reader.Folds();
    FTextStylesCompared = import.TextStylesCompared();
    FGridPositionsLookedAt = import.GridPositionsLookedAt();
  } catch (const std::exception&) {
    // Only building the import's own objects can get here; nothing was added yet.
    position = -1;
    FErrorCode = rtf_ec_Exception;
  }
  return FErrorCode;
}

// Registers the factory on every call, before the pane is asked, so the pane can create this class
// on first use. The reference dynamic_cast throws std::bad_cast if the pane holds properties of
// another class.
TRPRTFReaderProperties& RichPaneRTFReadProperties(TCustomRichPane& pane) {
  SetRTFReadPropertiesFactory(&CreateReaderProperties);
  return dynamic_cast<TRPRTFReaderProperties&>(*pane.GetRTFReadProperties());
}
