// Feeds PNG files to zephy-pack's picture converter. libpng refuses a chunk whose CRC does
// not match, so nearly every mutation of a PNG would stop at the first chunk it touched and
// the converter behind it would see nothing new: the CRCs are made right again before the
// bytes are handed over, unless the options say to keep them as they came. The
// header's colour type, depth and interlacing are sorted into cases here, so that the fuzzer
// keeps an input for each kind of PNG it reaches (libpng itself is not instrumented).
//
// Input: one byte of options, then the PNG file.
//   options & 1    dither the reduction to 256 colours
//   options & 2    keep the chunks' CRCs as they are
//   options & 4    fit = "stretch": a PNG of any size resized to 320x200; its pixels read a row
//                  at a time must then be those read whole
#include <zlib.h>

#include <cstring>
#include <vector>

#include "tools/pack/fuzz/fuzz_checks.h"
#include "tools/pack/picture.h"

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Every whole chunk after the signature given the CRC its type and data have.
void fixChunkCrcs(std::vector<uint8_t>& png) {
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t length = be32(&png[at]);
    if (length > png.size() - at - 12) break;
    uLong crc = crc32(0L, &png[at + 4], static_cast<uInt>(length + 4));
    uint8_t* out = &png[at + 8 + length];
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

// A case for each header the PNG format allows (and one for the rest): a branch of its own,
// so that reaching a new kind of image counts as coverage.
[[gnu::noinline]] int headerCase(const std::vector<uint8_t>& png) {
  if (png.size() < 33 || std::memcmp(&png[12], "IHDR", 4) != 0) return -1;
  const int depth = png[24], colour = png[25], interlace = png[28] & 1;
  int c = -1;
  switch (colour) {
    case 0:  // grey
      switch (depth) { case 1: c = 0; break; case 2: c = 1; break; case 4: c = 2; break; case 8: c = 3; break; case 16: c = 4; break; }
      break;
    case 2:  // RGB
      switch (depth) { case 8: c = 5; break; case 16: c = 6; break; }
      break;
    case 3:  // palette
      switch (depth) { case 1: c = 7; break; case 2: c = 8; break; case 4: c = 9; break; case 8: c = 10; break; }
      break;
    case 4:  // grey and alpha
      switch (depth) { case 8: c = 11; break; case 16: c = 12; break; }
      break;
    case 6:  // RGBA
      switch (depth) { case 8: c = 13; break; case 16: c = 14; break; }
      break;
  }
  if (c < 0) return -1;
  return interlace ? c + 100 : c;
}

// Which of the chunks that change a picture's colours are there: a case per set.
[[gnu::noinline]] int chunkCase(const std::vector<uint8_t>& png) {
  int seen = 0;
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t length = be32(&png[at]);
    const uint8_t* type = &png[at + 4];
    if (std::memcmp(type, "tRNS", 4) == 0) seen |= 1;
    else if (std::memcmp(type, "PLTE", 4) == 0) seen |= 2;
    else if (std::memcmp(type, "gAMA", 4) == 0) seen |= 4;
    else if (std::memcmp(type, "sBIT", 4) == 0) seen |= 8;
    else if (std::memcmp(type, "bKGD", 4) == 0) seen |= 16;
    if (length > png.size() - at - 12) break;
    at += 12 + length;
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace pack;
  if (size == 0) return 0;
  const uint8_t options = data[0];
  std::vector<uint8_t> png(data + 1, data + size);
  if (!(options & 2)) fixChunkCrcs(png);
  volatile int kind = headerCase(png) * 64 + chunkCase(png);
  (void)kind;

  Diagnostics diagnostics;
  PictureOptions picture;
  picture.dither = (options & 1) != 0;
  picture.stretch = (options & 4) != 0;
  try {
    Article a = convertPicture(png, "fuzz.png", picture, diagnostics);
    fuzzing::check(a.type == Picture && a.lines == 0);
    fuzzing::check(a.data.size() == PICTURE_BYTES);
    for (int i = PICTURE_PIXEL_BYTES; i < PICTURE_BYTES; ++i) fuzzing::check(a.data[i] <= 63);
  } catch (const PackError&) {
  }
  if (picture.stretch) {
    std::vector<uint8_t> rows, whole;
    bool rowsRead = true, wholeRead = true;
    try {
      rows = stretchedPixels(png, "fuzz.png", true);
    } catch (const PackError&) {
      rowsRead = false;
    }
    try {
      whole = stretchedPixels(png, "fuzz.png", false);
    } catch (const PackError&) {
      wholeRead = false;
    }
    fuzzing::check(rowsRead == wholeRead);
    fuzzing::check(rows == whole);
  }
  return 0;
}
