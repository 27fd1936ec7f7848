/*
 * Turns articles into the bytes of an issue, over an output that is either a vector or a file. The
 * constructor fixes where the data begins from the counts alone, so put() can write data before
 * the index exists; the entries put must match those counts, or the index would not fit the room
 * left for it. Offsets in the entries count from that data base, while put() returns a position
 * from the issue's start. finish() comes last, after every put(), and PlacedLayout raises there
 * the refusals it gathered.
 */
#include "tools/pack/issue_layout.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "tools/pack/diagnostics.h"

namespace pack {

namespace {

constexpr uint8_t SPARE_BYTE = 0xFF;
constexpr size_t COPY_CHUNK = 1 << 16;

// Text as long as the field fills it and leaves no NUL, so a reader must stop at the field's size
// too; anything longer is cut.
void copyField(char (&field)[ENTRY_TEXT_SIZE], const std::string& text) {
  std::memset(field, 0, sizeof field);  // NUL-terminated when shorter, zero behind the NUL
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

std::string byteRange(uint64_t from, uint64_t size) {
  return "bytes " + std::to_string(from) + " to " + std::to_string(from + size);
}

}  // namespace

void IssueBytes::write(uint64_t position, std::span<const uint8_t> bytes) {
  if (position + bytes.size() > this->bytes.size()) this->bytes.resize(position + bytes.size(), 0);
  std::copy(bytes.begin(), bytes.end(), this->bytes.begin() + static_cast<ptrdiff_t>(position));
}

void IssueBytes::read(uint64_t position, std::span<uint8_t> bytes) {
  std::fill(bytes.begin(), bytes.end(), 0);
  if (position >= this->bytes.size()) return;
  size_t n = std::min<uint64_t>(bytes.size(), this->bytes.size() - position);
  std::copy_n(this->bytes.begin() + static_cast<ptrdiff_t>(position), n, bytes.begin());
}

bool IssueFile::seek(uint64_t position) {
  uint64_t at = base_ + position;
  if (at > uint64_t(LLONG_MAX) || ::fseeko(file_, static_cast<off_t>(at), SEEK_SET) != 0) {
    error_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

void IssueFile::write(uint64_t position, std::span<const uint8_t> bytes) {
  if (error_ != 0 || bytes.empty()) return;
  // An empty at_ equals no position, so the first write and one after a read both seek; C also
  // requires a seek when a stream turns from reading to writing.
  if (at_ != position && !seek(position)) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    // errno was cleared before the call, so EIO is for a library that gives no reason: error_ must
    // not stay zero after a failure.
    error_ = errno != 0 ? errno : EIO;
    return;
  }
  at_ = position + bytes.size();
}

void IssueFile::read(uint64_t position, std::span<uint8_t> bytes) {
  std::fill(bytes.begin(), bytes.end(), 0);
  at_.reset();  // a read moves the stream, and the next write must seek
  if (error_ != 0 || bytes.empty() || !seek(position)) return;
  errno = 0;
  // A short read at the end of the file is no error: the rest keeps the zeros filled in above.
  std::fread(bytes.data(), 1, bytes.size(), file_);
  if (std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
}

void SpareSpan::take(std::span<uint8_t> next) {
  std::copy_n(bytes_.begin() + static_cast<ptrdiff_t>(next_), next.size(), next.begin());
  next_ += next.size();
}

IssueLayout::IssueLayout(IssueOutput& out, const SectionCounts& counts) : out_(out) {
  uint64_t entries = 0;
  for (int count : counts) entries += static_cast<uint64_t>(std::max(count, 0));
  // Each section has a two-byte count even when it is empty, and a negative count adds no entries.
  dataBase_ = 2 * SECTION_COUNT + entries * ARTICLE_ENTRY_SIZE;
}

void IssueLayout::appendEntry(int section, const IssueArticle& a, uint32_t offset) {
  ArticleEntry entry{};
  copyField(entry.title, a.title);
  copyField(entry.author, a.author);
  entry.offset = offset;
  entry.lines = a.article.lines;
  entry.type = a.article.type;
  entries_[static_cast<size_t>(section)].push_back(entry);
}

void IssueLayout::writeIndex() {
  std::vector<uint8_t> index;
  for (const auto& section : entries_) {
    int16_t count = static_cast<int16_t>(section.size());
    index.push_back(static_cast<uint8_t>(count & 0xFF));
    index.push_back(static_cast<uint8_t>(count >> 8));
    // The entries go out as they lie in memory, so the layout of ArticleEntry is the file's
    // format, and moving a member would change it.
    const auto* bytes = reinterpret_cast<const uint8_t*>(section.data());
    index.insert(index.end(), bytes, bytes + section.size() * sizeof(ArticleEntry));
  }
  out_.write(0, index);
}

uint64_t OwnLayout::put(int section, const IssueArticle& a) {
  appendEntry(section, a, static_cast<uint32_t>(next_));
  uint64_t at = dataBase_ + next_;
  out_.write(at, a.article.data);
  next_ += a.article.data.size();
  // With next_ at 100 and 320 bytes of AttrText, the data takes 100 to 419, the spare byte is at
  // 420 and the next article starts at 421.
  if (a.article.type == AttrText) {
    out_.write(dataBase_ + next_, std::span(&SPARE_BYTE, 1));
    ++next_;
  }
  return at;
}

uint64_t OwnLayout::finish() {
  writeIndex();
  return dataBase_ + next_;
}

PlacedLayout::PlacedLayout(IssueOutput& out, const SectionCounts& counts, std::string manifestName)
    : IssueLayout(out, counts), manifestName_(std::move(manifestName)) {}

std::optional<uint64_t> PlacedLayout::firstDifference(uint64_t from, std::span<const uint8_t> bytes) {
  uint64_t to = from + bytes.size();
  // The runs that reach into [from, to): the last starting before `from`, and those after.
  auto run = covered_.upper_bound(from);
  // With runs 0 to 10 and 20 to 30, and 20 bytes from 5, this steps back from the run at 20 to the
  // one at 0; bytes 5 to 9 and 20 to 24 are compared, and 10 to 19, not yet written, are passed
  // over.
  if (run != covered_.begin()) --run;
  std::vector<uint8_t> there;
  for (; run != covered_.end() && run->first < to; ++run) {
    uint64_t start = std::max(from, run->first), stop = std::min(to, run->second);
    if (start >= stop) continue;
    there.resize(stop - start);
    out_.read(dataBase_ + start, there);
    for (uint64_t at = start; at < stop; ++at)
      if (there[at - start] != bytes[at - from]) return at;
  }
  return std::nullopt;
}

uint64_t PlacedLayout::put(int section, const IssueArticle& a) {
  appendEntry(section, a, a.offset.value_or(0));
  if (!a.offset) {
    if (!withoutOffset_) withoutOffset_ = a.line;
    writing_ = false;
    return 0;
  }
  const std::vector<uint8_t>& bytes = a.article.data;
  uint64_t from = *a.offset, to = from + bytes.size();
  // The extent and the runs are kept up even when writing has stopped, because finish() tells of
  // too few spare bytes or too long an issue before it tells of a difference.
  end_ = std::max(end_, to);
  // The spare bytes can only make it longer: past this, it is refused whatever they are.
  if (dataBase_ + end_ > INT32_MAX) writing_ = false;
  if (writing_) {
    if (std::optional<uint64_t> at = firstDifference(from, bytes)) {
      auto other = std::find_if(placed_.begin(), placed_.end(),
                                [&](const Placed& q) { return q.from <= *at && *at < q.to; });
      difference_ = located(manifestName_, a.line,
                            "this article's data (" + byteRange(from, bytes.size()) + ") and the data of the article "
                            "at line " + std::to_string(other->line) + " share byte " + std::to_string(*at) +
                                " but differ there");
      writing_ = false;
    } else {
      out_.write(dataBase_ + from, bytes);
    }
  }
  placed_.push_back({from, to, a.line});
  if (from < to) {
    // Joined with the runs it touches or overlaps, so that the runs stay apart.
    uint64_t start = from, stop = to;
    // Adding 10 to 20 between runs 0 to 10 and 20 to 30 steps back to the first, since its end
    // touches, and joins all three into one run 0 to 30.
    auto run = covered_.upper_bound(from);
    if (run != covered_.begin() && std::prev(run)->second >= from) --run;
    while (run != covered_.end() && run->first <= stop) {
      start = std::min(start, run->first);
      stop = std::max(stop, run->second);
      run = covered_.erase(run);
    }
    covered_.emplace(start, stop);
  }
  return dataBase_ + from;
}

uint64_t PlacedLayout::finish(SpareBytes& spare) {
  if (withoutOffset_) throw PackError(manifestName_, *withoutOffset_, "this article gives no offset, though others do");
  uint64_t covered = 0;
  // The runs never overlap, so shared bytes count once. With runs 0 to 10 and 20 to 30, 10 bytes
  // are gaps; 15 spare bytes then leave 5 to go behind the end, for a size of 35.
  for (const auto& [from, to] : covered_) covered += to - from;
  uint64_t gaps = end_ - covered;
  if (spare.size() < gaps)
    throw PackError(manifestName_, 0,
                    "the articles leave " + std::to_string(gaps) + " bytes between them that no article holds, but "
                        "the spare bytes are " + std::to_string(spare.size()));
  uint64_t size = end_ + (spare.size() - gaps);
  if (dataBase_ + size > INT32_MAX)
    throw PackError(manifestName_, 0, "the issue would be longer than a DOS file position can reach");
  if (difference_) throw PackError(*difference_);

  std::vector<uint8_t> chunk;
  auto fill = [&](uint64_t from, uint64_t to) {
    for (uint64_t at = from; at < to; at += chunk.size()) {
      chunk.resize(std::min<uint64_t>(COPY_CHUNK, to - at));
      spare.take(chunk);
      out_.write(dataBase_ + at, chunk);
    }
  };
  uint64_t at = 0;
  for (const auto& [from, to] : covered_) {
    fill(at, from);
    at = to;
  }
  // Besides the bytes behind the end, this fills up to the offset of an empty article beyond the
  // last run, which counts in end_ but has no run.
  fill(at, size);
  writeIndex();
  return dataBase_ + size;
}

}  // namespace pack
