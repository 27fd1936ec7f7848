#include "tools/pack/issue_builder.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "tools/pack/colour_text.h"
#include "tools/pack/picture.h"
#include "tools/pack/plain_text.h"
#include "tools/textart/sauce.h"
#include "tools/textart/xbin.h"

namespace pack {

namespace {

constexpr uint8_t SPARE_BYTE = 0xFF;

void copyField(char (&field)[ENTRY_TEXT_SIZE], const std::string& text) {
  std::memset(field, 0, sizeof field);  // NUL-terminated when shorter, zero behind the NUL
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

// Which file a path names, so that two spellings of one file are converted once.
std::string fileIdentity(const std::filesystem::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  return "path " + path.lexically_normal().string();
}

// " (also the file of the articles at lines 12 and 18)" for the uses after the first.
std::string otherUses(const std::vector<int>& lines) {
  if (lines.size() < 2) return "";
  std::string out = lines.size() == 2 ? " (also the file of the article at line " : " (also the file of the articles at lines ";
  for (size_t i = 1; i < lines.size(); ++i) {
    if (i > 1) out += i + 1 == lines.size() ? " and " : ", ";
    out += std::to_string(lines[i]);
  }
  return out + ")";
}

}  // namespace

std::vector<uint8_t> assembleIssue(const IssueSections& sections) {
  std::vector<uint8_t> index, data;
  for (const auto& section : sections) {
    int16_t count = static_cast<int16_t>(section.size());
    index.push_back(static_cast<uint8_t>(count & 0xFF));
    index.push_back(static_cast<uint8_t>(count >> 8));
    for (const IssueArticle& a : section) {
      ArticleEntry entry{};
      copyField(entry.title, a.title);
      copyField(entry.author, a.author);
      entry.offset = static_cast<uint32_t>(data.size());
      entry.lines = a.article.lines;
      entry.type = a.article.type;
      const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
      index.insert(index.end(), bytes, bytes + sizeof entry);
      data.insert(data.end(), a.article.data.begin(), a.article.data.end());
      if (a.article.type == AttrText) data.push_back(SPARE_BYTE);
    }
  }
  index.insert(index.end(), data.begin(), data.end());
  return index;
}

textart::SizeLimit sourceSizeLimit(ArticleFormat format) {
  using textart::groupedNumber;
  auto limit = [](uint64_t bytes, const std::string& what, const std::string& why) {
    return textart::SizeLimit{bytes, what + " is at most " + groupedNumber(bytes) + " bytes: " + why};
  };
  switch (format) {
    case ArticleFormat::Text:
      // Every character of every line at its longest in UTF-8, CR LF after each line, and a
      // byte order mark: a longer source could only be spaces that are dropped.
      return limit(uint64_t(MAX_PLAIN_LINES) * (TEXT_COLUMNS * 4 + 2) + 3, "a text article's source",
                   "the " + std::to_string(MAX_PLAIN_LINES) +
                       " lines of 80 characters an article holds, at 4 bytes a character in UTF-8 and 2 for the "
                       "end of each line");
    case ArticleFormat::Ansi:
      // Each cell drawn with its own cursor position, colours and 24-bit colours takes about
      // 60 bytes; art editors write far less.
      return limit(2u << 20, "ANSI art",
                   "more than all " + groupedNumber(uint64_t(MAX_ATTR_LINES) * TEXT_COLUMNS) +
                       " cells of a colour article take, each with its own cursor move and colours");
    case ArticleFormat::Bin:
      return limit(uint64_t(MAX_ATTR_LINES) * ATTR_ROW_BYTES + textart::SAUCE_MAX_TRAILER, "binary text",
                   "the " + std::to_string(MAX_ATTR_LINES) +
                       " rows of 160 bytes a colour article holds, and a SAUCE record with the most comments it "
                       "can have");
    case ArticleFormat::XBin:
      return limit(textart::xbinMaximumSize(TEXT_COLUMNS, MAX_ATTR_LINES) + textart::SAUCE_MAX_TRAILER, "an XBin",
                   "its header, palette and a font of 512 characters, " + std::to_string(MAX_ATTR_LINES) +
                       " rows of 80 cells in the least compact runs, and a SAUCE record with the most comments");
    case ArticleFormat::Png:
      // 320x200 pixels take under 1 MB even unpacked at 16 bits a channel; the rest is room
      // for what paint programs add (colour profiles, notes).
      return limit(8u << 20, "a picture's PNG",
                   "320x200 pixels take less than 1 MB even uncompressed, which leaves ample room for what "
                   "paint programs add");
  }
  return {0, "it has no converter"};
}

Article convertArticle(const ManifestArticle& article, Diagnostics& diagnostics) {
  std::vector<uint8_t> bytes = textart::readSourceFile(article.file, sourceSizeLimit(article.format));
  std::string name = article.file.string();
  switch (article.format) {
    case ArticleFormat::Text: return convertPlainText(bytes, name, {article.wrap});
    case ArticleFormat::Ansi: return convertAnsi(bytes, name, diagnostics);
    case ArticleFormat::Bin: return convertBinaryText(bytes, name, diagnostics);
    case ArticleFormat::XBin: return convertXBin(bytes, name, diagnostics);
    case ArticleFormat::Png: return convertPicture(bytes, name, {article.dither}, diagnostics);
  }
  throw PackError(name, 0, "has no converter");
}

std::vector<uint8_t> buildIssue(const Manifest& manifest, Diagnostics& diagnostics) {
  // One file used by several articles in the same way is converted once, and what is wrong
  // with it is said once, naming every manifest line that uses it.
  struct Conversion {
    std::optional<Article> article;
    Diagnostics said;
    std::vector<int> lines;
  };
  using Key = std::tuple<std::string, ArticleFormat, bool, bool>;
  std::map<Key, Conversion> conversions;
  std::vector<Conversion*> inOrder;
  std::vector<const Conversion*> uses;  // each article's, in index order

  for (size_t k = 0; k < manifest.sections.size() && k < SECTION_COUNT; ++k) {
    for (const ManifestArticle& a : manifest.sections[k].articles) {
      if (!a.convertible) continue;
      Key key{fileIdentity(a.file), a.format, a.wrap, a.dither};
      auto [it, first] = conversions.try_emplace(key);
      Conversion& c = it->second;
      if (first) {
        inOrder.push_back(&c);
        try {
          c.article = convertArticle(a, c.said);
        } catch (const PackError& e) {
          c.said.refuse(e);
        }
      }
      c.lines.push_back(a.line);
      uses.push_back(&c);
    }
  }

  for (const Conversion* c : inOrder) {
    std::string others = otherUses(c->lines);
    for (const std::string& w : c->said.warnings)
      diagnostics.warnings.push_back(located(manifest.name, c->lines.front(), w + others));
    for (const std::string& e : c->said.errors)
      diagnostics.errors.push_back(located(manifest.name, c->lines.front(), e + others));
  }

  IssueSections sections;
  size_t next = 0;
  for (size_t k = 0; k < manifest.sections.size() && k < SECTION_COUNT; ++k) {
    for (const ManifestArticle& a : manifest.sections[k].articles) {
      if (!a.convertible) continue;
      const Conversion* c = uses[next++];
      if (c->article) sections[k].push_back({a.title, a.author, *c->article});
    }
  }
  return assembleIssue(sections);
}

}  // namespace pack
