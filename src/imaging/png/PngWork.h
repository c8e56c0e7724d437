// The tally of this thread's PNG work: what the decoder and the mend of damaged files
// inflated and allocated, so that a test asserts how much a hostile file cost by counting
// it, never by timing it.
#pragma once

#include <cstdint>

struct TPngWorkTally {
  // Bytes inflated from image data (IDAT), by the decoder and by the mend's proof.
  int64_t InflatedBytes = 0;
  // Bytes of rasters and planes the decoder prepared for the headers it admitted.
  int64_t PreparedBytes = 0;
};

// What this thread did so far; a test takes the difference of two readings.
TPngWorkTally PngWorkOnThisThread() noexcept;
// The tally itself, for the decoder and the mend to add to.
TPngWorkTally& ThisThreadPngWork() noexcept;
