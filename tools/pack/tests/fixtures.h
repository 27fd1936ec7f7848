// Small fixtures that the pack tests make for themselves: those of the art readers' tests (a
// scratch folder, byte strings, SAUCE records), PNGs written with libpng, and a stand-in for
// the bare program.
#pragma once
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "content/index/issue_stamp.h"
#include "tools/textart/tests/fixtures.h"

namespace pack::testing {

using textart::testing::Bytes;
using textart::testing::bytesOf;
using textart::testing::PrintTo;
using textart::testing::sauceRecord;
using textart::testing::textOf;

// A folder of its own for each test, removed afterwards.
class ScratchFolder : public textart::testing::ScratchFolder {
 public:
  ScratchFolder() : textart::testing::ScratchFolder("zephy-pack-") {}
};

// Stands in for the bare program: some bytes with one unset issue offset stamp inside.
inline Bytes bareProgram(size_t length = 4000) {
  Bytes p(length, 0x90);
  std::copy(std::begin(ISSUE_STAMP_MARKER), std::end(ISSUE_STAMP_MARKER), p.begin() + 1000);
  std::fill(p.begin() + 1000 + ISSUE_STAMP_MARKER_SIZE, p.begin() + 1000 + ISSUE_STAMP_SIZE, 0);
  return p;
}

// A PNG written by libpng: 8-bit RGB(A) pixels, or indexed pixels with an RGB palette.
inline Bytes pngOf(int width, int height, png_uint_32 format, const Bytes& pixels, const Bytes& palette = {}) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(palette.size() / 3);
  png_alloc_size_t size = 0;
  const void* colormap = palette.empty() ? nullptr : palette.data();
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, colormap)) << image.message;
  Bytes out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, colormap)) << image.message;
  out.resize(size);
  return out;
}

}  // namespace pack::testing
