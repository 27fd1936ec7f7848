/*
 * Reads a packed program's index into an IssueListing and prints it as a table followed by its
 * problems. listIssue takes the issue's offset from the stamp and walks the section blocks in
 * order, since where a block ends is known only from its count. The first thing that keeps it from
 * going on is told in `stop`, and what was read until then is still returned. Articles are checked
 * only after the last block, when the data base is known, so in a stopped listing an article
 * without problems is one that was not checked. sound() and printListing work from the listing
 * alone.
 */
#include "tools/pack/issue_listing.h"

#include <algorithm>
#include <cstring>
#include <iomanip>

#include "app/shell/fatal_error.h"
#include "content/index/issue_stamp.h"
#include "tools/pack/article.h"
#include "tools/textart/cp437.h"

namespace pack {

namespace {

const char* const TYPE_NAMES[] = {"PlainText", "AttrText", "Picture"};
constexpr uint64_t STAMP_PIECE = 1 << 20;

// How the magazine would end: "error 2 (Error reading index file.)".
std::string magazineError(int code) {
  std::string message = ERROR_MESSAGES[code];
  if (!message.empty() && message.back() == '\n') message.pop_back();
  return "the magazine stops with error " + std::to_string(code) + " (" + message + ")";
}

// A picture has one size whatever its `lines` says; the other types grow with their lines.
uint32_t storedSize(const ArticleEntry& e) {
  switch (e.type) {
    case AttrText: return uint32_t(e.lines) * ATTR_LINE_BYTES;
    case Picture: return PICTURE_BYTES;
    default: return uint32_t(e.lines) * PLAIN_LINE_BYTES;  // how the reader sizes any other type
  }
}

void findProblems(ListedArticle& a, uint32_t dataBase, uint64_t fileSize) {
  const ArticleEntry& e = a.entry;
  if (e.type > Picture) a.problems.push_back("type " + std::to_string(e.type) + " is none of 0, 1 and 2");
  if (e.type != Picture && e.lines == 0) a.problems.push_back("a text article of 0 lines");
  if (a.size > MAX_ARTICLE_BYTES)
    a.problems.push_back(std::to_string(a.size) + " bytes are more than the reader's buffer of 65,535 takes");
  // With the data at 100,000, an offset of 4,294,967,000 wraps to 99,704, before the data but
  // inside the file, and is judged by that position. The end is summed in 64 bits below, so that
  // it cannot wrap as well.
  uint32_t position = dataBase + e.offset;  // a 32-bit sum, as the magazine makes it
  if (position > INT32_MAX)
    a.problems.push_back("its data at " + std::to_string(position) + " is beyond any DOS file position: opening it, " +
                         magazineError(ERR_DATA_SEEK));
  else if (uint64_t(position) + a.size > fileSize)
    a.problems.push_back("its data, bytes " + std::to_string(position) + " to " +
                         std::to_string(uint64_t(position) + a.size) + ", reach past the end of the file: opening it, " +
                         magazineError(ERR_DATA_READ));
}

std::string fieldText(const char (&field)[ENTRY_TEXT_SIZE]) {
  // A field filled to its last byte has no NUL, so the field's size bounds the scan too.
  size_t n = 0;
  while (n < ENTRY_TEXT_SIZE && field[n] != 0) ++n;
  return textart::cp437ToUtf8({reinterpret_cast<const uint8_t*>(field), n});
}

// Pads UTF-8 text converted from code page 437, one column a character.
std::string padded(const std::string& utf8, size_t columns) {
  size_t chars = 0;
  // Continuation bytes, whose top bits are 10, are not counted: an accented letter of two bytes
  // takes one column.
  for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
  return utf8 + std::string(columns > chars ? columns - chars : 0, ' ');
}

}  // namespace

// An empty section counts against the issue although the index reads on past it, because choosing
// it stops the magazine with an error.
bool IssueListing::sound() const {
  if (!stop.empty() || !emptySections.empty()) return false;
  for (const ListedArticle& a : articles)
    if (!a.problems.empty()) return false;
  return true;
}

// The range must lie inside the bytes, as nothing is checked here; listIssue cuts its requests to
// the file's size first.
void PackedBytes::read(uint64_t position, std::span<uint8_t> bytes) const {
  std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(position), bytes.size(), bytes.begin());
}

IssueListing listIssue(std::span<const uint8_t> file) { return listIssue(PackedBytes(file)); }

IssueListing listIssue(const PackedFile& file) {
  IssueListing out;
  out.fileSize = file.size();
  // The first stamp that lies wholly inside the file, looked for a piece at a time; the pieces
  // overlap by a stamp's length less one, so that one across two of them is found in the second.
  std::optional<uint32_t> offset;
  std::vector<uint8_t> piece;
  // A file shorter than a stamp is never read and gets the answer for no stamp. The first stamp
  // found decides, even when its offset is then refused.
  for (uint64_t at = 0; !offset && at + ISSUE_STAMP_SIZE <= file.size(); at += STAMP_PIECE - (ISSUE_STAMP_SIZE - 1)) {
    piece.resize(std::min<uint64_t>(STAMP_PIECE, file.size() - at));
    file.read(at, piece);
    if (auto stamp = findIssueStamp(piece, ISSUE_STAMP_MARKER)) offset = stampedOffset(piece, *stamp);
  }
  if (!offset) {
    out.stop = "it holds no issue offset stamp, so it is not a Zephyrine program";
    return out;
  }
  out.issueOffset = offset;
  if (*offset == 0) {
    out.stop = "its issue offset was never set: this is a bare program, with no issue";
    return out;
  }
  if (*offset > INT32_MAX) {
    out.stop = "its issue offset " + std::to_string(*offset) + " is beyond any DOS file position: " +
               magazineError(ERR_INDEX_SEEK);
    return out;
  }

  uint64_t at = *offset;
  std::vector<uint8_t> entries;
  for (int k = 0; k < SECTION_COUNT; ++k) {
    // This also catches an issue offset behind the end of the file, and it keeps `at`, once moved
    // past the count, within the file's size, so that the subtraction for the entries cannot wrap.
    if (at + 2 > file.size()) {
      out.stop = "the file ends at byte " + std::to_string(file.size()) + ", before the whole count of section " +
                 std::to_string(k) + " (bytes " + std::to_string(at) + " to " + std::to_string(at + 2) + "): " +
                 magazineError(ERR_INDEX_READ);
      return out;
    }
    // The low byte comes first: 05 00 is 5, while FF FF is -1 and is refused.
    int16_t count = static_cast<int16_t>(file.byteAt(at) | file.byteAt(at + 1) << 8);
    if (count < 0 || count > MAX_SECTION_ARTICLES) {
      out.stop = "section " + std::to_string(k) + " has a count of " + std::to_string(count) + " at byte " +
                 std::to_string(at) + ", outside 0 to 64: " + magazineError(ERR_INDEX_INVALID);
      return out;
    }
    out.counts.push_back(count);
    if (count == 0) out.emptySections.push_back(k);
    at += 2;
    uint64_t block = uint64_t(count) * ARTICLE_ENTRY_SIZE;
    // Cut at the end of the file, so that the whole entries before it are still listed: with three
    // counted and room for two and a half, two are listed, and the check behind the loop then
    // stops the index.
    entries.resize(std::min(block, file.size() - at));
    file.read(at, entries);
    for (int i = 0; i < count && uint64_t(i + 1) * ARTICLE_ENTRY_SIZE <= entries.size(); ++i) {
      ListedArticle a;
      a.section = k;
      a.index = i;
      // Copied out, since an entry in the byte buffer need not be aligned for the struct.
      std::memcpy(&a.entry, entries.data() + uint64_t(i) * ARTICLE_ENTRY_SIZE, ARTICLE_ENTRY_SIZE);
      a.size = storedSize(a.entry);
      out.articles.push_back(a);
    }
    if (at + block > file.size()) {
      out.stop = "the file ends at byte " + std::to_string(file.size()) + ", inside the " + std::to_string(count) +
                 " entries of section " + std::to_string(k) + " (bytes " + std::to_string(at) + " to " +
                 std::to_string(at + block) + "): " + magazineError(ERR_INDEX_READ);
      return out;
    }
    at += block;
  }
  out.dataBase = static_cast<uint32_t>(at);
  for (ListedArticle& a : out.articles) findProblems(a, *out.dataBase, out.fileSize);
  return out;
}

void printListing(const IssueListing& listing, const std::string& name, std::ostream& out) {
  out << name << ": " << listing.fileSize << " bytes";
  if (listing.issueOffset) out << ", issue at " << *listing.issueOffset;
  if (listing.dataBase) out << ", data at " << *listing.dataBase;
  out << ", " << listing.articles.size() << " articles\n";
  const std::string emptySection = "no article: choosing it, " + magazineError(ERR_SECTION_INVALID);
  if (!listing.articles.empty() || !listing.emptySections.empty()) {
    // The offset's column holds ten digits, the most a 32-bit offset has, and a space.
    out << "section entry type      lines     offset   size  " << padded("title", ENTRY_TEXT_SIZE + 2) << "author\n";
    // Entries and empty sections both in section order, each empty one where its entries would be.
    auto empty = listing.emptySections.begin();
    // The iterator is shared by all the calls and only moves forward, so each empty section is
    // printed once. With 2 and 5 empty and articles in 0, 1 and 3, section 2 comes before the
    // first article of 3, and 5 is left for the call after the loop.
    auto emptyBefore = [&](int section) {
      for (; empty != listing.emptySections.end() && *empty < section; ++empty)
        out << std::setw(7) << *empty << std::setw(6) << '-' << "  " << emptySection << "\n";
    };
    for (const ListedArticle& a : listing.articles) {
      emptyBefore(a.section);
      // The type is whatever byte the file holds, so it is compared before it may index the three
      // names.
      std::string type = a.entry.type <= Picture ? TYPE_NAMES[a.entry.type] : "type " + std::to_string(a.entry.type);
      // setw holds for one item, but left and right stay set, so the stream goes back to right for
      // the numbers.
      out << std::setw(7) << a.section << std::setw(6) << a.index << ' ' << std::left << std::setw(9) << type
          << std::right << std::setw(6) << a.entry.lines << std::setw(11) << a.entry.offset << std::setw(7) << a.size
          << "  " << padded(fieldText(a.entry.title), ENTRY_TEXT_SIZE + 2) << fieldText(a.entry.author) << '\n';
    }
    // Prints the empty sections behind the last article's, or all of them when no article was
    // read.
    emptyBefore(SECTION_COUNT);
  }
  for (int section : listing.emptySections) out << "problem: section " << section << ": " << emptySection << '\n';
  for (const ListedArticle& a : listing.articles)
    for (const std::string& p : a.problems)
      out << "problem: section " << a.section << " entry " << a.index << ": " << p << '\n';
  if (!listing.stop.empty()) out << "damaged: the index stops here: " << listing.stop << '\n';
}

}  // namespace pack
