#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "tests/support/dos_folder.h"

namespace fs = std::filesystem;

namespace {

using DosFilesTest = pc::testing::DosFolderTest;

TEST_F(DosFilesTest, NamesMatchWithoutRegardToCase) {
  put("zephy.cfg", "abc");
  int16_t h = dos::openFile("ZEPHY.CFG", dos::READ_ONLY);
  ASSERT_GE(h, 5);
  char buf[4] = {};
  EXPECT_EQ(dos::readFile(h, buf, 4), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(dos::closeFile(h), 0);
  // Creating under another spelling replaces that same file rather than adding one.
  h = dos::createFile("Zephy.Cfg", dos::NORMAL_ATTRIBUTES);
  ASSERT_GE(h, 5);
  EXPECT_EQ(dos::writeFile(h, "xy", 2), 2);
  EXPECT_EQ(dos::closeFile(h), 0);
  EXPECT_EQ(contents("zephy.cfg"), "xy");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DosFilesTest, RefusesWhatIsNotAPlainDosName) {
  put("a.txt", "x");
  for (const char* name : {"../a.txt", "sub/a.txt", "C:A.TXT", "*.TXT", "", "TOOLONGNAME.TXT", "A.TEXT"})
    EXPECT_EQ(dos::openFile(name, dos::READ_ONLY), -1) << name;
  EXPECT_EQ(dos::openFile(nullptr, dos::READ_ONLY), -1);
  EXPECT_EQ(dos::openFile("MISSING.BIN", dos::READ_ONLY), -1);
}

TEST_F(DosFilesTest, SeekPastEndIsAllowedAndTheReadBringsNothing) {
  put("DATA.BIN", "0123456789");
  int16_t h = dos::openFile("DATA.BIN", dos::READ_ONLY);
  EXPECT_EQ(dos::seekFile(h, 4, dos::FROM_START), 4);
  EXPECT_EQ(dos::seekFile(h, 2, dos::FROM_CURRENT), 6);
  EXPECT_EQ(dos::seekFile(h, 0, dos::FROM_END), 10);
  EXPECT_EQ(dos::seekFile(h, 100, dos::FROM_START), 100);
  char buf[8];
  EXPECT_EQ(dos::readFile(h, buf, 8), 0);
  EXPECT_EQ(dos::seekFile(h, -1, dos::FROM_START), -1);
  EXPECT_EQ(dos::closeFile(h), 0);
  EXPECT_EQ(dos::closeFile(h), -1);  // a handle closes once
  EXPECT_EQ(dos::readFile(h, buf, 1), -1);
}

TEST_F(DosFilesTest, AReadOnlyFileCannotBeReplacedOrWritten) {
  put("ZEPHY.CFG", "abc");
  fs::permissions(dir / "ZEPHY.CFG", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(dos::createFile("ZEPHY.CFG", dos::NORMAL_ATTRIBUTES), -1);
  EXPECT_EQ(dos::openFile("ZEPHY.CFG", dos::READ_WRITE), -1);
  EXPECT_GE(dos::openFile("ZEPHY.CFG", dos::READ_ONLY), 5);
  EXPECT_EQ(contents("ZEPHY.CFG"), "abc");
}

// A created file takes the old one's place only at a close after every write went through;
// a failed write, or a machine that goes away with the file open (a process killed), keeps
// the old file whole, and no temporary stays behind.
TEST_F(DosFilesTest, ACreatedFileReplacesTheOldOneOnlyWhenClosedWhole) {
  using Call = pc::DosFiles::Call;
  struct Case {
    const char* what;
    bool failSecondWrite;
    bool close;
    const char* after;
  };
  const Case cases[] = {
      {"every write went through", false, true, "new"},
      {"the second write failed", true, true, "old"},
      {"never closed", false, false, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("ZEPHY.CFG", "old");
    int16_t h = dos::createFile("ZEPHY.CFG", dos::NORMAL_ATTRIBUTES);
    ASSERT_GE(h, 5);
    EXPECT_EQ(contents("ZEPHY.CFG"), "old");  // not truncated by the create
    if (c.failSecondWrite) pcm->m->files.failCall(Call::WRITE, 1);
    EXPECT_EQ(dos::writeFile(h, "n", 1), 1);
    EXPECT_EQ(dos::writeFile(h, "ew", 2), c.failSecondWrite ? -1 : 2);
    // The handle reads back what it wrote, as DOS's does.
    char back[4] = {};
    EXPECT_EQ(dos::seekFile(h, 0, dos::FROM_START), 0);
    EXPECT_EQ(dos::readFile(h, back, 3), c.failSecondWrite ? 1 : 3);
    if (c.close) {
      EXPECT_EQ(dos::closeFile(h), c.failSecondWrite ? -1 : 0);
    } else {
      pc::MachineConfig config;
      config.directory = dir;
      pcm = std::make_unique<pc::testing::TestPc>(config);
    }
    EXPECT_EQ(contents("ZEPHY.CFG"), c.after);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
}

// A settings file kept elsewhere through a link is written there; the link stays.
TEST_F(DosFilesTest, ALinkedFileIsWrittenThroughToItsTarget) {
  fs::create_directory(dir / "kept");
  put("kept/SAVED.CFG", "old");
  fs::create_symlink("kept/SAVED.CFG", dir / "ZEPHY.CFG");
  int16_t h = dos::createFile("ZEPHY.CFG", dos::NORMAL_ATTRIBUTES);
  ASSERT_GE(h, 5);
  EXPECT_EQ(dos::writeFile(h, "new", 3), 3);
  EXPECT_EQ(dos::closeFile(h), 0);
  EXPECT_TRUE(fs::is_symlink(dir / "ZEPHY.CFG"));
  EXPECT_EQ(contents("kept/SAVED.CFG"), "new");
}

TEST_F(DosFilesTest, HandlesRunOutAtFifteenOpenFiles) {
  put("A.BIN", "a");
  for (int i = 0; i < 15; ++i) ASSERT_GE(dos::openFile("A.BIN", dos::READ_ONLY), 5);
  EXPECT_EQ(dos::openFile("A.BIN", dos::READ_ONLY), -1);
}

TEST_F(DosFilesTest, AnInjectedFailureHitsTheChosenCallOnce) {
  put("A.BIN", "abcdef");
  using Call = pc::DosFiles::Call;
  pcm->m->files.failCall(Call::READ, 1);
  int16_t h = dos::openFile("A.BIN", dos::READ_ONLY);
  char buf[2];
  EXPECT_EQ(dos::readFile(h, buf, 2), 2);   // let through
  EXPECT_EQ(dos::readFile(h, buf, 2), -1);  // fails
  EXPECT_EQ(dos::readFile(h, buf, 2), 2);   // and only once
  pcm->m->files.failCall(Call::CLOSE);
  EXPECT_EQ(dos::closeFile(h), -1);
  EXPECT_EQ(pcm->m->files.openCount(), 0);  // the handle went back all the same
  pcm->m->files.failCall(Call::OPEN);
  EXPECT_EQ(dos::openFile("A.BIN", dos::READ_ONLY), -1);
}

TEST_F(DosFilesTest, StandardErrorGoesToTheHostStream) {
  std::ostringstream err;
  pcm->m->files.setStandardStreams(nullptr, &err);
  EXPECT_EQ(dos::writeFile(dos::STDERR, "Invalid section.\n", 17), 17);
  EXPECT_EQ(err.str(), "Invalid section.\n");
}

// A host that keeps the files elsewhere (the browser's storage) copies a file once it is
// closed after writing; it must hear of every such file, with every byte in it, and of no
// file that was only read.
TEST_F(DosFilesTest, AFileOpenedForWritingIsToldOfOnceClosedWithAllItsBytes) {
  using Call = pc::DosFiles::Call;
  struct Case {
    const char* what;
    std::function<int16_t()> open;
    const char* bytes;         // written before the close (nullptr: nothing)
    const char* toldContents;  // what the listener must find, nullptr: not told at all
  };
  const Case cases[] = {
      {"created and written", [] { return dos::createFile("NEW.CFG", dos::NORMAL_ATTRIBUTES); }, "xyz", "xyz"},
      {"created, nothing written", [] { return dos::createFile("NEW.CFG", dos::NORMAL_ATTRIBUTES); }, nullptr, ""},
      {"opened to read and write", [] { return dos::openFile("NEW.CFG", dos::READ_WRITE); }, "xy", "xyc"},
      {"opened to write", [] { return dos::openFile("NEW.CFG", dos::WRITE_ONLY); }, nullptr, "abc"},
      {"opened to read", [] { return dos::openFile("NEW.CFG", dos::READ_ONLY); }, nullptr, nullptr},
      {"create refused", [this] { pcm->m->files.failCall(Call::CREATE); return dos::createFile("NEW.CFG", 0); },
       nullptr, nullptr},
      {"close fails", [this] { pcm->m->files.failCall(Call::CLOSE); return dos::createFile("NEW.CFG", 0); },
       "q", "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("NEW.CFG", "abc");
    std::vector<std::string> told;
    pcm->m->files.setWriteListener([&](const fs::path& path) {
      EXPECT_EQ(path, dir / "NEW.CFG");
      told.push_back(contents("NEW.CFG"));
    });
    int16_t h = c.open();
    if (c.bytes) {
      auto n = static_cast<uint16_t>(std::strlen(c.bytes));
      EXPECT_EQ(dos::writeFile(h, c.bytes, n), n);
    }
    EXPECT_TRUE(told.empty());  // nothing before the close
    dos::closeFile(h);
    dos::closeFile(h);  // a second close of the same handle tells nothing more
    if (c.toldContents) {
      EXPECT_EQ(told, std::vector<std::string>{c.toldContents});
    } else {
      EXPECT_TRUE(told.empty());
    }
  }
}

}  // namespace
