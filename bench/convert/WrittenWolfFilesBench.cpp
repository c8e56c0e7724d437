// The look-ups a batch makes of its Wolf files on an e-reader's card: a FAT image mounted
// through fusefat (root and /dev/fuse, as the tests have them), a folder of 250, 500 and
// 5,000 books whose Wolf files this batch wrote. Each book's look-up is what the converter
// and the window ask before a book's Wolf file is written: whether the name holds a file
// another book of the batch wrote. "new" looks up the name of a Wolf file not yet there
// (the usual case: a book converted for the first time), "written" the name of one the
// batch wrote (a book listed again: the file is read back to tell). Items are books: the
// time per item is the cost a book, which does not grow with the folder where no part of
// the look-up lists it.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "convert/cWrittenWolfFiles.h"
#include "platform/base/FileSystemNames.h"

namespace {

// A FAT card through fusefat, with a folder of `books` Wolf files recorded as written by
// one batch, for as long as the object lives.
class TBenchCard {
public:
  explicit TBenchCard(int books) {
    char scratch[] = "/tmp/qf-bench-card-XXXXXX";
    if (!mkdtemp(scratch)) return;
    FScratch = scratch;
    FMount = FScratch + "/card";
    std::filesystem::create_directory(FMount);
    const std::string image = FScratch + "/card.img";
    struct statfs disk {};
    constexpr long FuseMagic = 0x65735546;
    if (std::system(("truncate -s 96M '" + image + "' && /usr/sbin/mkfs.vfat '" + image + "' >/dev/null && " +
                     "/usr/bin/fusefat -o rw+ '" + image + "' '" + FMount + "' >/dev/null 2>&1")
                        .c_str()) != 0 ||
        statfs(FMount.c_str(), &disk) != 0 || disk.f_type != FuseMagic)
      return;
    FMounted = true;
    std::filesystem::create_directory(FMount + "/books");
    for (int i = 0; i < books; ++i) {
      const std::string name = FMount + "/books/" + Name(i);
      std::ofstream(name + ".wol", std::ios::binary) << "the Wolf file of book " << i;
      FWritten.Add(FileSystemNameToWide(name + ".wol"), {FileSystemNameToWide(name + ".fb2"), u""});
    }
  }
  TBenchCard(const TBenchCard&) = delete;
  TBenchCard& operator=(const TBenchCard&) = delete;
  ~TBenchCard() {
    if (FMounted && std::system(("umount '" + FMount + "'").c_str()) != 0)
      std::fprintf(stderr, "%s stays mounted\n", FMount.c_str());
    if (!FScratch.empty()) std::filesystem::remove_all(FScratch);
  }

  bool Mounted() const { return FMounted; }
  // The book's name in the folder, without an extension; "new" books have names of their own.
  WideString Book(int i, bool fresh) const {
    return FileSystemNameToWide(FMount + "/books/" + (fresh ? "new" : "") + Name(i));
  }
  const TWrittenWolfFiles& Written() const { return FWritten; }

private:
  static std::string Name(int i) { return "book" + std::to_string(i); }

  std::string FScratch;
  std::string FMount;
  bool FMounted = false;
  TWrittenWolfFiles FWritten;
};

// One card per folder size, made once for all the runs of that size.
TBenchCard& CardOf(int books) {
  static std::map<int, std::unique_ptr<TBenchCard>> cards;
  std::unique_ptr<TBenchCard>& card = cards[books];
  if (!card) card = std::make_unique<TBenchCard>(books);
  return *card;
}

void LookUpEveryBook(benchmark::State& state, bool fresh) {
  const int books = static_cast<int>(state.range(0));
  const TBenchCard& card = CardOf(books);
  if (!card.Mounted()) {
    state.SkipWithError("fusefat could not mount a FAT image: it needs root, /dev/fuse, dosfstools and fusefat");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < books; ++i) {
      const WideString book = card.Book(i, fresh);
      benchmark::DoNotOptimize(card.Written().OtherBookIn(book + u".wol", {book + u".zip", u"x.fb2"}));
    }
  }
  state.SetItemsProcessed(state.iterations() * books);
}

void BM_WolfLookupNewOnFatCard(benchmark::State& state) { LookUpEveryBook(state, true); }
void BM_WolfLookupWrittenOnFatCard(benchmark::State& state) { LookUpEveryBook(state, false); }

}  // namespace

BENCHMARK(BM_WolfLookupNewOnFatCard)->Arg(250)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WolfLookupWrittenOnFatCard)->Arg(250)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
