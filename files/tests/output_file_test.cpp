/*
 * Runs the writer against real files, links, FIFOs and device nodes in a scratch folder, checking
 * both what lands on the disk and what is reported. The fixture makes a fresh folder for each
 * test, and its helpers look at the disk by their own means rather than through the writer. Two
 * tests run tables of cases, emptying the folder before each one; the others follow a single
 * output through its open, write and commit or its abandonment. Listing the folder afterwards
 * shows whether a temporary stayed behind.
 */
#include "files/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  // mkdtemp writes the chosen name over the XXXXXX in the string itself, so the pattern must be a
  // writable string, and `dir` is taken from it only afterwards.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "output-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  // The owner's permissions are added back first, since a folder without them cannot be emptied;
  // the error codes keep a failed cleanup from throwing.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before the caller's next line. An existing file is truncated and keeps its mode.
  void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // Reads until end of file: on a FIFO that means until the writer closes its end. A file that
  // cannot be opened gives an empty string.
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Sorted because a directory is listed in no fixed order; dot files are included, so a named
  // temporary shows up here.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // lstat, so that a link reports itself and not its target. For a missing path the mode stays 0,
  // which matches no kind of file.
  static mode_t modeOf(const fs::path& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode;
  }
  fs::path dir;
};

// What each kind of path becomes: the bytes land where the path leads, and the path stays
// the kind of thing it was.
TEST_F(OutputFileTest, EachKindOfPathIsWrittenAsWhatItIs) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;   // makes `out` (and whatever it leads to)
    const char* landsIn;                           // the file that must hold the bytes
    std::function<void(const fs::path&)> check;  // what `out` must still be
  };
  const Case cases[] = {
      {"no file yet", [](const fs::path&) {}, "out", [](const fs::path& p) { EXPECT_TRUE(S_ISREG(modeOf(p))); }},
      {"a regular file, replaced whole, keeping its mode",
       [this](const fs::path& p) {
         // At 22 bytes this is longer than the 9 of "new bytes", so an overwrite without
         // truncation would leave a visible tail.
         put(p, "an old and longer text");
         // Differs from the 0644 a new file would get under a umask of 022, so a mode that was not
         // carried over is noticed.
         fs::permissions(p, fs::perms(0640));
       },
       "out", [](const fs::path& p) { EXPECT_EQ(modeOf(p) & 07777, 0640u); }},
      {"a link to a file: the target is replaced, the link stays",
       [this](const fs::path& p) {
         put(dir / "target", "old");
         fs::create_symlink("target", p);
       },
       "target", [](const fs::path& p) { EXPECT_TRUE(S_ISLNK(modeOf(p))); }},
      {"a link to a link to a file in another folder",
       [this](const fs::path& p) {
         fs::create_directory(dir / "sub");
         put(dir / "sub" / "target", "old");
         fs::create_symlink("sub/target", dir / "middle");
         fs::create_symlink(dir / "middle", p);
       },
       "sub/target", [](const fs::path& p) { EXPECT_TRUE(S_ISLNK(modeOf(p))); }},
      {"a dangling link: its target is made",
       [](const fs::path& p) { fs::create_symlink("made", p); }, "made",
       [](const fs::path& p) { EXPECT_TRUE(S_ISLNK(modeOf(p))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directory(dir);
    fs::path out = dir / "out";
    c.make(out);
    files::Outcome o = files::writeFile(out, std::string_view("new bytes"));
    EXPECT_TRUE(o.ok()) << o.reason;
    EXPECT_EQ(contents(dir / c.landsIn), "new bytes");
    c.check(out);
    for (const std::string& name : names()) EXPECT_NE(name[0], '.') << "a temporary was left: " << name;
  }
}

TEST_F(OutputFileTest, WhatCannotBeReplacedIsRefusedAndLeftAsItWas) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a read-only file (even for root)",
       [this](const fs::path& p) {
         put(p, "keep");
         // access() lets root write here, so for root the refusal rests on the mode bits: 0444 &
         // 0222 is 0.
         fs::permissions(p, fs::perms(0444));
       },
       "is read-only, so it is left as it is"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
      {"a file in a missing folder", [](const fs::path&) {}, "cannot be created: its folder does not exist"},
      {"a loop of links",
       [this](const fs::path& p) {
         fs::create_symlink("other", p);
         fs::create_symlink("out", dir / "other");
       },
       "cannot be created: too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directory(dir);
    // The word "missing" in a case's label chooses the path under `no`, a folder that is not
    // created; rewording that label changes what the case tests.
    fs::path out = std::string(c.what).find("missing") != std::string::npos ? dir / "no" / "out" : dir / "out";
    c.make(out);
    // Taken after the case is set up and compared while `f` still exists, so the refused open
    // itself must leave nothing behind, without help from the destructor.
    auto before = names();
    files::OutputFile f;
    EXPECT_FALSE(f.open(out));
    EXPECT_EQ(f.outcome().status, files::EXIT_CANNOT_CREATE);
    EXPECT_EQ(f.outcome().reason, c.reason);
    EXPECT_EQ(names(), before);
    std::error_code ec;
    if (fs::is_regular_file(out, ec)) {
      EXPECT_EQ(contents(out), "keep");
    }
  }
}

// The old file stays whole until the very end: while the new one is written, when the
// writer gives up, and when the writer fails.
TEST_F(OutputFileTest, AFileIsReplacedOnlyWhenEveryByteWasWritten) {
  fs::path out = dir / "ZEPHY.CFG";
  for (int ending = 0; ending < 3; ++ending) {
    SCOPED_TRACE(ending);
    put(out, "old");
    {
      // The inner block ends the writer's life before the checks below, which is what makes ending
      // 2 an abandonment.
      files::OutputFile f;
      ASSERT_TRUE(f.open(out));
      EXPECT_TRUE(f.write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("new!"), 4)));
      // Pushes the four bytes out of the stdio buffer; otherwise the old text could still be there
      // merely because nothing had been written yet.
      std::fflush(f.stream());
      EXPECT_EQ(contents(out), "old");  // not yet
      if (ending == 0) {
        EXPECT_TRUE(f.commit());
      } else if (ending == 1) {
        // The recorded failure makes commit() skip the sync and the rename, close the stream and
        // return false.
        f.fail(ENOSPC);
        EXPECT_FALSE(f.commit());
        EXPECT_EQ(f.outcome().status, files::EXIT_IO_ERROR);
        EXPECT_EQ(f.outcome().reason, "cannot be written: no space left on device");
      }  // ending 2: given up, by the destructor
    }
    EXPECT_EQ(contents(out), ending == 0 ? "new!" : "old");
    EXPECT_EQ(names(), std::vector<std::string>{"ZEPHY.CFG"});
  }
}

TEST_F(OutputFileTest, AFifoIsWrittenInPlaceToItsReader) {
  fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Needs its own thread: opening a FIFO for writing blocks until a reader has it open, and the
  // reader in turn waits for the writer to close.
  auto reader = std::async(std::launch::async, [&] { return contents(fifo); });
  files::OutputFile f;
  ASSERT_TRUE(f.open(fifo));
  EXPECT_TRUE(f.inPlace());
  EXPECT_FALSE(f.seekable());
  f.write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("through"), 7));
  EXPECT_TRUE(f.commit()) << f.outcome().reason;
  // Must follow commit(), whose fclose gives the reader its end of file; asked for earlier, the
  // result would never come.
  EXPECT_EQ(reader.get(), "through");
  EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

// Devices made in the scratch folder (never the machine's own /dev): the null device takes
// the bytes and stays a device; the full device's failure is told as a full disk, and the
// device is not removed.
TEST_F(OutputFileTest, ADeviceStaysADeviceAndItsFailureIsTold) {
  if (::mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      ::mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "devices cannot be made here: " << files::reasonOf(errno);
  // 65536 bytes, more than a usual stdio buffer holds, so the device can refuse during write()
  // itself; writeFile ignores that result because the outcome keeps the first failure.
  std::string big(1 << 16, 'x');
  files::Outcome toNull = files::writeFile(dir / "null", big);
  EXPECT_TRUE(toNull.ok()) << toNull.reason;
  files::Outcome toFull = files::writeFile(dir / "full", big);
  EXPECT_EQ(toFull.status, files::EXIT_IO_ERROR);
  EXPECT_EQ(toFull.reason, "cannot be written: no space left on device");
  for (const char* name : {"null", "full"}) EXPECT_TRUE(S_ISCHR(modeOf(dir / name))) << name;
  EXPECT_EQ(names(), (std::vector<std::string>{"full", "null"}));
}

TEST_F(OutputFileTest, LeftoverTemporariesAreFoundBesideTheirFile) {
  put(dir / ".ZEPHY.EXE.a1B2c3", "half");
  put(dir / ".ZEPHY.EXE.toolong1", "not ours");
  put(dir / ".OTHER.EXE.a1B2c3", "not ours");
  auto found = files::leftoverTemporaries(dir / "ZEPHY.EXE");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].filename(), ".ZEPHY.EXE.a1B2c3");
}

}  // namespace
