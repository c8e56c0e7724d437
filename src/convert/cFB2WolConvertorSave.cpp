// Saving the Wolf file: description, table of contents, cover and pages.
#include "convert/ConvertResStrings.h"
#include "convert/cFB2WolConvertor.h"
#include "convert/uEntryBookNames.h"
#include "convert/uPageEncoderPool.h"
#include "convert/uUniWin1251.h"
#include "imaging/uGrayBitmap.h"
#include "imaging/uRotateBitmap.h"
#include "platform/base/ShownNames.h"
#include "unicode/UniClasses.h"
#include "unicode/UniSysUtils.h"
#include "unicode/UniSystem.h"
#include "unicode/WideException.h"
#include "wolf/cWolfWriter.h"

void TFB2WolConvertor::CollectTOC(TWolfWriter& writer) const {
  const TReportRPData& data = Report.ReportData();
  const TCustomRPData& document = Report.RichPane().RPData();
  int32_t last = -1;
  for (int32_t i = 1; i <= PageCount; ++i) {
    const int32_t lastDraw = LastDrawItemOfPage(i, PageCount);
    for (int32_t d = data.Pages.GetItem(i - 1).FirstDrawItem; d <= lastDraw && d < data.DrawItems.Count(); ++d) {
      const int32_t item = data.DrawItems[d]->ItemNo;
      const TRPCPInfo* checkpoint = document.GetItemCheckpoint(item);
      // An item that runs over several pages is entered once, for its first page.
      if (checkpoint && item != last) writer.AddTOCItem(checkpoint->Tag.Number(), checkpoint->Name, i);
      last = item;
    }
  }
}

void TFB2WolConvertor::WriteWolf(TStream& stream) {
  TWolfWriter writer(stream);
  TWolfDescription& fields = writer.Description();
  fields.SetField(WolfFieldTitle, WideToWin1251(TitleOrMissing()));
  fields.SetField(WolfFieldAuthor, WideToWin1251(AuthorOrMissing()));
  fields.SetField(WolfFieldSubject, WideToWin1251(Description.Genres));
  fields.SetField(WolfFieldAdapter, WideToWin1251(Description.Adapter));
  fields.SetField(WolfFieldTranslator, WideToWin1251(Description.Translators));
  fields.SetField(WolfFieldPublisher, WideToWin1251(Description.Publisher));
  fields.SetField(WolfFieldTimePublish, WideToWin1251(Description.Year));
  fields.SetField(WolfFieldIntroduction, WideToWin1251(Description.Annotation));
  fields.SetField(WolfFieldISBN, WideToWin1251(Description.ISBN));
  writer.WriteDescription();
  if (Scheme.TOCLevels > 0) CollectTOC(writer);

  const bool turned = Scheme.PageRotate != 0;
  const bool clockwise = Scheme.PageRotate == 1;
  if (CoverBitmap) {
    if (!turned || Scheme.RotateCover) {
      writer.WriteCover(*CoverBitmap, Scheme.CoverPage);
    } else {
      TBitmap work;
      RotateBitmap(*CoverBitmap, work, clockwise);
      writer.WriteCover(work, Scheme.CoverPage);
    }
  }

  // Pages are painted here in turn. Gray conversion, turning and encoding belong to each
  // page alone: with encoder threads they run on the pool while later pages are painted,
  // and each page is written as soon as it and every page before it are encoded.
  const bool gray = GraysPages();
  auto finish = [gray, turned, clockwise](std::unique_ptr<TBitmap>& page) {
    if (gray) GrayscaleBitmap(*page);
    if (!turned) return;
    auto work = std::make_unique<TBitmap>();
    RotateBitmap(*page, *work, clockwise);
    page = std::move(work);
  };
  std::unique_ptr<TPageEncoderPool> pool;
  if (EncoderThreads > 0) pool = std::make_unique<TPageEncoderPool>(EncoderThreads, finish);
  const int32_t window = 2 * EncoderThreads;
  int32_t written = 0;
  auto pageWritten = [&] {
    ++written;
    writer.SetTOCPage(written);
    Progress(written);
  };
  auto writeOldest = [&] {
    const TEncodedPage encoded = pool->TakeOldest();
    writer.AddEncodedPageImage(encoded.Width, encoded.Height, encoded.BitCount, encoded.Bytes);
    pageWritten();
  };

  writer.BeginBook();
  writer.BeginPage();
  for (int32_t i = 1; i <= PageCount; ++i) {
    PaintPage(i);
    // Pages stay 24 bits at BookColors 2: the encoder takes gray levels from 24-bit pixels.
    auto page = std::make_unique<TBitmap>();
    page->Assign(PageBitmap);
    if (pool) {
      pool->Submit(std::move(page), Scheme.BookColors);
      if (pool->Pending() >= window) writeOldest();
    } else {
      finish(page);
      writer.AddPageImage(*page, Scheme.BookColors);
      pageWritten();
    }
  }
  while (pool && written < PageCount) writeOldest();
  writer.EndPage();
  writer.EndBook();
  writer.Finish();
}

void TFB2WolConvertor::BeginSave() {
  if (PageCount == 0) throw WideException(&SErrNoPages);
  ProgressTotal = PageCount;
  SetStage(LoadWideResString(&SMsgSaveWolf));
}

void TFB2WolConvertor::RefuseAnotherBooksWolf(const WideString& name) const {
  if (FSource.File.empty()) return;
  if (const TBookSource* written = FWritten.OtherBookIn(name, FSource))
    throw WideException(LoadWideResString(&SErrWolfOfOtherBook),
                        {ShownName(name), ShownBook(FSource), ShownBook(*written)});
}

void TFB2WolConvertor::SaveWolf(const WideString& fileName) {
  const WideString folder = WideExtractFilePath(FileName);
  const WideString name =
      fileName.empty() ? folder + WolfNameOfBook(WideExtractFileName(FileName), LongestNameBytesIn(folder)) : fileName;
  // The book was read whole, but its file is the user's: it is never written over.
  if (!FSource.File.empty() && WideReplacesFile(name, FSource.File, TLinkWrite::ReplaceLink))
    throw WideException(LoadWideResString(&SErrWolfIsBook), {ShownName(name)});
  // A name given is the caller's choice; the default one is made from the book's name,
  // and so may come out as another book's.
  if (fileName.empty()) RefuseAnotherBooksWolf(name);
  BeginSave();
  // Written beside the target and moved over it only when complete; destroyed
  // uncommitted (a break, an error), it removes its temporary file. The name is the
  // book's: a link standing there gives way, and the file it points to stays as it was.
  TUniFileReplaceStream stream(name, TLinkWrite::ReplaceLink);
  // A full disk is named with the file and the system's reason.
  stream.WriteWith([this](TStream& wolf) { WriteWolf(wolf); });
  // The last report comes before the file takes the name: a break answered there still
  // leaves the older file as it was, and a committed file is a book written whole, which
  // no later answer can call stopped.
  Progress(PageCount);
  stream.Commit();
  if (!FSource.File.empty()) FWritten.Add(name, FSource);
}

void TFB2WolConvertor::SaveWolfToStream(TStream& stream) {
  BeginSave();
  WriteWolf(stream);
  Progress(PageCount);
}
