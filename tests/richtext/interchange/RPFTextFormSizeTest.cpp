// The text form of the native format holds each table's body as a hexadecimal line, and
// the tables nested in its cells as hexadecimal lines inside it: each level doubles what
// the levels inside take. A document whose tables nest is measured before it is written,
// exactly, and refused at once past the bound (TRPSaveLimits::MaxTextFormBytes), while
// its binary form, which grows with the document, is written and read back whole.
#include <gtest/gtest.h>

#include "platform/base/Format.h"
#include "platform/graphics/Bitmap.h"
#include "richtext/interchange/RPFDocumentWriter.h"
#include "richtext/interchange/RPFTestData.h"
#include "richtext/interchange/RPNestedTables.h"
#include "richtext/model/RPException.h"
#include "richtext/model/RPFTextFormMeasure.h"
#include "richtext/model/RPSaveLimits.h"
#include "xml/XmlAllocationMeter.h"

namespace {

// depth one-cell tables in the document; the innermost cell holds a word, and with a
// picture a small bitmap too.
void AddDeepTables(TCustomRPData& data, int32_t depth, bool picture = false) {
  TCustomRPData& innermost = AddNestedOneCellTables(data, depth);
  innermost.AddAnsiText("deep", 0, TRPTag(), 0);
  if (!picture) return;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(5, 3);
  innermost.AddItem("", std::make_unique<TRPGraphicItemInfo>(&innermost, std::move(bitmap), rpvaBaseline));
}

// The text form of the pane's document under a bound; empty when the save failed.
AnsiString TextFormWithin(TRPFPane& pane, int64_t maxBytes, bool& saved) {
  TRPSaveLimits limits;
  limits.MaxTextFormBytes = maxBytes;
  const TRPSaveLimitsOverride bound(limits);
  TStringStream stream;
  saved = pane.Data().SaveRPFToStream(stream, rpfsmDocument, nullptr, nullptr, clNone);
  return stream.DataString();
}

}  // namespace

// The size found beforehand is the size written: a bound of exactly that many bytes lets
// the save through with the same bytes, one byte less refuses it with nothing written.
TEST(RPFTextFormSize, TheSizeFoundBeforehandIsTheSizeWritten) {
  const struct {
    const char* Name;
    int32_t Depth;
    bool Picture;
  } cases[] = {{"two levels", 2, false}, {"five levels and a picture", 5, true}, {"nine levels", 9, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRPFPane pane;
    pane.Data().AddAnsiText("before", 0, TRPTag(), 0);
    AddDeepTables(pane.Data(), c.Depth, c.Picture);
    pane.Data().AddAnsiText("after", 0, TRPTag(), 0);
    bool saved = false;
    const AnsiString whole = TextFormWithin(pane, int64_t{1} << 40, saved);
    ASSERT_TRUE(saved);
    const auto size = static_cast<int64_t>(whole.size());
    EXPECT_TRUE(TextFormWithin(pane, size, saved) == whole);
    EXPECT_TRUE(saved);
    EXPECT_EQ(TextFormWithin(pane, size - 1, saved).size(), 0u);
    EXPECT_FALSE(saved);
  }
}

// 64 levels of one-cell tables, a few kilobytes of document: its text form would be
// exabytes. The save refuses before it writes, having done about the work of writing
// each level once; the same document in the binary form is written and read back whole.
TEST(RPFTextFormSize, DeeplyNestedTablesAreRefusedAtOnceAndTheBinaryFormRoundTrips) {
  TRPFPane pane;
  AddDeepTables(pane.Data(), 64);
  TStringStream text;
  TAllocationMeter meter;
  meter.FailAbove(int64_t{256} << 20);  // what writing the text form would reach first
  EXPECT_FALSE(pane.Data().SaveRPFToStream(text, rpfsmDocument, nullptr, nullptr, clNone));
  EXPECT_LT(meter.AllocatedBytes(), int64_t{4} << 20);
  EXPECT_EQ(text.Size(), 0);
  try {
    WriteRPFDocument(pane.Data(), text, rpfsmDocument, nullptr, nullptr, clNone);
    ADD_FAILURE() << "the text form was written";
  } catch (const ERichPaneError& error) {
    EXPECT_EQ(std::string(error.what()),
              std::string(Format(errRPTextFormTooLarge, {DefaultRPSaveLimits().MaxTextFormBytes})));
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the text form failed otherwise: " << error.what();
  }
  EXPECT_EQ(text.Size(), 0);
  meter.FailAbove(-1);

  TRPFPane binary(rpfoSaveBinary);
  AddDeepTables(binary.Data(), 64);
  const AnsiString bytes = binary.Save();
  EXPECT_LT(bytes.size(), size_t{64} << 10);
  TRPFPane target(rpfoSaveBinary);
  ASSERT_TRUE(target.Load(bytes));
  EXPECT_EQ(Dump(target.Data()), Dump(binary.Data()));
}

// Refusing ten times the levels costs at most fourteen times the work (bytes allocated).
TEST(RPFTextFormSize, TenTimesTheLevelsCostAtMostFourteenTimesTheWorkOfRefusing) {
  TRPSaveLimits limits;
  limits.MaxTextFormBytes = 2000;
  const TRPSaveLimitsOverride bound(limits);
  const auto refusal = [](int32_t depth) {
    TRPFPane pane;
    AddDeepTables(pane.Data(), depth);
    TStringStream text;
    TAllocationMeter meter;
    meter.FailAbove(int64_t{64} << 20);  // what writing the text form would reach first
    EXPECT_FALSE(pane.Data().SaveRPFToStream(text, rpfsmDocument, nullptr, nullptr, clNone));
    return meter.AllocatedBytes();
  };
  const int64_t few = refusal(6), many = refusal(60);
  EXPECT_LE(many, 14 * few) << few << " bytes for 6 levels, " << many << " for 60";
}
