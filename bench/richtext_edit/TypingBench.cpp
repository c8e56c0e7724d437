// Keys typed into a long document shown in the editor on Qt's offscreen platform, as a
// user types them: each key through the window's key events, then the window painted.
// Each key's time is measured on its own; the counters give the median, the 90th and 99th
// percentiles and the slowest key, in milliseconds, and how many keys took over 20 ms, so
// that a key that now and then costs many times the others shows (a median alone hides
// it); the label names the slowest key. The same percentiles of the thread's processor
// time (cpu_...) leave out what a busy machine adds by running other work meanwhile.
//
// The document: 2,000 paragraphs of 70 words each, drawn by a seeded generator from a fixed
// list of words of seven letters at the most, in 10-point Arial, justified. The keys: a
// sentence typed over and over at the end of a paragraph in the middle of the document,
// its last word taken back with Backspace and a Return after it; the sentence holds a word
// of nine letters, wider than any word the document had.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/gui/Forms.h"
#include "richtext/edit/RichPaneEdit.h"
#include "richtext/model/RPStyle.h"

namespace {

constexpr int32_t TypingParagraphs = 2000;
constexpr int32_t TypingWordsPerParagraph = 70;
constexpr double SlowKeyMs = 20;

// The words of a paragraph of the document, drawn from a fixed list (a seeded generator).
AnsiString TypingParagraph(uint32_t& seed) {
  static const char* const Words[] = {"the",   "quiet", "river", "of",      "time",   "carries", "boats",
                                      "along", "its",   "banks", "where",   "old",    "willows", "bend",
                                      "and",   "the",   "light", "falls",   "softly", "on",      "water",
                                      "while", "birds", "sing",  "morning", "songs",  "to",      "nobody"};
  AnsiString text;
  for (int32_t word = 0; word < TypingWordsPerParagraph; ++word) {
    seed = seed * 1103515245U + 12345U;
    if (!text.empty()) text += ' ';
    text += Words[(seed >> 16) % (sizeof Words / sizeof Words[0])];
  }
  return text + '.';
}

// The keys typed, over and over: "\b" is Backspace, "\r" Return.
constexpr char TypedKeys[] = " and the bluebirds sang over the hills\b\b\b\b\b\r";

struct TTypedKey {
  int Key;
  QString Text;
};

TTypedKey TypedKeyOf(char c) {
  if (c == '\b') return {Qt::Key_Backspace, QStringLiteral("\b")};
  if (c == '\r') return {Qt::Key_Return, QStringLiteral("\r")};
  if (c == ' ') return {Qt::Key_Space, QStringLiteral(" ")};
  return {Qt::Key_A + (c - 'a'), QString(QChar(c))};
}

// The processor time of the calling thread, in milliseconds.
double ThreadMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double Percentile(std::vector<double> times, double fraction) {
  std::sort(times.begin(), times.end());
  const auto at = static_cast<size_t>(fraction * static_cast<double>(times.size() - 1) + 0.5);
  return times[at];
}

// Each iteration types one key.
void TypeInALongDocument(benchmark::State& state) {
  TRPStyle style(nullptr);
  style.TextStyles()[0]->FontName = "Arial";
  style.ParaStyles()[0]->Alignment = rpaJustify;
  style.ParaStyles()[0]->SpaceAfter = 2;
  TForm form(nullptr);
  form.SetBounds(0, 0, 800, 600);
  TRichPaneEdit editor(nullptr);
  editor.SetStyle(&style);
  editor.Window().SetParent(&form);
  editor.Window().SetBounds(0, 0, 800, 600);
  uint32_t seed = 1;
  for (int32_t p = 0; p < TypingParagraphs; ++p) editor.EditData().AddRawText(TypingParagraph(seed), 0, 0);
  form.Show();
  editor.Format();
  editor.Window().SetFocus();
  // The caret at the end of the middle paragraph, in view.
  TRPEditRPData& data = editor.EditData();
  const int32_t middle = TypingParagraphs / 2;
  data.SetSelectionBounds(middle, data.GetItemEndOffset(middle), middle, data.GetItemEndOffset(middle));
  data.AfterSelectionChange(true);
  QApplication::processEvents();
  std::vector<double> times, cpuTimes;
  const std::string keys = TypedKeys;
  for (auto _ : state) {
    QWidget* target = QApplication::focusWidget();
    if (!target) {
      state.SkipWithError("the editor has no focus");
      break;
    }
    const TTypedKey typed = TypedKeyOf(keys[times.size() % keys.size()]);
    const double cpuStart = ThreadMs();
    const auto start = std::chrono::steady_clock::now();
    QKeyEvent press(QEvent::KeyPress, typed.Key, Qt::NoModifier, typed.Text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, typed.Key, Qt::NoModifier, typed.Text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    times.push_back(took.count());
    cpuTimes.push_back(ThreadMs() - cpuStart);
    state.SetIterationTime(took.count() / 1000);
  }
  form.Hide();
  if (times.empty()) return;
  const auto slowest = std::max_element(times.begin(), times.end());
  const auto slowestAt = static_cast<size_t>(slowest - times.begin());
  state.counters["p50_ms"] = Percentile(times, 0.50);
  state.counters["p90_ms"] = Percentile(times, 0.90);
  state.counters["p99_ms"] = Percentile(times, 0.99);
  state.counters["max_ms"] = *slowest;
  state.counters["cpu_p50_ms"] = Percentile(cpuTimes, 0.50);
  state.counters["cpu_p99_ms"] = Percentile(cpuTimes, 0.99);
  state.counters["cpu_max_ms"] = *std::max_element(cpuTimes.begin(), cpuTimes.end());
  state.counters["keys_over_20ms"] =
      static_cast<double>(std::count_if(times.begin(), times.end(), [](double t) { return t > SlowKeyMs; }));
  const char slowestKey = keys[slowestAt % keys.size()];
  state.SetLabel("slowest: key " + std::to_string(slowestAt) + " '" +
                 (slowestKey == '\b'   ? std::string("Backspace")
                  : slowestKey == '\r' ? std::string("Return")
                                       : std::string(1, slowestKey)) +
                 "'");
}

}  // namespace

// 200 keys: 2 slow keys make the 99th percentile.
BENCHMARK(TypeInALongDocument)->Iterations(200)->UseManualTime()->Unit(benchmark::kMillisecond);
