#include "tools/pack/picture.h"

#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace pack {

namespace {

// Owners for libimagequant's objects, so that every way out frees them.
struct LiqDelete {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDelete>;

struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
};

constexpr png_color BLACK = {0, 0, 0};

void readIndexed(PngImage& png, const std::string& name, Article& out) {
  png.image.format = PNG_FORMAT_RGB_COLORMAP;
  std::vector<uint8_t> colours(256 * 3, 0);
  out.data.assign(PICTURE_BYTES, 0);
  if (!png_image_finish_read(&png.image, &BLACK, out.data.data(), PICTURE_WIDTH, colours.data()))
    throw PackError(name, 0, std::string("cannot be read as a PNG: ") + png.image.message);
  for (int i = 0; i < 256 * 3; ++i) out.data[PICTURE_PIXEL_BYTES + i] = dacValue(colours[i]);
}

void readTrueColour(PngImage& png, const std::string& name, const PictureOptions& options, Article& out) {
  png.image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(static_cast<size_t>(PICTURE_PIXEL_BYTES) * 4);
  if (!png_image_finish_read(&png.image, nullptr, rgba.data(), PICTURE_WIDTH * 4, nullptr))
    throw PackError(name, 0, std::string("cannot be read as a PNG: ") + png.image.message);
  // Mode 13h has no transparency: what is see-through is seen against black.
  for (size_t i = 0; i < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    rgba[i + 3] = 255;
  }

  LiqPtr<liq_attr> attr(liq_attr_create());
  if (!attr) throw PackError(name, 0, "cannot be reduced to 256 colours: out of memory");
  liq_set_max_colors(attr.get(), 256);
  // The DAC takes six bits a component; the two lowest bits of eight would be wasted.
  liq_set_min_posterization(attr.get(), 2);
  LiqPtr<liq_image> image(liq_image_create_rgba(attr.get(), rgba.data(), PICTURE_WIDTH, PICTURE_HEIGHT, 0));
  if (!image) throw PackError(name, 0, "cannot be reduced to 256 colours");
  liq_result* raw = nullptr;
  if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || raw == nullptr)
    throw PackError(name, 0, "cannot be reduced to 256 colours");
  LiqPtr<liq_result> result(raw);
  liq_set_dithering_level(result.get(), options.dither ? 1.0f : 0.0f);

  out.data.assign(PICTURE_BYTES, 0);
  if (liq_write_remapped_image(result.get(), image.get(), out.data.data(), PICTURE_PIXEL_BYTES) != LIQ_OK)
    throw PackError(name, 0, "cannot be reduced to 256 colours");
  const liq_palette* palette = liq_get_palette(result.get());
  for (unsigned i = 0; i < palette->count && i < 256; ++i) {
    uint8_t* entry = out.data.data() + PICTURE_PIXEL_BYTES + 3 * i;
    entry[0] = dacValue(palette->entries[i].r);
    entry[1] = dacValue(palette->entries[i].g);
    entry[2] = dacValue(palette->entries[i].b);
  }
}

}  // namespace

Article convertPicture(std::span<const uint8_t> bytes, const std::string& name, const PictureOptions& options,
                       Diagnostics& diagnostics) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
    throw PackError(name, 0, std::string("is not a readable PNG: ") + png.image.message);
  if (png.image.width != PICTURE_WIDTH || png.image.height != PICTURE_HEIGHT)
    throw PackError(name, 0,
                    "is " + std::to_string(png.image.width) + "x" + std::to_string(png.image.height) +
                        "; a picture must be 320x200, the size of mode 13h");
  Article article;
  article.type = Picture;
  article.lines = 0;
  if (png.image.format & PNG_FORMAT_FLAG_COLORMAP) {
    readIndexed(png, name, article);
    if (options.dither) diagnostics.warn(name, 0, "is indexed and keeps its own colours; dither does nothing here");
    if (options.palette) {
      if (options.palette->size() != PALETTE_BYTES) throw PackError(name, 0, "its palette must be 768 bytes");
      std::copy(options.palette->begin(), options.palette->end(), article.data.begin() + PICTURE_PIXEL_BYTES);
    }
  } else if (options.palette) {
    throw PackError(name, 0,
                    "is not an indexed PNG, so a palette file cannot give its colours: its pixels are colours, not "
                    "palette numbers");
  } else {
    readTrueColour(png, name, options, article);
  }
  return article;
}

}  // namespace pack
