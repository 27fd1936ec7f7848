#include "tools/pack/picture.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <random>
#include <set>

#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::Bytes;
using testing::pngOf;

// A PNG of any colour type and depth from libpng's own writer, interlaced or not, with a gAMA
// chunk when `gamma` is given (100000 is 1.0) and a tRNS chunk when asked; its samples random.
struct RawPng {
  int type, depth;
  int gamma = 0;
  bool transparent = false;
};

void appendTo(png_structp png, png_bytep data, size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Written in a function that holds nothing to destroy, since libpng reports a fault by a long jump.
bool writePng(png_structp png, png_infop info, Bytes* out, const RawPng& raw, int width, int height, bool interlaced,
              png_bytepp rows, png_colorp palette, png_bytep alphas, png_color_16p transparent) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendTo, nullptr);
  png_set_IHDR(png, info, width, height, raw.depth, raw.type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (raw.gamma) png_set_gAMA_fixed(png, info, raw.gamma);
  if (raw.type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, 1 << raw.depth);
  if (raw.transparent) png_set_tRNS(png, info, alphas, raw.type == PNG_COLOR_TYPE_PALETTE ? 3 : 0, transparent);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

Bytes rawPng(const RawPng& raw, int width, int height, bool interlaced) {
  std::mt19937 random(static_cast<unsigned>(raw.type * 100 + raw.depth));
  int channels = raw.type == PNG_COLOR_TYPE_GRAY || raw.type == PNG_COLOR_TYPE_PALETTE ? 1
                 : raw.type == PNG_COLOR_TYPE_GRAY_ALPHA                              ? 2
                 : raw.type == PNG_COLOR_TYPE_RGB                                     ? 3
                                                                                      : 4;
  size_t rowBytes = (static_cast<size_t>(width) * channels * raw.depth + 7) / 8;
  std::vector<Bytes> samples(static_cast<size_t>(height), Bytes(rowBytes));
  std::vector<png_bytep> rows;
  for (Bytes& row : samples) {
    for (uint8_t& b : row) b = static_cast<uint8_t>(random());
    rows.push_back(row.data());
  }
  std::vector<png_color> palette(256);
  for (png_color& c : palette) c = {static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random())};
  uint8_t alphas[3] = {0, 128, 200};
  png_color_16 transparent{0, 1, 1, 1, 1};
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  EXPECT_TRUE(writePng(png, info, &out, raw, width, height, interlaced, rows.data(), palette.data(), alphas, &transparent));
  png_destroy_write_struct(&png, &info);
  return out;
}

// Pixel i of a 320x200 picture in four bands of colour, top to bottom.
int band(size_t i) { return static_cast<int>(i / 320 / 50); }

TEST(Picture, AnIndexedPngKeepsItsIndicesAndItsPaletteInSixBits) {
  Bytes pixels(64000);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(band(i) * 3 + 1);
  Bytes palette(256 * 3, 0);
  for (int i = 0; i < 256; ++i) {
    palette[3 * i] = static_cast<uint8_t>(i);            // red climbs
    palette[3 * i + 1] = 255;                            // full green
    palette[3 * i + 2] = static_cast<uint8_t>(255 - i);  // blue falls
  }
  Diagnostics d;
  Article a = convertPicture(pngOf(320, 200, PNG_FORMAT_RGB_COLORMAP, pixels, palette), "pic.png", {}, d);
  EXPECT_EQ(a.type, Picture);
  EXPECT_EQ(a.lines, 0);
  ASSERT_EQ(a.data.size(), 64768u);
  EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), a.data.begin()));
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(a.data[64000 + 3 * i], dacValue(static_cast<uint8_t>(i))) << i;
    EXPECT_EQ(a.data[64000 + 3 * i + 1], 63) << i;
    EXPECT_EQ(a.data[64000 + 3 * i + 2], dacValue(static_cast<uint8_t>(255 - i))) << i;
  }
}

TEST(Picture, EightBitComponentsGoToTheNearestSixBitValue) {
  EXPECT_EQ(dacValue(0), 0);
  EXPECT_EQ(dacValue(255), 63);
  EXPECT_EQ(dacValue(128), 32);
  EXPECT_EQ(dacValue(2), 0);
  EXPECT_EQ(dacValue(3), 1);
}

TEST(Picture, ATrueColourPngOfFewColoursKeepsThemExactly) {
  const uint8_t colours[4][3] = {{255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {255, 255, 255}};
  Bytes rgb(64000 * 3);
  for (size_t i = 0; i < 64000; ++i)
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = colours[band(i)][c];
  Diagnostics d;
  Article a = convertPicture(pngOf(320, 200, PNG_FORMAT_RGB, rgb), "pic.png", {}, d);
  ASSERT_EQ(a.data.size(), 64768u);
  std::set<uint8_t> used;
  for (size_t i = 0; i < 64000; ++i) {
    const uint8_t* entry = &a.data[64000 + 3 * a.data[i]];
    for (int c = 0; c < 3; ++c) ASSERT_EQ(entry[c], dacValue(colours[band(i)][c])) << "pixel " << i;
    used.insert(a.data[i]);
  }
  EXPECT_EQ(used.size(), 4u);
}

TEST(Picture, TransparencyIsSeenAgainstBlack) {
  Bytes rgba(64000 * 4);
  for (size_t i = 0; i < 64000; ++i) {
    rgba[4 * i] = 255;                          // red...
    rgba[4 * i + 3] = band(i) < 2 ? 255 : 0;    // ...opaque in the top half only
  }
  Diagnostics d;
  Article a = convertPicture(pngOf(320, 200, PNG_FORMAT_RGBA, rgba), "pic.png", {}, d);
  const uint8_t* top = &a.data[64000 + 3 * a.data[0]];
  const uint8_t* bottom = &a.data[64000 + 3 * a.data[63999]];
  EXPECT_EQ(top[0], 63);
  EXPECT_EQ(bottom[0], 0);
  EXPECT_EQ(bottom[1], 0);
  EXPECT_EQ(bottom[2], 0);
}

TEST(Picture, DitheringIsOffUnlessAsked) {
  // A ramp in far more shades than 256 colours can hold: dithering trades some pixels'
  // nearest colour for a pattern, so asking for it changes the picture.
  Bytes rgb(64000 * 3);
  for (size_t i = 0; i < 64000; ++i) {
    int row = static_cast<int>(i / 320), column = static_cast<int>(i % 320);
    rgb[3 * i] = static_cast<uint8_t>(row + column / 64);
    rgb[3 * i + 1] = static_cast<uint8_t>(column * 255 / 319);
    rgb[3 * i + 2] = static_cast<uint8_t>(255 - row);
  }
  Bytes png = pngOf(320, 200, PNG_FORMAT_RGB, rgb);
  Diagnostics d;
  Article flat = convertPicture(png, "ramp.png", {false}, d);
  Article dithered = convertPicture(png, "ramp.png", {true}, d);
  EXPECT_NE(flat.data, dithered.data);
}

TEST(Picture, RefusesAnythingButA320By200Png) {
  Diagnostics d;
  try {
    convertPicture(pngOf(640, 400, PNG_FORMAT_RGB, Bytes(640 * 400 * 3)), "big.png", {}, d);
    FAIL();
  } catch (const PackError& e) {
    EXPECT_STREQ(e.what(), "big.png: is 640x400; a picture must be 320x200, the size of mode 13h (fit = \"stretch\" "
                           "in the manifest resizes it to 320x200, filling the 4:3 screen)");
  }
  EXPECT_THROW(convertPicture(pngOf(200, 320, PNG_FORMAT_RGB, Bytes(64000 * 3)), "turned.png", {}, d), PackError);
  EXPECT_THROW(convertPicture(testing::bytesOf("not a png at all"), "text.png", {}, d), PackError);
  Bytes cut = pngOf(320, 200, PNG_FORMAT_RGB, Bytes(64000 * 3, 7));
  cut.resize(cut.size() / 2);
  EXPECT_THROW(convertPicture(cut, "cut.png", {}, d), PackError);
}

// fit = "stretch": a 640x480 photograph becomes 320x200 with a filter that keeps its
// colours where it is flat and averages its detail (a fine checkerboard turns grey, not
// into stripes); an indexed picture too; a picture of more pixels than any photograph is
// refused rather than held in memory.
TEST(Picture, StretchResizesAnySizeToTheScreen) {
  Diagnostics d;
  PictureOptions stretch;
  stretch.stretch = true;
  Bytes halves(640 * 480 * 3);
  for (size_t y = 0; y < 480; ++y)
    for (size_t x = 0; x < 640; ++x) {
      uint8_t* p = &halves[(y * 640 + x) * 3];
      if (x < 320) p[0] = 255; else p[2] = 255;  // red left, blue right
    }
  Article a = convertPicture(pngOf(640, 480, PNG_FORMAT_RGB, halves), "photo.png", stretch, d);
  auto colour = [&](int x, int y) {
    const uint8_t* e = &a.data[PICTURE_PIXEL_BYTES + 3 * a.data[static_cast<size_t>(y) * 320 + x]];
    return std::array<int, 3>{e[0], e[1], e[2]};
  };
  EXPECT_EQ(colour(10, 100), (std::array<int, 3>{63, 0, 0}));
  EXPECT_EQ(colour(300, 100), (std::array<int, 3>{0, 0, 63}));

  Bytes checks(640 * 400 * 3);
  for (size_t i = 0; i < 640 * 400; ++i)
    if (((i % 640) + (i / 640)) % 2) checks[i * 3] = checks[i * 3 + 1] = checks[i * 3 + 2] = 255;
  Article grey = convertPicture(pngOf(640, 400, PNG_FORMAT_RGB, checks), "checks.png", stretch, d);
  const uint8_t* g = &grey.data[PICTURE_PIXEL_BYTES + 3 * grey.data[100 * 320 + 160]];
  EXPECT_NEAR(g[0], 46, 3);  // half the light: sRGB 188 of 255
  EXPECT_EQ(g[0], g[2]);

  Bytes indexed(100 * 50, 1), palette(768);
  palette[3] = 255;
  Article small = convertPicture(pngOf(100, 50, PNG_FORMAT_RGB_COLORMAP, indexed, palette), "small.png", stretch, d);
  EXPECT_EQ(small.data[PICTURE_PIXEL_BYTES + 3 * small.data[0]], 63);

  EXPECT_THROW(convertPicture(pngOf(5000, 4000, PNG_FORMAT_GRAY, Bytes(5000 * 4000)), "huge.png", stretch, d), PackError);
}

// A picture to stretch is read a row at a time, where libpng's reader of whole pictures would
// take all its pixels at once: the rows come out as that reader gives them, for every kind of
// PNG; an interlaced one, which cannot be read so, is read whole.
class StretchedRowsTest : public ::testing::TestWithParam<RawPng> {};

TEST_P(StretchedRowsTest, ComeOutAsTheWholePictureDoes) {
  for (bool interlaced : {false, true}) {
    Bytes png = rawPng(GetParam(), 333, 250, interlaced);
    EXPECT_EQ(stretchedPixels(png, "rows.png", true), stretchedPixels(png, "whole.png", false)) << interlaced;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StretchedRowsTest,
    ::testing::Values(RawPng{PNG_COLOR_TYPE_GRAY, 1}, RawPng{PNG_COLOR_TYPE_GRAY, 8, 0, true},
                      RawPng{PNG_COLOR_TYPE_GRAY, 16},  // 16 bits are linear light unless the file says
                      RawPng{PNG_COLOR_TYPE_GRAY_ALPHA, 8}, RawPng{PNG_COLOR_TYPE_RGB, 8, 100000, true},
                      RawPng{PNG_COLOR_TYPE_RGB, 16, 45455}, RawPng{PNG_COLOR_TYPE_RGB_ALPHA, 16},
                      RawPng{PNG_COLOR_TYPE_PALETTE, 4, 0, true}),
    [](const auto& info) {
      return "Type" + std::to_string(info.param.type) + "Depth" + std::to_string(info.param.depth) +
             (info.param.gamma ? "Gamma" + std::to_string(info.param.gamma) : "") +
             (info.param.transparent ? "Transparent" : "");
    });

}  // namespace
}  // namespace pack
