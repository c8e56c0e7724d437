// A copy of a damaged PNG file that the strict decoder (TPNGObject, which takes no fault)
// reads as the image the file holds, for a reader that would rather show a picture whose
// image is whole than refuse it for a fault around it. The decoder itself stays strict:
// only a caller that asks for the copy (the RTF import, whose documents carry pictures
// with checksums some writers get wrong) is lenient.
//
// What the copy mends, and only where the image is proved whole without the faulty CRC:
// - everything after the image data (the first run of IDAT chunks) is dropped and a sound
//   IEND follows it: a damaged IEND, a damaged chunk after the image data, or the file cut
//   off after the image data change nothing of the image;
// - an ancillary chunk (lower-case first letter) whose CRC is wrong is dropped: what it
//   says cannot be trusted, and the image shows without it;
// - the header (IHDR) and image data chunks whose CRC is wrong are kept with their CRC
//   made right when their data prove whole together: the image data inflate to the end
//   of their zlib stream, whose own checksum (Adler-32) is right, and to exactly the bytes
//   the header's rows take (all seven passes of an interlaced image). The header must be
//   one the decoder admits under the same limits (PngAdmit.h), checked before anything is
//   inflated, and a header whose CRC is wrong must not be one changed from another that
//   the same data would prove (its stored CRC names that other header): the rows of
//   16-bit gray take the bytes of 8-bit gray with alpha, and the data cannot tell them
//   apart.
// Any other critical chunk (PLTE above all) with a wrong CRC has nothing that proves its
// data, and the file is not mended.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imaging/png/PngLimits.h"

// The mended copy of png; nothing when it cannot be mended as above (no signature, no
// image data, the file cut inside a chunk before the image data end, a critical chunk with
// a wrong CRC whose data are not proved whole, more chunks or a larger one than limits
// let the decoder read) or when the copy would be png itself. Reads borrowed bytes; the
// proof inflates the image data once into a fixed scratch buffer, no more of it than the
// decoder would under limits (counted in PngWorkOnThisThread), so it costs at most a
// decode's time and no memory in proportion to the image.
std::optional<std::vector<uint8_t>> SalvagedPngBytes(std::span<const uint8_t> png, const TPngLimits& limits);
