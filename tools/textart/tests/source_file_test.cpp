// Reading a named file: only regular files, and none larger than the limit, refused before
// a byte is read.
#include "tools/textart/source_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tools/textart/diagnostics.h"
#include "tools/textart/tests/fixtures.h"

namespace textart {
namespace {

using testing::ScratchFolder;

// The sentence ends the refusal of a file that is too large: 11 bytes give "is 11 bytes; "
// followed by these words.
const SizeLimit LIMIT{10, "a test file is at most 10 bytes"};

// Gives the refusal's text, or an empty string when the file is read without one, so a file
// wrongly accepted fails the comparison with its expected message.
std::string refusalOf(const std::filesystem::path& path) {
  try {
    readSourceFile(path, LIMIT);
  } catch (const SourceError& e) {
    return e.what();
  }
  return "";
}

TEST(SourceFile, ReadsARegularFileUpToTheLimit) {
  ScratchFolder folder;
  // Exactly 10 bytes, which pins the limit as inclusive; the empty file must come back as no
  // bytes, not as a refusal.
  folder.write("ten", "0123456789");
  folder.write("empty", "");
  EXPECT_EQ(testing::textOf(readSourceFile(folder / "ten", LIMIT)), "0123456789");
  EXPECT_TRUE(readSourceFile(folder / "empty", LIMIT).empty());
}

TEST(SourceFile, RefusesWhatIsNoRegularFileOrTooLargeBeforeReadingIt) {
  ScratchFolder folder;
  folder.write("eleven", "0123456789A");
  // Sparse: as large as a huge file, without the disk space or the time to write one.
  { std::ofstream(folder / "huge"); }
  // 405 x 1,048,576 is 424,673,280, the size the message below must show.
  std::filesystem::resize_file(folder / "huge", uint64_t(405) << 20);
  // Opening a pipe without a writer normally blocks, so checking its type only after opening it
  // could hang the test.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder");

  struct Case {
    std::filesystem::path path;
    std::string says;
  };
  for (const Case& c : {Case{folder / "eleven", "is 11 bytes; a test file is at most 10 bytes"},
                        Case{folder / "huge", "is 424,673,280 bytes; a test file is at most 10 bytes"},
                        Case{folder / "pipe", "is a named pipe, not a regular file"},
                        Case{"/dev/zero", "is a device, not a regular file"},
                        Case{folder / "folder", "is a folder, not a file"},
                        Case{folder / "missing", "cannot be read: No such file or directory"}})
    EXPECT_EQ(refusalOf(c.path), c.path.string() + ": " + c.says);
}

TEST(SourceFile, GroupsTheDigitsOfSizes) {
  EXPECT_EQ(groupedNumber(0), "0");
  // 999 and 1000 stand on either side of the first comma.
  EXPECT_EQ(groupedNumber(999), "999");
  EXPECT_EQ(groupedNumber(1000), "1,000");
  EXPECT_EQ(groupedNumber(263721), "263,721");
  EXPECT_EQ(groupedNumber(424673280), "424,673,280");
}

}  // namespace
}  // namespace textart
