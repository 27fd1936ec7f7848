// fontbuild: turns a Zephyrine font source file into a C++ source file.
//
//   fontbuild INPUT.txt OUTPUT.cpp NAMESPACE SYMBOL
//
// The font source is plain text so glyphs can be drawn and tuned by hand:
//
//   # comment lines ('#' first) and blank lines may come before, between
//   # and after glyphs, never inside one
//   glyph 0x41
//   ..##....          <- 16 rows, top scan line first
//   .####...             exactly 8 characters each: '#' = pixel on,
//   ##..##..             '.' = pixel off; the first character is bit 7
//   ...
//
// There must be exactly 256 glyphs, 0x00 to 0xFF, in order. Anything else is
// reported as FILE:LINE: message and the program exits with status 1 without
// writing OUTPUT. On success OUTPUT defines
//
//   namespace NAMESPACE { extern const unsigned char SYMBOL[4096]; }
//
// holding the glyphs as 256 x 16 bytes, glyph-major.
//
//   fontbuild --ttf INPUT.txt OUTPUT.ttf FAMILY [LICENCE.txt ...]
//
// writes the same glyphs as a TrueType font named FAMILY instead (truetype.h), for the web
// edition's pages: every code page 437 character mapped to its glyph. The notices travel
// inside it, as the fonts' licences ask of every copy: the source's header from its
// "Copyright" line up to its "Licence:" line as the copyright, and that line and the texts
// of the LICENCE files as the licence.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/fontbuild/truetype.h"
#include "tools/textart/cp437.h"

namespace {

constexpr int kGlyphs = 256;
constexpr int kRows = 16;
constexpr int kCols = 8;

using Font = std::array<unsigned char, kGlyphs * kRows>;

struct ParseError {
    int line;
    std::string message;
};

std::string hex2(int value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", value);
    return buf;
}

bool is_pixel_row(std::string_view s) {
    if (s.size() != kCols) return false;
    for (char c : s) {
        if (c != '#' && c != '.') return false;
    }
    return true;
}

// Parses "glyph 0xNN"; returns the code or nothing if the line is malformed.
std::optional<int> parse_glyph_line(std::string_view s) {
    constexpr std::string_view prefix = "glyph 0x";
    if (s.size() != prefix.size() + 2 || s.substr(0, prefix.size()) != prefix) return std::nullopt;
    int value = 0;
    for (char c : s.substr(prefix.size())) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

std::optional<ParseError> parse(std::istream& in, Font& font) {
    int line_no = 0;
    int next_code = 0;    // code the next "glyph" line must carry
    int rows_left = 0;    // rows still owed by the glyph being read
    int glyph_line = 0;   // where that glyph started
    std::string line;

    while (std::getline(in, line)) {
        ++line_no;
        if (!line.empty() && line.back() == '\r') line.pop_back();

        if (rows_left > 0) {
            const int code = next_code - 1;
            const int row = kRows - rows_left;
            if (line.empty() || line.rfind("glyph", 0) == 0) {
                return ParseError{line_no, "glyph " + hex2(code) + " (line " + std::to_string(glyph_line) +
                                               ") has only " + std::to_string(row) + " of 16 rows"};
            }
            if (line.size() != kCols) {
                return ParseError{line_no, "glyph " + hex2(code) + " row " + std::to_string(row) +
                                               " has " + std::to_string(line.size()) +
                                               " characters, expected exactly 8 of '#' or '.'"};
            }
            unsigned char bits = 0;
            for (int x = 0; x < kCols; ++x) {
                const char c = line[static_cast<std::size_t>(x)];
                if (c != '#' && c != '.') {
                    return ParseError{line_no, "glyph " + hex2(code) + " row " + std::to_string(row) +
                                                   " column " + std::to_string(x) + ": unexpected '" +
                                                   std::string(1, c) + "', expected '#' or '.'"};
                }
                if (c == '#') bits = static_cast<unsigned char>(bits | (0x80u >> x));
            }
            font[static_cast<std::size_t>(code * kRows + row)] = bits;
            --rows_left;
            continue;
        }

        if (line.empty()) continue;
        if (line.rfind("glyph", 0) == 0) {
            const auto code = parse_glyph_line(line);
            if (!code) {
                return ParseError{line_no, "malformed glyph line '" + line + "', expected 'glyph 0xNN'"};
            }
            if (next_code >= kGlyphs) {
                return ParseError{line_no, "glyph " + hex2(*code) + " after glyph 0xFF, expected end of file"};
            }
            if (*code != next_code) {
                return ParseError{line_no, "expected glyph " + hex2(next_code) + ", found glyph " + hex2(*code)};
            }
            ++next_code;
            rows_left = kRows;
            glyph_line = line_no;
            continue;
        }
        // Outside a glyph a pixel row can only be a mistake; "########" is
        // not taken for a comment.
        if (is_pixel_row(line)) {
            if (next_code == 0) return ParseError{line_no, "pixel row before the first glyph line"};
            return ParseError{line_no, "extra row: glyph " + hex2(next_code - 1) + " already has 16 rows"};
        }
        if (line.front() == '#') continue;
        return ParseError{line_no, "unexpected line '" + line + "', expected a '#' comment or 'glyph 0xNN'"};
    }

    if (rows_left > 0) {
        return ParseError{line_no, "glyph " + hex2(next_code - 1) + " (line " + std::to_string(glyph_line) +
                                       ") has only " + std::to_string(kRows - rows_left) + " of 16 rows"};
    }
    if (next_code != kGlyphs) {
        return ParseError{line_no, "file ends after " + std::to_string(next_code) + " glyphs, expected 256 (0x00 to 0xFF)"};
    }
    return std::nullopt;
}

bool is_identifier(std::string_view s) {
    if (s.empty()) return false;
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(s.front())) return false;
    for (char c : s) {
        if (!alpha(c) && !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

// Accepts "name" or "outer::inner".
bool is_namespace(std::string_view s) {
    while (true) {
        const auto sep = s.find("::");
        if (!is_identifier(s.substr(0, sep))) return false;
        if (sep == std::string_view::npos) return true;
        s.remove_prefix(sep + 2);
    }
}

std::string render(const Font& font, const std::string& input_name, const std::string& ns, const std::string& symbol) {
    std::ostringstream out;
    out << "// Generated by fontbuild from " << input_name << ". Do not edit: change the .txt and rebuild.\n"
        << "// 256 glyphs x 16 scan lines, one byte per scan line, bit 7 = leftmost pixel.\n\n"
        << "namespace " << ns << " {\n\n"
        << "extern const unsigned char " << symbol << "[4096];\n\n"
        << "const unsigned char " << symbol << "[4096] = {\n";
    for (int code = 0; code < kGlyphs; ++code) {
        out << "    ";
        for (int row = 0; row < kRows; ++row) {
            out << hex2(font[static_cast<std::size_t>(code * kRows + row)]) << ',';
            if (row + 1 < kRows) out << ' ';
        }
        out << "  // " << hex2(code) << '\n';
    }
    out << "};\n\n} // namespace " << ns << '\n';
    return out.str();
}

// The header's notices: the comment lines from the first that starts "Copyright" up to the
// one that starts "Licence:" (or a bare "#"), and that line itself.
struct Notices {
    std::string copyright, licence;
};
Notices notices_of(const std::string& text) {
    Notices n;
    std::istringstream in(text);
    std::string line;
    bool inCopyright = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("glyph", 0) == 0) break;
        if (line.empty() || line.front() != '#') continue;
        const size_t start = line.find_first_not_of("# ");
        const std::string words = start == std::string::npos ? "" : line.substr(start);
        if (words.rfind("Licence:", 0) == 0) {
            n.licence = words;
            break;
        }
        if (words.empty()) {
            inCopyright = false;
            continue;
        }
        if (words.rfind("Copyright", 0) == 0) inCopyright = true;
        if (inCopyright) n.copyright += (n.copyright.empty() ? "" : " ") + words;
    }
    return n;
}

bool read_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

// Writes beside the target and renames, so a failed run never leaves a half-written file for
// the next build to take.
bool write_file(const std::filesystem::path& output, std::string_view bytes) {
    std::filesystem::path temp = output;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

int fail(const std::string& message) {
    std::cerr << "fontbuild: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool ttf = argc > 1 && std::string_view(argv[1]) == "--ttf";
    if (ttf ? argc < 5 : argc != 5) {
        return fail("usage: fontbuild INPUT.txt OUTPUT.cpp NAMESPACE SYMBOL\n"
                    "       fontbuild --ttf INPUT.txt OUTPUT.ttf FAMILY [LICENCE.txt ...]");
    }
    const int first = ttf ? 2 : 1;
    const std::string input = argv[first];
    const std::filesystem::path output = argv[first + 1];
    const std::string ns = argv[first + 2];
    const std::string symbol = ttf ? "" : argv[first + 3];

    if (!ttf && !is_namespace(ns)) return fail("namespace '" + ns + "' is not a C++ namespace name");
    if (!ttf && !is_identifier(symbol)) return fail("symbol '" + symbol + "' is not a C++ identifier");

    std::string source;
    if (!read_file(input, source)) return fail("cannot open " + input);
    std::istringstream in(source);
    Font font{};
    if (const auto error = parse(in, font)) {
        std::cerr << input << ':' << error->line << ": error: " << error->message << '\n';
        return 1;
    }

    std::string text;
    if (ttf) {
        Notices notices = notices_of(source);
        fontbuild::FontNames names{ns, notices.copyright, notices.licence, "1.000"};
        for (int i = first + 3; i < argc; ++i) {
            std::string licence;
            if (!read_file(argv[i], licence)) return fail(std::string("cannot read ") + argv[i]);
            names.licence += (names.licence.empty() ? "" : "\n\n") + licence;
        }
        std::vector<fontbuild::Mapping> mappings;
        for (const textart::Cp437Character& c : textart::cp437Characters()) mappings.push_back({c.character, c.code});
        std::vector<uint8_t> bytes = fontbuild::trueTypeOf(std::span<const unsigned char, 4096>(font), mappings, names);
        text.assign(bytes.begin(), bytes.end());
    } else {
        text = render(font, std::filesystem::path(input).filename().string(), ns, symbol);
    }
    if (!write_file(output, text)) return fail("cannot write " + output.string());
    return 0;
}
