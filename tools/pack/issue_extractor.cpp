/*
 * Takes a packed issue apart into source files and a manifest that places them again. An Extractor
 * lists the index, compares the data's layout with the one build would make, turns each stored
 * article into files, and puts the manifest last, once everything it must say is known. Text,
 * colour text and pictures are converted back and compared with the stored bytes before their
 * source is accepted. Files leave through a SourceSink that pulls them piece by piece, so the same
 * code serves a caller's own sink and the copy in memory. Findings gather in one Extraction as
 * notes and faults.
 */
#include "tools/pack/issue_extractor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "tools/pack/colour_text.h"
#include "tools/pack/diagnostics.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/picture.h"
#include "tools/pack/plain_text.h"
#include "tools/pack/source_writers.h"

namespace pack {

namespace {

constexpr const char* SPARE_FILE = "data/spare.bin";
constexpr uint8_t SPARE_BYTE = 0xFF;

std::string where(const ListedArticle& a) {
  return "section " + std::to_string(a.section) + " entry " + std::to_string(a.index);
}

std::string hexByte(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The shown part of a field, in code page 437: what names its files.
std::string_view shownField(const char (&field)[ENTRY_TEXT_SIZE]) {
  // A field that fills all its bytes has no NUL, so the search for the end is bounded by the
  // field's size. The view points into the entry and is valid only as long as the entry is.
  return {field, strnlen(field, ENTRY_TEXT_SIZE)};
}

constexpr size_t PIECE = 1 << 16;

// The article data: what lies behind the index, read from the file a piece at a time.
struct Data {
  // Offsets given to at() and bytes() count from base, as the offsets in the index do, not from
  // the start of the file.
  const PackedFile* file = nullptr;
  uint64_t base = 0;
  uint64_t size = 0;
  uint8_t at(uint64_t offset) const { return file->byteAt(base + offset); }
  std::vector<uint8_t> bytes(uint64_t offset, uint64_t count) const {
    std::vector<uint8_t> out(count);
    file->read(base + offset, out);
    return out;
  }
};

// Why the data is not laid out as `build` lays it (one article after another in index order,
// a spare 0xFF behind each colour article, nothing behind the last), or "" when it is.
std::string layoutDifference(const IssueListing& listing, const Data& data) {
  // The offset build would give the next article. A text article of 160 bytes at 0 moves it to
  // 160; a colour article of 4,000 bytes there ends at 4,160, its spare byte lies at 4,160, and
  // the next article belongs at 4,161.
  uint64_t next = 0;
  for (const ListedArticle& a : listing.articles) {
    uint32_t offset = a.entry.offset;
    if (offset != next)
      return where(a) + " lies at offset " + std::to_string(offset) + ", where build would put it at " +
             std::to_string(next);
    next += a.size;
    if (a.entry.type == AttrText) {
      // Checked before the spare byte is read, since a colour article that ends exactly with the
      // data has none behind it.
      if (next >= data.size) return "the data ends before the spare byte behind the colour article of " + where(a);
      if (uint8_t spare = data.at(next); spare != SPARE_BYTE)
        return "the spare byte behind the colour article of " + where(a) + " is " + hexByte(spare) +
               ", where build writes 0xFF";
      ++next;
    }
  }
  if (next < data.size) return std::to_string(data.size - next) + " bytes follow the last article";
  if (next > data.size) return "the data ends before the last article does";
  return "";
}

// FNV-1a, to find the articles whose bytes may be the same without keeping their bytes.
uint64_t hashOf(std::span<const uint8_t> bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

// How one stored article is written: its file and the keys its manifest entry needs for it.
struct Source {
  // The path as the manifest gives it, which is also the path the sink was given.
  std::string file;
  std::vector<std::string> keys;  // manifest lines such as `trim = false`
};

class Extractor {
 public:
  Extractor(const PackedFile& file, const std::string& name) : file_(file), name_(name) {}

  // An Extractor serves one run: listing, notes, counts and used names gather in its members and
  // are not reset. `open` is called only once an index has been found, so an input without one
  // asks for no sink. The sink it returns must outlive the run.
  Extraction run(const std::function<SourceSink&()>& open) {
    listing_ = listIssue(file_);
    if (listing_.counts.empty()) {
      out_.nothing = true;
      out_.faults.push_back("there is no index to extract: " + listing_.stop);
      return out_;
    }
    sink_ = &open();
    if (listing_.dataBase) {
      data_ = {&file_, *listing_.dataBase, file_.size() - *listing_.dataBase};
      // The magazine adds the offset to where the data begins in 32 bits, so an offset near
      // 4 GiB reaches back into the index or the program; no manifest can place data there.
      for (ListedArticle& a : listing_.articles) {
        // With data beginning at byte 65,536, an offset of 0xFFFFFFF0 adds up to 0x10000FFF0,
        // which 32 bits cut to 65,520, a byte before the data. The sum is made in 64 bits so that
        // the overflow can be seen. Articles that already have a problem keep just that one.
        uint32_t offset = a.entry.offset;
        if (a.problems.empty() && uint64_t(*listing_.dataBase) + offset > UINT32_MAX)
          a.problems.push_back("its offset " + std::to_string(offset) + " wraps round to byte " +
                               std::to_string(uint32_t(*listing_.dataBase + offset)) +
                               " of the file, before the article data, where no manifest can place it");
      }
    }

    // Computed after the loop above, so that an article whose offset wraps counts as damage too.
    bool damaged = !listing_.stop.empty();
    for (const ListedArticle& a : listing_.articles) damaged = damaged || !a.problems.empty();
    std::string difference = listing_.dataBase ? layoutDifference(listing_, data_) : "";
    // With an article left out, the others keep their places only if they say them.
    placed_ = listing_.dataBase && (!difference.empty() || damaged);

    // Converting comes before the manifest is composed, and after placed_ is set, because
    // article() reads placed_ to decide whether to write the offset. The files of the articles go
    // to the sink during this loop.
    std::vector<std::string> articleText;
    for (const ListedArticle& a : listing_.articles) articleText.push_back(article(a));

    std::string m = heading();
    if (placed_) m += spare(difference);
    // Runs through the listing once across all sections; each section takes the articles that
    // follow on from the last one's, so the listing must be in section order.
    size_t next = 0;
    for (int k = 0; k < SECTION_COUNT; ++k) {
      m += "[[section]]\nname = " + tomlString(SECTION_NAMES[k]) + "\n";
      // -1 marks a section whose count was not read, which differs from a section read and found
      // to hold 0 articles.
      int count = k < static_cast<int>(listing_.counts.size()) ? listing_.counts[k] : -1;
      if (count < 0) m += "# not read: the index stops before this section's articles\n";
      if (count == 0) {
        m += "empty = true\n";
        out_.notes.push_back("section " + std::to_string(k) + " (" + SECTION_NAMES[k] +
                             ") has no article: the manifest says empty = true");
      }
      int read = 0;
      for (; next < listing_.articles.size() && listing_.articles[next].section == k; ++next, ++read)
        m += articleText[next];
      // With a count of 5 and 2 entries read, the manifest names entries 2 to 4 as not read.
      if (count > read)
        m += "\n  # entries " + std::to_string(read) + " to " + std::to_string(count - 1) +
             ": not read, the index stops inside them\n";
      m += "\n";
    }

    if (!listing_.stop.empty()) {
      std::string stop = "the index stops here: " + listing_.stop;
      // The last section with a count is the one the index stopped in or just behind; its entries
      // are counted to tell these two apart.
      int k = static_cast<int>(listing_.counts.size()) - 1;
      int read = 0;
      for (const ListedArticle& a : listing_.articles) read += a.section == k;
      if (k >= 0 && listing_.counts[k] > read)
        stop += " (" + std::to_string(read) + " of the " + std::to_string(listing_.counts[k]) + " entries of section " +
                std::to_string(k) + " were read)";
      out_.faults.push_back(stop);
      if (!listing_.articles.empty())
        out_.faults.push_back("the titles and authors read are in the manifest, without files: the article data "
                              "lies behind the whole index");
    }
    // Goes straight to the sink rather than through putFile(), so the manifest is not part of the
    // count of files.
    sink_->put(EXTRACTED_MANIFEST, bytesOf(m));
    return out_;
  }

 private:
  std::string heading() const {
    std::string h = "# The issue inside " + name_ + ", extracted by `zephy-pack extract`: the nine sections in\n"
                    "# menu order, each article's title, author and file. docs/making-an-issue.md explains every key.\n";
    // The promise of an identical issue is made only when the whole index was read and no article
    // has a problem.
    bool sound = listing_.stop.empty();
    for (const ListedArticle& a : listing_.articles) sound = sound && a.problems.empty();
    if (sound)
      h += "# `zephy-pack build` on this manifest packs the same issue again, byte for byte.\n";
    else
      h += "# The issue is damaged: what could not be extracted is said where it belongs.\n";
    return h + "\n";
  }

  // Every article gives its offset; the bytes that none covers go to the spare file.
  std::string spare(const std::string& difference) {
    // The runs of bytes the articles hold, joined where they meet or overlap; what lies between
    // and behind them is the spare bytes.
    std::vector<std::pair<uint64_t, uint64_t>> runs;
    // Articles with problems are not extracted, so whatever they alone covered counts as a gap and
    // is kept in the spare file.
    for (const ListedArticle& a : listing_.articles)
      if (a.problems.empty()) runs.emplace_back(a.entry.offset, uint64_t(a.entry.offset) + a.size);
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<uint64_t, uint64_t>> gaps;
    // `next` is the end of what is covered so far. Articles at 0 to 160 and 200 to 300 in 400
    // bytes of data leave the gaps 160 to 200 and 300 to 400, so count is 140. Taking the larger
    // end matters when one article lies wholly inside another: the shorter one must not move
    // `next` back.
    uint64_t next = 0, count = 0;
    for (const auto& [from, to] : runs) {
      if (from > next) gaps.emplace_back(next, from);
      next = std::max(next, to);
    }
    if (next < data_.size) gaps.emplace_back(next, data_.size);
    for (const auto& [from, to] : gaps) count += to - from;
    std::string why = difference.empty() ? "some articles are left out" : difference;
    out_.notes.push_back("the data is not laid out as build lays it (" + why +
                         "): every article gives its offset" +
                         (count == 0 ? std::string()
                                     : std::string(", and ") + SPARE_FILE + " holds the " + std::to_string(count) +
                                           " bytes that no article holds"));
    // Articles that overlap or lie out of order can still cover all the data; then neither a spare
    // file nor a [data] table is written.
    if (count == 0) return "";
    size_t gap = 0;
    uint64_t at = gaps.empty() ? 0 : gaps[0].first;
    std::vector<uint8_t> piece;
    // Each call gives the next piece, and an empty one once the last gap is used up. A gap of
    // 150,000 bytes comes as 65,536, 65,536 and 18,928. The span points into `piece`, which the
    // next call overwrites, so the sink must be done with it before asking again. Pieces do not
    // cross from one gap to the next.
    putFile(SPARE_FILE, [&]() -> std::span<const uint8_t> {
      while (gap < gaps.size() && at >= gaps[gap].second)
        if (++gap < gaps.size()) at = gaps[gap].first;
      if (gap == gaps.size()) return {};
      piece.resize(std::min<uint64_t>(PIECE, gaps[gap].second - at));
      file_.read(data_.base + at, piece);
      at += piece.size();
      return piece;
    });
    return "# The articles give their offsets; these are the bytes between and behind them.\n[data]\nspare = " +
           tomlString(SPARE_FILE) + "\n\n";
  }

  // Returns the manifest text of one entry and, on the way, puts its files into the sink. Title
  // and author are written even when the data cannot be, so a damaged issue still shows them.
  std::string article(const ListedArticle& a) {
    std::string t = "\n  [[section.article]]\n";
    t += "  title = " + tomlString(field(a, a.entry.title, "title")) + "\n";
    t += "  author = " + tomlString(field(a, a.entry.author, "author line")) + "\n";
    if (!listing_.dataBase) {
      t += "  # file: not extracted, the index stops before the article data\n";
      return t;
    }
    // Must come before the data is read: an article with a problem may point to bytes that are not
    // there to be read.
    if (!a.problems.empty()) {
      std::string why;
      for (const std::string& p : a.problems) why += (why.empty() ? "" : "; ") + p;
      out_.faults.push_back(where(a) + " (\"" + shownFieldText(a.entry.title) + "\"): " + why + ": not extracted");
      t += "  # file: not extracted: " + why + "\n";
      return t;
    }
    uint32_t offset = a.entry.offset;
    std::optional<Source> source = sourceOf(a, data_.bytes(offset, a.size));
    if (!source) {
      t += "  # file: not extracted, see what zephy-pack said\n";
      return t;
    }
    ++out_.articles;
    t += "  file = " + tomlString(source->file) + "\n";
    for (const std::string& key : source->keys) t += "  " + key + "\n";
    uint16_t lines = a.entry.lines;
    // A picture's line count is not compared when the PNG is converted back, so a count other than
    // 0 has to be carried by the manifest. It is written for each entry, as two entries may share
    // a PNG and differ in it.
    if (a.entry.type == Picture && lines != 0) {
      t += "  lines = " + std::to_string(lines) + "\n";
      out_.notes.push_back(where(a) + ": a picture whose entry gives " + std::to_string(lines) +
                           " lines: the manifest says so (lines = " + std::to_string(lines) + ")");
    }
    if (placed_) t += "  offset = " + std::to_string(offset) + "\n";
    return t;
  }

  std::string field(const ListedArticle& a, const char (&bytes)[ENTRY_TEXT_SIZE], const char* what) {
    std::string text = fieldText(bytes);
    if (text.find('\0') != std::string::npos)
      out_.notes.push_back(where(a) + ": its " + what + " holds bytes behind its NUL, kept as \\u0000 in the manifest");
    return text;
  }

  // Each stored article once, however many entries use it: those whose bytes may be the same
  // are found by a hash, and their bytes read again to be compared.
  std::optional<Source> sourceOf(const ListedArticle& a, const std::vector<uint8_t>& data) {
    // The type is part of the key because the same bytes read as another type need another kind of
    // file. Equal hashes alone prove nothing: the bytes are compared below, and articles that
    // merely collide are kept side by side in the multimap.
    auto key = std::make_tuple(a.entry.type, data.size(), hashOf(data));
    auto [first, last] = sources_.equal_range(key);
    for (auto it = first; it != last; ++it)
      if (data_.bytes(it->second.offset, data.size()) == data) return it->second.source;
    std::optional<Source> source;
    switch (a.entry.type) {
      case PlainText: source = plainText(a, data); break;
      case AttrText: source = colourText(a, data); break;
      case Picture: source = picture(a, data); break;
      default: break;
    }
    // The offset is kept instead of the bytes, so memory does not grow with the size of the
    // articles already written.
    if (source) sources_.emplace(key, Known{a.entry.offset, *source});
    return source;
  }

  void putFile(const std::string& path, std::span<const uint8_t> bytes) {
    sink_->put(path, bytes);
    ++out_.files;
  }
  void putFile(const std::string& path, const std::function<std::span<const uint8_t>()>& next) {
    sink_->put(path, next);
    ++out_.files;
  }

  std::string stem(const std::string& folder, const ListedArticle& a) {
    std::string slug = slugOf(shownField(a.entry.title));
    std::string name = slug;
    // Tries slug, slug-2, slug-3 and so on until the insertion succeeds: three articles in one
    // folder with the slug `news` become news, news-2 and news-3. Names are claimed per folder,
    // and without an extension, so the files of one article share a stem.
    for (int n = 2; !stems_.insert(folder + "/" + name).second; ++n) name = slug + "-" + std::to_string(n);
    return folder + "/" + name;
  }

  Source plainText(const ListedArticle& a, std::span<const uint8_t> data) {
    TextSource text = textSourceOf(data);
    std::string path = stem("articles", a);
    if (!text.hiddenBytes) {
      // Trimming would lose spaces stored at the ends of lines, so it is turned off when there are
      // some, and the manifest then has to say so.
      bool trim = !text.trailingSpaces;
      if (sameText(bytesOf(text.utf8), trim, a, data)) {
        putFile(path + ".txt", bytesOf(text.utf8));
        if (trim) return {path + ".txt", {}};
        out_.notes.push_back(where(a) + ": its lines end in spaces, which the manifest keeps (trim = false)");
        return {path + ".txt", {"trim = false"}};
      }
    }
    // What no UTF-8 file gives back: the lines as stored, and their text beside them to read.
    putFile(path + ".lines", data);
    putFile(path + ".txt", bytesOf(text.utf8));
    out_.notes.push_back(where(a) + ": " +
                         (text.hiddenBytes ? "its lines hold bytes behind their NULs"
                                           : "its text does not come back byte for byte from UTF-8") +
                         ", so it is stored lines, " + path + ".lines (" + path + ".txt shows what the reader sees)");
    return {path + ".lines", {"type = \"lines\""}};
  }

  Source colourText(const ListedArticle& a, std::span<const uint8_t> data) {
    std::string path = stem("art", a);
    std::vector<uint8_t> xbin = xbinOf(data);
    Diagnostics said;
    Article back = convertXBin(xbin, path, said);
    // Compared before either file is put, so art that would not rebuild exactly is not written.
    // The PackError is not caught in this class: it ends the run before the manifest is put. The
    // .ans file is an extra copy that the manifest does not name.
    if (back.data != std::vector<uint8_t>(data.begin(), data.end()) || back.lines != a.entry.lines)
      throw PackError(where(a) + ": its colour text does not come back from XBin");
    putFile(path + ".xb", xbin);
    putFile(path + ".ans", ansiOf(data, shownField(a.entry.title), shownField(a.entry.author)));
    return {path + ".xb", {}};
  }

  Source picture(const ListedArticle& a, std::span<const uint8_t> data) {
    std::string path = stem("pictures", a);
    std::vector<uint8_t> png = pngOf(data);
    PictureOptions options;
    Source source{path + ".png", {}};
    // The stored data is the pixels followed by the palette. A palette the PNG cannot carry must
    // be in the options before the conversion below, or the comparison would fail on it.
    if (!paletteFitsPng(data)) {
      // The DAC's values are 6 bits; bytes above 63 are kept by a palette file, as stored.
      options.palette = std::vector<uint8_t>(data.begin() + PICTURE_PIXEL_BYTES, data.end());
      putFile(path + ".pal", *options.palette);
      source.keys.push_back("palette = " + tomlString(path + ".pal"));
      out_.notes.push_back(where(a) + ": its palette holds values above 63, which a PNG cannot give back: " + path +
                           ".pal holds it as stored (palette = \"" + path + ".pal\")");
    }
    Diagnostics said;
    Article back = convertPicture(png, path, options, said);
    if (back.data != std::vector<uint8_t>(data.begin(), data.end()))
      throw PackError(where(a) + ": its picture does not come back from PNG");
    putFile(path + ".png", png);
    return source;
  }

  bool sameText(const std::vector<uint8_t>& utf8, bool trim, const ListedArticle& a, std::span<const uint8_t> data) {
    try {
      Article back = convertPlainText(utf8, "", {false, trim});
      // Equal bytes are not enough, the line count must match the entry too. Giving both ends of
      // both ranges makes a difference in length count as a difference. Wrapping is off, so that
      // stored lines are not broken anew.
      return back.lines == a.entry.lines && std::equal(back.data.begin(), back.data.end(), data.begin(), data.end());
    } catch (const PackError&) {
      // Text the converter refuses is no error here: plainText() then falls back to stored lines.
      return false;
    }
  }

  struct Known {
    uint32_t offset;  // where its bytes lie, to be read again
    Source source;
  };

  const PackedFile& file_;
  std::string name_;
  IssueListing listing_;
  Data data_;
  // Whether each article's manifest entry must give its offset; set in run() before the first call
  // of article().
  bool placed_ = false;
  SourceSink* sink_ = nullptr;
  Extraction out_;
  std::multimap<std::tuple<uint8_t, size_t, uint64_t>, Known> sources_;
  std::set<std::string> stems_;
};

// Keeps the files in memory, the manifest apart.
class SourcesInMemory final : public SourceSink {
 public:
  explicit SourcesInMemory(IssueSources& sources) : sources_(sources) {}
  void put(const std::string& path, const std::function<std::span<const uint8_t>()>& next) override {
    std::vector<uint8_t> bytes;
    // Each piece is copied before the next is asked for, since the giver may reuse its buffer. An
    // empty piece ends the file, so one that is empty from the start gives an empty file.
    for (std::span<const uint8_t> piece = next(); !piece.empty(); piece = next())
      bytes.insert(bytes.end(), piece.begin(), piece.end());
    if (path == EXTRACTED_MANIFEST) sources_.manifest.assign(bytes.begin(), bytes.end());
    else sources_.files.push_back({path, std::move(bytes)});
  }

 private:
  IssueSources& sources_;
};

}  // namespace

// Adapts bytes held whole to the form that is pulled: the first call gives them all, the second an
// empty span that ends the file. The bytes need to stay valid only until put() returns.
void SourceSink::put(const std::string& path, std::span<const uint8_t> bytes) {
  bool given = false;
  put(path, [&] {
    std::span<const uint8_t> piece = given ? std::span<const uint8_t>() : bytes;
    given = true;
    return piece;
  });
}

Extraction extractIssue(const PackedFile& file, const std::string& name, const std::function<SourceSink&()>& open) {
  return Extractor(file, name).run(open);
}

IssueSources extractSources(std::span<const uint8_t> file, const std::string& name) {
  IssueSources sources;
  SourcesInMemory sink(sources);
  PackedBytes packed(file);
  // The return type is spelled out because the lambda would otherwise return the sink by value. By
  // the time this call returns, the files and the manifest are already in `sources`; what remains
  // is to carry over the findings.
  Extraction e = extractIssue(packed, name, [&]() -> SourceSink& { return sink; });
  sources.notes = std::move(e.notes);
  sources.faults = std::move(e.faults);
  sources.articles = e.articles;
  sources.nothing = e.nothing;
  return sources;
}

void writeSources(const IssueSources& sources, const std::filesystem::path& folder, bool force) {
  // The manifest is handed over apart from the other files, as SourcesInMemory kept it.
  writeFolder(sources.files, {EXTRACTED_MANIFEST, bytesOf(sources.manifest)}, folder, force, "extract");
}

}  // namespace pack
