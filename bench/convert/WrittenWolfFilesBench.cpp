// The look-ups a batch makes of its Wolf files on an e-reader's card: a FAT image mounted
// through fusefat (root and /dev/fuse, as the tests have them), a folder of 250, 500 and
// 5,000 books whose Wolf files this batch wrote. Each book's look-up is what the converter
// and the window ask before a book's Wolf file is written: whether the name holds a file
// another book of the batch wrote. "New" looks up the name of a Wolf file not yet there
// (the usual case: a book converted for the first time), "Written" the name of one the
// batch wrote (a book listed again: the file is read back to tell). Items are books.
//
// What a book costs the program is counted as well as timed: its calls that look a name up
// (stat, lstat, open, opendir) and the folder entries it reads, per book, which stay the
// same at every size where no part of the look-up lists the folder or walks the batch's
// records; and its own CPU time, the CPU column: its code's and the kernel's for its calls,
// while fusefat's work is in a process of its own. (The system's split of that time into
// user and kernel time is sampled at the clock's ticks, too coarse for a look-up.)
// fusefat itself searches the folder's entries one by one at every name it is asked for,
// so the wall time of any look-up grows with the folder: "BareStat" is that baseline, one
// lstat of each book's name through the same mount, and a look-up's time divided by it at
// each size is the program's cost a book in bare look-ups.
//
// The card's files are copied into the FAT image with mtools before it is mounted (making
// thousands of files through fusefat takes minutes), and recorded as written from the
// copies made for it, which hold the same bytes. The kernel keeps no name or attribute of
// the card (timeouts of 0), so that every look-up reaches fusefat, as a batch's first look-up
// of a name does, and a baseline run after a look-up of the same names is not served from
// what that look-up left.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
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

#include "CountedFileCalls.h"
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
    std::filesystem::create_directories(FMount);
    const std::string staged = FScratch + "/books";
    std::filesystem::create_directories(staged);
    for (int i = 0; i < books; ++i) {
      const std::string copy = staged + "/" + Name(i) + ".wol";
      std::ofstream(copy, std::ios::binary) << "the Wolf file of book " << i;
      FWritten.Add(FileSystemNameToWide(copy), {Book(i, false) + u".fb2", u""});
    }
    const std::string image = FScratch + "/card.img";
    struct statfs disk {};
    constexpr long FuseMagic = 0x65735546;
    if (std::system(("truncate -s 96M '" + image + "' && /usr/sbin/mkfs.vfat '" + image + "' >/dev/null && " +
                     "MTOOLS_SKIP_CHECK=1 mcopy -s -i '" + image + "' '" + staged + "' ::/ && " +
                     "/usr/bin/fusefat -o rw+,entry_timeout=0,attr_timeout=0,negative_timeout=0 '" + image + "' '" +
                     FMount + "' >/dev/null 2>&1")
                        .c_str()) != 0 ||
        statfs(FMount.c_str(), &disk) != 0 || disk.f_type != FuseMagic)
      return;
    FMounted = true;
  }
  TBenchCard(const TBenchCard&) = delete;
  TBenchCard& operator=(const TBenchCard&) = delete;
  ~TBenchCard() {
    if (FMounted && std::system(("umount '" + FMount + "'").c_str()) != 0)
      std::fprintf(stderr, "%s stays mounted\n", FMount.c_str());
    if (!FScratch.empty()) std::filesystem::remove_all(FScratch);
  }

  bool Mounted() const { return FMounted; }
  // The book's name on the card, without an extension; "new" books have names of their own.
  std::string BookOnDisk(int i, bool fresh) const { return FMount + "/books/" + (fresh ? "new" : "") + Name(i); }
  WideString Book(int i, bool fresh) const { return FileSystemNameToWide(BookOnDisk(i, fresh)); }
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

// Whose look-up of every book's Wolf file name is measured: the program's, or one bare
// lstat of the name.
enum class TLookUp { Program, BareStat };

void LookUpEveryBook(benchmark::State& state, bool fresh, TLookUp lookUp) {
  const int books = static_cast<int>(state.range(0));
  const TBenchCard& card = CardOf(books);
  if (!card.Mounted()) {
    state.SkipWithError(
        "fusefat could not mount a FAT image: it needs root, /dev/fuse, dosfstools, mtools and fusefat");
    return;
  }
  std::vector<WideString> names;
  std::vector<std::string> systemNames;
  for (int i = 0; i < books; ++i) {
    names.push_back(card.Book(i, fresh));
    systemNames.push_back(card.BookOnDisk(i, fresh) + ".wol");
  }
  const TCountedFileCalls calls;
  for (auto _ : state) {
    for (int i = 0; i < books; ++i) {
      const size_t book = static_cast<size_t>(i);
      if (lookUp == TLookUp::BareStat) {
        struct stat info {};
        benchmark::DoNotOptimize(lstat(systemNames[book].c_str(), &info));
        continue;
      }
      benchmark::DoNotOptimize(card.Written().OtherBookIn(names[book] + u".wol", {names[book] + u".zip", u"x.fb2"}));
    }
  }
  state.SetItemsProcessed(state.iterations() * books);
  const auto perBook = [&](int64_t count) {
    return benchmark::Counter(static_cast<double>(count) / books, benchmark::Counter::kAvgIterations);
  };
  const TFileCallCounts& counts = calls.Counts();
  state.counters["lookups/book"] = perBook(counts.NameLookups());
  state.counters["listings/book"] = perBook(counts.FolderListings);
  state.counters["entries/book"] = perBook(counts.FolderEntriesRead);
}

void BM_WolfLookupNewOnFatCard(benchmark::State& state) { LookUpEveryBook(state, true, TLookUp::Program); }
void BM_BareStatNewOnFatCard(benchmark::State& state) { LookUpEveryBook(state, true, TLookUp::BareStat); }
void BM_WolfLookupWrittenOnFatCard(benchmark::State& state) { LookUpEveryBook(state, false, TLookUp::Program); }
void BM_BareStatWrittenOnFatCard(benchmark::State& state) { LookUpEveryBook(state, false, TLookUp::BareStat); }

}  // namespace

// Each look-up beside its baseline, at every size, in one run.
void AtEveryFolderSize(benchmark::internal::Benchmark* run) {
  run->Arg(250)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}
BENCHMARK(BM_WolfLookupNewOnFatCard)->Apply(AtEveryFolderSize);
BENCHMARK(BM_BareStatNewOnFatCard)->Apply(AtEveryFolderSize);
BENCHMARK(BM_WolfLookupWrittenOnFatCard)->Apply(AtEveryFolderSize);
BENCHMARK(BM_BareStatWrittenOnFatCard)->Apply(AtEveryFolderSize);
