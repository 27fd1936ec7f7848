/*
 * Turns a TOML manifest into a `Manifest` of sections and articles, without opening the files it
 * names. `readManifest` loads the text and `parseManifest` parses it; one `ManifestReader` then
 * walks the root table, its sections and their articles, and checks the layout last, once the
 * articles are known. A syntax fault throws at once, since there is no tree to walk. Faults in the
 * content are recorded in the shared `Diagnostics` and reading goes on, so one run can report many
 * of them. A `Manifest` that comes back may therefore be incomplete, and the caller must look at
 * the recorded errors before relying on it.
 */
#include "tools/pack/manifest.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <set>
#include <system_error>
#include <toml++/toml.h>

#include "content/index/content_index.h"
#include "tools/pack/article.h"
#include "tools/textart/cp437.h"
#include "tools/textart/source_file.h"

namespace pack {

namespace {

// One row of either table below: a spelling and the format it selects.
struct FormatName {
  const char* name;
  ArticleFormat format;
};
// The values of an article's `type` key. `lines` has no row among the extensions, so it can be had
// only by naming it here.
constexpr FormatName TYPES[] = {{"text", ArticleFormat::Text},
                                {"lines", ArticleFormat::Lines},
                                {"ansi", ArticleFormat::Ansi},
                                {"bin", ArticleFormat::Bin},
                                {"xbin", ArticleFormat::XBin},
                                {"png", ArticleFormat::Png}};
// Matched against the lower-cased result of `path::extension()`, so a new row needs its leading
// dot and small letters or it can never match.
constexpr FormatName EXTENSIONS[] = {{".txt", ArticleFormat::Text}, {".asc", ArticleFormat::Text},
                                     {".nfo", ArticleFormat::Text}, {".diz", ArticleFormat::Text},
                                     {".ans", ArticleFormat::Ansi}, {".bin", ArticleFormat::Bin},
                                     {".xb", ArticleFormat::XBin},  {".png", ArticleFormat::Png}};

// toml++ counts lines from 1, which leaves 0 free for a fault that has no place in the file.
int lineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Good for one manifest only: `spareOutside_` and `foldTypography_` are set while reading and not
// cleared for another, so `parseManifest` makes a new reader each time. It keeps a reference to
// the diagnostics, which must outlive it.
class ManifestReader {
 public:
  ManifestReader(const std::string& name, const std::filesystem::path& folder, ManifestOptions options,
                 Diagnostics& diagnostics)
      : name_(name), folder_(folder), options_(options), diagnostics_(diagnostics) {
    // `inside` lets everything through under this option and never looks at `home_`, so the folder
    // need not be resolved.
    if (options_.allowOutside) return;
    // An empty folder is what `parent_path()` gives for a bare name such as issue.toml, and stands
    // for the current directory. A failure is kept rather than thrown; `inside` reports it against
    // each file it is asked about.
    home_ = std::filesystem::absolute(folder.empty() ? "." : folder, homeError_);
    if (!homeError_) home_ = std::filesystem::weakly_canonical(home_, homeError_);
  }

  // The order matters: `foldTypography_` must be set before the articles, which fall back on it,
  // and `layout` needs both the spare file from `data` and the complete list of articles.
  Manifest read(const toml::table& root) {
    Manifest manifest;
    manifest.name = name_;
    onlyKeys(root, {"section", "data", "typography"}, "the manifest");
    data(root, manifest);
    // An article's own key wins over this one, and this one over the command line's choice, which
    // is only the fallback here.
    foldTypography_ = typography(root, options_.foldTypography);
    const toml::node* sections = root.get("section");
    const toml::array* list = sections ? sections->as_array() : nullptr;
    if (sections && (!list || !list->is_array_of_tables())) {
      refuse(lineOf(*sections), "`section` must be a list of [[section]] tables");
      return manifest;
    }
    size_t count = list ? list->size() : 0;
    // A wrong count does not end the reading, so the sections that are there are still checked.
    // With too many, the fault points at the first one beyond the limit: index 9 of the list, the
    // tenth table, when there are nine sections. With too few there is no table to point at, so
    // the line is 0.
    if (count != SECTION_COUNT) {
      int line = count > SECTION_COUNT ? lineOf((*list)[SECTION_COUNT]) : 0;
      refuse(line, "an issue has " + std::to_string(SECTION_COUNT) + " sections, one for each entry of the section menu; "
                   "the manifest gives " + std::to_string(count));
    }
    // `as_table()` can be dereferenced because the list was found above to hold nothing but
    // tables.
    if (list)
      for (const toml::node& node : *list) manifest.sections.push_back(section(*node.as_table()));
    layout(manifest);
    // Refused, and so never read, though it still counts as given when telling how the issue
    // is laid out.
    if (spareOutside_) manifest.spare.reset();
    return manifest;
  }

 private:
  // [data]: the spare bytes of an issue laid out by hand.
  void data(const toml::table& root, Manifest& manifest) {
    const toml::node* node = root.get("data");
    if (!node) return;
    const toml::table* table = node->as_table();
    if (!table) {
      refuse(lineOf(*node), "`data` must be a [data] table");
      return;
    }
    onlyKeys(*table, {"spare"}, "the [data] table");
    if (const toml::node* n = table->get("spare")) {
      manifest.spareLine = lineOf(*n);
      std::string file = text(*table, "spare", manifest.spareLine, "the spare bytes' file", false);
      if (file.empty())
        refuse(manifest.spareLine, "`spare` must name a file");
      else {
        manifest.spare = folder_ / file;
        // The path stays in `manifest.spare` even when refused, because `layout` must still see
        // that a spare file was given; `read` drops it after that. Clearing it here would change
        // what `layout` concludes for a manifest without articles.
        spareOutside_ = !inside(*manifest.spare, file, manifest.spareLine, "the spare bytes' file");
      }
    }
  }

  // Offsets are all or nothing: an issue is laid out either by the packer, one article after
  // another, or wholly by hand.
  void layout(Manifest& manifest) {
    // Both point into `manifest.sections`, which must not grow or shrink while they are in use.
    const ManifestArticle* placed = nullptr;  // the first that gives an offset
    const ManifestArticle* unplaced = nullptr;  // and the first that does not
    for (const ManifestSection& s : manifest.sections)
      for (const ManifestArticle& a : s.articles) {
        if (a.offset && !placed) placed = &a;
        if (!a.offset && !unplaced) unplaced = &a;
      }
    // One article of each sort is enough to prove the mixture, so the fault is reported once, at
    // the first article without an offset, and names the line of the first one with it.
    if (placed && unplaced)
      refuse(unplaced->line, "this article gives no offset, but the article at line " + std::to_string(placed->line) +
                                 " does: give every article its offset, or none");
    // With no article at all, a spare file is the whole of the data, laid out by hand too.
    manifest.placed = !unplaced && (placed || manifest.spare);
    if (manifest.spare && !manifest.placed)
      refuse(manifest.spareLine, "spare bytes lie between articles that give their offsets; no article here gives one");
  }

  // A section that breaks a rule is still returned and takes its place in the list, so those after
  // it keep their positions.
  ManifestSection section(const toml::table& table) {
    ManifestSection s;
    s.line = lineOf(table);
    onlyKeys(table, {"name", "empty", "article"}, "a section");
    s.name = text(table, "name", s.line, "the section's name", true);
    s.empty = flag(table, "empty");
    const toml::node* articles = table.get("article");
    const toml::array* list = articles ? articles->as_array() : nullptr;
    if (articles && (!list || !list->is_array_of_tables())) {
      refuse(lineOf(*articles), "`article` must be a list of [[section.article]] tables");
      return s;
    }
    size_t count = list ? list->size() : 0;
    std::string label = "section \"" + s.name + "\"";
    // An empty section has to be declared. No articles and no `empty = true` is refused, no
    // articles with it only warns, and articles together with it are refused as a contradiction.
    if (count == 0 && !s.empty)
      refuse(s.line, label + " has no article; the magazine would stop with \"Invalid section.\" when it is chosen");
    if (count == 0 && s.empty)
      diagnostics_.warn(name_, s.line,
                        label + " is empty, as it says: the magazine stops with \"Invalid section.\" when it is chosen");
    // `get("empty")` cannot be null here: `flag` falls back to false, so true means that the key
    // is present.
    if (count > 0 && s.empty)
      refuse(lineOf(*table.get("empty")), label + " says empty = true but has " + std::to_string(count) +
                                              (count == 1 ? " article" : " articles"));
    // Counting from 0, the article at index `MAX_SECTION_ARTICLES` is the first one too many, and
    // its line is the one reported.
    if (count > static_cast<size_t>(MAX_SECTION_ARTICLES))
      refuse(lineOf((*list)[MAX_SECTION_ARTICLES]),
             label + " has " + std::to_string(count) + " articles; a section holds at most " +
                 std::to_string(MAX_SECTION_ARTICLES));
    if (list)
      for (const toml::node& node : *list) s.articles.push_back(article(*node.as_table()));
    return s;
  }

  // `known` tells whether the format is settled. While it is false, the checks that tie a key to
  // one kind of article are skipped, so that an unknown type does not bring a string of further
  // refusals with it.
  ManifestArticle article(const toml::table& table) {
    ManifestArticle a;
    int line = lineOf(table);
    a.line = line;
    onlyKeys(table,
             {"title", "author", "file", "type", "wrap", "trim", "dither", "typography", "fit", "palette", "offset",
              "lines"},
             "an article");
    a.title = entryText(table, "title", line, "the title");
    a.author = entryText(table, "author", line, "the author line");

    std::string file = text(table, "file", line, "the article's file", true);
    if (const toml::node* n = table.get("file")) {
      // From here on, faults about the file point at its own key rather than at the head of the
      // article's table.
      a.line = lineOf(*n);
      // `text` also returns an empty string for a missing key or a value of the wrong type, and
      // has refused those itself; `is_string()` singles out the name that really is empty.
      if (file.empty() && n->is_string()) refuse(a.line, "the article's file is an empty name");
    }
    // Joining an absolute name replaces the folder altogether, and a name with .. can climb out of
    // it, so the result has to pass `inside`.
    a.file = folder_ / file;
    // Starts true only for a named file that may be read, and is taken back below for an unusable
    // type or a palette outside the folder.
    a.convertible = !file.empty() && inside(a.file, file, a.line, "the article's file");

    bool known = formatOfExtension(a.file, a.format);
    if (const toml::node* n = table.get("type")) {
      auto type = n->value<std::string>();
      // `type` is an optional, empty when the value is not a string. It then equals no name in the
      // table, so `type = 3` gets the same refusal as a misspelt type.
      auto it = std::find_if(std::begin(TYPES), std::end(TYPES), [&](const FormatName& f) { return type == f.name; });
      if (it == std::end(TYPES)) {
        refuse(lineOf(*n), "type must be one of text, lines, ansi, bin, xbin, png");
        a.convertible = false;
      } else {
        // A type that is given overrides the extension: a .txt file with `type = "lines"` is read
        // as lines.
        a.format = it->format;
        known = true;
      }
    } else if (!known && !file.empty()) {
      refuse(a.line, "the extension of \"" + file + "\" does not tell its kind: give a type (text, ansi, bin, xbin, png)");
      a.convertible = false;
    }

    a.wrap = flag(table, "wrap");
    a.trim = flag(table, "trim", true);
    a.dither = flag(table, "dither");
    a.foldTypography = typography(table, foldTypography_);
    if (const toml::node* n = table.get("fit")) {
      auto v = n->value<std::string>();
      // The order of the tests matters: `*v` may be read only once the value is known to be a
      // string.
      if (!n->is_string() || (*v != "stretch" && *v != "exact"))
        refuse(lineOf(*n), "`fit` must be \"stretch\" (resize the picture to 320x200) or \"exact\"");
      else if (known && a.format != ArticleFormat::Png)
        refuse(lineOf(*n), "fit applies to pictures only");
      else
        a.stretch = *v == "stretch";
    }
    // Asks whether the key is present, not what `foldTypography` holds, since that may come from
    // the manifest or the command line and a picture must not be refused for it. `trim` is treated
    // likewise, because it is true by default. `wrap` and `dither` are false by default, so their
    // values will do, and `wrap = false` on a picture passes.
    if (known && table.get("typography") && a.format != ArticleFormat::Text)
      refuse(lineOf(*table.get("typography")), "typography applies to text articles only");
    if (known && a.wrap && a.format != ArticleFormat::Text)
      refuse(lineOf(*table.get("wrap")), "wrap applies to text articles only");
    if (known && table.get("trim") && a.format != ArticleFormat::Text)
      refuse(lineOf(*table.get("trim")), "trim applies to text articles only");
    if (known && a.dither && a.format != ArticleFormat::Png)
      refuse(lineOf(*table.get("dither")), "dither applies to pictures only");
    if (const toml::node* n = table.get("palette")) {
      std::string palette = text(table, "palette", line, "the palette's file", false);
      if (known && a.format != ArticleFormat::Png)
        refuse(lineOf(*n), "palette applies to pictures only");
      else if (palette.empty() && n->is_string())
        refuse(lineOf(*n), "`palette` must name a file");
      else if (!palette.empty()) {
        a.palette = folder_ / palette;
        if (!inside(*a.palette, palette, lineOf(*n), "the palette's file")) a.convertible = false;
      }
    }
    if (const toml::node* n = table.get("offset")) {
      auto v = n->value<int64_t>();
      // toml++ may convert a value of another type, such as 3.0, to an integer, so the type is
      // tested as well. The range is compared in 64 bits before the cast; otherwise 4294967296
      // would wrap round to 0.
      if (!n->is_integer() || !v || *v < 0 || *v > int64_t{UINT32_MAX})
        refuse(lineOf(*n), "`offset` must be a whole number of bytes from 0 to 4294967295");
      else
        a.offset = static_cast<uint32_t>(*v);
    }
    if (const toml::node* n = table.get("lines")) {
      auto v = n->value<int64_t>();
      // The kind is tested before the value, so a text article is told that the key does not
      // belong there, whatever number it gives.
      if (known && a.format != ArticleFormat::Png)
        refuse(lineOf(*n), "lines applies to pictures only: a text article's lines are its own");
      else if (!n->is_integer() || !v || *v < 0 || *v > 65535)
        refuse(lineOf(*n), "`lines` must be a whole number from 0 to 65535");
      else
        a.lines = static_cast<uint16_t>(*v);
    }
    return a;
  }

  // Whether a file the manifest names may be read: it must lie in the manifest's folder once
  // every link on the way to it is followed (a link inside that points inside is as good as
  // the file), unless the options let files elsewhere through. Refused, naming the key's line,
  // when not; a path that cannot be followed is refused too, since it cannot be shown to stay.
  bool inside(const std::filesystem::path& path, const std::string& named, int line, const std::string& what) {
    if (options_.allowOutside) return true;
    std::error_code ec = homeError_;
    std::filesystem::path resolved;
    // Made absolute first, because `weakly_canonical` can leave a path relative when none of it
    // exists, and a relative path cannot be compared with `home_`. The part that does not exist is
    // only tidied, so a missing file is not a fault here.
    if (!ec) resolved = std::filesystem::absolute(path, ec);
    if (!ec) resolved = std::filesystem::weakly_canonical(resolved, ec);
    if (ec) {
      refuse(line, what + " \"" + named + "\" cannot be followed to tell whether it lies in the manifest's folder: " +
                       ec.message());
      return false;
    }
    // Whole path components are compared, not leading characters. With a home of /m, /m/art/a.ans
    // gives art/a.ans and passes, while /m2/a.ans gives ../m2/a.ans and is refused, though it
    // starts with the same letters. An empty result means that the two paths have no relation that
    // can be written down.
    std::filesystem::path within = resolved.lexically_relative(home_);
    if (!within.empty() && *within.begin() != "..") return true;
    refuse(line, what + " \"" + named + "\" leads outside the manifest's folder, to " + resolved.string() +
                     ": a manifest names only files in its own folder (--allow-outside lets it through)");
    return false;
  }

  // An empty result can mean a missing key, a value that is not a string, or an empty string. The
  // second is refused here, the first only when `required`; a caller that minds the third must
  // test for it.
  std::string text(const toml::table& table, const char* key, int line, const std::string& what, bool required) {
    const toml::node* n = table.get(key);
    if (!n) {
      if (required) refuse(line, what + " is missing (key `" + key + "`)");
      return {};
    }
    auto v = n->value<std::string>();
    if (!v) {
      refuse(lineOf(*n), "`" + std::string(key) + "` must be a string");
      return {};
    }
    return *v;
  }

  // A title or author line: code page 437, and no longer than its 40-cell field. A NUL
  // ("\u0000") ends what the magazine shows; the field keeps what follows it, as an issue
  // extracted from one with bytes behind its NULs needs.
  std::string entryText(const toml::table& table, const char* key, int line, const std::string& what) {
    std::string utf8 = text(table, key, line, what, true);
    const toml::node* n = table.get(key);
    int at = n ? lineOf(*n) : line;
    try {
      std::string encoded;
      // Each stretch between NULs is encoded by itself and the NULs are put back between them. For
      // A, NUL, B the first pass takes A and sets `from` to 2; the second finds no NUL, and
      // `substr` cuts its oversized count down to what is left, B.
      for (size_t from = 0;;) {
        size_t nul = utf8.find('\0', from);
        encoded += textart::encodeLine(std::string_view(utf8).substr(from, nul - from), name_, at, what);
        if (nul == std::string::npos) break;
        encoded += '\0';
        from = nul + 1;
      }
      // NULs that merely pad the end pass silently. AB followed by two NULs gives no warning,
      // while AB, NUL, C warns with a count of 2.
      if (size_t nul = encoded.find('\0'); nul != std::string::npos && encoded.find_first_not_of('\0', nul) != std::string::npos)
        diagnostics_.warn(name_, at,
                          what + " holds a NUL after " + std::to_string(nul) +
                              " characters: the magazine shows only what comes before it");
      // Measured after encoding, where a character takes one byte; an é is two bytes in the UTF-8
      // and would be counted twice there. The NULs count too, as they occupy the field.
      if (encoded.size() > ENTRY_TEXT_SIZE)
        refuse(at, what + " has " + std::to_string(encoded.size()) + " characters; its field holds " +
                       std::to_string(ENTRY_TEXT_SIZE));
      return encoded;
    } catch (const PackError& e) {
      // A character that cannot be encoded costs only this field: the exception becomes a recorded
      // refusal and the rest of the article is still read.
      diagnostics_.refuse(e);
      return {};
    }
  }

  // typography = "plain" folds what code page 437 cannot show to plain characters, "exact"
  // (the default) refuses it.
  bool typography(const toml::table& table, bool fallback) {
    const toml::node* n = table.get("typography");
    if (!n) return fallback;
    auto v = n->value<std::string>();
    if (n->is_string() && (*v == "plain" || *v == "exact")) return *v == "plain";
    refuse(lineOf(*n), "`typography` must be \"plain\" (fold curly quotes, dashes and the like) or \"exact\"");
    return fallback;
  }

  bool flag(const toml::table& table, const char* key, bool fallback = false) {
    const toml::node* n = table.get(key);
    if (!n) return fallback;
    auto v = n->value<bool>();
    // The extra type test is there because toml++ may turn an integer into a bool, which would let
    // `wrap = 1` through.
    if (!v || !n->is_boolean()) {
      refuse(lineOf(*n), "`" + std::string(key) + "` must be true or false");
      return fallback;
    }
    return *v;
  }

  // Refusing what it does not know brings a misspelt key to light, where ignoring it would quietly
  // leave the default in force. A key added to the reader must be added to the list its caller
  // passes here.
  void onlyKeys(const toml::table& table, std::initializer_list<std::string_view> keys, const std::string& what) {
    for (auto&& [key, node] : table) {
      if (std::find(keys.begin(), keys.end(), key.str()) == keys.end())
        refuse(lineOf(node), "unknown key `" + std::string(key.str()) + "` in " + what);
    }
  }

  // Records the fault and returns, so the code after a call still runs and must cope with the
  // refused value.
  void refuse(int line, const std::string& message) { diagnostics_.refuse(PackError(name_, line, message)); }

  std::string name_;
  std::filesystem::path folder_;
  ManifestOptions options_;
  std::filesystem::path home_;  // the folder, its links followed: where the files must lie
  std::error_code homeError_;   // why the folder could not be followed, if it could not
  bool spareOutside_ = false;
  bool foldTypography_ = false;  // the issue's own, or the command line's
  Diagnostics& diagnostics_;
};

}  // namespace

// `format` is left untouched when nothing matches. Only the last extension counts, in either case
// of letters: cover.old.PNG is a picture. A file called just .txt has no extension by the rules of
// `path`, so it needs a type.
bool formatOfExtension(const std::filesystem::path& file, ArticleFormat& format) {
  std::string ext = file.extension().string();
  // Taken as `unsigned char` because `tolower` is undefined for negative values, which bytes of a
  // non-ASCII name can be where `char` is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const FormatName& f : EXTENSIONS) {
    if (ext == f.name) {
      format = f.format;
      return true;
    }
  }
  return false;
}

namespace {

// The TOML library's words, and after them ours for the faults a hand-written manifest has
// most often.
std::string plainTomlError(std::string_view description) {
  std::string said(description);
  // These tests rest on toml++'s own wording. If the library words a fault differently, its
  // message simply passes through without the added hint.
  auto has = [&](std::string_view part) { return description.find(part) != std::string_view::npos; };
  if (has("parsing string") && (has("control characters") || has("end-of-file") || has("end of file")))
    return said + "; that is, a string is not closed: its closing \" is missing on this line";
  if (has("expected '='"))
    return said + "; that is, the key and its value need a = between them, as in title = \"Welcome\"";
  if (has("cannot redefine existing"))
    return said + "; that is, the key is given twice in the same table (each [[section]] or "
                  "[[section.article]] starts a table of its own: a key twice within one is the fault)";
  return said;
}

}  // namespace

// `name` serves only to label faults, while `folder` is what relative file names are joined to
// and, unless outside files are allowed, what they must stay within.
Manifest parseManifest(std::string_view text, const std::string& name, const std::filesystem::path& folder,
                       Diagnostics& diagnostics, ManifestOptions options) {
  toml::table root;
  try {
    root = toml::parse(text, name);
  } catch (const toml::parse_error& e) {
    throw PackError(name, static_cast<int>(e.source().begin.line), plainTomlError(e.description()));
  }
  return ManifestReader(name, folder, options, diagnostics).read(root);
}

Manifest readManifest(const std::filesystem::path& path, Diagnostics& diagnostics, ManifestOptions options) {
  // Nine sections of 64 articles of a few lines each take a small part of this.
  std::vector<uint8_t> bytes = textart::readSourceFile(path, {1u << 20, "a manifest is at most 1,048,576 bytes"});
  // Only a view of `bytes`, which therefore has to live until the parse is done.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return parseManifest(text, path.string(), path.parent_path(), diagnostics, options);
}

}  // namespace pack
