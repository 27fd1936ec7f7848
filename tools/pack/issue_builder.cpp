#include "tools/pack/issue_builder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "tools/pack/colour_text.h"
#include "tools/pack/picture.h"
#include "tools/pack/plain_text.h"
#include "tools/pack/program_file.h"
#include "tools/pack/worker_pool.h"
#include "tools/textart/sauce.h"
#include "tools/textart/xbin.h"

namespace pack {

namespace {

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

SectionCounts countsOf(const IssueSections& sections) {
  SectionCounts counts{};
  for (size_t k = 0; k < sections.size(); ++k) counts[k] = static_cast<int>(sections[k].size());
  return counts;
}

// The spare bytes of an issue laid out by hand, read from their file as the gaps take them.
// What cannot be read of it is told with the manifest line that names it.
class SpareFile final : public SpareBytes {
 public:
  SpareFile(const std::filesystem::path& path, std::string where)
      : file_(path, dosFileLimit()), where_(std::move(where)) {}
  uint64_t size() const override { return file_.size(); }
  void take(std::span<uint8_t> next) override {
    try {
      file_.readAt(next_, next);
    } catch (const PackError& e) {
      throw PackError(where_ + e.what());
    }
    next_ += next.size();
  }

 private:
  textart::OpenSourceFile file_;
  std::string where_;
  uint64_t next_ = 0;
};

// What converting a picture may hold at once besides its own source file: libimagequant's
// histogram and maps for 64,000 pixels and the pixels in 32 bits, a few megabytes; for one to
// stretch, the sums of the new rows and a few of its own rows, or all of them when it is
// interlaced (it is read whole then). Pictures are converted ahead only while those in flight
// stay within PICTURES_AHEAD_BYTES, so that many threads do not mean much memory.
constexpr uint64_t PICTURE_WORK_BYTES = 4u << 20;
constexpr uint64_t PICTURES_AHEAD_BYTES = 40u << 20;

uint64_t pictureBytes(const ManifestArticle& a) {
  uint64_t bytes = PICTURE_WORK_BYTES;
  struct stat st;
  if (::stat(a.file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) bytes += static_cast<uint64_t>(st.st_size);
  if (a.stretch) {
    // The width, height and interlacing from the PNG's header; a file without one is refused
    // as soon as it is converted.
    try {
      textart::OpenSourceFile file(a.file, sourceSizeLimit(ArticleFormat::Png));
      std::array<uint8_t, 29> header{};
      file.readAt(0, header);
      auto word = [&](size_t at) {
        return uint64_t(header[at]) << 24 | uint64_t(header[at + 1]) << 16 | uint64_t(header[at + 2]) << 8 |
               header[at + 3];
      };
      const uint64_t width = std::min<uint64_t>(word(16), 4096 * 4096), height = std::min<uint64_t>(word(20), 4096 * 4096);
      if (std::memcmp(&header[12], "IHDR", 4) == 0)
        bytes += uint64_t(PICTURE_PIXEL_BYTES) * 3 * sizeof(float) +
                 (header[28] != 0 ? std::min<uint64_t>(width * height, 4096ull * 4096) : width * 4) * 4;
    } catch (const PackError&) {
    }
  }
  return bytes;
}

}  // namespace

std::vector<uint8_t> assembleIssue(const IssueSections& sections) {
  IssueBytes out;
  OwnLayout layout(out, countsOf(sections));
  for (size_t k = 0; k < sections.size(); ++k)
    for (const IssueArticle& a : sections[k]) layout.put(static_cast<int>(k), a);
  layout.finish();
  return std::move(out.bytes);
}

std::vector<uint8_t> assembleIssueAt(const IssueSections& sections, std::span<const uint8_t> spare,
                                     const std::string& manifestName) {
  IssueBytes out;
  PlacedLayout layout(out, countsOf(sections), manifestName);
  for (size_t k = 0; k < sections.size(); ++k)
    for (const IssueArticle& a : sections[k]) layout.put(static_cast<int>(k), a);
  SpareSpan bytes(spare);
  uint64_t size = layout.finish(bytes);
  out.bytes.resize(size);
  return std::move(out.bytes);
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

uint64_t buildIssue(const Manifest& manifest, Diagnostics& diagnostics, IssueOutput& out, const BuildOptions& options) {
  // One file used by several articles in the same way is converted once, and what is wrong
  // with it is said once, naming every manifest line that uses it.
  struct Conversion {
    const ManifestArticle* article;  // the first that uses it
    std::vector<int> lines;
    bool done = false;
    // Once converted, and written where its first entry is: what the others read back.
    std::optional<Article> shape;  // its type and lines; its data stays in the issue
    size_t size = 0;
    uint64_t at = 0;
  };
  struct Use {
    int section;
    const ManifestArticle* article;
    size_t conversion;
  };
  using Key = std::tuple<std::string, ArticleFormat, bool, bool, bool, bool, bool, std::string>;
  std::map<Key, size_t> keys;
  std::vector<Conversion> conversions;
  std::vector<Use> uses;  // in index order
  SectionCounts counts{};

  for (size_t k = 0; k < manifest.sections.size() && k < SECTION_COUNT; ++k) {
    for (const ManifestArticle& a : manifest.sections[k].articles) {
      if (!a.convertible) continue;
      Key key{fileIdentity(a.file), a.format, a.wrap, a.dither, a.trim, a.foldTypography, a.stretch,
              a.palette ? fileIdentity(*a.palette) : ""};
      auto [it, first] = keys.try_emplace(key, conversions.size());
      if (first) conversions.emplace_back().article = &a;
      conversions[it->second].lines.push_back(a.line);
      uses.push_back({static_cast<int>(k), &a, it->second});
      ++counts[k];
    }
  }

  struct Converted {
    std::optional<Article> article;
    Diagnostics said;
  };
  auto convert = [&conversions](size_t i) {
    Converted c;
    try {
      c.article = convertArticle(*conversions[i].article, c.said);
    } catch (const PackError& e) {
      c.said.refuse(e);
    }
    return c;
  };

  // Pictures, the slow kind, are converted on threads of their own ahead of the one being
  // written, in the order they are needed; everything else when its turn comes.
  const unsigned jobs = std::max(1u, options.jobs);
  std::unique_ptr<WorkerPool> pool;
  struct Ahead {
    size_t conversion;
    uint64_t bytes;
    std::future<Converted> result;
  };
  std::deque<Ahead> ahead;
  uint64_t aheadBytes = 0;
  size_t looked = 0;  // conversions before this one are converted, or under way
  auto startAhead = [&] {
    if (jobs < 2) return;
    for (; looked < conversions.size() && ahead.size() < jobs; ++looked) {
      const ManifestArticle& a = *conversions[looked].article;
      if (a.format != ArticleFormat::Png) continue;
      uint64_t bytes = pictureBytes(a);
      if (!ahead.empty() && aheadBytes + bytes > PICTURES_AHEAD_BYTES) return;
      // No more threads than pictures can be under way at once: each thread's heap keeps what
      // its largest picture took.
      if (!pool) pool = std::make_unique<WorkerPool>(std::min<uint64_t>(jobs, PICTURES_AHEAD_BYTES / PICTURE_WORK_BYTES));
      ahead.push_back({looked, bytes, pool->run([&convert, i = looked] { return convert(i); })});
      aheadBytes += bytes;
    }
  };
  auto take = [&](size_t i) {
    startAhead();
    if (!ahead.empty() && ahead.front().conversion == i) {
      Converted c = ahead.front().result.get();
      aheadBytes -= ahead.front().bytes;
      ahead.pop_front();
      startAhead();
      return c;
    }
    looked = std::max(looked, i + 1);
    return convert(i);
  };

  const bool placed = manifest.placed;
  std::unique_ptr<IssueLayout> layout;
  if (placed) layout = std::make_unique<PlacedLayout>(out, counts, manifest.name);
  else layout = std::make_unique<OwnLayout>(out, counts);
  for (const Use& use : uses) {
    Conversion& c = conversions[use.conversion];
    const ManifestArticle& a = *use.article;
    IssueArticle entry{a.title, a.author, {}, a.offset, a.line};
    if (!c.done) {
      Converted converted = take(use.conversion);
      c.done = true;
      std::string others = otherUses(c.lines);
      for (const std::string& w : converted.said.warnings)
        diagnostics.warnings.push_back(located(manifest.name, c.lines.front(), w + others));
      for (const std::string& e : converted.said.errors)
        diagnostics.errors.push_back(located(manifest.name, c.lines.front(), e + others));
      if (!converted.article) continue;
      entry.article = std::move(*converted.article);
      c.shape = Article{entry.article.type, entry.article.lines, {}};
      if (a.lines) entry.article.lines = *a.lines;
      c.size = entry.article.data.size();
      c.at = layout->put(use.section, entry);
    } else {
      if (!c.shape) continue;
      // Its bytes as the issue holds them where its first entry put them.
      entry.article = Article{c.shape->type, a.lines.value_or(c.shape->lines), {}};
      entry.article.data.resize(c.size);
      out.read(c.at, entry.article.data);
      layout->put(use.section, entry);
    }
  }

  if (!placed) return static_cast<OwnLayout&>(*layout).finish();
  // Laid out by hand: only once every article is there can the gaps between them be filled.
  if (!diagnostics.errors.empty()) return 0;
  try {
    std::unique_ptr<SpareBytes> spare;
    if (manifest.spare) {
      try {
        spare = std::make_unique<SpareFile>(*manifest.spare, located(manifest.name, manifest.spareLine, ""));
      } catch (const PackError& e) {
        diagnostics.errors.push_back(located(manifest.name, manifest.spareLine, e.what()));
        return 0;
      }
    } else {
      spare = std::make_unique<SpareSpan>(std::span<const uint8_t>());
    }
    return static_cast<PlacedLayout&>(*layout).finish(*spare);
  } catch (const PackError& e) {
    diagnostics.refuse(e);
  }
  return 0;
}

std::vector<uint8_t> buildIssue(const Manifest& manifest, Diagnostics& diagnostics) {
  IssueBytes out;
  uint64_t size = buildIssue(manifest, diagnostics, out);
  if (!diagnostics.errors.empty() && manifest.placed) return {};
  out.bytes.resize(size);
  return std::move(out.bytes);
}

}  // namespace pack
