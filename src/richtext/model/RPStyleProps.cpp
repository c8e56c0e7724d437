// The published properties of the style sheet and its styles (the order in which the
// component streams write them), and what the styles define beyond them.
//
// Sets are written as the number their stored bytes make; enumerations as their
// ordinals, and an ordinal past the enumeration is refused as an invalid property value.
#include "platform/base/Filer.h"
#include "platform/base/PublishedProperties.h"
#include "richtext/model/RPFStreamHelpers.h"
#include "richtext/model/RPGraphicHelpers.h"
#include "richtext/model/RPStyle.h"

namespace {

// Builds the property entry that every integer-like property here shares. The value is widened to
// int64_t on read and handed back as int64_t on write. The object arrives as a TPersistent and is
// static_cast to T without any check, so an entry must only be used with objects of type T or a
// type derived from it. A def of std::nullopt leaves the property without a default.
template <typename T, typename TGet, typename TSet>
TPropInfo Ordinal(AnsiString name, TTypeKind kind, TGet get, TSet set, std::optional<int64_t> def) {
  TPropInfo info{std::move(name), kind, {}, {}, def, {}};
  // The getter's result, whatever its own type (int32_t, bool, an enumerator, a uint64_t stored
  // value), becomes one int64_t in the TPropValue variant.
  info.Get = [get](const TPersistent& o) -> TPropValue { return static_cast<int64_t>(get(static_cast<const T&>(o))); };
  // std::get throws std::bad_variant_access if the incoming value does not hold an int64_t, so a
  // text or object value never reaches an integer setter.
  info.Set = [set](TPersistent& o, const TPropValue& v) { set(static_cast<T&>(o), std::get<int64_t>(v)); };
  return info;
}

// A 32-bit integer field (colours included).
template <typename T, typename TField>
TPropInfo Int(const char* name, TField T::*field, int64_t def) {
  // The stream value is narrowed to the field's type by static_cast without a range check. A
  // Charset field, for example, keeps only what its type can hold.
  return Ordinal<T>(
      name, tkInteger, [field](const T& o) { return static_cast<int64_t>(o.*field); },
      [field](T& o, int64_t v) { o.*field = static_cast<TField>(v); }, def);
}

template <typename T>
TPropInfo Bool(const char* name, bool T::*field, bool def) {
  // Any nonzero ordinal reads as true, so 1 and 5 both set the field. The bool default is given to
  // Ordinal as 1 or 0.
  return Ordinal<T>(
      name, tkBoolean, [field](const T& o) { return o.*field; }, [field](T& o, int64_t v) { o.*field = v != 0; },
      def ? 1 : 0);
}

// An enumeration of ordinals 0 .. max.
template <typename T, typename TEnum>
TPropInfo Enum(const char* name, TEnum T::*field, TEnum def, TEnum max) {
  // Unlike Int, the setter checks the range before it assigns. Reading is the same plain widening
  // of the enumerator.
  return Ordinal<T>(
      name, tkInteger, [field](const T& o) { return static_cast<int64_t>(o.*field); },
      [field, max](T& o, int64_t v) {
        // For BiDiMode, with max rpbdRightToLeft, an ordinal of -1 or of rpbdRightToLeft + 1 goes
        // to TReader::PropValueError before the field is assigned.
        if (v < 0 || v > static_cast<int64_t>(max)) TReader::PropValueError();
        o.*field = static_cast<TEnum>(v);
      },
      static_cast<int64_t>(def));
}

// The set's StoredValue() is what is written, and FromStoredValue rebuilds the set on read. A
// negative stream value is reinterpreted as uint64_t by the cast. The default of 0 is the stored
// value of an empty set.
template <typename T, typename TSetType>
TPropInfo Set(const char* name, TSetType T::*field) {
  return Ordinal<T>(
      name, tkInteger, [field](const T& o) { return static_cast<int64_t>((o.*field).StoredValue()); },
      [field](T& o, int64_t v) { o.*field = TSetType::FromStoredValue(static_cast<uint64_t>(v)); }, 0);
}

// Font styles go through Bits()/FromBits rather than StoredValue. A stream value wider than 32
// bits is truncated to uint32_t before FromBits sees it.
template <typename T>
TPropInfo FontStyles(const char* name, TFontStyles T::*field) {
  return Ordinal<T>(
      name, tkInteger, [field](const T& o) { return static_cast<int64_t>((o.*field).Bits()); },
      [field](T& o, int64_t v) { o.*field = TFontStyles::FromBits(static_cast<uint32_t>(v)); }, 0);
}

template <typename T>
TPropInfo Text(const char* name, AnsiString T::*field) {
  // Text properties carry no default value, so this entry gives none.
  TPropInfo info{name, tkLString, {}, {}, {}, {}};
  // The getter returns the AnsiString field itself as the variant's value. The setter needs an
  // AnsiString alternative, or std::get throws.
  info.Get = [field](const TPersistent& o) -> TPropValue { return static_cast<const T&>(o).*field; };
  info.Set = [field](TPersistent& o, const TPropValue& v) { static_cast<T&>(o).*field = std::get<AnsiString>(v); };
  return info;
}

// An owned object (a part of a style, or a collection): the reader fills it in place.
template <typename T, typename TGet>
TPropInfo Object(const char* name, TGet get) {
  // An object property has no default either. The accessor lambda get returns a reference into the
  // owner, so the sub-object always belongs to the owner.
  TPropInfo info{name, tkClass, {}, {}, {}, {}};
  info.Get = [get](const TPersistent& o) -> TPropValue {
    // The same accessor takes a non-const T&, so the const object is const_cast to reach it. The
    // pointer handed out points into the owner and is not a new object.
    return static_cast<TPersistent*>(&get(const_cast<T&>(static_cast<const T&>(o))));
  };
  info.Set = [get](TPersistent& o, const TPropValue& v) {
    // A null source pointer is ignored. Otherwise the owned object copies from the source through
    // Assign, so the owner's sub-object is never replaced, only refilled.
    if (TPersistent* source = std::get<TPersistent*>(v)) get(static_cast<T&>(o)).Assign(*source);
  };
  return info;
}

// The image-list context of the list styles a level belongs to (level -> its levels ->
// their list style -> the list styles), or nullptr.
const IRPImageListContext* ImageListContextOf(const TRPListLevel& level) {
  // Each step of the chain is checked. A level outside any collection, a collection whose owner is
  // not a TCollectionItem, or a list style not held by TRPListInfos each end in nullptr.
  const TCollection* levels = level.Collection();
  const auto* list = levels ? dynamic_cast<const TCollectionItem*>(levels->GetOwner()) : nullptr;
  const auto* lists = list ? dynamic_cast<const TRPListInfos*>(list->Collection()) : nullptr;
  return lists ? lists->ImageLists : nullptr;
}

// The fields every style has, through the setters that a template's own style
// descriptions refuse; those descriptions store none of them.
const TClassProps& InfoProps() {
  using T = TCustomRPInfo;
  // All four shared fields are tied to the same rule: they are written only when HasInfoFields()
  // is true for the object.
  auto stored = [](TPropInfo info) {
    info.Stored = [](const TPersistent& o) { return static_cast<const T&>(o).HasInfoFields(); };
    return info;
  };
  // StyleName is read straight from the field but set through SetStyleName, so whatever that
  // setter does also happens when loading.
  auto styleName = [] {
    TPropInfo info{"StyleName", tkLString, {}, {}, {}, {}};
    info.Get = [](const TPersistent& o) -> TPropValue { return static_cast<const T&>(o).StyleName; };
    info.Set = [](TPersistent& o, const TPropValue& v) { static_cast<T&>(o).SetStyleName(std::get<AnsiString>(v)); };
    return info;
  };
  // The table is a function-local static, built once on first call; C++ guarantees that
  // initialisation runs only once, even across threads. A null parent makes it the root of the
  // info chain. BaseStyleNo and StyleTemplateId default to -1, and Standard defaults to 1 (true).
  static const TClassProps props("TCustomRPInfo", nullptr,
                                 {
                                     stored(Ordinal<T>(
                                         "BaseStyleNo", tkInteger, [](const T& o) { return o.BaseStyleNo; },
                                         [](T& o, int64_t v) { o.SetBaseStyleNo(static_cast<int32_t>(v)); }, -1)),
                                     stored(styleName()),
                                     stored(Ordinal<T>(
                                         "Standard", tkBoolean, [](const T& o) { return o.Standard; },
                                         [](T& o, int64_t v) { o.SetStandard(v != 0); }, 1)),
                                     stored(Ordinal<T>(
                                         "StyleTemplateId", tkInteger, [](const T& o) { return o.StyleTemplateId; },
                                         [](T& o, int64_t v) { o.SetStyleTemplateId(static_cast<int32_t>(v)); }, -1)),
                                 });
  return props;
}

}  // namespace

// --- Text styles -------------------------------------------------------------------------

const TClassProps& TCustomRPFontInfo::Props() {
  using T = TCustomRPFontInfo;
  // Chaining to InfoProps gives each text style the four shared fields in addition to its own.
  // Colour defaults use the platform's colour constants, and StyleEx, Protection and Options are
  // sets that default to empty.
  static const TClassProps props("TCustomRPFontInfo", &InfoProps(),
                                 {
                                     Int("Charset", &T::Charset, DEFAULT_CHARSET),
                                     Text("FontName", &T::FontName),
                                     Int("Size", &T::Size, 10),
                                     FontStyles("Style", &T::Style),
                                     Int("VShift", &T::VShift, 0),
                                     Int("Color", &T::Color, clWindowText),
                                     Int("BackColor", &T::BackColor, clNone),
                                     Int("HoverBackColor", &T::HoverBackColor, clNone),
                                     Int("HoverColor", &T::HoverColor, clNone),
                                     Set("StyleEx", &T::StyleEx),
                                     Bool("Jump", &T::Jump, false),
                                     Int("JumpCursor", &T::JumpCursor, crJump),
                                     Int("CharScale", &T::CharScale, 100),
                                     Int("CharSpacing", &T::CharSpacing, 0),
                                     Enum("BiDiMode", &T::BiDiMode, rpbdUnspecified, rpbdRightToLeft),
                                     Set("Protection", &T::Protection),
                                     Set("Options", &T::Options),
                                 });
  return props;
}

// Adds a property that is read but never written: no writer is given and the stored flag is false.
void TCustomRPFontInfo::DefineProperties(TFiler& filer) {
  // The base class's defined properties are declared first, so those of TCustomRPInfo stay
  // available to streams of font styles.
  TCustomRPInfo::DefineProperties(filer);
  filer.DefineProperty(
      "SingleSymbols",
      [this](TReader& reader) {
        // A false SingleSymbols value leaves Protection exactly as it is.
        if (!reader.ReadBoolean()) return;
        // A true SingleSymbols value only adds two flags to Protection. Flags already present
        // stay, and no flag is removed.
        Protection.Include(rpprStyleProtect);
        Protection.Include(rpprDoNotAutoSwitch);
      },
      nullptr, false);
}

// Extends the text-style table. NextStyleNo defaults to -1, and ModifiedProperties is a set
// written as its stored value.
const TClassProps& TFontInfo::Props() {
  using T = TFontInfo;
  static const TClassProps props("TFontInfo", &TCustomRPFontInfo::Props(),
                                 {
                                     Int("NextStyleNo", &T::NextStyleNo, -1),
                                     Bool("Unicode", &T::Unicode, false),
                                     Set("ModifiedProperties", &T::ModifiedProperties),
                                 });
  return props;
}

// --- Paragraph styles ------------------------------------------------------------------------

const TClassProps& TRPRect::Props() {
  using T = TRPRect;
  // All four sides are plain 32-bit integers that default to 0.
  static const TClassProps props(
      "TRPRect", nullptr,
      {Int("Left", &T::Left, 0), Int("Right", &T::Right, 0), Int("Top", &T::Top, 0), Int("Bottom", &T::Bottom, 0)});
  return props;
}

const TClassProps& TRPBooleanRect::Props() {
  using T = TRPBooleanRect;
  // Visible sides default to true.
  static const TClassProps props("TRPBooleanRect", nullptr,
                                 {Bool("Left", &T::Left, true), Bool("Right", &T::Right, true),
                                  Bool("Top", &T::Top, true), Bool("Bottom", &T::Bottom, true)});
  return props;
}

const TClassProps& TRPBorder::Props() {
  using T = TRPBorder;
  // Width and InternalWidth default to 1. The border style is checked against rpbNone ..
  // rpbThickOutside. VisibleBorders and BorderOffsets are filled in place through Assign.
  static const TClassProps props(
      "TRPBorder", nullptr,
      {
          Int("Width", &T::Width, 1),
          Int("InternalWidth", &T::InternalWidth, 1),
          Int("Color", &T::Color, clWindowText),
          Enum("Style", &T::Style, rpbNone, rpbThickOutside),
          Object<T>("VisibleBorders", [](T& o) -> TRPBooleanRect& { return o.VisibleBorders; }),
          Object<T>("BorderOffsets", [](T& o) -> TRPRect& { return o.BorderOffsets; }),
      });
  return props;
}

const TClassProps& TRPBackgroundRect::Props() {
  using T = TRPBackgroundRect;
  // The background's offsets are the same TRPRect type as the border's, also filled in place.
  static const TClassProps props("TRPBackgroundRect", nullptr,
                                 {
                                     Int("Color", &T::Color, clNone),
                                     Object<T>("BorderOffsets", [](T& o) -> TRPRect& { return o.BorderOffsets; }),
                                 });
  return props;
}

const TClassProps& TRPTabInfo::Props() {
  using T = TRPTabInfo;
  // Align is limited to rptaLeft .. rptaCenter. Position goes through Position()/SetPosition
  // rather than a plain field, so the setter runs on load.
  static const TClassProps props("TRPTabInfo", nullptr,
                                 {
                                     Enum("Align", &T::Align, rptaLeft, rptaCenter),
                                     Ordinal<T>(
                                         "Position", tkInteger, [](const T& o) { return o.Position(); },
                                         [](T& o, int64_t v) { o.SetPosition(static_cast<int32_t>(v)); }, 0),
                                     Text("Leader", &T::Leader),
                                 });
  return props;
}

const TClassProps& TCustomRPParaInfo::Props() {
  using T = TCustomRPParaInfo;
  // Chains to InfoProps like the text styles. Alignment is limited to rpaLeft .. rpaJustify, and
  // LineSpacingType to rplsPercent .. rplsSpaceBetween, with LineSpacing defaulting to 100.
  // Border, Background and the Tabs collection are filled in place.
  static const TClassProps props("TCustomRPParaInfo", &InfoProps(),
                                 {
                                     Int("FirstIndent", &T::FirstIndent, 0),
                                     Int("LeftIndent", &T::LeftIndent, 0),
                                     Int("RightIndent", &T::RightIndent, 0),
                                     Int("SpaceBefore", &T::SpaceBefore, 0),
                                     Int("SpaceAfter", &T::SpaceAfter, 0),
                                     Enum("Alignment", &T::Alignment, rpaLeft, rpaJustify),
                                     Object<T>("Border", [](T& o) -> TRPBorder& { return o.Border; }),
                                     Object<T>("Background", [](T& o) -> TRPBackgroundRect& { return o.Background; }),
                                     Int("LineSpacing", &T::LineSpacing, 100),
                                     Enum("LineSpacingType", &T::LineSpacingType, rplsPercent, rplsSpaceBetween),
                                     Set("Options", &T::Options),
                                     Enum("BiDiMode", &T::BiDiMode, rpbdUnspecified, rpbdRightToLeft),
                                     Object<T>("Tabs", [](T& o) -> TRPTabInfos& { return o.Tabs; }),
                                 });
  return props;
}

const TClassProps& TParaInfo::Props() {
  using T = TParaInfo;
  // NextParaNo and DefStyleNo default to -1. The modified-property flags are split over two sets,
  // each written as its own stored value.
  static const TClassProps props("TParaInfo", &TCustomRPParaInfo::Props(),
                                 {
                                     Int("NextParaNo", &T::NextParaNo, -1),
                                     Int("DefStyleNo", &T::DefStyleNo, -1),
                                     Set("ModifiedProperties1", &T::ModifiedProperties1),
                                     Set("ModifiedProperties2", &T::ModifiedProperties2),
                                 });
  return props;
}

// --- List styles ------------------------------------------------------------------------------

const TClassProps& TRPMarkerFont::Props() {
  using T = TRPMarkerFont;
  // Unlike InfoProps' helper, this one takes a const member-function rule, so each property can
  // have its own storing test.
  auto stored = [](TPropInfo info, bool (T::*rule)() const) {
    info.Stored = [rule](const TPersistent& o) { return (static_cast<const T&>(o).*rule)(); };
    return info;
  };
  // The marker font's name is only reachable through Name()/SetName, so a Text entry bound to a
  // field cannot be used here.
  auto name = [] {
    TPropInfo info{"Name", tkLString, {}, {}, {}, {}};
    info.Get = [](const TPersistent& o) -> TPropValue { return static_cast<const T&>(o).Name(); };
    info.Set = [](TPersistent& o, const TPropValue& v) { static_cast<T&>(o).SetName(std::get<AnsiString>(v)); };
    return info;
  };
  // All marker-font properties go through accessor methods. Charset is narrowed to uint8_t on
  // read, and Height has no default value, so only IsHeightStored decides whether it is written.
  static const TClassProps props(
      "TRPMarkerFont", nullptr,
      {
          Ordinal<T>(
              "Charset", tkInteger, [](const T& o) { return o.Charset(); },
              [](T& o, int64_t v) { o.SetCharset(static_cast<uint8_t>(v)); }, DEFAULT_CHARSET),
          Ordinal<T>(
              "Color", tkInteger, [](const T& o) { return o.Color(); },
              [](T& o, int64_t v) { o.SetColor(static_cast<TColor>(v)); }, clWindowText),
          // Height and name are written only when they differ from 8 points and Arial.
          stored(Ordinal<T>(
                     "Height", tkInteger, [](const T& o) { return o.Height(); },
                     [](T& o, int64_t v) { o.SetHeight(static_cast<int32_t>(v)); }, std::nullopt),
                 &T::IsHeightStored),
          stored(name(), &T::IsNameStored),
          Ordinal<T>(
              "Style", tkInteger, [](const T& o) { return o.Style().Bits(); },
              [](T& o, int64_t v) { o.SetStyle(TFontStyles::FromBits(static_cast<uint32_t>(v))); }, 0),
      });
  return props;
}

// A list level is a collection item, so its table has no parent. FormatString and FormatStringW
// are published but never written through this table.
const TClassProps& TRPListLevel::Props() {
  using T = TRPListLevel;
  // The texts are stored as hexadecimal by DefineProperties, so that no code page
  // touches their bytes.
  auto notStored = [](TPropInfo info) {
    // The stored test ignores the object and is always false.
    info.Stored = [](const TPersistent&) { return false; };
    return info;
  };
  // The wide format string uses tkWString and needs a WideString alternative in the value, unlike
  // Text, which uses AnsiString.
  auto formatW = [] {
    TPropInfo info{"FormatStringW", tkWString, {}, {}, {}, {}};
    info.Get = [](const TPersistent& o) -> TPropValue { return static_cast<const T&>(o).FormatStringW; };
    info.Set = [](TPersistent& o, const TPropValue& v) { static_cast<T&>(o).FormatStringW = std::get<WideString>(v); };
    return info;
  };
  // The font is made when a stream names one of its properties, and written only when
  // the level has one.
  auto font = [] {
    TPropInfo info = Object<T>("Font", [](T& o) -> TRPMarkerFont& { return o.GetFont(); });
    // The test uses FindFont, which only finds an existing font, rather than GetFont, so deciding
    // whether to write does not itself make a font.
    info.Stored = [](const TPersistent& o) { return static_cast<const T&>(o).FindFont() != nullptr; };
    return info;
  };
  // ListType is limited to rplstBullet .. rplstUnicodeBullet, and MarkerAlignment to rpmaLeft ..
  // rpmaCenter. FirstIndent defaults to 10 and StartFrom to 1.
  static const TClassProps props(
      "TRPListLevel", nullptr,
      {
          Enum("ListType", &T::ListType, rplstBullet, rplstUnicodeBullet),
          Int("StartFrom", &T::StartFrom, 1),
          Int("ImageIndex", &T::ImageIndex, 0),
          notStored(Text("FormatString", &T::FormatString)),
          notStored(formatW()),
          Int("LeftIndent", &T::LeftIndent, 0),
          Int("FirstIndent", &T::FirstIndent, 10),
          Int("MarkerIndent", &T::MarkerIndent, 0),
          Enum("MarkerAlignment", &T::MarkerAlignment, rpmaLeft, rpmaCenter),
          font(),
          Ordinal<T>(
              "Options", tkInteger, [](const T& o) { return o.Options.StoredValue(); },
              [](T& o, int64_t v) { o.Options = TRPListLevelOptions::FromStoredValue(static_cast<uint64_t>(v)); },
              static_cast<int64_t>(TRPListLevelOptions{rploContinuous, rploLevelReset}.StoredValue())),
      });
  return props;
}

void TRPListLevel::DefineProperties(TFiler& filer) {
  // The collection item's own defined properties come first, then the four defined here.
  TCollectionItem::DefineProperties(filer);
  // The picture as the class library's pictures store themselves: the graphic's class
  // name, then its bytes. A class that is not registered, or bytes that do not load,
  // leave the level without a picture.
  filer.DefineBinaryProperty(
      "Picture.Data",
      [this](TStream& stream) {
        // The picture is cleared before anything is read. Every early return below, and a caught
        // exception, therefore leaves the level with no picture, never an old one.
        SetPicture(nullptr);
        // The layout is one length byte, then that many bytes of class name. A 7-byte name, for
        // example, is read as the byte 7 followed by 7 bytes.
        uint8_t length = 0;
        if (stream.Read(&length, 1) != 1) return;
        AnsiString className(length, '\0');
        // A zero length skips the read and leaves className empty, which FindGraphicClass then has
        // to resolve.
        if (length && stream.Read(className.data(), length) != length) return;
        const TGraphicClass graphicClass = FindGraphicClass(className);
        if (!graphicClass) return;
        // Everything from the current position to the end of the stream is taken as the graphic's
        // bytes. This relies on the stream holding only this property.
        AnsiString bytes(static_cast<size_t>(stream.Size() - stream.Position()), '\0');
        if (!bytes.empty()) stream.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        // Only exceptions of type Exception are caught here. A failure while making or loading the
        // graphic just leaves the picture cleared.
        try {
          std::unique_ptr<TGraphic> graphic = RPCreateGraphic(graphicClass);
          RPFLoadPictureFromBinaryStr(bytes, *graphic);
          SetPicture(graphic.get());
        } catch (const Exception&) {
        }
      },
      [this](TStream& stream) {
        // The writer runs only when HasPicture() was true as the property was defined, so
        // GetPicture() is used without a null check.
        const AnsiString className = GetPicture()->StoredClass()->ClassName;
        // The length goes out as a single byte, so the name written is exactly the number of bytes
        // that byte states.
        const auto length = static_cast<uint8_t>(className.size());
        stream.WriteBuffer(&length, 1);
        stream.WriteBuffer(className.data(), length);
        GetPicture()->SaveToStream(stream);
      },
      HasPicture());
  // The wide format string travels as hexadecimal text and is written only when not empty; an
  // empty one reads back as empty.
  filer.DefineProperty(
      "FormatStringWCode", [this](TReader& reader) { FormatStringW = RPFHexToWideStr(reader.ReadString()); },
      [this](TWriter& writer) { writer.WriteString(RPFWideStrToHex(FormatStringW)); }, !FormatStringW.empty());
  // The narrow format string is hex-encoded the same way and is written only when it differs from
  // the one-byte string "\xB7".
  filer.DefineProperty(
      "FormatStringCode", [this](TReader& reader) { FormatString = RPFHexToStr(reader.ReadString()); },
      [this](TWriter& writer) { writer.WriteString(RPFStrToHex(FormatString)); }, FormatString != "\xB7");
  // The context is looked up once, when the properties are defined, and the reader captures that
  // pointer rather than searching again.
  const IRPImageListContext* context = ImageListContextOf(*this);
  filer.DefineProperty(
      "ILTag",
      [this, context](TReader& reader) {
        // Without a context the tag is still read from the stream, but ImageList becomes nullptr.
        // With a context, the list whose tag matches is looked up.
        const auto tag = static_cast<int32_t>(reader.ReadInteger());
        ImageList = context ? context->FindImageListByTag(tag) : nullptr;
      },
      [this](TWriter& writer) { writer.WriteInteger(ImageList->Tag()); }, context && ImageList);
}

// List styles chain to InfoProps. Their Levels collection is reached through Levels() and refilled
// in place.
const TClassProps& TRPListInfo::Props() {
  using T = TRPListInfo;
  static const TClassProps props("TRPListInfo", &InfoProps(),
                                 {
                                     Object<T>("Levels", [](T& o) -> TRPListLevelCollection& { return o.Levels(); }),
                                     Bool("OneLevelPreview", &T::OneLevelPreview, false),
                                 });
  return props;
}

// The shared info properties come first, then LstID.
void TRPListInfo::DefineProperties(TFiler& filer) {
  TCustomRPInfo::DefineProperties(filer);
  // The stored flag is a constant true, so the list ID is written for every list style and read
  // back through SetListID.
  filer.DefineProperty(
      "LstID", [this](TReader& reader) { SetListID(static_cast<int32_t>(reader.ReadInteger())); },
      [this](TWriter& writer) { writer.WriteInteger(GetListID()); }, true);
}

// --- Templates and the style sheet -------------------------------------------------------------

const TClassProps& TRPStyleTemplate::Props() {
  using T = TRPStyleTemplate;
  // The template's name goes through Name()/SetName, so the setter runs when loading.
  auto name = [] {
    TPropInfo info{"Name", tkLString, {}, {}, {}, {}};
    info.Get = [](const TPersistent& o) -> TPropValue { return static_cast<const T&>(o).Name(); };
    info.Set = [](TPersistent& o, const TPropValue& v) { static_cast<T&>(o).SetName(std::get<AnsiString>(v)); };
    return info;
  };
  // TextStyle and ParaStyle are the template's own style descriptions, filled in place. The three
  // Valid* sets are written as stored values, and ParentId defaults to -1 and goes through
  // SetParentId.
  static const TClassProps props("TRPStyleTemplate", nullptr,
                                 {
                                     Object<T>("TextStyle", [](T& o) -> TRPSTFontInfo& { return o.TextStyle(); }),
                                     Object<T>("ParaStyle", [](T& o) -> TRPSTParaInfo& { return o.ParaStyle(); }),
                                     Set("ValidTextProperties", &T::ValidTextProperties),
                                     Set("ValidParaProperties1", &T::ValidParaProperties1),
                                     Set("ValidParaProperties2", &T::ValidParaProperties2),
                                     name(),
                                     Ordinal<T>(
                                         "ParentId", tkInteger, [](const T& o) { return o.ParentId(); },
                                         [](T& o, int64_t v) { o.SetParentId(static_cast<int32_t>(v)); }, -1),
                                 });
  return props;
}

// Unlike list levels, templates add only their ID on top of the collection item's defined
// properties.
void TRPStyleTemplate::DefineProperties(TFiler& filer) {
  TCollectionItem::DefineProperties(filer);
  // The ID is always written and is read back through SetId as a TRPStyleTemplateId.
  filer.DefineProperty(
      "IDProp", [this](TReader& reader) { SetId(static_cast<TRPStyleTemplateId>(reader.ReadInteger())); },
      [this](TWriter& writer) { writer.WriteInteger(GetId()); }, true);
}

const TClassProps& TRPStyleTemplateCollection::Props() {
  using T = TRPStyleTemplateCollection;
  // DefStyleName is written only when it differs from DefaultStyleNameFormat, so a collection that
  // keeps that value writes nothing for it.
  auto defStyleName = [] {
    TPropInfo info = Text("DefStyleName", &T::DefStyleName);
    info.Stored = [](const TPersistent& o) { return static_cast<const T&>(o).DefStyleName != DefaultStyleNameFormat; };
    return info;
  };
  // The template collection publishes just this one property.
  static const TClassProps props("TRPStyleTemplateCollection", nullptr, {defStyleName()});
  return props;
}

const TClassProps& TRPStyle::Props() {
  using T = TRPStyle;
  // The text, paragraph and list style collections and the style templates are filled in place
  // through Assign. The colours and cursors default to platform constants, and DefTabWidth
  // defaults to 48. SelectionMode is limited to rpsmWord .. rpsmParagraph, and SelectionStyle to
  // rpssItems .. rpssLines. DefUnicodeStyle defaults to -1. The Published::Event entries publish
  // the style's events by name alongside its values.
  static const TClassProps props(
      "TRPStyle", nullptr,
      {
          Object<T>("TextStyles", [](T& o) -> TFontInfos& { return o.TextStyles(); }),
          Object<T>("ParaStyles", [](T& o) -> TParaInfos& { return o.ParaStyles(); }),
          Object<T>("ListStyles", [](T& o) -> TRPListInfos& { return o.ListStyles(); }),
          Int("SpacesInTab", &T::SpacesInTab, 0),
          Int("DefTabWidth", &T::DefTabWidth, 48),
          Int("JumpCursor", &T::JumpCursor, crJump),
          Int("LineSelectCursor", &T::LineSelectCursor, crLineSelect),
          Bool("FullRedraw", &T::FullRedraw, false),
          Bool("UseSound", &T::UseSound, true),
          Int("Color", &T::Color, clWindow),
          Int("HoverColor", &T::HoverColor, clNone),
          Int("CurrentItemColor", &T::CurrentItemColor, clNone),
          Int("SelColor", &T::SelColor, clHighlight),
          Int("SelTextColor", &T::SelTextColor, clHighlightText),
          Int("InactiveSelColor", &T::InactiveSelColor, clHighlight),
          Int("InactiveSelTextColor", &T::InactiveSelTextColor, clHighlightText),
          Int("CheckpointColor", &T::CheckpointColor, clGreen),
          Int("CheckpointEvColor", &T::CheckpointEvColor, clLime),
          Int("PageBreakColor", &T::PageBreakColor, clBtnShadow),
          Int("SoftPageBreakColor", &T::SoftPageBreakColor, clBtnFace),
          Int("LiveSpellingColor", &T::LiveSpellingColor, clRed),
          Enum("SelectionMode", &T::SelectionMode, rpsmWord, rpsmParagraph),
          Enum("SelectionStyle", &T::SelectionStyle, rpssItems, rpssLines),
          Int("DefUnicodeStyle", &T::DefUnicodeStyle, -1),
          Int("DefCodePage", &T::DefCodePage, 0),
          Published::Event("OnApplyStyle"),
          Published::Event("OnApplyStyleColor"),
          Published::Event("OnDrawStyleText"),
          Published::Event("OnStyleHoverSensitive"),
          Published::Event("OnDrawTextBack"),
          Published::Event("OnDrawCheckpoint"),
          Published::Event("OnDrawPageBreak"),
          Published::Event("OnDrawParaBack"),
          Object<T>("StyleTemplates", [](T& o) -> TRPStyleTemplateCollection& { return o.StyleTemplates(); }),
      });
  return props;
}
