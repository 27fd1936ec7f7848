/*
 * Turns the listing of an issue's index into a set of HTML pages, a stylesheet, a font and PNG
 * pictures, all held in memory until they are written to a folder. The work goes in passes that
 * must keep their order: the index is listed, entries are grouped into pages by their data, the
 * pages are written, and the contents page comes last from what the earlier passes recorded. The
 * passes share the listing, the page list and lookup maps keyed by the addresses of listed
 * articles. An entry that cannot be read costs only its own page: it gets a fault and stays in the
 * contents. Article text goes from code page 437 to UTF-8 with HTML's special characters replaced,
 * and the class names given to coloured text are the ones the stylesheet defines.
 */
#include "tools/pack/web_edition.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "tools/pack/article.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/source_writers.h"
#include "tools/textart/cp437.h"

namespace pack {

namespace {

// The colours of the VGA's text mode as the BIOS sets them, in attribute order (1 blue,
// 4 red, 6 brown), each 6-bit DAC value (0, 21, 42, 63) as the screen shows it.
constexpr const char* VGA_COLOURS[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                                         "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                                         "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// A blinking character is shown 16 frames and hidden 16 at 70.086 frames a second.
constexpr const char* BLINK_PERIOD = "0.4566s";

// Indexed by an entry's type. The word is shown in the contents and also ends the class name
// "kind-...", so changing one means changing its rule in stylesheetOf.
const char* const KIND_NAMES[] = {"text", "colour", "picture"};

// Counts from 0 as the listing does, while the pages count from 1: "section 0 entry 0" in a fault
// is article 1 of the first section on the page.
std::string where(const ListedArticle& a) {
  return "section " + std::to_string(a.section) + " entry " + std::to_string(a.index);
}

std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The length stops at the NUL or at the field's size, so a field filled to its last byte without a
// NUL is not read past. The view points into the entry and must not outlive it.
std::string_view shownField(const char (&field)[ENTRY_TEXT_SIZE]) {
  return {field, strnlen(field, ENTRY_TEXT_SIZE)};
}

// A title as a page shows it; one that shows nothing still needs words to link by.
std::string titleOf(const ArticleEntry& e) {
  std::string title = shownFieldText(e.title);
  // The search gives npos for an empty string as well as for one of blanks, so both get the
  // substitute.
  return title.find_first_not_of(' ') == std::string::npos ? "(untitled)" : title;
}

// A blank author becomes an empty string, which the callers test to leave the author out
// altogether.
std::string authorOf(const ArticleEntry& e) {
  std::string author = shownFieldText(e.author);
  return author.find_first_not_of(' ') == std::string::npos ? "" : author;
}

// Compares after the conversion from code page 437, so the markup characters are caught as
// Unicode. The quote mark is left alone, which is enough for text between tags but not for an
// attribute value.
void appendCharacter(std::string& out, uint8_t code) {
  char32_t c = textart::fromCp437(code);
  switch (c) {
    case U'&': out += "&amp;"; break;
    case U'<': out += "&lt;"; break;
    case U'>': out += "&gt;"; break;
    default: out += textart::toUtf8(c);
  }
}

// Escapes the title itself, so callers pass it plain; root and bodyClass go in as they are. The
// root is the way back to the edition's top folder: "../" for an article's page, empty for the
// contents. The body is left open for TAIL to close.
std::string head(const std::string& title, const std::string& root, const std::string& bodyClass) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"zephy-pack html\">\n<title>" +
         escapeHtml(title) + "</title>\n<link rel=\"stylesheet\" href=\"" + root + WEB_STYLESHEET +
         "\">\n</head>\n<body class=\"" + bodyClass + "\">\n";
}

constexpr const char* TAIL = "</body>\n</html>\n";

// One article's page: the entry it is first listed under, and every entry that shows it.
struct Page {
  std::string stem;  // "articles/welcome" (the page is stem + ".html")
  uint8_t type = PlainText;
  // A view into the packed file, not a copy.
  std::span<const uint8_t> data;
  // Never empty once pageOf has run: the entry that makes the page is put in at once, and the
  // front one gives the page its title, author and section.
  std::vector<const ListedArticle*> entries;
};

// Makes one edition for one call of run(): the page list, the maps and the output only grow, so a
// second call would add to the first one's results.
class WebEditor {
 public:
  WebEditor(std::span<const uint8_t> file, const std::string& name, const WebFont& font)
      : file_(file), name_(name), font_(font) {}

  WebEdition run() {
    // Set once, before anything takes the address of an article. The maps and pages hold such
    // addresses, so the listing must not change afterwards.
    listing_ = listIssue(file_);
    if (listing_.counts.empty()) {
      out_.nothing = true;
      out_.faults.push_back("there is no index to read: " + listing_.stop);
      return out_;
    }
    // All the pages must exist before the first is written, since a page links to the one after it
    // and names later entries that share its data.
    for (const ListedArticle& a : listing_.articles) pageOf(a);
    for (size_t i = 0; i < pages_.size(); ++i) writePage(i);
    // The pages are already in the list, so these two go in at its front.
    out_.files.insert(out_.files.begin(), {{WEB_STYLESHEET, bytesOf(stylesheetOf(font_))},
                                           {std::string(font_.file), {font_.bytes.begin(), font_.bytes.end()}}});
    // Built after pageOf has seen every entry, because entry() tells a linked, a damaged and an
    // unreached article apart by the maps it fills.
    out_.index = {WEB_INDEX, bytesOf(index())};
    out_.pages = static_cast<int>(pages_.size());

    if (!listing_.stop.empty()) {
      out_.faults.push_back("the index stops here: " + listing_.stop);
      if (!listing_.articles.empty() && !listing_.dataBase)
        out_.faults.push_back("the titles and authors read are in " + std::string(WEB_INDEX) +
                              ", without pages: the article data lies behind the whole index");
    }
    return out_;
  }

 private:
  // The entry's page, made when it is the first to show its data; none when it has no data
  // that can be read.
  void pageOf(const ListedArticle& a) {
    // Without the start of the article data no offset can be placed in the file. The entry then
    // goes into neither pageIndex_ nor lost_, and entry() takes that to mean the index stopped too
    // early.
    if (!listing_.dataBase) return;
    std::string why;
    for (const std::string& p : a.problems) why += (why.empty() ? "" : "; ") + p;
    // Added in 64 bits so that the wrap can be seen. With the data at 0x1000 and an offset of
    // 0xFFFFF800 the sum is 0x100000800, which in 32 bits is byte 0x800, before the data.
    uint64_t start = uint64_t(*listing_.dataBase) + a.entry.offset;
    // The magazine adds the offset in 32 bits, so an offset near 4 GiB reaches back into the
    // index or the program: no article lies there.
    if (why.empty() && start > UINT32_MAX)
      why = "its offset " + std::to_string(a.entry.offset) + " wraps round to byte " +
            std::to_string(uint32_t(start)) + " of the file, before the article data";
    // Data ending exactly at the file's end pass. This check has to come before subspan, whose
    // behaviour is undefined for a range outside the file.
    if (why.empty() && start + a.size > file_.size()) why = "its data reach past the end of the file";
    if (!why.empty()) {
      out_.faults.push_back(where(a) + " (\"" + shownFieldText(a.entry.title) + "\"): " + why + ": no page");
      lost_[&a] = why;
      return;
    }
    std::span<const uint8_t> data = file_.subspan(start, a.size);
    // The key holds the bytes themselves, so equal articles at different offsets share a page,
    // while the same bytes under another type get their own, being drawn differently.
    auto key = std::make_pair(a.entry.type, std::vector<uint8_t>(data.begin(), data.end()));
    // The size of pages_ is the place a new page will take. If the key is already there, emplace
    // changes nothing and the iterator leads to the earlier page.
    auto [it, made] = byData_.emplace(std::move(key), pages_.size());
    if (made) {
      Page page;
      std::string slug = slugOf(shownField(a.entry.title));
      std::string stem = slug;
      // Tries the plain slug, then -2, -3 and so on until the set accepts one: a third "welcome"
      // fails as "welcome" and "welcome-2" and becomes "welcome-3".
      for (int n = 2; !stems_.insert(stem).second; ++n) stem = slug + "-" + std::to_string(n);
      page.stem = "articles/" + stem;
      page.type = a.entry.type;
      page.data = data;
      pages_.push_back(std::move(page));
    }
    pages_[it->second].entries.push_back(&a);
    pageIndex_[&a] = it->second;
    // Counts entries, not pages, so it is the larger number when entries share an article.
    ++out_.entries;
  }

  // Article pages lie in the same folder, so a link between them drops the folder:
  // "articles/welcome" becomes "welcome.html".
  std::string link(size_t page) const { return pages_[page].stem.substr(std::strlen("articles/")) + ".html"; }

  void writePage(size_t i) {
    const Page& page = pages_[i];
    const ListedArticle& first = *page.entries.front();
    std::string title = titleOf(first.entry);
    std::string author = authorOf(first.entry);
    std::string h = head(title + " - Zephyrine", "../", "article-page");
    h += "<nav class=\"crumbs\"><a href=\"../index.html\">Zephyrine</a> <span aria-hidden=\"true\">\xC2\xBB</span> "
         "<a href=\"../index.html#section-" +
         std::to_string(first.section + 1) + "\">" + escapeHtml(SECTION_NAMES[first.section]) + "</a></nav>\n";
    h += "<header>\n<h1>" + escapeHtml(title) + "</h1>\n<p class=\"byline\">";
    if (!author.empty()) h += "by <span class=\"author\">" + escapeHtml(author) + "</span> &middot; ";
    h += escapeHtml(SECTION_NAMES[first.section]) + ", article " + std::to_string(first.index + 1) + " of " +
         std::to_string(listing_.counts[first.section]) + "</p>\n";
    if (page.entries.size() > 1) {
      h += "<p class=\"also\">Also in ";
      // Starts at 1 because entry 0 is already the page's heading.
      for (size_t e = 1; e < page.entries.size(); ++e) {
        const ListedArticle& other = *page.entries[e];
        h += std::string(e > 1 ? ", " : "") + escapeHtml(SECTION_NAMES[other.section]) + " as &ldquo;" +
             escapeHtml(titleOf(other.entry)) + "&rdquo;";
      }
      h += "</p>\n";
    }
    h += "</header>\n<main>\n";
    switch (page.type) {
      case PlainText: h += plainTextHtml(page.data); break;
      case AttrText: h += colourTextHtml(page.data); break;
      default: {
        // Takes the page's own unique stem, so two pictures cannot get the same file name.
        std::string png = page.stem + ".png";
        out_.files.push_back({png, pngOf(page.data)});
        h += "<img class=\"picture\" src=\"" + png.substr(std::strlen("articles/")) +
             "\" width=\"320\" height=\"200\" alt=\"" + escapeHtml(title) + "\">\n";
      }
    }
    h += "</main>\n<nav class=\"turn\">\n";
    // Previous and next follow the order in which pages were first listed, across section borders;
    // the first and last page leave out the link that would lead nowhere.
    if (i > 0)
      h += "<a class=\"prev\" rel=\"prev\" href=\"" + link(i - 1) + "\">\xE2\x97\x84 " +
           escapeHtml(titleOf(pages_[i - 1].entries.front()->entry)) + "</a>\n";
    h += "<a class=\"contents\" href=\"../index.html\">Contents</a>\n";
    if (i + 1 < pages_.size())
      h += "<a class=\"next\" rel=\"next\" href=\"" + link(i + 1) + "\">" +
           escapeHtml(titleOf(pages_[i + 1].entries.front()->entry)) + " \xE2\x96\xBA</a>\n";
    h += "</nav>\n";
    h += TAIL;
    out_.files.push_back({page.stem + ".html", bytesOf(h)});
  }

  std::string index() const {
    std::string title = "Zephyrine: the issue in " + name_;
    std::string h = head(title, "", "contents");
    h += "<header class=\"masthead\">\n<h1>Zephyrine</h1>\n<p>The issue inside " + escapeHtml(name_) + ": " +
         std::to_string(listing_.articles.size()) + (listing_.articles.size() == 1 ? " article" : " articles") +
         " in nine sections.</p>\n</header>\n";
    h += "<nav class=\"sections\" aria-label=\"Sections\">\n<ol>\n";
    for (int k = 0; k < SECTION_COUNT; ++k)
      h += "<li><a href=\"#section-" + std::to_string(k + 1) + "\">" + escapeHtml(SECTION_NAMES[k]) + "</a></li>\n";
    h += "</ol>\n</nav>\n<main>\n";
    if (!listing_.stop.empty())
      h += "<p class=\"fault\">This issue is damaged: its index stops early, and only what could be read is "
           "here.</p>\n";
    // One cursor runs through all the sections, which relies on the articles being in section
    // order: one with a lower section than the current would hold the cursor and keep itself and
    // all after it out of the contents.
    size_t next = 0;
    for (int k = 0; k < SECTION_COUNT; ++k) {
      h += "<section id=\"section-" + std::to_string(k + 1) + "\">\n<h2><span class=\"number\">" +
           std::to_string(k + 1) + "</span> " + escapeHtml(SECTION_NAMES[k]) + "</h2>\n";
      // -1 marks a section whose count was not read, which is shown differently from a section
      // that has 0 articles.
      int count = k < static_cast<int>(listing_.counts.size()) ? listing_.counts[k] : -1;
      std::string items;
      int read = 0;
      for (; next < listing_.articles.size() && listing_.articles[next].section == k; ++next, ++read)
        items += entry(listing_.articles[next]);
      if (!items.empty()) h += "<ol class=\"articles\">\n" + items + "</ol>\n";
      if (count < 0) h += "<p class=\"fault\">Not read: the index stops before this section.</p>\n";
      if (count == 0) h += "<p class=\"empty\">No article in this section.</p>\n";
      // With a count of 12 and 9 articles read, this says entries 10 to 12 were not read. The -1
      // of an unread section never gets here.
      if (count > read)
        h += "<p class=\"fault\">Entries " + std::to_string(read + 1) + " to " + std::to_string(count) +
             " not read: the index stops inside them.</p>\n";
      h += "</section>\n";
    }
    h += "</main>\n<footer>\n<p>Made by <code>zephy-pack html</code> from " + escapeHtml(name_) +
         ". Set in " + WEB_FONT_FAMILY +
         ", the magazine's screen font (derived from Spleen and Terminus Font; its licence travels inside the font "
         "file).</p>\n</footer>\n";
    return h + TAIL;
  }

  // Shows one of three states: a link when the entry has a page, the reason when it is in lost_,
  // and otherwise a note that the index stopped before the article data.
  std::string entry(const ListedArticle& a) const {
    std::string title = escapeHtml(titleOf(a.entry));
    std::string author = authorOf(a.entry);
    std::string h = "<li>";
    auto page = pageIndex_.find(&a);
    if (page != pageIndex_.end()) {
      h += "<a href=\"" + pages_[page->second].stem + ".html\">" + title + "</a>";
    } else {
      h += "<span class=\"lost\">" + title + "</span>";
    }
    if (!author.empty()) h += " <span class=\"author\">" + escapeHtml(author) + "</span>";
    if (page != pageIndex_.end() && a.entry.type != PlainText)
      h += " <span class=\"kind kind-" + std::string(KIND_NAMES[a.entry.type]) + "\">" + KIND_NAMES[a.entry.type] +
           "</span>";
    if (auto lost = lost_.find(&a); lost != lost_.end())
      h += " <span class=\"fault\">Damaged, no page: " + escapeHtml(lost->second) + "</span>";
    else if (page == pageIndex_.end())
      h += " <span class=\"fault\">No page: the index stops before the article data.</span>";
    return h + "</li>\n";
  }

  // A view of the caller's bytes, as are the font's, so both must stay in place until run()
  // returns.
  std::span<const uint8_t> file_;
  std::string name_;
  WebFont font_;
  IssueListing listing_;
  WebEdition out_;
  std::vector<Page> pages_;
  // Maps type and data to a place in pages_. Places are kept rather than pointers because the
  // vector may move its pages as it grows.
  std::map<std::pair<uint8_t, std::vector<uint8_t>>, size_t> byData_;
  std::map<const ListedArticle*, size_t> pageIndex_;
  std::map<const ListedArticle*, std::string> lost_;
  std::set<std::string> stems_;
};

}  // namespace

// Works byte by byte, which is sound for UTF-8 because the bytes of longer characters are all 0x80
// or above. Text must pass through once only: a second pass turns "&lt;" into "&amp;lt;". Single
// quotes stay, so attributes need double ones.
std::string escapeHtml(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The parser drops a line break just after <pre>, so one goes there for it to drop: an
// article's first line, even an empty one, stays.
std::string plainTextHtml(std::span<const uint8_t> lines) {
  std::string out = "<pre class=\"screen\">\n";
  // Goes in steps of whole lines; an incomplete line at the end is left out.
  for (size_t at = 0; at + PLAIN_LINE_BYTES <= lines.size(); at += PLAIN_LINE_BYTES) {
    // Bytes after the NUL are not shown, and a line without one ends at its full length.
    for (size_t i = at; i < at + PLAIN_LINE_BYTES && lines[i] != 0; ++i) appendCharacter(out, lines[i]);
    out += '\n';
  }
  return out + "</pre>\n";
}

std::string colourTextHtml(std::span<const uint8_t> cells) {
  std::string out = "<pre class=\"screen cells\">\n";
  for (size_t row = 0; row + ATTR_LINE_BYTES <= cells.size(); row += ATTR_LINE_BYTES) {
    // Has no step of its own: the inner loop advances by at least one column, since it starts on
    // the cell whose attribute was just read. Neighbouring cells with equal attributes thus share
    // one span.
    for (size_t column = 0; column < ARTICLE_COLUMNS;) {
      uint8_t attribute = cells[row + column * 2 + 1];
      // An attribute of 0x9E gives "f14 b1 k": the low four bits are 14, the next three are 1, and
      // bit 7 is set.
      out += "<span class=\"f" + std::to_string(attribute & 0x0F) + " b" + std::to_string(attribute >> 4 & 7) +
             (attribute & 0x80 ? " k" : "") + "\">";
      for (; column < ARTICLE_COLUMNS && cells[row + column * 2 + 1] == attribute; ++column)
        appendCharacter(out, cells[row + column * 2]);
      out += "</span>";
    }
    out += '\n';
  }
  return out + "</pre>\n";
}

// The widths fit together: 80 columns of 9 pixels make the screen's 720, and 18 pixels of padding
// on each side make the body's 756. Pictures fill the same 720 at 4 to 3, so 320 by 200 is
// stretched to 720 by 540 and its pixels stand taller than wide.
std::string stylesheetOf(const WebFont& font) {
  std::string css =
      "/* The web edition of Zephyrine, made by zephy-pack html: the magazine's screen font, in 9-dot cells\n"
      "   16 pixels high, and the VGA's sixteen colours. */\n"
      "@font-face {\n  font-family: \"" + std::string(WEB_FONT_FAMILY) + "\";\n  src: url(\"" + std::string(font.file) +
      "\") format(\"" + std::string(font.format) +
      "\");\n  font-display: block;\n}\n"
      ":root { color-scheme: dark; }\n"
      "html { background: #000000; }\n"
      "body {\n  margin: 0 auto;\n  padding: 32px 16px 48px;\n  max-width: 756px;\n  color: #aaaaaa;\n"
      "  font: 16px/16px \"" + std::string(WEB_FONT_FAMILY) + "\", monospace;\n}\n"
      "a { color: #ffff55; text-decoration: none; }\n"
      "a:hover, a:focus { color: #ffffff; background: #0000aa; }\n"
      "h1, h2, p, ol { margin: 0; }\n"
      "code { font: inherit; color: #55ffff; }\n"
      ".masthead { background: #0000aa; color: #55ffff; padding: 16px 18px; border: 4px double #55ffff; }\n"
      ".masthead h1 { font-size: 32px; line-height: 32px; color: #ffff55; letter-spacing: 4px; margin-bottom: 16px; }\n"
      ".sections ol { list-style: none; padding: 16px 0; display: flex; flex-wrap: wrap; gap: 0 18px; }\n"
      ".sections a { color: #55ffff; }\n"
      "section { margin-top: 32px; }\n"
      "h2 { font-size: 16px; color: #ffffff; background: #00aaaa; padding: 0 9px; }\n"
      "h2 .number { color: #0000aa; }\n"
      ".articles { list-style: none; padding: 8px 0 0 18px; }\n"
      ".articles li { padding: 4px 0; }\n"
      ".author { color: #aaaaaa; }\n"
      ".articles .author { margin-left: 9px; }\n"
      ".kind { padding: 0 4px; margin-left: 9px; }\n"
      ".kind-colour { background: #aa00aa; color: #ffff55; }\n"
      ".kind-picture { background: #00aa00; color: #ffffff; }\n"
      ".lost { color: #555555; }\n"
      ".fault { color: #ff5555; }\n"
      ".articles .fault { display: block; padding: 4px 0 0 18px; }\n"
      ".empty { color: #555555; padding: 8px 0 0 18px; }\n"
      "footer { margin-top: 48px; color: #555555; }\n"
      ".crumbs { margin-bottom: 16px; }\n"
      ".crumbs a { color: #55ffff; }\n"
      ".article-page h1 { font-size: 32px; line-height: 32px; color: #ffff55; }\n"
      ".byline { margin: 16px 0; color: #55ffff; }\n"
      ".byline .author { color: #ffffff; }\n"
      ".also { margin: -8px 0 16px; color: #aaaaaa; }\n"
      ".screen {\n  margin: 0;\n  padding: 16px 18px;\n  width: 720px;\n  max-width: calc(100% - 36px);\n  overflow-x: auto;\n"
      "  background: #000000;\n"
      "  color: #aaaaaa;\n  font: 16px/16px \"" + std::string(WEB_FONT_FAMILY) + "\", monospace;\n"
      "  box-shadow: 0 0 0 2px #0000aa;\n}\n"
      ".picture {\n  display: block;\n  padding: 16px 18px;\n  width: 720px;\n  max-width: calc(100% - 36px);\n  background: #000000;\n  height: auto;\n  aspect-ratio: 4 / 3;\n"
      "  image-rendering: pixelated;\n  box-shadow: 0 0 0 2px #0000aa;\n}\n"
      ".turn { display: flex; justify-content: space-between; gap: 18px; margin-top: 32px; }\n"
      ".turn a { color: #ffff55; }\n"
      ".turn .contents { color: #55ffff; }\n";
  for (int c = 0; c < 16; ++c) css += ".f" + std::to_string(c) + " { color: " + VGA_COLOURS[c] + "; }\n";
  // Only eight backgrounds, because the attribute's top bit is spent on blinking.
  for (int c = 0; c < 8; ++c) css += ".b" + std::to_string(c) + " { background: " + VGA_COLOURS[c] + "; }\n";
  // With step-end the colour holds for the first half of the period and is transparent for the
  // second, while the background stays. 32 frames at 70.086 a second make the 0.4566 seconds. The
  // reduced-motion rule must follow the .k rule, as the later of two equal selectors wins.
  css += std::string(".k { animation: blink ") + BLINK_PERIOD + " step-end infinite; }\n" +
         "@keyframes blink { 50% { color: transparent; } }\n"
         "@media (prefers-reduced-motion: reduce) { .k { animation: none; } }\n";
  return css;
}

WebEdition webEditionOf(std::span<const uint8_t> file, const std::string& name, const WebFont& font) {
  return WebEditor(file, name, font).run();
}

// Does not look at edition.nothing; when that is set, the file list and the index are empty.
void writeWebEdition(const WebEdition& edition, const std::filesystem::path& folder, bool force) {
  writeFolder(edition.files, edition.index, folder, force, "html");
}

}  // namespace pack
