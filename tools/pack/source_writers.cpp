/*
 * Turns stored article data and entry fields into forms that people can open and edit: UTF-8 text,
 * XBin, ANSI art with a SAUCE record, PNG, file names and TOML strings. The functions share no
 * state; each reads the bytes it is given and returns a fresh buffer or string. Where a format
 * cannot hold everything, the loss is told apart from the output, by the flags of TextSource and
 * by paletteFitsPng, and it is for the caller to act on them.
 */
#include "tools/pack/source_writers.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "tools/pack/picture.h"
#include "tools/textart/cp437.h"

namespace pack {

namespace {

constexpr uint8_t ESC = 0x1B;
// The attribute byte numbers colours blue-first (1 blue, 4 red), ANSI red-first.
constexpr std::array<int, 8> VGA_TO_ANSI = {0, 4, 2, 6, 1, 5, 3, 7};

// Without a NUL this is the full length, so callers can use the result as a count with no special
// case.
size_t lengthToNul(std::span<const uint8_t> bytes) {
  return static_cast<size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
}

// Each sequence starts with a reset, so bold or blink from the cell before cannot linger.
// Attribute 1Eh gives ESC[0;1;33;44m: bit 3 adds the 1, the low bits 6 map to 3, and the
// background bits 1 map to 4.
std::string sgr(uint8_t attribute) {
  std::string out = "\x1B[0;";
  if (attribute & 0x08) out += "1;";
  if (attribute & 0x80) out += "5;";
  out += "3" + std::to_string(VGA_TO_ANSI[attribute & 7]) + ";4" + std::to_string(VGA_TO_ANSI[attribute >> 4 & 7]) + "m";
  return out;
}

// A SAUCE field: code page 437, padded with spaces, cut to its size.
void sauceField(std::vector<uint8_t>& out, std::string_view text, size_t size) {
  for (size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : ' ');
}

// Low byte first, as XBin and SAUCE store their numbers: 80 goes out as 50h 00h.
void word(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

}  // namespace

TextSource textSourceOf(std::span<const uint8_t> lines) {
  TextSource out;
  // Only whole lines are taken; bytes short of a full line at the end are left out.
  for (size_t at = 0; at + PLAIN_LINE_BYTES <= lines.size(); at += PLAIN_LINE_BYTES) {
    auto line = lines.subspan(at, PLAIN_LINE_BYTES);
    size_t shown = lengthToNul(line);
    // The test for shown > 0 keeps an empty line from being read before its start.
    if (shown > 0 && line[shown - 1] == ' ') out.trailingSpaces = true;
    // The range begins at the NUL itself, which is zero and so does not count; a line without a
    // NUL gives an empty range.
    if (std::any_of(line.begin() + static_cast<std::ptrdiff_t>(shown), line.end(), [](uint8_t b) { return b != 0; }))
      out.hiddenBytes = true;
    out.utf8 += textart::cp437ToUtf8(line.first(shown));
    out.utf8 += '\n';
  }
  return out;
}

std::vector<uint8_t> xbinOf(std::span<const uint8_t> cells) {
  // Rounded down, and used both for the header's height and for the copy, so the two agree even
  // when the cells end in a partial row.
  size_t rows = cells.size() / ATTR_LINE_BYTES;
  std::vector<uint8_t> out = {'X', 'B', 'I', 'N', 0x1A};
  word(out, ARTICLE_COLUMNS);
  word(out, static_cast<unsigned>(rows));
  out.push_back(16);  // the font height, though no font is included
  out.push_back(0);   // no palette, no font, not compressed, blink on
  out.insert(out.end(), cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(rows * ATTR_LINE_BYTES));
  return out;
}

std::vector<uint8_t> ansiOf(std::span<const uint8_t> cells, std::string_view title, std::string_view author) {
  size_t rows = cells.size() / ATTR_LINE_BYTES;
  std::string art;
  // No attribute byte equals -1, so the first cell writes its colours whatever they are.
  int pen = -1;
  for (size_t row = 0; row < rows; ++row) {
    for (size_t column = 0; column < static_cast<size_t>(ARTICLE_COLUMNS); ++column) {
      uint8_t character = cells[row * ATTR_LINE_BYTES + column * 2];
      uint8_t attribute = cells[row * ATTR_LINE_BYTES + column * 2 + 1];
      // The pen carries over from row to row, so a sequence is written only where the attribute
      // changes.
      if (attribute != pen) art += sgr(attribute), pen = attribute;
      bool control = character == '\t' || character == '\n' || character == '\r' || character == 0x1A || character == ESC;
      art += static_cast<char>(control ? ' ' : character);
    }
    // A full row leaves the cursor past its last column, so this ends that one row only.
    art += "\r\n";
  }
  art += "\x1B[0m";

  std::vector<uint8_t> out(art.begin(), art.end());
  // Ends the art for readers that stop at 1Ah. Any 1Ah among the cells has become a space above,
  // so this is the first one in the file.
  out.push_back(0x1A);
  // From here to the end the fields must add up to exactly 128 bytes, because readers look for the
  // record by counting back from the end of the file.
  const char* id = "SAUCE00";
  out.insert(out.end(), id, id + 7);
  // The bytes are copied without conversion, so title and author must already be in code page 437.
  sauceField(out, title, 35);
  sauceField(out, author, 20);
  sauceField(out, "", 20);        // group
  sauceField(out, "", 8);         // date, not given
  out.insert(out.end(), 4, 0);    // file size, not given
  out.push_back(1);               // character art
  out.push_back(1);               // ANSI
  word(out, ARTICLE_COLUMNS);
  word(out, static_cast<unsigned>(rows));
  out.insert(out.end(), 4, 0);    // tInfo3, tInfo4
  out.push_back(0);               // no comments
  out.push_back(0);               // blink, not iCE colours
  out.insert(out.end(), 22, 0);   // font name
  return out;
}

// Needs the whole picture, pixels and palette, since the palette is cut out at a fixed offset with
// no check of the length.
bool paletteFitsPng(std::span<const uint8_t> picture) {
  auto palette = picture.subspan(PICTURE_PIXEL_BYTES, PALETTE_BYTES);
  return std::all_of(palette.begin(), palette.end(), [](uint8_t c) { return c <= 63; });
}

std::vector<uint8_t> pngOf(std::span<const uint8_t> picture) {
  std::array<uint8_t, PALETTE_BYTES> colours;
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = componentOf(picture[PICTURE_PIXEL_BYTES + i] & 0x3F);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = PICTURE_WIDTH;
  image.height = PICTURE_HEIGHT;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  // The first call has no buffer and only sets size to the room needed; the second writes the PNG
  // and sets size to what it used, to which the vector is then cut.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.data(), PICTURE_WIDTH, colours.data()))
    throw PackError(std::string("cannot write a PNG: ") + image.message);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, picture.data(), PICTURE_WIDTH, colours.data()))
    throw PackError(std::string("cannot write a PNG: ") + image.message);
  out.resize(size);
  return out;
}

// Zeros are trimmed from the back, so a NUL with text behind it survives. A field of 41h 00h 42h
// and then zeros gives three characters, A, NUL and B, where shownFieldText gives only A.
std::string fieldText(const char (&field)[ENTRY_TEXT_SIZE]) {
  size_t end = ENTRY_TEXT_SIZE;
  while (end > 0 && field[end - 1] == 0) --end;
  std::string out;
  for (size_t i = 0; i < end; ++i) {
    uint8_t b = static_cast<uint8_t>(field[i]);
    if (b == 0)
      out += '\0';
    else
      out += textart::toUtf8(textart::fromCp437(b));
  }
  return out;
}

std::string shownFieldText(const char (&field)[ENTRY_TEXT_SIZE]) {
  auto bytes = std::span(reinterpret_cast<const uint8_t*>(field), ENTRY_TEXT_SIZE);
  return textart::cp437ToUtf8(bytes.first(lengthToNul(bytes)));
}

namespace {

// The accented letters code page 437 has, as the plain ones a file name keeps readable
// ("Café Zürich" is cafe-zurich, not caf-z-rich).
struct Plain {
  char32_t letter;
  const char* plain;
};
constexpr Plain TRANSLITERATED[] = {
    {U'à', "a"}, {U'á', "a"}, {U'â', "a"}, {U'ä', "a"}, {U'å', "a"}, {U'æ', "ae"}, {U'ç', "c"}, {U'è', "e"},
    {U'é', "e"}, {U'ê', "e"}, {U'ë', "e"}, {U'ì', "i"}, {U'í', "i"}, {U'î', "i"}, {U'ï', "i"}, {U'ñ', "n"},
    {U'ò', "o"}, {U'ó', "o"}, {U'ô', "o"}, {U'ö', "o"}, {U'ù', "u"}, {U'ú', "u"}, {U'û', "u"}, {U'ü', "u"},
    {U'ÿ', "y"}, {U'ß', "ss"}, {U'Ä', "a"}, {U'Å', "a"}, {U'Æ', "ae"}, {U'Ç', "c"}, {U'É', "e"}, {U'Ñ', "n"},
    {U'Ö', "o"}, {U'Ü', "u"}, {U'ƒ', "f"},
};

}  // namespace

// A gap is only remembered, and becomes a hyphen when the next kept letter arrives, so the slug
// neither starts nor ends with one: "Rock & Roll!" becomes rock-roll.
std::string slugOf(std::string_view title) {
  std::string slug;
  bool gap = false;
  auto add = [&](std::string_view plain) {
    if (slug.size() >= 40) return;
    if (gap && !slug.empty()) slug += '-';
    gap = false;
    for (char c : plain) slug += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  };
  for (size_t pos = 0; pos < title.size();) {
    size_t at = pos;
    auto c = textart::nextUtf8(title, pos);
    if (!c) {
      // Set from the saved start, so the loop moves on by one byte past malformed input wherever
      // nextUtf8 left pos.
      pos = at + 1;
      gap = true;
      continue;
    }
    if (*c == U'\'') continue;
    if ((*c >= U'a' && *c <= U'z') || (*c >= U'A' && *c <= U'Z') || (*c >= U'0' && *c <= U'9')) {
      add(std::string(1, static_cast<char>(*c)));
      continue;
    }
    const Plain* p = std::find_if(std::begin(TRANSLITERATED), std::end(TRANSLITERATED),
                                  [&](const Plain& t) { return t.letter == *c; });
    if (p != std::end(TRANSLITERATED)) {
      add(p->plain);
    } else {
      gap = true;
    }
  }
  return slug.empty() ? "article" : slug;
}

std::string tomlString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Where char is signed, the bytes of a multi-byte character are negative; compared as they
    // are, they would pass for control characters and be escaped.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace pack
