// Writes the seed corpus of every fuzz target: small inputs of each shape a target reads,
// made with the tests' own fixtures and the packer's own layout, so that each fuzzer starts
// from inputs that reach deep into its code rather than from bytes that stop at the first
// check. scripts/run-fuzzers.sh runs it before the fuzzers.
//   fuzz_seeds OUT_DIR [PACKED_SAMPLE_EXE]
// writes OUT_DIR/<target>/<name> for every target; the packed sample program, when given,
// adds the sample issue (whole, and cut down to a few articles of each kind).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "content/index/content_index.h"
#include "content/index/issue_stamp.h"
#include "tests/support/module_builder.h"
#include "tools/pack/issue_builder.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/program_file.h"
#include "tools/pack/tests/fixtures.h"
#include "tools/textart/tests/fixtures.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// Set by main before the first put(); all seeds go below it.
fs::path outDir;
// Counts calls of put() for the closing message of main.
int written = 0;

// Makes the target's folder when it is missing. A seed of the same name from an earlier run is
// overwritten, so names must differ within a target.
void put(const std::string& target, const std::string& name, const Bytes& bytes) {
  fs::create_directories(outDir / target);
  std::ofstream(outDir / target / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ++written;
}
// Copies by the string's length, so zero bytes inside a std::string are kept. A plain literal
// stops at its first zero, which is why seeds that hold one are built with an explicit length.
void put(const std::string& target, const std::string& name, const std::string& text) {
  put(target, name, Bytes(text.begin(), text.end()));
}
// The left side is taken by value and returned, so a chain such as header + palette + cells goes
// on growing one vector and leaves named operands as they were.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes bytesOf(const std::string& s) { return Bytes(s.begin(), s.end()); }

// --- Issues -----------------------------------------------------------------------------

pack::Article plain(int lines, const std::string& stem = "line") {
  pack::Article a;
  a.type = PlainText;
  a.lines = static_cast<uint16_t>(lines);
  for (int i = 0; i < lines; ++i) {
    std::string row = stem + " " + std::to_string(i);
    // Rows 3, 10, 17 and so on fill all 80 columns; row 3 is 80 times 'd'. A reader that looks for
    // a NUL would run on into the next row.
    if (i % 7 == 3) row = std::string(80, static_cast<char>('a' + i % 26));  // a full row, no NUL
    // Pads a short row with NULs, or cuts a long one, so that the data is exactly 80 bytes a line.
    row.resize(80, '\0');
    a.data.insert(a.data.end(), row.begin(), row.end());
  }
  return a;
}

pack::Article colour(int rows) {
  pack::Article a;
  a.type = AttrText;
  a.lines = static_cast<uint16_t>(rows);
  for (int i = 0; i < rows * 80; ++i) {
    a.data.push_back(static_cast<uint8_t>(0xB0 + i % 4));
    // Kept to its low byte. As 7 is odd, 256 cells in a row go through all 256 attributes, those
    // with bit 7 set among them; four rows (320 cells) are enough for that.
    a.data.push_back(static_cast<uint8_t>(i * 7));
  }
  return a;
}

pack::Article picture() {
  pack::Article a;
  a.type = Picture;
  a.lines = 0;
  // Here x runs to 319, so the mask is needed to keep the value in a byte. The pixels come to
  // 64000 bytes, and with the palette the picture has 64768.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) a.data.push_back(static_cast<uint8_t>((x ^ y) & 0xFF));
  // 256 colours of three components, each from 0 to 63, the range of the VGA's palette registers.
  for (int i = 0; i < 768; ++i) a.data.push_back(static_cast<uint8_t>(i * 5 % 64));
  return a;
}

pack::IssueArticle entry(const std::string& title, pack::Article a) {
  return {title, "the Zephyrine team", std::move(a)};
}

// An issue with an article of every kind: short and long plain text (shorter and longer
// than every design's window), short and long colour text, a picture; some sections empty.
Bytes everyKindIssue() {
  pack::IssueSections s;
  s[0] = {entry("Short", plain(3)), entry("Long", plain(40)), entry("One line", plain(1))};
  s[1] = {entry("Colour", colour(2)), entry("Tall colour", colour(30))};
  s[2] = {entry("Picture", picture())};
  s[3] = {entry("Exactly fourteen", plain(14)), entry("Fifteen", plain(15))};
  s[4] = {entry("Eighteen", plain(18)), entry("Nineteen", plain(19))};
  // Sections 5, 6 and 7 get 7, 8 and 9 lines. Section 8 is not filled and stays empty.
  for (int k = 5; k < 8; ++k) s[k] = {entry("Section " + std::to_string(k), plain(2 + k))};
  return pack::assembleIssue(s);
}

// The smallest useful issue: one article in the first section, with empty sections after it.
Bytes oneArticleIssue() {
  pack::IssueSections s;
  s[0] = {entry("Only", plain(20))};
  return pack::assembleIssue(s);
}

// An issue laid out by hand, so that the entries can say what no packer would write.
struct RawArticle {
  // Must be from 0 to SECTION_COUNT - 1; rawIssue passes over an article with another number.
  int section;
  ArticleEntry entry;
  Bytes data;           // appended to the data
  bool placeHere = true;  // offset = where its data lands (else the entry's own offset)
};

// Lays out the index first: for each section a 16-bit count, low byte first, and then its entries.
// The data of all articles follows in the same order. `articles` is a copy, so the offsets can be
// filled in here; `cutAt` drops all bytes from there on.
Bytes rawIssue(std::vector<RawArticle> articles, size_t cutAt = SIZE_MAX) {
  Bytes index, data;
  for (int s = 0; s < SECTION_COUNT; ++s) {
    int16_t n = 0;
    for (const auto& a : articles) n = static_cast<int16_t>(n + (a.section == s));
    index.push_back(static_cast<uint8_t>(n & 0xFF));
    index.push_back(static_cast<uint8_t>(n >> 8));
    for (auto& a : articles) {
      if (a.section != s) continue;
      // Counted from the start of the data, not of the issue: if the first article has 400 bytes,
      // the second gets offset 400.
      if (a.placeHere) a.entry.offset = static_cast<uint32_t>(data.size());
      // The entry goes out as it lies in memory, so the struct must have the layout of the file
      // and the host must be little-endian.
      const auto* p = reinterpret_cast<const uint8_t*>(&a.entry);
      index.insert(index.end(), p, p + sizeof a.entry);
      data.insert(data.end(), a.data.begin(), a.data.end());
    }
  }
  Bytes out = index + data;
  // The default, SIZE_MAX, leaves the issue whole; a cut past the end does not lengthen it.
  if (cutAt < out.size()) out.resize(cutAt);
  return out;
}

ArticleEntry entryOf(const char* title, uint8_t type, uint16_t lines, uint32_t offset = 0) {
  ArticleEntry e{};
  std::memset(e.title, 'T', sizeof e.title);  // no NUL: the field stops at 40
  // Overwrites the front of the filling: "good" becomes "good" and 36 times 'T'. A title longer
  // than the field is cut.
  std::memcpy(e.title, title, std::min(std::strlen(title), sizeof e.title));
  // The 18 characters without their NUL; the rest of the field is zero from the initialisation of
  // `e`.
  std::memcpy(e.author, "the Zephyrine team", 18);
  e.type = type;
  e.lines = lines;
  e.offset = offset;
  return e;
}

// Entries the reader must refuse, each beside a good one.
Bytes damagedIssue() {
  // A well-formed article of 400 bytes. It comes first, so that a reader has something to show
  // beside the entries it refuses.
  Bytes text = plain(5).data;
  // 820 plain lines and 410 colour rows both come to 65600 bytes, just more than 16 bits can
  // count; 409 rows come to 65440, but that entry brings 160. The offsets are past the end, the
  // first that is negative as a signed 32-bit number, and one where 0xFFFFFFF0 + 240 wraps round
  // to 224. Those three bring no data, and placeHere is false to keep their offsets.
  std::vector<RawArticle> a = {
      {0, entryOf("good", PlainText, 5), text},
      {0, entryOf("odd type", 3, 2), Bytes(160, 'x')},
      {1, entryOf("no lines", PlainText, 0), Bytes(80, 'x')},
      {1, entryOf("too long plain", PlainText, 820), Bytes(80, 'x')},
      {2, entryOf("too long colour", AttrText, 410), Bytes(160, 'x')},
      {2, entryOf("longest colour", AttrText, 409), Bytes(160, 'x')},
      {3, entryOf("past the end", PlainText, 3, 1u << 20), {}, false},
      {3, entryOf("past 2 GiB", PlainText, 3, 0x80000000u), {}, false},
      {4, entryOf("wraps around", PlainText, 3, 0xFFFFFFF0u), {}, false},
      {4, entryOf("picture cut short", Picture, 0), Bytes(1000, 'p')},
  };
  return rawIssue(a);
}

// An article of a packed program: its entry and its data.
struct Listed {
  ArticleEntry entry;
  Bytes data;
  int section;
};

std::vector<Listed> articlesOf(const Bytes& packed) {
  std::vector<Listed> out;
  pack::IssueListing listing = pack::listIssue(packed);
  // Without a data base no offset can be turned into a place in the file, so there is nothing to
  // list.
  if (!listing.dataBase) return out;
  for (const pack::ListedArticle& a : listing.articles) {
    // Added in 64 bits: an offset near 4 GiB would wrap in 32 and pass the check below.
    uint64_t at = uint64_t{*listing.dataBase} + a.entry.offset;
    // Leaves out articles without a size and those whose data runs past the end of the file, so
    // the copy below stays within `packed`.
    if (a.size == 0 || at + a.size > packed.size()) continue;
    out.push_back({a.entry, Bytes(packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at + a.size)),
                   a.section});
  }
  return out;
}

// The sample issue cut down to at most `perSection` articles a section and `pictures`
// pictures in all, with its own entries.
Bytes trimmedSample(const std::vector<Listed>& articles, int perSection, int pictures) {
  std::vector<RawArticle> raw;
  // Articles taken so far, by section.
  int taken[SECTION_COUNT] = {};
  int picturesTaken = 0;
  for (const Listed& a : articles) {
    if (taken[a.section] >= perSection) continue;
    // Tested before the section's count goes up, so a picture left out does not use one of the
    // section's places.
    if (a.entry.type == Picture && picturesTaken >= pictures) continue;
    picturesTaken += a.entry.type == Picture;
    ++taken[a.section];
    Bytes data = a.data;
    // One byte more than the rows need. rawIssue counts it too, so the next article starts after
    // it.
    if (a.entry.type == AttrText) data.push_back(0xFF);
    // The entry keeps its title, type and lines; its old offset is replaced by rawIssue, since
    // placeHere is left true.
    raw.push_back({a.section, a.entry, data});
  }
  return rawIssue(raw);
}

// A packed program in miniature: the stamp first, saying where the issue is.
Bytes stamped(uint32_t offset) {
  Bytes s(std::begin(ISSUE_STAMP_MARKER), std::end(ISSUE_STAMP_MARKER));
  // The offset follows the marker with its low byte first: 0x80000000 becomes 00 00 00 80.
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<uint8_t>(offset >> (8 * i)));
  return s;
}
// The issue starts right behind the stamp, so its offset is the size of the stamp.
Bytes miniaturePacked(const Bytes& issue) { return stamped(ISSUE_STAMP_SIZE) + issue; }

void writeIssues(const std::string& sample) {
  const Bytes every = everyKindIssue(), one = oneArticleIssue(), damaged = damagedIssue();

  // The reader: one byte of options (design, heap, keys), then the issue.
  for (uint8_t design = 0; design < 5; ++design) put("article_reader_fuzz", "every-kind-design" + std::to_string(design), Bytes{design} + every);
  put("article_reader_fuzz", "one-article", Bytes{0} + one);
  put("article_reader_fuzz", "damaged", Bytes{0} + damaged);
  put("article_reader_fuzz", "damaged-design3", Bytes{3} + damaged);
  // Bits 3 and 4 choose the heap: 2 << 3 is 0x10, with design 0, and 3 << 3 | 1 in the next seed
  // is 0x19, with design 1.
  put("article_reader_fuzz", "every-kind-heap-short", Bytes{2 << 3} + every);
  put("article_reader_fuzz", "every-kind-heap-no-page", Bytes{3 << 3 | 1} + every);
  // The text of the sections after the picture is 90 lines, or 7200 bytes. With the sections laid
  // out in order, taking 30000 bytes off the end therefore reaches well into the picture's 64768.
  put("article_reader_fuzz", "cut-in-a-picture", Bytes{0} + Bytes(every.begin(), every.end() - 30000));
  // The other sets of keys (options bits 5 and 6).
  for (uint8_t keys = 1; keys < 4; ++keys)
    put("article_reader_fuzz", "every-kind-keys" + std::to_string(keys), Bytes{static_cast<uint8_t>(keys << 5 | keys)} + every);

  // The index loader and `list`: whole program files.
  auto packedSeed = [&](const std::string& name, const Bytes& bytes) {
    // These four targets take the same whole program files, so each shape is written once for each
    // of them.
    put("index_loader_fuzz", name, bytes);
    put("listing_fuzz", name, bytes);
    put("extract_fuzz", name, bytes);
    put("html_fuzz", name, bytes);
  };
  packedSeed("every-kind", miniaturePacked(every));
  packedSeed("one-article", miniaturePacked(one));
  packedSeed("damaged", miniaturePacked(damaged));
  packedSeed("packed-by-the-packer", pack::packProgram(pack::testing::bareProgram(), every, "bare"));
  packedSeed("bare-program", pack::testing::bareProgram());
  // Without a stamp in front, the file begins with the index itself.
  packedSeed("unstamped-issue", every);
  packedSeed("offset-past-2gib", stamped(0x80000000u) + every);
  // 16 MiB, while the whole file is far smaller.
  packedSeed("offset-past-the-end", stamped(1u << 24) + every);
  // Points at the stamp itself, so its bytes would be read as the index.
  packedSeed("offset-zero", stamped(0) + every);
  {
    Bytes empty = pack::assembleIssue({});  // nine empty sections: the index only
    packedSeed("empty-sections", miniaturePacked(empty));
    Bytes full;  // 64 entries in every section
    pack::IssueSections s;
    for (auto& section : s)
      for (int i = 0; i < MAX_SECTION_ARTICLES; ++i) section.push_back(entry("n", plain(1)));
    full = pack::assembleIssue(s);
    packedSeed("full-sections", miniaturePacked(full));
    Bytes over = every;
    // The low byte of the first section's count, which was 3. 65 is one more than a section can
    // hold; the seed above has exactly 64 in each.
    over[0] = 65;  // a count of 65
    packedSeed("count-65", miniaturePacked(over));
    over[0] = 0xFF, over[1] = 0xFF;  // -1
    packedSeed("count-minus-1", miniaturePacked(over));
    // The 13 entries have titles of 40 bytes, 520 bytes by themselves, so 500 bytes end inside the
    // index.
    packedSeed("cut-in-the-index", miniaturePacked(Bytes(every.begin(), every.begin() + 500)));
    // Nine counts of two bytes are 18 bytes; 17 leave half of the last one.
    packedSeed("cut-in-a-count", miniaturePacked(Bytes(empty.begin(), empty.begin() + 17)));
  }

  if (!sample.empty() && fs::exists(sample)) {
    Bytes packed = pack::readFileBytes(sample);
    pack::IssueListing listing = pack::listIssue(packed);
    // The offset comes from the file, so it is compared with the size before it is used to step
    // into the bytes.
    if (listing.issueOffset && *listing.issueOffset < packed.size()) {
      Bytes issue(packed.begin() + *listing.issueOffset, packed.end());
      packedSeed("sample-issue", miniaturePacked(issue));
      std::vector<Listed> articles = articlesOf(packed);
      // At most three articles a section and one picture in all; the next seed has two of each and
      // another design.
      put("article_reader_fuzz", "sample-trimmed", Bytes{0} + trimmedSample(articles, 3, 1));
      put("article_reader_fuzz", "sample-trimmed-design4", Bytes{4} + trimmedSample(articles, 2, 2));
      packedSeed("sample-trimmed", miniaturePacked(trimmedSample(articles, 3, 1)));
    } else {
      // Not an error: the other seeds are still written and the program goes on.
      std::cerr << "fuzz_seeds: " << sample << " holds no readable issue; its seeds are left out\n";
    }
  }
}

// --- PNGs -------------------------------------------------------------------------------

struct PngKind {
  const char* name;
  int colourType;  // PNG_COLOR_TYPE_*
  int depth;
  // The members from here on have defaults, so a row of the table gives values up to the last one
  // that differs.
  bool interlaced = false;
  bool transparency = false;
  int width = 320, height = 200;
  int paletteSize = 0;  // palette images: entries (0: all that the depth allows)
};

Bytes writePng(const PngKind& k) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  // libpng reports an error by jumping back to this point. The empty result tells writePngs that
  // this kind could not be written.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        // The pointer handed to png_set_write_fn, here `out`: the PNG is collected in memory as
        // libpng delivers it.
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + length);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, k.width, k.height, k.depth, k.colourType,
               k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The number of values, not the highest one: 16 at depth 4. At depth 16 it is held to 256, as is
  // the palette.
  const int maxIndex = 1 << std::min(k.depth, 8);
  const int paletteSize = k.paletteSize ? k.paletteSize : maxIndex;
  std::vector<png_color> palette;
  if (k.colourType == PNG_COLOR_TYPE_PALETTE) {
    // The components wrap at 256: entry 7 has 259 - 256 = 3 as its red.
    for (int i = 0; i < paletteSize; ++i)
      palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 3)});
    png_set_PLTE(png, info, palette.data(), paletteSize);
  }
  if (k.transparency) {
    if (k.colourType == PNG_COLOR_TYPE_PALETTE) {
      // Alpha for the first 16 entries at most, from 0 in steps of 16 up to 240. In a PNG, palette
      // entries beyond this list are opaque.
      std::vector<png_byte> alpha(static_cast<size_t>(std::min(paletteSize, 16)));
      for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = static_cast<png_byte>(i * 16);
      png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    } else {
      // Grey and RGB images name one colour as transparent instead. In the 8-bit RGB pattern below
      // a single pixel has it: x 207, y 102 gives 513, 770 and 1027, which are 1, 2 and 3 in a
      // byte.
      png_color_16 key{};
      key.gray = 1;
      key.red = 1, key.green = 2, key.blue = 3;
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_set_gAMA(png, info, 1.0 / 2.2);
  png_write_info(png, info);
  // PNG stores 16-bit samples with the high byte first. libpng expects such a transformation after
  // png_write_info and before the rows.
  if (k.depth == 16) png_set_swap(png);  // rows below are built little-endian

  // Grey and palette images keep this one channel.
  int channels = 1;
  switch (k.colourType) {
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGBA: channels = 4; break;
  }
  // Rounded up to whole bytes: 320 pixels at 1 bit take 40, a single pixel takes 1, and 320 RGB
  // pixels at 16 bits take 1920.
  const size_t rowBytes = (static_cast<size_t>(k.width) * channels * k.depth + 7) / 8;
  std::vector<Bytes> rows(static_cast<size_t>(k.height), Bytes(rowBytes, 0));
  for (int y = 0; y < k.height; ++y) {
    Bytes& row = rows[static_cast<size_t>(y)];
    if (k.depth < 8) {
      const int perByte = 8 / k.depth;
      for (int x = 0; x < k.width; ++x) {
        // Blocks of 8x8 pixels that step through the values along the diagonal. The remainder
        // keeps the value within the palette and within the bits of one pixel.
        int value = (x / 8 + y / 8) % (k.colourType == PNG_COLOR_TYPE_PALETTE ? paletteSize : maxIndex);
        // The leftmost pixel is in the highest bits, as PNG has it: at depth 2 the four pixels of
        // a byte are shifted by 6, 4, 2 and 0.
        int shift = 8 - k.depth * (x % perByte + 1);
        row[static_cast<size_t>(x / perByte)] |= static_cast<uint8_t>(value << shift);
      }
    } else {
      const int bytes = k.depth / 8;
      for (int x = 0; x < k.width; ++x)
        for (int c = 0; c < channels; ++c) {
          unsigned v = static_cast<unsigned>(x * (c + 1) + y * 3 + c * 50);
          // An index must name an entry that exists; with five colours it stays from 0 to 4.
          if (k.colourType == PNG_COLOR_TYPE_PALETTE) v %= static_cast<unsigned>(paletteSize);
          // At 16-bit RGB, pixel 10, channel 1 is at (30 + 1) * 2 = 62.
          size_t at = (static_cast<size_t>(x) * channels + c) * bytes;
          row[at] = static_cast<uint8_t>(v);
          // The high byte, which the swap set above puts first in the file. It differs from the
          // low byte, so a reader that mixes them up gets another picture.
          if (bytes == 2) row[at + 1] = static_cast<uint8_t>(v >> 2);
        }
    }
  }
  // libpng takes a pointer to each row, so `rows` must not change until the image is written.
  // png_write_image makes the passes of an interlaced image itself.
  std::vector<png_bytep> pointers;
  for (Bytes& r : rows) pointers.push_back(r.data());
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void writePngs(const fs::path& root) {
  // Covers each pair of colour type and depth that PNG allows, with interlacing and transparency
  // on some of them. The name becomes the name of the seed.
  const PngKind kinds[] = {
      {"gray1", PNG_COLOR_TYPE_GRAY, 1},
      {"gray2", PNG_COLOR_TYPE_GRAY, 2},
      {"gray4", PNG_COLOR_TYPE_GRAY, 4},
      {"gray8", PNG_COLOR_TYPE_GRAY, 8},
      {"gray16", PNG_COLOR_TYPE_GRAY, 16},
      {"gray8-trns", PNG_COLOR_TYPE_GRAY, 8, false, true},
      {"gray8-interlaced", PNG_COLOR_TYPE_GRAY, 8, true},
      {"rgb8", PNG_COLOR_TYPE_RGB, 8},
      {"rgb16", PNG_COLOR_TYPE_RGB, 16},
      {"rgb8-trns", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"rgb8-interlaced", PNG_COLOR_TYPE_RGB, 8, true},
      {"palette1", PNG_COLOR_TYPE_PALETTE, 1},
      {"palette2", PNG_COLOR_TYPE_PALETTE, 2},
      {"palette4", PNG_COLOR_TYPE_PALETTE, 4},
      {"palette8", PNG_COLOR_TYPE_PALETTE, 8},
      {"palette8-few-colours", PNG_COLOR_TYPE_PALETTE, 8, false, false, 320, 200, 5},
      {"palette4-trns", PNG_COLOR_TYPE_PALETTE, 4, false, true},
      {"palette8-trns", PNG_COLOR_TYPE_PALETTE, 8, false, true},
      {"palette8-interlaced", PNG_COLOR_TYPE_PALETTE, 8, true},
      {"gray-alpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"gray-alpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"rgba8", PNG_COLOR_TYPE_RGBA, 8},
      {"rgba16", PNG_COLOR_TYPE_RGBA, 16},
      {"rgba8-interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
      {"rgba16-interlaced", PNG_COLOR_TYPE_RGBA, 16, true},
      // Sizes the converter refuses.
      {"palette8-319x200", PNG_COLOR_TYPE_PALETTE, 8, false, false, 319, 200},
      {"rgb8-320x201", PNG_COLOR_TYPE_RGB, 8, false, false, 320, 201},
      {"gray1-1x1", PNG_COLOR_TYPE_GRAY, 1, false, false, 1, 1},
  };
  for (const PngKind& k : kinds) {
    Bytes png = writePng(k);
    // One kind that fails is reported and left out; the others are still written.
    if (png.empty()) {
      std::cerr << "fuzz_seeds: libpng would not write " << k.name << "\n";
      continue;
    }
    // One byte of options first (bit 0: dither, bit 1: keep the CRCs as they are).
    put("picture_fuzz", std::string(k.name) + ".png", Bytes{0} + png);
    // Of the table above just "rgb8" passes this test, so there is one more seed, with the dither
    // bit set.
    if (k.colourType == PNG_COLOR_TYPE_RGB && k.depth == 8 && !k.interlaced && !k.transparency && k.height == 200)
      put("picture_fuzz", std::string(k.name) + "-dither.png", Bytes{1} + png);
  }
  // The tests' own: libpng's simplified writer, as tools/pack/tests makes them.
  put("picture_fuzz", "tests-small-rgb.png",
      Bytes{0} + pack::testing::pngOf(32, 20, PNG_FORMAT_RGB, pack::testing::Bytes(32 * 20 * 3, 0x40)));
  put("picture_fuzz", "tests-rgba.png",
      Bytes{0} + pack::testing::pngOf(320, 200, PNG_FORMAT_RGBA, pack::testing::Bytes(320 * 200 * 4, 0x80)));
  // The sample issue's pictures.
  std::error_code ec;
  // With an error code given, a folder that is not there yields no files instead of an exception.
  for (const auto& f : fs::directory_iterator(root / "issue" / "pictures", ec))
    if (f.path().extension() == ".png") put("picture_fuzz", "issue-" + f.path().filename().string(), Bytes{0} + pack::readFileBytes(f.path()));
}

// --- Text-mode art ----------------------------------------------------------------------

void writeArt(const fs::path& root) {
  using textart::testing::sauceRecord;
  auto cells = [](int n, uint8_t attribute) {
    Bytes b;
    for (int i = 0; i < n; ++i) {
      b.push_back(static_cast<uint8_t>('A' + i % 26));
      // The attribute runs over three neighbours: 0x07 gives 07, 08 and 09 in turn.
      b.push_back(static_cast<uint8_t>(attribute + i % 3));
    }
    return b;
  };
  // Binary text: rows of 160 bytes, or as wide as a SAUCE record says.
  put("binary_text_fuzz", "two-rows.bin", cells(160, 0x07));
  put("binary_text_fuzz", "a-screen.bin", cells(80 * 25, 0x1E));
  // Three rows of 40 cells. The record's file type is 20, half the width.
  put("binary_text_fuzz", "sauce-40-columns.bin", cells(40 * 3, 0x4F) + bytesOf(sauceRecord(5, 20, 0, 0)));
  // The flag for iCE colours is set, and the attributes 9F, A0 and A1 all have bit 7, whose
  // meaning it changes.
  put("binary_text_fuzz", "sauce-ice.bin", cells(80 * 2, 0x9F) + bytesOf(sauceRecord(5, 40, 0, 1)));
  put("binary_text_fuzz", "sauce-comments.bin", cells(80, 0x07) + bytesOf(sauceRecord(5, 40, 0, 0, 2)));
  // 41 cells are 82 bytes, not a whole row of 160.
  put("binary_text_fuzz", "half-a-row.bin", cells(41, 0x07));

  // XBin: the header's flags one by one and together, every kind of compressed run.
  auto xbinHeader = [](int width, int height, int fontHeight, uint8_t flags) {
    // Width and height are two bytes each, low byte first. The caller must add the parts its flags
    // announce, in the order palette, font, cells.
    return Bytes{'X', 'B', 'I', 'N', 0x1A, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                 static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(fontHeight), flags};
  };
  put("xbin_fuzz", "plain.xb", xbinHeader(10, 2, 16, 0) + cells(20, 0x07));
  // A palette is 16 colours of three bytes.
  put("xbin_fuzz", "palette.xb", xbinHeader(4, 1, 16, 1) + Bytes(48, 0x2A) + cells(4, 0x07));
  // A font has one byte for each line of each character, here 8 * 256; the next seed, with flag
  // 16, has 512 characters.
  put("xbin_fuzz", "font.xb", xbinHeader(4, 1, 8, 2) + Bytes(8 * 256, 0x55) + cells(4, 0x07));
  put("xbin_fuzz", "font-512.xb", xbinHeader(4, 1, 2, 2 | 16) + Bytes(2 * 512, 0x55) + cells(4, 0x0F));
  put("xbin_fuzz", "non-blink.xb", xbinHeader(4, 1, 16, 8) + cells(4, 0xC7));
  // The top two bits of the first byte choose the kind and the low six hold the count less one:
  // 0xC9 repeats one cell 10 times. The four runs make 2 + 3 + 3 + 10 = 18 cells, as the sizes in
  // the headers below must.
  Bytes runs = {0x01, 'a', 0x07, 'b', 0x07,        // two cells as they are
                0x42, 'c', 0x01, 0x02, 0x03,       // one character, three attributes
                0x82, 0x1F, 'd', 'e', 'f',         // one attribute, three characters
                0xC9, 'g', 0x4E};                  // ten of one cell
  put("xbin_fuzz", "compressed.xb", xbinHeader(18, 1, 16, 4) + runs);
  // The same 18 cells as three rows of 6: the last run starts at cell 8, in the second row, and
  // goes on into the third.
  put("xbin_fuzz", "compressed-across-rows.xb", xbinHeader(6, 3, 16, 4 | 1) + Bytes(48, 0) + runs);
  put("xbin_fuzz", "everything.xb", xbinHeader(3, 1, 1, 1 | 2 | 4 | 8 | 16) + Bytes(48, 1) + Bytes(512, 2) + Bytes{0xC2, 'x', 0x8F});
  put("xbin_fuzz", "sauced.xb", xbinHeader(2, 1, 16, 0) + cells(2, 0x07) + bytesOf(sauceRecord(6, 0, 0, 0)));

  // ANSI: the sequences the reader knows, and a SAUCE width.
  put("ansi_art_fuzz", "sequences.ans",
      "\x1b[0;1;33;44mBright yellow on blue\x1b[0m\r\n\x1b[5;31mblink\x1b[0m \x1b[7minverse\x1b[27m\r\n"
      "\x1b[2Cright\x1b[1Aup\x1b[1Bdown\x1b[3Dleft\x1b[10;20Hat\x1b[s\x1b[u\x1b[K\x1b[2J\r\n"
      "\t\xb0\xb1\xb2\xdb\x1b[38;5;200mfg\x1b[48;5;17mbg\x1b[m\x1b[?7h\r\n");
  // 100 characters in art 40 columns wide wrap into rows of 40, 40 and 20. The record also carries
  // comment lines.
  put("ansi_art_fuzz", "sauce-40.ans", "\x1b[1;32m" + std::string(100, '#') + "\x1b[0m" + sauceRecord(1, 1, 40, 0, 0, 3));
  put("ansi_art_fuzz", "sauce-ice.ans", "\x1b[1;5;47;30mice\x1b[0m\r\n" + sauceRecord(1, 1, 80, 1));
  // 200 characters wrap at column 80 into two full rows and one of 40, before 30 bare line feeds.
  put("ansi_art_fuzz", "long-line.ans", std::string(200, 'w') + "\r\n" + std::string(30, '\n'));

  // Plain text: what the converter turns, refuses and wraps.
  put("plain_text_fuzz", "crlf-and-tabs.txt", "One\r\ntwo\tthree\rfour   \n\tindented\n");
  // Begins with a UTF-8 byte order mark.
  put("plain_text_fuzz", "box-drawing.txt", "\xEF\xBB\xBF\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90 caf\xC3\xA9 \xC2\xBD \xE2\x96\x91\n");
  // 79 letters and a space fill 80 columns exactly; the runs of 120 and 200 letters have no space
  // to break at.
  put("plain_text_fuzz", "wrap.txt", std::string(79, 'a') + " " + std::string(120, 'b') + " end\n" + std::string(200, 'c') + "\n");
  // A lead byte with a wrong second byte, a sequence cut short, and a well-formed character of
  // four bytes.
  put("plain_text_fuzz", "bad-utf8.txt", "ok\n\xC3\x28 \xE2\x82 \xF0\x9F\x98\x80\n");
  // The literal is split because \x01b would be read as one escape. The five bytes are a, 01, b,
  // 7F and the newline.
  put("plain_text_fuzz", "control.txt", std::string("a\x01" "b\x7f\n", 5));
  put("plain_text_fuzz", "blank-lines.txt", "\n\n\n   \n");

  // Cell text: the example of its own header comment, and its whole format in little.
  put("cell_text_fuzz", "example.zart",
      "# a comment\nwidth 12\nheight 2\ncolour . 07   light grey on black\ncolour W 1F   bright white on blue\n"
      "text\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"
      "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90\n\xE2\x94\x94 Welcome! \xE2\x94\x98\nattributes\n............\n.WWWWWWWWWW.\n");
  put("cell_text_fuzz", "one-cell.zart", "width 1\nheight 1\ncolour a 4E\ntext\nx\nattributes\na\n");

  // The art of the issue and of the magazine's screens, as they are.
  std::error_code ec;
  // Looks in subfolders too, and sorts the files to their targets by extension. A missing folder
  // yields nothing.
  for (const auto& f : fs::recursive_directory_iterator(root / "assets" / "art", ec)) {
    const std::string ext = f.path().extension().string();
    if (ext == ".xb") put("xbin_fuzz", "assets-" + f.path().filename().string(), pack::readFileBytes(f.path()));
    if (ext == ".zart") put("cell_text_fuzz", "assets-" + f.path().filename().string(), pack::readFileBytes(f.path()));
  }
  for (const auto& f : fs::directory_iterator(root / "issue" / "art", ec))
    if (f.path().extension() == ".ans") put("ansi_art_fuzz", "issue-" + f.path().filename().string(), pack::readFileBytes(f.path()));
  for (const auto& f : fs::directory_iterator(root / "issue" / "articles", ec))
    if (f.path().extension() == ".txt") put("plain_text_fuzz", "issue-" + f.path().filename().string(), pack::readFileBytes(f.path()));
}

// --- Manifests, songs, settings, key scripts --------------------------------------------

void writeManifests(const fs::path& root) {
  // Builds a manifest of nine sections; `articles` gives the text that goes under section k, and
  // an empty string leaves the section without articles.
  auto nine = [](const std::function<std::string(int)>& articles) {
    std::string m = "name = \"Fuzz issue\"\n";
    for (int k = 0; k < 9; ++k) m += "[[section]]\nname = \"S" + std::to_string(k) + "\"\n" + articles(k);
    return m;
  };
  // `more` holds further lines for the same article, each with its own newline.
  auto article = [](const std::string& file, const std::string& more = "") {
    return "  [[section.article]]\n  title = \"T\"\n  author = \"the Zephyrine team\"\n  file = \"" + file + "\"\n" + more;
  };
  put("manifest_fuzz", "nine-sections.toml", nine([&](int) { return article("a.txt"); }));
  // k runs from 0 to 8, so the first four cases are used twice and the default once, for section
  // 4.
  put("manifest_fuzz", "every-key.toml", nine([&](int k) {
        switch (k % 5) {
          case 0: return article("a.txt", "  wrap = true\n");
          case 1: return article("logo.ans") + article("page.bin") + article("art.xb");
          case 2: return article("photo.png", "  dither = true\n");
          case 3: return article("notes", "  type = \"text\"\n") + article("raw", "  type = \"bin\"\n");
          default: return article("caf\xC3\xA9.txt", "  title = \"\xE2\x94\x80 box\"\n");
        }
      }));
  put("manifest_fuzz", "ten-sections.toml", nine([&](int) { return article("a.txt"); }) + "[[section]]\nname = \"Extra\"\n" + article("a.txt"));
  put("manifest_fuzz", "empty-section.toml", nine([&](int k) { return k == 4 ? std::string() : article("a.txt"); }));
  // 41 characters, one more than the title field of an entry holds, and a `colour` key besides.
  put("manifest_fuzz", "long-title.toml", nine([&](int) {
        return "  [[section.article]]\n  title = \"" + std::string(41, 'x') + "\"\n  author = \"a\"\n  file = \"a.txt\"\n  colour = 1\n";
      }));
  put("manifest_fuzz", "syntax-error.toml", "[[section]\nname = \"x\n");
  std::error_code ec;
  if (fs::exists(root / "issue" / "manifest.toml", ec)) put("manifest_fuzz", "issue-manifest.toml", pack::readFileBytes(root / "issue" / "manifest.toml"));
}

void writeSongs() {
  using zephy::testing::Cell;
  using zephy::testing::ModuleBuilder;
  using zephy::testing::TestSample;
  // Every effect and every extended effect, on four channels over two patterns, with a
  // looped and a one-shot sample.
  ModuleBuilder m;
  m.songLength = 3;
  m.orders[0] = 0, m.orders[1] = 1, m.orders[2] = 0;
  // A module counts sample lengths in words of two bytes: the 200 here are the 400 bytes added
  // below.
  TestSample looped{200, 0, 64, 50, 100, {}, 0};
  for (int i = 0; i < 400; ++i) looped.data.push_back(static_cast<int8_t>((i * 13) % 256 - 128));
  m.sample(1, looped);
  m.sample(2, TestSample{64, 5, 40, 0, 1, {}, 90});
  m.sample(3, TestSample{0, 0, 64, 0, 1, {}, 0});  // empty
  // ProTracker's three octaves run from period 856 down to 113; 907, 1712 and 57 lie outside them.
  const uint16_t periods[] = {856, 428, 214, 113, 907, 1712, 57};
  int row = 0;
  for (uint8_t effect = 0; effect < 16; ++effect) {
    // Effect B gets position 1, which this song of three positions has; 0x37 would be 55. F gets
    // 4, a speed, since values from 0x20 on set the tempo.
    uint8_t parameter = effect == 0xB ? 1 : effect == 0xD ? 0x10 : effect == 0xF ? 0x04 : 0x37;
    m.cell(0, row, effect % 4, Cell{static_cast<uint8_t>(1 + effect % 2), periods[effect % 7], effect, parameter});
    row += 2;
  }
  // The sub-effect is the high digit of the parameter: 9 gives 0x93. They stand three rows apart,
  // the last on row 45, clear of the tempo on row 60.
  for (uint8_t sub = 0; sub < 16; ++sub)
    m.cell(1, sub * 3, sub % 4, Cell{1, periods[sub % 7], 0xE, static_cast<uint8_t>(sub << 4 | (sub == 0xE ? 2 : 3))});
  m.cell(1, 60, 0, Cell{2, 300, 0xF, 0x80});  // a tempo
  put("module_player_fuzz", "every-effect.mod", m.bytes());
  ModuleBuilder fifteen;
  fifteen.fifteenSamples();
  fifteen.sample(1, TestSample{32, 0, 64, 0, 32, {}, 60});
  fifteen.cell(0, 0, 0, Cell{1, 428, 0xC, 0x20});
  put("module_player_fuzz", "fifteen-samples.mod", fifteen.bytes());
}

void writeSettings() {
  // Mostly three bytes, with files of two, of five and of none between them. The two strings that
  // hold zeros are given their length.
  const std::string files[] = {std::string("\0\0\0", 3), "\x06\x04\x05", "\x07\x05\x06", "\xff\xff\xff",
                               "\x03\x02", "\x01\x02\x03\x04\x05", "", std::string("\x02\x00\x04", 3)};
  int n = 0;
  // Numbered by place in the list, so a new entry in the middle renames the seeds after it.
  for (const std::string& f : files) put("settings_fuzz", "cfg" + std::to_string(n++), f);
}

void writeKeyScripts() {
  // Well-formed scripts first, then broken ones. 9223372036854775807 is the largest signed 64-bit
  // number, and the 20 digits further down do not fit in 64 bits at all.
  const char* scripts[] = {
      "Space Space",
      "Space Space Enter End Esc",
      "~Esc wait:10 Enter",
      "Space Space wait:140",
      "Space Space F1 F10",
      "Esc Enter Space Tab F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 Home Up PgUp Left Right End Down PgDn",
      "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 0 1 2 3 4 5 6 7 8 9",
      "~A ~B ~C ~D ~E ~F ~G ~H ~I ~J ~K ~L ~M ~N ~O ~P ~Q ~R",
      "wait:0 ~Space wait:3\tDown\nwait:2 Up\r\nEsc",
      "Space Space wait:9223372036854775807 Esc",
      "Space Sapce",
      "wait:",
      "wait:-1",
      "wait:1x",
      "wait:99999999999999999999",
      "~",
      "~~Esc",
  };
  int n = 0;
  for (const char* s : scripts) put("key_script_fuzz", "keys" + std::to_string(n++), std::string(s));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fuzz_seeds OUT_DIR [PACKED_SAMPLE_EXE]\n";
    return 64;
  }
  outDir = argv[1];
  // The build must define this as the path of the source tree; the sample art, pictures and texts
  // are read from there.
  const fs::path root = ZEPHY_SOURCE_DIR;
  try {
    // Without the second argument the sample's name is empty and writeIssues leaves its seeds out.
    writeIssues(argc > 2 ? argv[2] : "");
    writePngs(root);
    writeArt(root);
    writeManifests(root);
    writeSongs();
    writeSettings();
    writeKeyScripts();
  } catch (const std::exception& e) {
    // Seeds written before the failure stay in the folder; the exit code of 1 tells the caller
    // that the set is not complete.
    std::cerr << "fuzz_seeds: " << e.what() << "\n";
    return 1;
  }
  std::cout << "fuzz_seeds: " << written << " seeds in " << outDir.string() << "\n";
  return 0;
}
