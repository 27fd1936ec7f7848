// zephy-pack as a user runs it: its commands, exit codes, and what it writes or leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <future>

#include "tools/pack/issue_builder.h"
#include "tools/pack/issue_listing.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::Bytes;
using testing::ScratchFolder;
using testing::textOf;

// Googletest makes a new fixture object for each test, so changes to one test's files never reach
// another. SetUp lays out a bare program, two article files and a manifest; a test then alters or
// adds files, calls `run`, and checks the exit code, the captured text and the files left behind.
// The codes expected here are 0 for success, 1 for a refusal or damaged input, and 64 for a bad
// command line. Check `out` and `err` before the next `run`, which overwrites both.
class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size is fixed because tests quote it: an issue packed behind 5000 bytes starts at byte
    // 5000, and the damage messages count from there.
    folder.write("zephy", testing::bareProgram(5000));
    folder.write("issue/a.txt", "Hello from the Zephyrine team.\n");
    folder.write("issue/art.ans", "\x1B[1;33mZ\x1B[0m");
    std::string m;
    for (int k = 0; k < 9; ++k)
      m += "[[section]]\nname = \"S" + std::to_string(k) + "\"\n[[section.article]]\ntitle = \"Title " +
           std::to_string(k) + "\"\nauthor = \"the Zephyrine team\"\nfile = \"" + (k == 4 ? "art.ans" : "a.txt") +
           "\"\n";
    folder.write("issue/manifest.toml", m);
  }

  // Runs zephy-pack in the scratch folder; its output is kept in `out` and `err`.
  // `prefix` goes before the program: "timeout 20 " for a run that might hang.
  int run(const std::string& arguments, const std::string& prefix = "") {
    // The `cd` comes first, so relative names in `arguments` and both redirected files land in the
    // scratch folder. `arguments` goes to the shell unquoted: it is split at spaces, and `-o ''`
    // passes an empty name.
    std::string command = "cd '" + folder.path().string() + "' && " + prefix + "'" ZEPHY_PACK "' " + arguments +
                          " >stdout.txt 2>stderr.txt";
    // `std::system` returns a wait status, not an exit code, so it has to be unpacked below.
    int status = std::system(command.c_str());
    out = textOf(folder.read("stdout.txt"));
    err = textOf(folder.read("stderr.txt"));
    // A shell that did not exit normally gives -1, which no test expects, so it can't pass for a
    // refusal's 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool exists(const std::string& name) { return std::filesystem::exists(folder / name); }

  ScratchFolder folder;
  // Both hold the last run only, which is why the assertions on exit codes can print `err` as
  // their explanation.
  std::string out, err;
};

// The packed file is checked twice: through `listIssue` directly, then through the `list`
// command's text, so a fault in the command's printing shows apart from one in the packing.
TEST_F(CommandLineTest, BuildWritesAPackedProgramThatListShows) {
  ASSERT_EQ(run("build issue/manifest.toml --program zephy"), 0) << err;
  // Without `-o`, the output is ZEPHY.EXE in the current folder; the tests for refused builds rely
  // on this name when they check that nothing was written.
  ASSERT_TRUE(exists("ZEPHY.EXE"));
  IssueListing listing = listIssue(folder.read("ZEPHY.EXE"));
  EXPECT_TRUE(listing.sound()) << listing.stop;
  EXPECT_EQ(listing.issueOffset, 5000u);
  EXPECT_EQ(listing.articles.size(), 9u);

  EXPECT_EQ(run("list ZEPHY.EXE"), 0) << err;
  EXPECT_NE(out.find("issue at 5000"), std::string::npos) << out;
  // Section 4 is the entry made from the coloured art.ans, the one article that doesn't come from
  // a.txt.
  EXPECT_NE(out.find("Title 4"), std::string::npos) << out;
  EXPECT_NE(out.find("AttrText"), std::string::npos) << out;
  EXPECT_NE(out.find("the Zephyrine team"), std::string::npos) << out;
}

TEST_F(CommandLineTest, BuildWritesWhereOutSays) {
  ASSERT_EQ(run("build issue/manifest.toml -o dist.exe --program zephy"), 0) << err;
  EXPECT_TRUE(exists("dist.exe"));
  // `-o` replaces the default name rather than adding a second output.
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

TEST_F(CommandLineTest, ARefusedBuildWritesNothingAndLeavesAnOldFileAlone) {
  // The old file has to exist before the refused build, to show that a refusal neither truncates
  // nor replaces it.
  folder.write("ZEPHY.EXE", "the old one");
  // Ninety characters overrun a text line; since eight sections share this file, the one fault
  // could be reported eight times.
  folder.write("issue/a.txt", std::string(90, 'x') + "\n");
  EXPECT_EQ(run("build issue/manifest.toml --program zephy"), 1);
  // Eight articles use a.txt: one refusal, naming the first manifest line and the others.
  EXPECT_NE(err.find("issue/manifest.toml:6: issue/a.txt:1: the line is 90 columns wide"), std::string::npos) << err;
  EXPECT_NE(err.find("(also the file of the articles at lines 12, 18, 24, 36, 42, 48 and 54)"), std::string::npos)
      << err;
  EXPECT_NE(err.find("zephy-pack: 1 refusal; nothing written"), std::string::npos) << err;
  EXPECT_EQ(textOf(folder.read("ZEPHY.EXE")), "the old one");
  // The five are zephy, issue, ZEPHY.EXE, stdout.txt and stderr.txt. A temporary file left by the
  // refused build would make a sixth.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);  // nothing left over
}

TEST_F(CommandLineTest, OneRunReportsTheManifestsFaultsAndTheArticlesAlike) {
  std::string m = textOf(folder.read("issue/manifest.toml"));
  m.replace(m.find("Title 0"), 7, std::string(41, 'T'));
  folder.write("issue/manifest.toml", m);
  // The escape sequence moves the cursor to row 500, column 1, and the `x` then marks that row, so
  // a few bytes make art 500 rows high. This second fault lies in an article file, and must be
  // reported although the manifest already has one.
  folder.write("issue/art.ans", "\x1B[500;1Hx");
  EXPECT_EQ(run("build issue/manifest.toml --program zephy"), 1);
  EXPECT_NE(err.find("manifest.toml:4: the title has 41 characters"), std::string::npos) << err;
  EXPECT_NE(err.find("art.ans:500: the art reaches row 500"), std::string::npos) << err;
}

// The issue goes into the output's temporary as it is made; a FIFO, written in place, gets the
// packed program only once it is whole, from the same bytes; and pictures converted on one
// thread or on several make the same file.
TEST_F(CommandLineTest, BuildWritesTheSameBytesIntoAFifoAndOnAnyNumberOfThreads) {
  std::string m = textOf(folder.read("issue/manifest.toml"));
  // Three pictures give `--jobs 3` several conversions to share out. Each n makes different
  // pixels, so pictures stored in the wrong order would change the packed bytes.
  for (int n : {1, 2, 3}) {
    Bytes rgb(320 * 200 * 3);
    // A row is 320 * 3 = 960 bytes, so `i / 960` is the row number and shifts the pattern from row
    // to row. The sum can reach 252 + 199 = 451, which the cast wraps modulo 256.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * n % 253 + i / 960);
    folder.write("issue/p" + std::to_string(n) + ".png", testing::pngOf(320, 200, PNG_FORMAT_RGB, rgb));
    // Each pass replaces the first `"a.txt"` still present, so p1, p2 and p3 go to sections 0, 1
    // and 2. The quotes are part of the match, hence the length 7.
    m.replace(m.find("\"a.txt\""), 7, "\"p" + std::to_string(n) + ".png\"");
  }
  folder.write("issue/manifest.toml", m);
  // This one-thread build to a regular file is the reference that both later outputs are compared
  // with.
  ASSERT_EQ(run("build issue/manifest.toml --program zephy --jobs 1"), 0) << err;
  ASSERT_EQ(run("build issue/manifest.toml -o many.exe --program zephy --jobs 3"), 0) << err;
  EXPECT_EQ(folder.read("many.exe"), folder.read("ZEPHY.EXE"));

  ASSERT_EQ(::mkfifo((folder / "pipe.exe").c_str(), 0600), 0);
  // The reader needs its own thread: opening a FIFO for reading blocks until a writer opens it,
  // and so does the writer's open until there is a reader. Started after the build, it would never
  // be reached.
  auto piped = std::async(std::launch::async, [&] { return folder.read("pipe.exe"); });
  EXPECT_EQ(run("build issue/manifest.toml -o pipe.exe --program zephy", "timeout 20 "), 0) << err;
  // Should the build never have opened the FIFO, its reader is let go.
  while (piped.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    // With `O_NONBLOCK` this open succeeds only if a reader is there, and fails at once otherwise.
    // Opening and closing the write end gives a blocked reader its end of file. Without this, a
    // failed build would hang the test, since `get`, and even the future's destructor, waits for
    // the thread.
    int fd = ::open((folder / "pipe.exe").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(piped.get(), folder.read("ZEPHY.EXE"));
  struct stat st;
  ASSERT_EQ(::stat((folder / "pipe.exe").c_str(), &st), 0);
  // It must still be a FIFO afterwards: a build that renamed its temporary over the name would
  // have left a regular file.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(CommandLineTest, ABuildWithoutItsProgramWritesNothing) {
  // The manifest and its articles are good here, so the missing program is the sole cause of the
  // refusal.
  EXPECT_EQ(run("build issue/manifest.toml --program missing"), 1);
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

TEST_F(CommandLineTest, RawAppendsTheBytesUncheckedAndListSaysWhereTheyStop) {
  // The explicit length 3 keeps the zero byte, at which a plain C string would end. The bytes are
  // a little-endian count of 2 and then a single byte of the first entry.
  folder.write("bad.bin", std::string("\x02\x00\x41", 3));
  ASSERT_EQ(run("raw bad.bin --program zephy"), 0) << err;
  Bytes packed = folder.read("ZEPHY.EXE");
  // 5000 bytes of program plus the three raw ones: `raw` accepts them with exit code 0 although
  // they form no whole index.
  ASSERT_EQ(packed.size(), 5003u);
  EXPECT_EQ(textOf(std::span(packed).subspan(5000)), std::string("\x02\x00\x41", 3));

  // `list` does check, and reports the damage on standard output as part of the listing. The count
  // takes bytes 5000 and 5001, so the entries begin at 5002 and the file ends one byte into them.
  EXPECT_EQ(run("list ZEPHY.EXE"), 1);
  EXPECT_NE(out.find("damaged: the index stops here: the file ends at byte 5003, inside the 2 entries of section 0"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("error 2 (Error reading index file.)"), std::string::npos) << out;
}

TEST_F(CommandLineTest, RawWithoutItsIssueWritesNothing) {
  EXPECT_EQ(run("raw nothing.bin --program zephy"), 1);
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

TEST_F(CommandLineTest, ListOfAFileThatIsNoProgramSaysSo) {
  folder.write("notes.txt", "just words");
  // A file that can be read but holds no program, and one that is missing, both end with 1.
  // Neither is a fault of the command line, which would be 64.
  EXPECT_EQ(run("list notes.txt"), 1);
  EXPECT_NE(out.find("not a Zephyrine program"), std::string::npos) << out;
  EXPECT_EQ(run("list missing.exe"), 1);
}

TEST_F(CommandLineTest, ANamedPipeAsAnArticleIsRefusedRatherThanWaitedFor) {
  ASSERT_EQ(::mkfifo((folder / "issue/pipe.txt").c_str(), 0600), 0);
  std::string m = textOf(folder.read("issue/manifest.toml"));
  m.replace(m.find("a.txt"), 5, "pipe.txt");
  folder.write("issue/manifest.toml", m);
  // `timeout` ends a zephy-pack that waits for a writer with 124.
  EXPECT_EQ(run("build issue/manifest.toml --program zephy", "timeout 20 "), 1);
  EXPECT_NE(err.find("manifest.toml:6: issue/pipe.txt: is a named pipe, not a regular file"), std::string::npos) << err;
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

TEST_F(CommandLineTest, EveryCommandRefusesADeviceOrAPipeBeforeReadingIt) {
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  // Between them the rows put a device or a pipe in each place where a command takes an input: the
  // manifest, the program, the raw issue and the listed file. /dev/zero never ends and a pipe
  // without a writer never begins, so reading either would hang or grow without limit; `timeout`
  // turns that into a failed row.
  for (const char* arguments : {"build /dev/zero --program zephy", "build pipe --program zephy",
                                "build issue/manifest.toml --program /dev/zero", "raw /dev/zero --program zephy",
                                "raw issue/a.txt --program pipe", "list /dev/zero", "list pipe"}) {
    EXPECT_EQ(run(arguments, "timeout 20 "), 1) << arguments;
    EXPECT_TRUE(err.find(": is a device, not a regular file") != std::string::npos ||
                err.find(": is a named pipe, not a regular file") != std::string::npos)
        << arguments << ": " << err;
    EXPECT_FALSE(exists("ZEPHY.EXE")) << arguments;
  }
}

TEST_F(CommandLineTest, ListSaysWhichSectionHasNoArticleAndWhatChoosingItDoes) {
  // Sections 0 and 2 hold one article each, and the rest none.
  IssueSections sections;
  // One line of 80 characters is the whole article. `push_back` goes to sections 0 and 2 alone,
  // leaving seven sections empty.
  sections[0].push_back({"First", "the Zephyrine team", Article{PlainText, 1, Bytes(80, 'x')}});
  sections[2].push_back({"Third", "the Zephyrine team", Article{PlainText, 1, Bytes(80, 'y')}});
  folder.write("issue.bin", assembleIssue(sections));
  // `raw` is used so that the empty sections reach the file unchecked.
  ASSERT_EQ(run("raw issue.bin --program zephy"), 0) << err;
  // Empty sections count as problems, so the exit code is 1 even though the whole index can be
  // read.
  EXPECT_EQ(run("list ZEPHY.EXE"), 1);
  const std::string none = "no article: choosing it, the magazine stops with error 11 (Invalid section.)";
  // In the table, in its place among the entries, and among the problems.
  size_t first = out.find("First"), third = out.find("Third");
  // The leading spaces and the dash tie the match to a table row; the same sentence also stands in
  // the `problem:` lines further on.
  size_t section1 = out.find("      1     -  " + none + "\n");
  size_t section8 = out.find("      8     -  " + none + "\n");
  ASSERT_NE(section1, std::string::npos) << out;
  // Comparing positions in the text proves the order: First from section 0, the empty section 1,
  // Third from section 2, then the empty section 3.
  EXPECT_LT(first, section1) << out;
  EXPECT_LT(section1, third) << out;
  EXPECT_LT(third, out.find("      3     -  ")) << out;
  EXPECT_NE(section8, std::string::npos) << out;
  for (int k : {1, 3, 4, 5, 6, 7, 8})
    EXPECT_NE(out.find("problem: section " + std::to_string(k) + ": " + none), std::string::npos) << out;
  // Sections that do hold an article must not be named as problems.
  EXPECT_EQ(out.find("problem: section 0:"), std::string::npos) << out;
  EXPECT_EQ(out.find("problem: section 2:"), std::string::npos) << out;
}

TEST_F(CommandLineTest, ExtractWritesSourcesThatBuildPacksAgainByteForByte) {
  ASSERT_EQ(run("build issue/manifest.toml --program zephy"), 0) << err;
  ASSERT_EQ(run("extract ZEPHY.EXE sources"), 0) << err;
  // Eight entries share one text file, and the art is written twice, as the XBin that the manifest
  // uses and an ANSI copy to look at: three files for nine articles.
  EXPECT_NE(out.find("sources/issue.toml: 9 articles from ZEPHY.EXE, 3 files beside it"), std::string::npos) << out;
  EXPECT_EQ(err, "");
  ASSERT_EQ(run("build sources/issue.toml -o again.exe --program zephy"), 0) << err;
  // Comparing whole programs covers the index as well as the articles, so changed titles, authors,
  // offsets or sharing would show.
  EXPECT_EQ(folder.read("again.exe"), folder.read("ZEPHY.EXE"));
}

TEST_F(CommandLineTest, ExtractRefusesAFolderThatHoldsFilesUnlessForced) {
  ASSERT_EQ(run("build issue/manifest.toml --program zephy"), 0) << err;
  // Any file makes the folder count as not empty, even one whose name `extract` would not use.
  folder.write("sources/notes.txt", "mine");
  EXPECT_EQ(run("extract ZEPHY.EXE sources"), 1);
  EXPECT_NE(err.find("error: sources: is not empty"), std::string::npos) << err;
  EXPECT_FALSE(exists("sources/issue.toml"));
  EXPECT_EQ(run("extract ZEPHY.EXE sources --force"), 0) << err;
  EXPECT_TRUE(exists("sources/issue.toml"));
  // `--force` writes among the files already there; it does not clear the folder first.
  EXPECT_EQ(textOf(folder.read("sources/notes.txt")), "mine");
}

// extract writes each file as it makes it: stopped by a link where a subfolder goes, it says
// what it wrote before, and writes no manifest.
TEST_F(CommandLineTest, ExtractStoppedOnTheWayNamesWhatItWrote) {
  ASSERT_EQ(run("build issue/manifest.toml --program zephy"), 0) << err;
  std::filesystem::create_directories(folder / "elsewhere");
  std::filesystem::create_directories(folder / "sources");
  // The link takes the name of the subfolder for art. Sections 0 to 3 come first and share one
  // text, so exactly one file is written before section 4 meets the link.
  std::filesystem::create_directory_symlink(folder / "elsewhere", folder / "sources/art");
  // `--force` is needed to get this far, since the link already makes `sources` a folder that
  // isn't empty. It does not permit writing through a link.
  EXPECT_EQ(run("extract ZEPHY.EXE sources --force"), 1);
  EXPECT_NE(err.find("sources/art: is not a folder (a link, or a file): extract writes nothing through it\n"
                     "  stopped with 1 file written and no issue.toml: articles/title-0.txt"),
            std::string::npos)
      << err;
  EXPECT_FALSE(exists("sources/issue.toml"));
  // Had the link been followed, the art would have landed here, outside the chosen folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder / "elsewhere"));
}

TEST_F(CommandLineTest, ExtractOfADamagedIssueWritesWhatItCanSaysWhereItStopsAndExits1) {
  folder.write("bad.bin", std::string("\x02\x00\x41", 3));
  ASSERT_EQ(run("raw bad.bin --program zephy"), 0) << err;
  EXPECT_EQ(run("extract ZEPHY.EXE sources"), 1);
  // An entry is 87 bytes, so two of them need bytes 5002 to 5002 + 174 = 5176, and the file ends
  // at 5003.
  EXPECT_NE(err.find("error: the index stops here: the file ends at byte 5003, inside the 2 entries of section 0 "
                     "(bytes 5002 to 5176)"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("(0 of the 2 entries of section 0 were read)"), std::string::npos) << err;
  EXPECT_NE(err.find("zephy-pack: ZEPHY.EXE is damaged; wrote what could be read"), std::string::npos) << err;
  // A manifest is written even with no entry read, as long as the index could be begun; the exit
  // code alone tells a script that it is incomplete.
  EXPECT_TRUE(exists("sources/issue.toml"));
}

TEST_F(CommandLineTest, ExtractOfAFileWithoutAnIssueWritesNothing) {
  folder.write("notes.txt", "just words");
  // In turn: a file that is no program, a program with no issue behind it, a missing file and a
  // device. For none of them may even the output folder be made.
  for (const char* file : {"notes.txt", "zephy", "missing.exe", "/dev/zero"}) {
    EXPECT_EQ(run(std::string("extract ") + file + " sources", "timeout 20 "), 1) << file;
    EXPECT_NE(err.find("error: "), std::string::npos) << file;
    EXPECT_FALSE(exists("sources")) << file;
  }
}

TEST_F(CommandLineTest, HelpNamesExtractAndTheGuideAndExtractsOwnHelpSaysWhatItWrites) {
  ASSERT_EQ(run("--help"), 0);
  EXPECT_NE(out.find("extract"), std::string::npos) << out;
  EXPECT_NE(out.find("DIR/issue.toml"), std::string::npos) << out;
  for (const char* guide : {"docs/making-an-issue.md", "/usr/share/doc/zephyrine/"})
    EXPECT_NE(out.find(guide), std::string::npos) << guide << "\n" << out;
  ASSERT_EQ(run("extract --help"), 0);
  for (const char* part : {"FILE", "DIR", "--force", "byte for byte", "Exit codes"})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
}

// `html` as extract is: the same folder rule, the same damage reported, and its own help.
TEST_F(CommandLineTest, HtmlWritesAPageAnArticleAndAnIndexThatLinksThem) {
  ASSERT_EQ(run("build issue/manifest.toml --program zephy"), 0) << err;
  ASSERT_EQ(run("html ZEPHY.EXE web"), 0) << err;
  // Eight entries share one text: two pages, the stylesheet and the font beside the index.
  EXPECT_NE(out.find("web/index.html: 2 pages for 9 entries from ZEPHY.EXE, 4 files beside it"), std::string::npos)
      << out;
  EXPECT_EQ(err, "");
  std::string index = textOf(folder.read("web/index.html"));
  // The links are relative to the index, so the folder can be moved or served from anywhere.
  EXPECT_NE(index.find("<a href=\"articles/title-0.html\">Title 0</a>"), std::string::npos) << index;
  EXPECT_NE(index.find("<a href=\"articles/title-4.html\">Title 4</a>"), std::string::npos) << index;
  EXPECT_TRUE(exists("web/articles/title-0.html") && exists("web/articles/title-4.html"));
  EXPECT_TRUE(exists("web/zephyrine.css"));
}

TEST_F(CommandLineTest, HtmlRefusesAFolderThatHoldsFilesUnlessForced) {
  ASSERT_EQ(run("build issue/manifest.toml --program zephy"), 0) << err;
  folder.write("web/notes.txt", "mine");
  EXPECT_EQ(run("html ZEPHY.EXE web"), 1);
  EXPECT_NE(err.find("error: web: is not empty: html writes into a new or empty folder only"), std::string::npos) << err;
  EXPECT_FALSE(exists("web/index.html"));
  // Once forced, the page files are added and the editor's notes.txt stays as it was.
  EXPECT_EQ(run("html ZEPHY.EXE web --force"), 0) << err;
  EXPECT_TRUE(exists("web/index.html"));
  EXPECT_EQ(textOf(folder.read("web/notes.txt")), "mine");
}

TEST_F(CommandLineTest, HtmlOfADamagedIssueWritesWhatItCanAndExits1) {
  folder.write("bad.bin", std::string("\x02\x00\x41", 3));
  ASSERT_EQ(run("raw bad.bin --program zephy"), 0) << err;
  // The same three bytes that `extract` is tested with: both commands must report the damage in
  // the same words and still write an index.
  EXPECT_EQ(run("html ZEPHY.EXE web"), 1);
  EXPECT_NE(err.find("error: the index stops here: the file ends at byte 5003"), std::string::npos) << err;
  EXPECT_NE(err.find("zephy-pack: ZEPHY.EXE is damaged; wrote what could be read"), std::string::npos) << err;
  EXPECT_TRUE(exists("web/index.html"));
  // Unlike the damaged issue above, these two inputs have no issue at all, so there is nothing to
  // show and no folder may appear.
  for (const char* file : {"notes.txt", "zephy"}) {
    folder.write("notes.txt", "just words");
    EXPECT_EQ(run(std::string("html ") + file + " nothing"), 1) << file;
    EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
    EXPECT_FALSE(exists("nothing")) << file;
  }
}

TEST_F(CommandLineTest, HelpNamesHtmlAndHtmlsOwnHelpSaysWhatItWrites) {
  ASSERT_EQ(run("--help"), 0);
  EXPECT_NE(out.find("html"), std::string::npos) << out;
  EXPECT_NE(out.find("static web edition"), std::string::npos) << out;
  ASSERT_EQ(run("html --help"), 0);
  for (const char* part : {"FILE", "DIR", "--force", "index.html", "No page", "Exit codes"})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
}

TEST_F(CommandLineTest, BuildRefusesEveryFileOutsideTheManifestsFolderUnlessAllowed) {
  folder.write("secret.txt", "A file of the editor's own.\n");
  // A link's relative target is taken from the folder that holds the link, so `issue/up` leads to
  // the scratch folder itself. "up/secret.txt" therefore has no `..` in it and still leaves the
  // manifest's folder, which a check of the path's text alone would miss.
  std::filesystem::create_symlink("..", folder / "issue/up");
  std::string m = textOf(folder.read("issue/manifest.toml"));
  // The file keys of sections 0, 1 and 2, on lines 6, 12 and 18.
  const std::string absolute = (folder / "secret.txt").string();
  for (const std::string& path : {std::string("../secret.txt"), std::string("up/secret.txt"), absolute})
    m.replace(m.find("\"a.txt\""), 7, "\"" + path + "\"");
  folder.write("issue/manifest.toml", m);

  // All three refusals must come from one run, each with its own line, rather than the build
  // stopping at the first.
  EXPECT_EQ(run("build issue/manifest.toml --program zephy"), 1);
  for (const std::string& refusal : std::vector<std::string>{
           "issue/manifest.toml:6: the article's file \"../secret.txt\" leads outside the manifest's folder",
           "issue/manifest.toml:12: the article's file \"up/secret.txt\" leads outside the manifest's folder",
           "issue/manifest.toml:18: the article's file \"" + absolute + "\" leads outside the manifest's folder",
           "zephy-pack: 3 refusals; nothing written"})
    EXPECT_NE(err.find(refusal), std::string::npos) << refusal << "\n" << err;
  EXPECT_FALSE(exists("ZEPHY.EXE"));

  ASSERT_EQ(run("build issue/manifest.toml --program zephy --allow-outside"), 0) << err;
  // Text is stored as plain characters, so the sentence can be searched for in the packed bytes;
  // finding it shows that the outside file was really read.
  EXPECT_NE(textOf(folder.read("ZEPHY.EXE")).find("A file of the editor's own."), std::string::npos);
  ASSERT_EQ(run("build --help"), 0);
  EXPECT_NE(out.find("--allow-outside"), std::string::npos) << out;
}

// One row of the table below; `name` also becomes the last part of the test's name.
struct Usage {
  const char* name;
  const char* arguments;
  int exitCode;
  const char* says = "";  // part of what it writes to standard error
};

// `WithParamInterface` is used because `CommandLineTest` already derives from `::testing::Test`;
// `TestWithParam` would bring in that base a second time.
class UsageTest : public CommandLineTest, public ::testing::WithParamInterface<Usage> {};

// The expected code comes from the row because Help is in the same table and ends with 0.
TEST_P(UsageTest, ABadCommandLineEndsWith64) {
  EXPECT_EQ(run(GetParam().arguments), GetParam().exitCode) << err;
  EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
  // Several rows name a valid manifest and program, so this shows that the command line is refused
  // before any packing begins.
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

// Googletest requires the row names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(CommandLines, UsageTest,
                         ::testing::Values(Usage{"Nothing", "", 64},
                                           Usage{"UnknownCommand", "pack x", 64,
                                                 "zephy-pack: 'pack' is not a command; the commands are build, raw, "
                                                 "list, extract, html\nRun with --help for more information.\n"},
                                           Usage{"BuildWithoutManifest", "build", 64},
                                           Usage{"BuildToAnEmptyName", "build issue/manifest.toml -o '' --program zephy",
                                                 64, "-o: the file to write has an empty name"},
                                           Usage{"RawToAnEmptyName", "raw issue/a.txt -o '' --program zephy", 64,
                                                 "-o: the file to write has an empty name"},
                                           Usage{"AllowOutsideOnRaw", "raw issue/a.txt --allow-outside --program zephy", 64},
                                           Usage{"ListTwoFiles", "list a b", 64},
                                           Usage{"ExtractWithoutFolder", "extract ZEPHY.EXE", 64},
                                           Usage{"ExtractThreeArguments", "extract a b c", 64},
                                           Usage{"HtmlWithoutFolder", "html ZEPHY.EXE", 64},
                                           Usage{"UnknownOption", "build issue/manifest.toml --fast", 64},
                                           Usage{"Help", "--help", 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pack
