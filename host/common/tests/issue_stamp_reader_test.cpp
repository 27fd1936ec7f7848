#include "host/common/issue_stamp_reader.h"

#include "content/index/issue_offset.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string stamp(uint32_t offset) {
  std::string s(reinterpret_cast<const char*>(ISSUE_STAMP_MARKER), ISSUE_STAMP_MARKER_SIZE);
  for (int i = 0; i < 4; ++i) s += char((offset >> (8 * i)) & 0xFF);
  return s;
}

class AdoptIssueOffsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = fs::temp_directory_path() / ("zephy-stamp-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    setIssueOffset(1234);
  }
  void TearDown() override {
    fs::remove(path);
    setIssueOffset(0);
  }
  void write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  fs::path path;
};

TEST_F(AdoptIssueOffsetTest, TakesTheOffsetStampedIntoAPackedProgram) {
  // The issue behind the program holds a marker of its own; the program's stamp comes first.
  write(std::string(3000, 'p') + stamp(0x00012345) + std::string(500, 'p') + stamp(77) + "issue");
  ASSERT_TRUE(host::adoptIssueOffsetOf(path));
  EXPECT_EQ(issueOffset(), 0x00012345u);
}

TEST_F(AdoptIssueOffsetTest, FindsAStampAcrossTheReadersChunks) {
  // The file is read 64 KiB at a time; a stamp split by a chunk's end is still found.
  for (size_t before : {size_t{65536 - 7}, size_t{65536}, size_t{3 * 65536 - 19}}) {
    write(std::string(before, 'p') + stamp(0x00ABCDEF) + std::string(100, 'i'));
    ASSERT_TRUE(host::adoptIssueOffsetOf(path)) << before;
    EXPECT_EQ(issueOffset(), 0x00ABCDEFu);
    setIssueOffset(1234);
  }
}

struct Refusal {
  const char* name;
  std::string bytes;
};
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class AdoptRefusalTest : public AdoptIssueOffsetTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AdoptRefusalTest, LeavesTheOffsetAlone) {
  write(GetParam().bytes);
  EXPECT_FALSE(host::adoptIssueOffsetOf(path));
  EXPECT_EQ(issueOffset(), 1234u);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, AdoptRefusalTest,
    ::testing::Values(Refusal{"NoStamp", std::string(5000, 'x')},
                      Refusal{"NeverStamped", "MZ" + stamp(0) + "rest"},
                      Refusal{"StampCutShort", "MZ" + stamp(99).substr(0, ISSUE_STAMP_SIZE - 1)},
                      Refusal{"Empty", ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(AdoptIssueOffsetTest, AMissingFileIsRefused) {
  EXPECT_FALSE(host::adoptIssueOffsetOf(path / "nothing"));
  EXPECT_EQ(issueOffset(), 1234u);
}

// What has no end is refused before a byte is read: a FIFO with no writer (which would not
// even open) and a link to an endless device (made here, never the machine's own).
TEST_F(AdoptIssueOffsetTest, WhatIsNotARegularFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(host::adoptIssueOffsetOf(path));
  fs::remove(path);
  fs::path zero = path;
  zero += ".zero";
  if (::mknod(zero.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0) {
    fs::create_symlink(zero, path);
    EXPECT_FALSE(host::adoptIssueOffsetOf(path));
    fs::remove(zero);
  }
  EXPECT_EQ(issueOffset(), 1234u);
}

}  // namespace
