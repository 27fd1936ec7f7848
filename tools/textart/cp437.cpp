// UTF-8 to code page 437 goes through iconv's IBM437, except for the 32 glyphs of the low
// codes (and 7Fh), which iconv treats as control characters and refuses; those come from our
// own table, as do a few look-alike characters that editors type for the Greek-letter glyphs.
#include "tools/textart/cp437.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "tools/textart/diagnostics.h"

namespace textart {

namespace {

// The glyphs of codes 00h-1Fh, as the fonts draw them (00h is blank).
constexpr std::array<char32_t, 32> LOW_GLYPHS = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};
constexpr char32_t HOUSE = 0x2302;  // 7Fh

// Characters that look like a glyph of the code page but that iconv maps to nothing.
struct Alias {
  char32_t character;
  uint8_t code;
};
constexpr Alias ALIASES[] = {
    {0x03B2, 0xE1},  // Greek beta for the sharp s glyph
    {0x03BC, 0xE6},  // Greek mu for the micro sign
    {0x2126, 0xEA},  // ohm sign for Omega
    {0x2205, 0xED},  // empty set for phi
    {0x03D5, 0xED},  // phi symbol
    {0x2208, 0xEE},  // element of, for epsilon
};

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw SourceError(std::string("iconv cannot convert from ") + from + " to " + to + " here");
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // The whole of `in` converted, or nothing when iconv refuses any of it.
  std::optional<std::string> convert(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    std::string out(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0)
      return std::nullopt;
    out.resize(out.size() - dstLeft);
    return out;
  }

 private:
  iconv_t cd_;
};

std::optional<uint8_t> highCodeByIconv(char32_t c) {
  static Iconv toCp437("IBM437", "UTF-8");
  static std::unordered_map<char32_t, int> known;  // -1: refused
  auto it = known.find(c);
  if (it == known.end()) {
    auto out = toCp437.convert(toUtf8(c));
    int code = -1;
    // Only the high half is taken from iconv: below 80h it would hand back control codes.
    if (out && out->size() == 1 && static_cast<uint8_t>((*out)[0]) >= 0x80) code = static_cast<uint8_t>((*out)[0]);
    it = known.emplace(c, code).first;
  }
  if (it->second < 0) return std::nullopt;
  return static_cast<uint8_t>(it->second);
}

const std::array<char32_t, 256>& glyphTable() {
  static const std::array<char32_t, 256> table = [] {
    std::array<char32_t, 256> t{};
    for (int i = 0; i < 32; ++i) t[i] = LOW_GLYPHS[i];
    t[0] = U' ';
    for (int i = 0x20; i < 0x7F; ++i) t[i] = static_cast<char32_t>(i);
    t[0x7F] = HOUSE;
    Iconv fromCp437("UTF-8", "IBM437");
    for (int i = 0x80; i < 0x100; ++i) {
      std::string byte(1, static_cast<char>(i));
      auto out = fromCp437.convert(byte);
      size_t pos = 0;
      std::optional<char32_t> c;
      if (out) c = nextUtf8(*out, pos);
      t[i] = c ? *c : U'?';
    }
    return t;
  }();
  return table;
}

}  // namespace

std::optional<uint8_t> toCp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::nullopt;  // control characters
  for (int i = 1; i < 32; ++i)
    if (LOW_GLYPHS[i] == c) return static_cast<uint8_t>(i);
  if (c == HOUSE) return 0x7F;
  for (const Alias& a : ALIASES)
    if (a.character == c) return a.code;
  return highCodeByIconv(c);
}

char32_t fromCp437(uint8_t code) { return glyphTable()[code]; }

std::string cp437ToUtf8(std::span<const uint8_t> codes) {
  std::string out;
  for (uint8_t b : codes) out += toUtf8(fromCp437(b));
  return out;
}

std::vector<Cp437Character> cp437Characters() {
  std::vector<Cp437Character> out;
  for (int code = 1; code < 256; ++code) out.push_back({fromCp437(static_cast<uint8_t>(code)), static_cast<uint8_t>(code)});
  for (const Alias& a : ALIASES) out.push_back({a.character, a.code});
  return out;
}

std::optional<char32_t> nextUtf8(std::string_view text, size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(pos);
  int length;
  char32_t c;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() - pos < static_cast<size_t>(length)) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    uint8_t b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = c << 6 | (b & 0x3F);
  }
  static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < SMALLEST[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += length;
  return c;
}

std::string toUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | c >> 18);
    s += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::string describeCharacter(char32_t c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return std::string("control character ") + code;
  return "'" + toUtf8(c) + "' (" + code + ")";
}

std::string encodeLine(std::string_view utf8, const std::string& file, int line, const std::string& what) {
  std::string out;
  size_t pos = 0;
  while (pos < utf8.size()) {
    auto c = nextUtf8(utf8, pos);
    if (!c) throw SourceError(file, line, what + " is not valid UTF-8");
    auto code = toCp437(*c);
    if (!code) throw SourceError(file, line, what + " holds " + describeCharacter(*c) + ", which code page 437 cannot show");
    out += static_cast<char>(*code);
  }
  return out;
}

}  // namespace textart
