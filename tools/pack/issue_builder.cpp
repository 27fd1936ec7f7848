#include "tools/pack/issue_builder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "tools/pack/colour_text.h"
#include "tools/pack/picture.h"
#include "tools/pack/plain_text.h"
#include "tools/pack/program_file.h"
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

void appendEntry(std::vector<uint8_t>& index, const IssueArticle& a, uint32_t offset) {
  ArticleEntry entry{};
  copyField(entry.title, a.title);
  copyField(entry.author, a.author);
  entry.offset = offset;
  entry.lines = a.article.lines;
  entry.type = a.article.type;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&entry);
  index.insert(index.end(), bytes, bytes + sizeof entry);
}

void appendCount(std::vector<uint8_t>& index, size_t articles) {
  int16_t count = static_cast<int16_t>(articles);
  index.push_back(static_cast<uint8_t>(count & 0xFF));
  index.push_back(static_cast<uint8_t>(count >> 8));
}

std::string byteRange(uint64_t from, uint64_t size) {
  return "bytes " + std::to_string(from) + " to " + std::to_string(from + size);
}

}  // namespace

std::vector<uint8_t> assembleIssue(const IssueSections& sections) {
  std::vector<uint8_t> index, data;
  for (const auto& section : sections) {
    appendCount(index, section.size());
    for (const IssueArticle& a : section) {
      appendEntry(index, a, static_cast<uint32_t>(data.size()));
      data.insert(data.end(), a.article.data.begin(), a.article.data.end());
      if (a.article.type == AttrText) data.push_back(SPARE_BYTE);
    }
  }
  index.insert(index.end(), data.begin(), data.end());
  return index;
}

std::vector<uint8_t> assembleIssueAt(const IssueSections& sections, std::span<const uint8_t> spare,
                                     const std::string& manifestName) {
  std::vector<uint8_t> index;
  struct Placed {
    uint64_t from, to;
    const IssueArticle* article;
  };
  std::vector<Placed> placed;
  for (const auto& section : sections) {
    appendCount(index, section.size());
    for (const IssueArticle& a : section) {
      if (!a.offset) throw PackError(manifestName, a.line, "this article gives no offset, though others do");
      appendEntry(index, a, *a.offset);
      placed.push_back({*a.offset, *a.offset + uint64_t(a.article.data.size()), &a});
    }
  }

  // How many bytes the articles cover, and so how many gaps the spare bytes must fill, before
  // anything as large as the issue is allocated.
  std::vector<Placed> byStart = placed;
  std::sort(byStart.begin(), byStart.end(), [](const Placed& x, const Placed& y) { return x.from < y.from; });
  uint64_t end = 0, covered = 0;
  for (const Placed& p : byStart) {
    if (p.to > end) covered += p.to - std::max(p.from, end);
    end = std::max(end, p.to);
  }
  uint64_t gaps = end - covered;
  if (spare.size() < gaps)
    throw PackError(manifestName, 0,
                    "the articles leave " + std::to_string(gaps) + " bytes between them that no article holds, but "
                        "the spare bytes are " + std::to_string(spare.size()));
  uint64_t size = end + (spare.size() - gaps);
  if (index.size() + size > INT32_MAX)
    throw PackError(manifestName, 0, "the issue would be longer than a DOS file position can reach");

  std::vector<uint8_t> data(size);
  std::vector<bool> filled(size, false);
  for (auto p = placed.begin(); p != placed.end(); ++p) {
    const std::vector<uint8_t>& bytes = p->article->article.data;
    for (size_t i = 0; i < bytes.size(); ++i) {
      uint64_t at = p->from + i;
      if (filled[at] && data[at] != bytes[i]) {
        auto other = std::find_if(placed.begin(), p, [&](const Placed& q) { return q.from <= at && at < q.to; });
        throw PackError(manifestName, p->article->line,
                        "this article's data (" + byteRange(p->from, bytes.size()) + ") and the data of the article "
                            "at line " + std::to_string(other->article->line) + " share byte " + std::to_string(at) +
                            " but differ there");
      }
      data[at] = bytes[i];
      filled[at] = true;
    }
  }
  // As many bytes are left unfilled as there are spare bytes.
  size_t next = 0;
  for (uint64_t at = 0; at < size; ++at)
    if (!filled[at]) data[at] = spare[next++];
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
      return limit(uint64_t(MAX_PLAIN_LINES) * (ARTICLE_COLUMNS * 4 + 2) + 3, "a text article's source",
                   "the " + std::to_string(MAX_PLAIN_LINES) +
                       " lines of 80 characters an article holds, at 4 bytes a character in UTF-8 and 2 for the "
                       "end of each line");
    case ArticleFormat::Lines:
      return limit(uint64_t(MAX_PLAIN_LINES) * PLAIN_LINE_BYTES, "a text article's stored lines",
                   "the " + std::to_string(MAX_PLAIN_LINES) + " lines of 80 bytes an article holds");
    case ArticleFormat::Ansi:
      // Each cell drawn with its own cursor position, colours and 24-bit colours takes about
      // 60 bytes; art editors write far less.
      return limit(2u << 20, "ANSI art",
                   "more than all " + groupedNumber(uint64_t(MAX_ATTR_LINES) * ARTICLE_COLUMNS) +
                       " cells of a colour article take, each with its own cursor move and colours");
    case ArticleFormat::Bin:
      return limit(uint64_t(MAX_ATTR_LINES) * ATTR_LINE_BYTES + textart::SAUCE_MAX_TRAILER, "binary text",
                   "the " + std::to_string(MAX_ATTR_LINES) +
                       " rows of 160 bytes a colour article holds, and a SAUCE record with the most comments it "
                       "can have");
    case ArticleFormat::XBin:
      return limit(textart::xbinMaximumSize(ARTICLE_COLUMNS, MAX_ATTR_LINES) + textart::SAUCE_MAX_TRAILER, "an XBin",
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
    case ArticleFormat::Text:
      return convertPlainText(bytes, name, {article.wrap, article.trim, article.foldTypography}, &diagnostics);
    case ArticleFormat::Lines: return convertTextLines(bytes, name);
    case ArticleFormat::Ansi: return convertAnsi(bytes, name, diagnostics);
    case ArticleFormat::Bin: return convertBinaryText(bytes, name, diagnostics);
    case ArticleFormat::XBin: return convertXBin(bytes, name, diagnostics);
    case ArticleFormat::Png: {
      PictureOptions options{article.dither, std::nullopt, article.stretch};
      if (article.palette) {
        options.palette = textart::readSourceFile(
            *article.palette, {PALETTE_BYTES, "a VGA palette is 768 bytes, three for each of 256 colours"});
        if (options.palette->size() != PALETTE_BYTES)
          throw PackError(article.palette->string(), 0,
                          "holds " + std::to_string(options.palette->size()) +
                              " bytes; a VGA palette is 768, three for each of 256 colours");
      }
      return convertPicture(bytes, name, options, diagnostics);
    }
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
  using Key = std::tuple<std::string, ArticleFormat, bool, bool, bool, bool, bool, std::string>;
  std::map<Key, Conversion> conversions;
  std::vector<Conversion*> inOrder;
  std::vector<const Conversion*> uses;  // each article's, in index order

  for (size_t k = 0; k < manifest.sections.size() && k < SECTION_COUNT; ++k) {
    for (const ManifestArticle& a : manifest.sections[k].articles) {
      if (!a.convertible) continue;
      Key key{fileIdentity(a.file), a.format, a.wrap, a.dither, a.trim, a.foldTypography, a.stretch,
              a.palette ? fileIdentity(*a.palette) : ""};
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
      if (!c->article) continue;
      sections[k].push_back({a.title, a.author, *c->article, a.offset, a.line});
      if (a.lines) sections[k].back().article.lines = *a.lines;
    }
  }
  if (!manifest.placed) return assembleIssue(sections);

  // Laid out by hand: only once every article is there can their bytes be put in place.
  if (!diagnostics.errors.empty()) return {};
  std::vector<uint8_t> spare;
  if (manifest.spare) {
    try {
      spare = readFileBytes(*manifest.spare);
    } catch (const PackError& e) {
      diagnostics.errors.push_back(located(manifest.name, manifest.spareLine, e.what()));
      return {};
    }
  }
  try {
    return assembleIssueAt(sections, spare, manifest.name);
  } catch (const PackError& e) {
    diagnostics.refuse(e);
  }
  return {};
}

}  // namespace pack
