// The packed program: stamping the bare program, and the magazine loading what was packed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "content/index/content_index.h"
#include "content/index/issue_offset.h"
#include "host/common/issue_stamp_reader.h"
#include "platform/dos.h"
#include "tests/support/test_host.h"
#include "tools/pack/issue_builder.h"
#include "tools/pack/program_file.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::Bytes;
using testing::bareProgram;
using testing::bytesOf;
using testing::ScratchFolder;

TEST(PackProgram, StampsTheBareProgramsLengthAndAppendsTheIssue) {
  Bytes bare = bareProgram(4321);
  Bytes packed = packProgram(bare, bytesOf("ISSUE"), "zephy");
  ASSERT_EQ(packed.size(), 4321u + 5);
  auto stamp = findIssueStamp(packed, ISSUE_STAMP_MARKER);
  ASSERT_TRUE(stamp);
  // The place where the marker starts, not where the number is: the number lies 16 bytes further
  // on.
  EXPECT_EQ(*stamp, 1000u);
  EXPECT_EQ(stampedOffset(packed, *stamp), 4321u);
  EXPECT_EQ(testing::textOf(std::span(packed).subspan(4321)), "ISSUE");
  // Everything but the stamped number is the bare program as it was.
  for (size_t i = 0; i < bare.size(); ++i) {
    // Bytes 1016 to 1019 hold the stamped number, the only four that packing may change.
    if (i < 1016 || i >= 1020) {
      ASSERT_EQ(packed[i], bare[i]) << i;
    }
  }
}

TEST(PackProgram, RefusesAProgramWhoseStampIsMissingDoubledOrAlreadySet) {
  Bytes none(3000, 0x90);
  Bytes doubled = bareProgram();
  // The whole 20-byte stamp, marker and number, is repeated, so it is no longer clear which one to
  // set.
  std::copy(doubled.begin() + 1000, doubled.begin() + 1020, doubled.begin() + 2000);
  // This one already carries an issue, so its length is no longer that of the bare program.
  Bytes packedAlready = packProgram(bareProgram(), bytesOf("x"), "zephy");
  for (const Bytes* program : {&none, &doubled, &packedAlready})
    EXPECT_THROW(packProgram(*program, bytesOf("issue"), "zephy"), PackError);
}

// The magazine on the emulated PC, started in a folder that holds a packed ZEPHY.EXE.
class PackedMagazineTest : public ::testing::Test {
 protected:
  // The order matters: the packed file must exist before its stamp is read, and the machine before
  // its streams are set. The offset is adopted last, so that load() looks for the index behind the
  // 6000 bytes of program.
  void start(const Bytes& issue) {
    folder.write("ZEPHY.EXE", packProgram(bareProgram(6000), issue, "zephy"));
    pc::MachineConfig config;
    config.directory = folder.path();
    pcm = std::make_unique<pc::testing::TestPc>(config);
    pcm->m->files.setStandardStreams(nullptr, &err);
    ASSERT_TRUE(host::adoptIssueOffsetOf(folder / "ZEPHY.EXE"));
    contentIndex = ContentIndex{};
  }
  // An exit of the magazine arrives as an exception and becomes its exit code. -1 means the index
  // loaded and the program went on.
  int load() {
    try {
      loadContentIndex();
      return -1;
    } catch (const pc::ProgramExit& e) {
      return e.code;
    }
  }
  void TearDown() override {
    // The entries lie in the emulated machine's far memory, so they are released while the machine
    // still exists. The index and the issue offset are globals, and are reset so that nothing
    // carries over to the next test.
    for (SectionTable& s : contentIndex.sections) pc::farRelease(s.entries);
    contentIndex = ContentIndex{};
    pcm.reset();
    setIssueOffset(0);
  }
  ScratchFolder folder;
  // The machine keeps a pointer to this stream, so it is declared before `pcm` and outlives it.
  std::ostringstream err;
  std::unique_ptr<pc::testing::TestPc> pcm;
};

TEST_F(PackedMagazineTest, LoadsTheIndexOfABuiltIssue) {
  IssueSections s;
  for (int k = 0; k < 9; ++k)
    for (int i = 0; i <= k; ++i) s[k].push_back({"t", "a", Article{PlainText, 1, Bytes(80, 'x')}});
  start(assembleIssue(s));
  EXPECT_EQ(load(), -1) << err.str();
  // The sections hold 1 to 9 entries, 45 in all. The data thus begins behind the 6000 bytes of
  // program, nine two-byte counts and 45 entries of 87 bytes, at 9933.
  EXPECT_EQ(contentIndex.dataBase, 6000u + 18 + 87 * 45);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(contentIndex.sections[k].count, k + 1);
}

struct RawDamage {
  const char* name;
  std::function<Bytes()> issue;
  int64_t farHeapLimit;  // < 0: none
  int exitCode;
  const char* message;
};

class RawIssueTest : public PackedMagazineTest, public ::testing::WithParamInterface<RawDamage> {};

TEST_P(RawIssueTest, StopsTheMagazineWithItsError) {
  start(GetParam().issue());
  // Set after start(), which creates the machine, and before load(), whose allocations it is to
  // limit.
  pcm->m->farHeap.setLimit(GetParam().farHeapLimit);
  EXPECT_EQ(load(), GetParam().exitCode);
  EXPECT_EQ(err.str(), GetParam().message);
}

// Low byte first, so -1 becomes FF FF. Fewer than nine counts leave an issue that breaks off
// early.
Bytes countsOnly(std::initializer_list<int16_t> counts) {
  Bytes b;
  for (int16_t c : counts) b.insert(b.end(), {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF)});
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Issues, RawIssueTest,
    ::testing::Values(RawDamage{"NoIssueAtAll", [] { return Bytes{}; }, -1, 2, "Error reading index file.\n"},
                      RawDamage{"CutInsideABlock", [] { return countsOnly({1}); }, -1, 2,
                                "Error reading index file.\n"},
                      RawDamage{"CountOf65", [] { return countsOnly({0, 0, 65}); }, -1, 4, "Invalid index file.\n"},
                      RawDamage{"NegativeCount", [] { return countsOnly({-1}); }, -1, 4, "Invalid index file.\n"},
                      RawDamage{"NoMemoryForASection", [] {
                                  Bytes b = countsOnly({3});
                                  // All three entries are present, so reading cannot fail; their
                                  // 261 bytes exceed the limit of 100, which leaves memory as the
                                  // only cause.
                                  b.resize(2 + 3 * 87, 0);
                                  return b;
                                }, 100, 5,
                                "Error allocating memory for section.\n"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PackedMagazineTest, AMissingProgramFileIsErrorZeroWithExitCodeTwelve) {
  // Nine empty sections make a complete index, so only the missing file can stop the load. It is
  // removed after start(), which still has to read the stamp from it.
  start(countsOnly({0, 0, 0, 0, 0, 0, 0, 0, 0}));
  std::filesystem::remove(folder / "ZEPHY.EXE");
  EXPECT_EQ(load(), 12);
  EXPECT_EQ(err.str(), "Error opening index file.\n");
}

}  // namespace
}  // namespace pack
