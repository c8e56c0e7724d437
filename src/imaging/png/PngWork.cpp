/*
 * Each thread owns one tally, made on first use; readings return copies.
 */
#include "imaging/png/PngWork.h"

TPngWorkTally& ThisThreadPngWork() noexcept {
  thread_local TPngWorkTally tally;
  return tally;
}

TPngWorkTally PngWorkOnThisThread() noexcept { return ThisThreadPngWork(); }
