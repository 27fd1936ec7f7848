// Small fixtures that the pack tests make for themselves: a scratch folder, byte strings,
// PNGs written with libpng, and a stand-in for the bare program.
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

#include "content/index/issue_offset.h"

namespace pack::testing {

using Bytes = std::vector<uint8_t>;

// Table cases print as their names in test listings rather than as raw bytes.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

inline Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline std::string textOf(std::span<const uint8_t> b) { return std::string(b.begin(), b.end()); }

// A folder of its own for each test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("zephy-pack-") + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" +
                       test->name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests have slashes in their names
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  void write(const std::string& name, std::span<const uint8_t> bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void write(const std::string& name, std::string_view text) const { write(name, bytesOf(text)); }
  Bytes read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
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
