/*
 * Encodes a frame with libpng, whose output goes through an OutputFile that also carries the
 * outcome. An error inside libpng jumps back to the setjmp in writePng, and from there success and
 * failure share the same cleanup and commit.
 */
#include "host/common/png_writer.h"

#include <png.h>

#include <cerrno>
#include <vector>

namespace host {

namespace {

// libpng's own words ("Write Error") say less than the file's error does, which the output
// keeps: libpng is only told to stop.
void stopWriting(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<files::OutputFile*>(png_get_io_ptr(png));
  // png_error does not return: it calls stopWriting, which jumps out of libpng.
  if (!out->write(std::span<const uint8_t>(data, length))) png_error(png, "write");
}
void flushNothing(png_structp) {}

}  // namespace

files::Outcome writePng(const Frame& frame, const std::filesystem::path& path) {
  files::OutputFile out;
  if (!out.open(path)) return out.outcome();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &stopWriting, &quiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    out.fail(ENOMEM);
    out.commit();
    return out.outcome();
  }
  // Built before setjmp, so that a jump back never skips its destructor.
  std::vector<png_byte> row(static_cast<size_t>(frame.width) * 3);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_write_fn(png, &out, &writeBytes, &flushNothing);
    png_set_IHDR(png, info, frame.width, frame.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        uint32_t p = frame.pixels[static_cast<size_t>(y) * frame.width + x];
        // Red is in bits 16 to 23, and each cast keeps the low eight bits: 0x123456 becomes 0x12,
        // 0x34, 0x56.
        row[x * 3] = static_cast<png_byte>(p >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(p);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else if (out.outcome().ok()) {
    // Reached only while the file has no error recorded, so a failed write keeps its own reason.
    out.fail(EIO);  // libpng stopped for a reason of its own
  }
  png_destroy_write_struct(&png, &info);
  out.commit();
  return out.outcome();
}

}  // namespace host
