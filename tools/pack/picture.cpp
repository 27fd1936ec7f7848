#include "tools/pack/picture.h"

#include <dlfcn.h>
#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
void overBlack(std::span<uint8_t> rgba) {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    unsigned a = rgba[i + 3];
    if (a == 255) continue;  // as it is: (v x 255 + 127) / 255 is v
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

// A PNG read a row at a time, so that a picture of any size to stretch takes the memory of one
// of its rows: libpng's own reader, given the transforms that its whole-image reader
// (png_image_finish_read, above) sets for 8-bit RGBA, in the same order, so that each row comes
// out the same as there: palettes, low bit depths and tRNS expanded, grey made colour, 16-bit
// samples taken as linear light unless the file gives its gamma and scaled to 8-bit sRGB, an
// opaque alpha added where there is none, benign faults only warned of. An interlaced PNG
// cannot be read a row at a time; it is read whole. libpng reports a fault by a long jump, so
// each call into it is made from a function of its own that holds nothing to destroy.
class PngRows {
 public:
  explicit PngRows(std::span<const uint8_t> bytes) : source_{bytes, 0} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &PngRows::fault, &PngRows::warning);
    if (png_ != nullptr) info_ = png_create_info_struct(png_);
  }
  ~PngRows() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  // Reads the header and sets the transforms: false when it cannot be read, or is interlaced.
  bool start() {
    if (png_ == nullptr || info_ == nullptr) return false;
    return begin() && png_get_interlace_type(png_, info_) == PNG_INTERLACE_NONE && transform();
  }
  uint32_t width() const { return png_get_image_width(png_, info_); }
  uint32_t height() const { return png_get_image_height(png_, info_); }
  // The next row into `row`, width() x 4 bytes; false with message() when it cannot be read.
  bool next(uint8_t* row) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_row(png_, row, nullptr);
    return true;
  }
  const char* message() const { return message_; }

 private:
  bool begin() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_set_read_fn(png_, &source_, &PngRows::read);
    png_set_benign_errors(png_, 1);
    png_read_info(png_, info_);
    return true;
  }
  bool transform() {
    if (setjmp(png_jmpbuf(png_))) return false;
    const int depth = png_get_bit_depth(png_, info_), type = png_get_color_type(png_, info_);
    const bool alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    png_set_expand(png_);
    if ((type & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png_);
    // The gamma the file is taken to have where it says none, then the gamma wanted.
    png_set_alpha_mode_fixed(png_, PNG_ALPHA_PNG, depth == 16 ? PNG_GAMMA_LINEAR : PNG_DEFAULT_sRGB);
    png_set_alpha_mode_fixed(png_, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (depth == 16) png_set_scale_16(png_);
    if (!alpha) png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png_, info_);
    return png_get_rowbytes(png_, info_) == size_t(width()) * 4;
  }

  struct Source {
    std::span<const uint8_t> bytes;
    size_t at;
  };
  static void read(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->at) png_error(png, "read beyond end of data");
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
  }
  static void fault(png_structp png, png_const_charp message) {
    auto* self = static_cast<PngRows*>(png_get_error_ptr(png));
    std::snprintf(self->message_, sizeof self->message_, "%s", message);
    std::longjmp(png_jmpbuf(png), 1);
  }
  static void warning(png_structp, png_const_charp) {}

  Source source_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  char message_[200] = "out of memory";
};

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

// Resized in linear light, where averaging two colours gives the light the eye sees of them:
// across first, each row as it comes, then down, each row resized across added into the rows
// below that take it, so that only the rows of the new size are kept whole. Every output
// sample is summed in the order of its source pixels, whichever way the loops run, so that a
// picture comes out the same however its rows are given.
class Stretch {
 public:
  Stretch(int width, int height, int toWidth, int toHeight)
      : width_(width), toWidth_(toWidth), across_(tapsFor(width, toWidth)), down_(tapsFor(height, toHeight)),
        linearRow_(static_cast<size_t>(width)), acrossRow_(static_cast<size_t>(toWidth) * 3),
        sums_(static_cast<size_t>(toWidth) * toHeight * 3, 0.0f) {
    for (int v = 0; v < 256; ++v) {
      double c = v / 255.0;
      linear_[static_cast<size_t>(v)] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
  }

  // The next source row, as RGBA seen against black.
  void add(const uint8_t* rgba) {
    for (int x = 0; x < width_; ++x)
      linearRow_[static_cast<size_t>(x)] = Lanes{linear_[rgba[x * 4]], linear_[rgba[x * 4 + 1]], linear_[rgba[x * 4 + 2]], 0};
    resizeAcross();
    // The rows of the new size that take this one: their first source rows never go back.
    const int row = next_++;
    while (low_ < down_.size() && down_[low_].first + static_cast<int>(down_[low_].weights.size()) <= row) ++low_;
    for (size_t y = low_; y < down_.size() && down_[y].first <= row; ++y) {
      const float w = down_[y].weights[static_cast<size_t>(row - down_[y].first)];
      float* sum = &sums_[y * static_cast<size_t>(toWidth_) * 3];
      for (size_t i = 0; i < acrossRow_.size(); ++i) sum[i] += w * acrossRow_[i];
    }
  }

  // The picture of the new size, once every source row is added.
  std::vector<uint8_t> finish() const {
    auto encode = [](float l) {
      double c = std::clamp(static_cast<double>(l), 0.0, 1.0);
      c = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
      return static_cast<uint8_t>(std::lround(c * 255));
    };
    std::vector<uint8_t> out(sums_.size() / 3 * 4, 255);
    for (size_t i = 0; i < sums_.size() / 3; ++i)
      for (size_t c = 0; c < 3; ++c) out[i * 4 + c] = encode(sums_[i * 3 + c]);
    return out;
  }

 private:
  // A pixel's three linear components and a spare lane, summed lane by lane: each lane takes
  // the same steps as a sum of its own, while eight pixels of the new row at a time keep
  // eight sums going that do not wait for each other.
  using Lanes = float __attribute__((vector_size(16)));
  static constexpr size_t BLOCK = 8;

  void resizeAcross() {
    const Lanes* row = linearRow_.data();
    auto store = [&](size_t x, Lanes sum) {
      for (size_t c = 0; c < 3; ++c) acrossRow_[x * 3 + c] = sum[c];
    };
    size_t x = 0;
    for (; x + BLOCK <= across_.size(); x += BLOCK) {
      const float* weights[BLOCK];
      const Lanes* from[BLOCK];
      size_t common = SIZE_MAX;
      for (size_t i = 0; i < BLOCK; ++i) {
        weights[i] = across_[x + i].weights.data();
        from[i] = row + across_[x + i].first;
        common = std::min(common, across_[x + i].weights.size());
      }
      Lanes sum[BLOCK] = {};
      for (size_t k = 0; k < common; ++k) {
#pragma GCC unroll 8
        for (size_t i = 0; i < BLOCK; ++i) sum[i] += weights[i][k] * from[i][k];
      }
      for (size_t i = 0; i < BLOCK; ++i) {
        for (size_t k = common; k < across_[x + i].weights.size(); ++k) sum[i] += weights[i][k] * from[i][k];
        store(x + i, sum[i]);
      }
    }
    for (; x < across_.size(); ++x) {
      const Taps& t = across_[x];
      Lanes sum = {};
      for (size_t k = 0; k < t.weights.size(); ++k) sum += t.weights[k] * row[t.first + static_cast<int>(k)];
      store(x, sum);
    }
  }

  int width_, toWidth_;
  std::vector<Taps> across_, down_;
  std::array<float, 256> linear_;
  std::vector<Lanes> linearRow_;
  std::vector<float> acrossRow_, sums_;
  int next_ = 0;      // the source row to come
  size_t low_ = 0;    // the first row of the new size that may still take a source row
};

// Enough for any photograph; more would only cost memory (a PNG can say any size).
void checkStretchable(const PngImage& png, const std::string& name) {
  constexpr uint64_t MAX_PIXELS = 4096ull * 4096;
  if (uint64_t{png.image.width} * png.image.height > MAX_PIXELS)
    throw PackError(name, 0,
                    "is " + std::to_string(png.image.width) + "x" + std::to_string(png.image.height) +
                        "; a picture to stretch may have at most 4096x4096 pixels");
}

// A picture of another size resized to 320x200: read a row at a time where it can be, whole
// where it is interlaced.
std::vector<uint8_t> stretched(std::span<const uint8_t> bytes, PngImage& png, const std::string& name, bool rowAtATime) {
  const int width = static_cast<int>(png.image.width), height = static_cast<int>(png.image.height);
  Stretch stretch(width, height, PICTURE_WIDTH, PICTURE_HEIGHT);
  PngRows rows(bytes);
  if (rowAtATime && rows.start() && rows.width() == png.image.width && rows.height() == png.image.height) {
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
      if (!rows.next(row.data())) throw PackError(name, 0, std::string("cannot be read as a PNG: ") + rows.message());
      overBlack(row);
      stretch.add(row.data());
    }
  } else {
    std::vector<uint8_t> rgba = readRgba(png, name);
    for (int y = 0; y < height; ++y) stretch.add(&rgba[static_cast<size_t>(y) * width * 4]);
  }
  return stretch.finish();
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

std::vector<uint8_t> stretchedPixels(std::span<const uint8_t> bytes, const std::string& name, bool rowAtATime) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()))
    throw PackError(name, 0, std::string("is not a readable PNG: ") + png.image.message);
  checkStretchable(png, name);
  return stretched(bytes, png, name, rowAtATime);
}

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
    checkStretchable(png, name);
    if (options.palette) throw PackError(name, 0, "is " + size + ": a stretched picture gets colours of its own, not a palette file's");
    std::vector<uint8_t> fitted = stretched(bytes, png, name, true);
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
