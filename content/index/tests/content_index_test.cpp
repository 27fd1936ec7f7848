/*
 * Writes small ZEPHY.EXE files, a filler program with an issue index behind it, runs
 * loadContentIndex on them in the emulated PC and checks what it leaves in the global
 * contentIndex, the far heap, the open files and the error stream. makeEntry, entriesOf, count and
 * indexOf build the index bytes, which serve both as the input and as the yardstick for the loaded
 * arrays. load turns a program stop into an Outcome, so good and damaged indexes go through the
 * same steps: the file first, then a changed offset, heap limit or forced DOS error, then load.
 */
#include "content/index/content_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/fatal_error.h"
#include "content/index/issue_offset.h"
#include "platform/dos.h"
#include "tests/support/dos_folder.h"

namespace fs = std::filesystem;
using pc::testing::TestPc;

namespace {

using Bytes = std::string;

// Starts from an all-zero entry, so the bytes behind each NUL are known and whole records can be
// compared with memcmp. Indexes below 625 keep the offsets of different sections apart: section 2,
// index 3 gives 200480.
ArticleEntry makeEntry(int section, int index) {
  ArticleEntry e{};
  std::snprintf(e.title, sizeof e.title, "Section %d article %d", section, index);
  std::snprintf(e.author, sizeof e.author, "the Zephyrine team");
  e.offset = static_cast<uint32_t>(section * 100000 + index * 160);
  e.lines = static_cast<uint16_t>(index + 1);
  e.type = static_cast<uint8_t>(index % 3);
  return e;
}

// Low byte first, as the index stores it: 65 becomes 41 00 in hex, and -1 becomes FF FF.
Bytes count(int16_t n) { return Bytes{char(n & 0xFF), char((n >> 8) & 0xFF)}; }

// Each record is appended as it lies in memory, 87 bytes; with n of 0 or less the result is empty.
Bytes entriesOf(int section, int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) {
    ArticleEntry e = makeEntry(section, i);
    out.append(reinterpret_cast<const char*>(&e), sizeof e);
  }
  return out;
}

// An index with these counts, each section's entries made by makeEntry.
Bytes indexOf(const std::vector<int16_t>& counts) {
  Bytes out;
  // The sections follow one another without padding: {1, 2} gives 2 + 87 + 2 + 174 = 265 bytes.
  // The list may be shorter than nine, which is how the damaged cases cut an index off.
  for (size_t k = 0; k < counts.size(); ++k) out += count(counts[k]) + entriesOf(int(k), counts[k]);
  return out;
}

class ContentIndexTest : public pc::testing::DosFolderTest {
 protected:
  void SetUp() override {
    DosFolderTest::SetUp();
    pcm->m->files.setStandardStreams(nullptr, &err);
    contentIndex = ContentIndex{};
  }
  void TearDown() override {
    // The arrays go back before the index is cleared, since contentIndex holds the pointers to
    // them.
    for (SectionTable& s : contentIndex.sections) pc::farRelease(s.entries);
    contentIndex = ContentIndex{};
    DosFolderTest::TearDown();
  }

  // ZEPHY.EXE: `programLength` bytes of stand-in program, then the issue bytes.
  void writeProgram(uint32_t programLength, const Bytes& issue) {
    std::ofstream out(dir / "ZEPHY.EXE", std::ios::binary);
    out << Bytes(programLength, '\x90') << issue;
    // The issue starts right where the filler ends. A test that wants another offset has to set it
    // after this call.
    setIssueOffset(programLength);
  }

  // An exitCode of -1 goes with a load that returned. message is filled in either way, so a test
  // can also check that a good load wrote nothing.
  struct Outcome {
    bool loaded = false;
    int exitCode = -1;
    std::string message;
  };
  Outcome load() {
    // A fatal error arrives here as a ProgramExit exception. What the loader had stored in
    // contentIndex by then stays there for the test to inspect.
    try {
      loadContentIndex();
      return {true, -1, err.str()};
    } catch (const pc::ProgramExit& e) {
      return {false, e.code, err.str()};
    }
  }

  std::ostringstream err;
};

// The data begins behind nine 2-byte counts, 18 bytes, and the 105 records they add up to: 36163 +
// 18 + 9135 = 45316.
TEST_F(ContentIndexTest, LoadsNineSectionsAndFindsTheDataBehindThem) {
  const std::vector<int16_t> counts = {23, 11, 8, 7, 5, 32, 8, 7, 4};
  writeProgram(36163, indexOf(counts) + Bytes(500, 'D'));
  Outcome o = load();
  ASSERT_TRUE(o.loaded) << o.message;
  EXPECT_EQ(contentIndex.dataBase, 36163u + 18 + 87 * 105);
  for (int k = 0; k < SECTION_COUNT; ++k) {
    const SectionTable& s = contentIndex.sections[k];
    ASSERT_EQ(s.count, counts[k]);
    ASSERT_NE(s.entries, nullptr);
    Bytes expected = entriesOf(k, counts[k]);
    EXPECT_EQ(std::memcmp(s.entries, expected.data(), expected.size()), 0) << "section " << k;
  }
  EXPECT_EQ(pcm->m->farHeap.blockCount(), 9);
  EXPECT_EQ(pcm->m->files.openCount(), 0);
  EXPECT_EQ(o.message, "");
}

// A count of 0 is valid and leaves a null pointer. 64 still loads, while Count65 below is refused.
TEST_F(ContentIndexTest, EmptySectionsGetNoArray) {
  const std::vector<int16_t> counts = {0, 3, 0, 0, 64, 0, 0, 0, 1};
  writeProgram(1000, indexOf(counts));
  ASSERT_TRUE(load().loaded);
  for (int k = 0; k < SECTION_COUNT; ++k) {
    EXPECT_EQ(contentIndex.sections[k].count, counts[k]);
    EXPECT_EQ(contentIndex.sections[k].entries == nullptr, counts[k] == 0) << "section " << k;
  }
  // The count of 64 took exactly 64 x 87 = 5,568 bytes.
  EXPECT_EQ(pcm->m->farHeap.inUse(), 87 * (3 + 64 + 1));
}

TEST_F(ContentIndexTest, AnIssueOfNineEmptySectionsLoads) {
  writeProgram(4096, indexOf({0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(load().loaded);
  EXPECT_EQ(contentIndex.dataBase, 4096u + 18);
  EXPECT_EQ(pcm->m->farHeap.blockCount(), 0);
}

// The 45 records and nine counts take 3,933 bytes, so the data would begin at 777 + 3933 = 4710,
// the file's length. The loader accepts an index with no data bytes behind it.
TEST_F(ContentIndexTest, AFileEndingRightBehindBlockEightLoadsWithDataBaseAtItsEnd) {
  Bytes index = indexOf({1, 2, 3, 4, 5, 6, 7, 8, 9});
  writeProgram(777, index);
  ASSERT_TRUE(load().loaded);
  EXPECT_EQ(contentIndex.dataBase, fs::file_size(dir / "ZEPHY.EXE"));
}

struct Damage {
  const char* name;
  // A function, so that the bytes are built when the test runs and not while the cases are being
  // registered.
  std::function<Bytes()> issue;
  int code;
  const char* message;
  int arraysAllocated;  // far-heap blocks held when the program stopped
};
// GoogleTest finds this by its name and signature and prints the case's name, not the raw bytes of
// the struct.
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class DamagedIndexTest : public ContentIndexTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedIndexTest, StopsWithItsErrorCodeAndMessage) {
  const Damage& d = GetParam();
  writeProgram(512, d.issue());
  Outcome o = load();
  EXPECT_FALSE(o.loaded);
  EXPECT_EQ(o.exitCode, d.code);
  EXPECT_EQ(o.message, d.message);
  EXPECT_EQ(pcm->m->farHeap.blockCount(), d.arraysAllocated);
}

// arraysAllocated shows how far the load came. A bad count stops before its own array is taken, so
// Count65 holds the 2 arrays before it; a block cut short stops after, so EndsInsideABlock holds
// 4. The names become test name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Index, DamagedIndexTest,
    ::testing::Values(
        Damage{"Count65", [] { return indexOf({2, 1}) + count(65) + entriesOf(2, 65); }, 4,
               "Invalid index file.\n", 2},
        Damage{"CountMinusOne", [] { return indexOf({2}) + count(-1); }, 4, "Invalid index file.\n", 1},
        Damage{"CountMostNegative", [] { return count(INT16_MIN); }, 4, "Invalid index file.\n", 0},
        Damage{"EndsBeforeTheFirstCount", [] { return Bytes{}; }, 2, "Error reading index file.\n", 0},
        Damage{"EndsInsideACount", [] { return indexOf({1, 1, 1}) + Bytes(1, '\x02'); }, 2,
               "Error reading index file.\n", 3},
        Damage{"EndsInsideABlock",
               [] { return indexOf({1, 1, 1}) + count(5) + entriesOf(3, 5).substr(0, 87 * 2 + 40); }, 2,
               "Error reading index file.\n", 4},
        Damage{"EndsBeforeBlockEight", [] { return indexOf({1, 1, 1, 1, 1, 1, 1, 1}); }, 2,
               "Error reading index file.\n", 8}),
    [](const auto& info) { return info.param.name; });

TEST_F(ContentIndexTest, RecordsTheFileDoesNotFillAreLeftCleared) {
  // Section 0's block stops 10 bytes into its third record: the read stops the program, but
  // the array it was read into is already the section's and holds no stale bytes.
  writeProgram(64, count(4) + entriesOf(0, 4).substr(0, 87 * 2 + 10));
  Outcome o = load();
  ASSERT_EQ(o.exitCode, ERR_INDEX_READ);
  const SectionTable& s = contentIndex.sections[0];
  ASSERT_NE(s.entries, nullptr);
  const auto* bytes = reinterpret_cast<const uint8_t*>(s.entries);
  // The file filled 184 of the array's 348 bytes; the check covers the rest, from the middle of
  // the third record on.
  for (int i = 87 * 2 + 10; i < 87 * 4; ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

TEST_F(ContentIndexTest, AMissingProgramFileStopsWithErrorZeroAndExitCodeTwelve) {
  Outcome o = load();
  EXPECT_EQ(o.exitCode, 12);
  EXPECT_EQ(o.message, "Error opening index file.\n");
}

// 0x80000000 is one above the largest signed 32-bit position, 2147483647, so as a signed number it
// is negative.
TEST_F(ContentIndexTest, AnOffsetNoDosFileCanReachIsASeekError) {
  writeProgram(16, indexOf({1, 1, 1, 1, 1, 1, 1, 1, 1}));
  setIssueOffset(0x80000000u);
  Outcome o = load();
  EXPECT_EQ(o.exitCode, ERR_INDEX_SEEK);
  EXPECT_EQ(o.message, "Error seeking index file.\n");
}

TEST_F(ContentIndexTest, AFarHeapThatRunsOutStopsWithErrorFive) {
  writeProgram(100, indexOf({2, 3, 4, 1, 1, 1, 1, 1, 1}));
  // Sections 0 and 1 take 5 x 87 = 435 bytes, which leaves 86, one too few for even a single
  // record.
  pcm->m->farHeap.setLimit(87 * 5 + 86);  // room for sections 0 and 1, not for section 2
  Outcome o = load();
  EXPECT_EQ(o.exitCode, ERR_SECTION_ALLOC);
  EXPECT_EQ(o.message, "Error allocating memory for section.\n");
  EXPECT_EQ(contentIndex.sections[2].entries, nullptr);
  EXPECT_EQ(pcm->m->farHeap.blockCount(), 2);
}

TEST_F(ContentIndexTest, ErrorsDosReportsStopWithTheirCodes) {
  using Call = pc::DosFiles::Call;
  struct Case {
    Call call;
    // How many calls of that kind go through before the one that fails.
    int skip;
    int code;
  } cases[] = {
      {Call::SEEK, 0, ERR_INDEX_SEEK},   // the seek to the issue
      {Call::READ, 3, ERR_INDEX_READ},   // a read error, not a short file
      {Call::SEEK, 1, ERR_INDEX_SEEK},   // asking where the data begins
      {Call::CLOSE, 0, ERR_INDEX_CLOSE},
  };
  for (const auto& c : cases) {
    contentIndex = ContentIndex{};
    // Wiped each round, or the text of earlier failures would still stand in front of this one's.
    err.str("");
    writeProgram(32, indexOf({1, 1, 1, 1, 1, 1, 1, 1, 1}));
    pcm->m->files.failCall(c.call, c.skip);
    EXPECT_EQ(load().exitCode, c.code) << static_cast<int>(c.call) << " " << c.skip;
    EXPECT_EQ(err.str(), ERROR_MESSAGES[c.code]);
    for (SectionTable& s : contentIndex.sections) pc::farRelease(s.entries);
  }
}

TEST_F(ContentIndexTest, TheIssueIsReadAtTheOffsetAndNotSearchedFor) {
  // A valid-looking index lies at position 0, but the offset says 200: what lies there is
  // taken as the index, here a count of 0x9090, which is invalid.
  std::ofstream(dir / "ZEPHY.EXE", std::ios::binary) << indexOf({0, 0, 0, 0, 0, 0, 0, 0, 0})
                                                     << Bytes(400, '\x90');
  // The zero counts take 18 bytes and the filler runs on to 418, so position 200 lies in the
  // filler. As a signed count 0x9090 is -28528.
  setIssueOffset(200);
  EXPECT_EQ(load().exitCode, ERR_INDEX_INVALID);
}

}  // namespace
