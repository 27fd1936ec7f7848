#include "tools/pack/picture.h"

#include <dlfcn.h>
#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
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

// Mode 13h has no transparency: what is see-through is seen against black.
void overBlack(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    rgba[i + 3] = 255;
  }
}

std::vector<uint8_t> readRgba(PngImage& png, const std::string& name) {
  png.image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(static_cast<size_t>(png.image.width) * png.image.height * 4);
  if (!png_image_finish_read(&png.image, nullptr, rgba.data(), static_cast<png_int_32>(png.image.width * 4), nullptr))
    throw PackError(name, 0, std::string("cannot be read as a PNG: ") + png.image.message);
  overBlack(rgba);
  return rgba;
}

// Resampling weights for one axis: each output pixel's source pixels and their weights, from
// a Lanczos kernel of three lobes, widened by the ratio when shrinking so that every source
// pixel counts (no aliasing of fine detail), normalised to sum to one.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

std::vector<Taps> tapsFor(int from, int to) {
  constexpr double LOBES = 3.0;
  const double pi = 3.14159265358979323846;
  double scale = static_cast<double>(from) / to;
  double widen = std::max(1.0, scale);
  double support = LOBES * widen;
  auto lanczos = [&](double x) {
    x /= widen;
    if (x == 0) return 1.0;
    if (std::abs(x) >= LOBES) return 0.0;
    return LOBES * std::sin(pi * x) * std::sin(pi * x / LOBES) / (pi * pi * x * x);
  };
  std::vector<Taps> out(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    double centre = (i + 0.5) * scale;
    int first = std::max(0, static_cast<int>(std::floor(centre - support)));
    int last = std::min(from - 1, static_cast<int>(std::ceil(centre + support)));
    double sum = 0;
    std::vector<double> w;
    for (int j = first; j <= last; ++j) {
      w.push_back(lanczos(j + 0.5 - centre));
      sum += w.back();
    }
    out[static_cast<size_t>(i)].first = first;
    for (double v : w) out[static_cast<size_t>(i)].weights.push_back(static_cast<float>(v / sum));
  }
  return out;
}

// Resized in linear light, where averaging two colours gives the light the eye sees of them.
std::vector<uint8_t> stretchTo(const std::vector<uint8_t>& rgba, int width, int height, int toWidth, int toHeight) {
  std::array<float, 256> linear;
  for (int v = 0; v < 256; ++v) {
    double c = v / 255.0;
    linear[static_cast<size_t>(v)] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  auto encode = [](float l) {
    double c = std::clamp(static_cast<double>(l), 0.0, 1.0);
    c = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(c * 255));
  };
  std::vector<Taps> across = tapsFor(width, toWidth), down = tapsFor(height, toHeight);
  // Across first, one row at a time, into rows of the new width; then down.
  std::vector<float> rows(static_cast<size_t>(height) * toWidth * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < toWidth; ++x) {
      const Taps& t = across[static_cast<size_t>(x)];
      float sum[3] = {0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + t.first + k) * 4];
        for (int c = 0; c < 3; ++c) sum[c] += t.weights[k] * linear[p[c]];
      }
      for (int c = 0; c < 3; ++c) rows[(static_cast<size_t>(y) * toWidth + x) * 3 + c] = sum[c];
    }
  }
  std::vector<uint8_t> out(static_cast<size_t>(toWidth) * toHeight * 4, 255);
  for (int y = 0; y < toHeight; ++y) {
    const Taps& t = down[static_cast<size_t>(y)];
    for (int x = 0; x < toWidth; ++x) {
      float sum[3] = {0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const float* p = &rows[((t.first + k) * toWidth + x) * 3];
        for (int c = 0; c < 3; ++c) sum[c] += t.weights[k] * p[c];
      }
      for (int c = 0; c < 3; ++c) out[(static_cast<size_t>(y) * toWidth + x) * 4 + c] = encode(sum[c]);
    }
  }
  return out;
}

// libimagequant runs its loops on OpenMP threads where it was built with them (Debian's is),
// as many as the machine has cores, and those threads spin while they wait for work: for one
// 320x200 picture they cost several times the CPU of the work itself. A picture is reduced on the
// thread that asks, one thread a picture, so that --jobs alone says how many threads work and
// pictures run side by side instead; the palette comes out the same. OpenMP keeps the count
// per thread, so each thread sets its own, once. Looked up at run time: a libimagequant without
// OpenMP has nothing to set.
void reduceOnThisThreadOnly() {
  using SetThreads = void (*)(int);
  static const SetThreads setThreads = reinterpret_cast<SetThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  thread_local bool done = false;
  if (done || setThreads == nullptr) return;
  setThreads(1);
  done = true;
}

// 320x200 RGBA to 256 colours: the palette that suits the picture best (libimagequant).
void reduce(std::vector<uint8_t>& rgba, const std::string& name, const PictureOptions& options, Article& out) {
  reduceOnThisThreadOnly();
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
  const bool otherSize = png.image.width != PICTURE_WIDTH || png.image.height != PICTURE_HEIGHT;
  const std::string size = std::to_string(png.image.width) + "x" + std::to_string(png.image.height);
  if (otherSize && !options.stretch)
    throw PackError(name, 0,
                    "is " + size + "; a picture must be 320x200, the size of mode 13h (fit = \"stretch\" in the "
                    "manifest resizes it to 320x200, filling the 4:3 screen)");
  Article article;
  article.type = Picture;
  article.lines = 0;
  if (otherSize) {
    // Enough for any photograph; more would only cost memory (a PNG can say any size).
    constexpr uint64_t MAX_PIXELS = 4096ull * 4096;
    if (uint64_t{png.image.width} * png.image.height > MAX_PIXELS)
      throw PackError(name, 0, "is " + size + "; a picture to stretch may have at most 4096x4096 pixels");
    if (options.palette) throw PackError(name, 0, "is " + size + ": a stretched picture gets colours of its own, not a palette file's");
    std::vector<uint8_t> rgba = readRgba(png, name);
    std::vector<uint8_t> fitted = stretchTo(rgba, static_cast<int>(png.image.width), static_cast<int>(png.image.height),
                                            PICTURE_WIDTH, PICTURE_HEIGHT);
    reduce(fitted, name, options, article);
  } else if (png.image.format & PNG_FORMAT_FLAG_COLORMAP) {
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
    std::vector<uint8_t> rgba = readRgba(png, name);
    reduce(rgba, name, options, article);
  }
  return article;
}

}  // namespace pack
