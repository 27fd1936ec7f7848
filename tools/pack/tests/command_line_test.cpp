// zephy-pack as a user runs it: its commands, exit codes, and what it writes or leaves.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tools/pack/issue_listing.h"
#include "tools/pack/tests/fixtures.h"

namespace pack {
namespace {

using testing::PrintTo;

using testing::Bytes;
using testing::ScratchFolder;
using testing::textOf;

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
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
  int run(const std::string& arguments) {
    std::string command = "cd '" + folder.path().string() + "' && '" ZEPHY_PACK "' " + arguments +
                          " >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    out = textOf(folder.read("stdout.txt"));
    err = textOf(folder.read("stderr.txt"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool exists(const std::string& name) { return std::filesystem::exists(folder / name); }

  ScratchFolder folder;
  std::string out, err;
};

TEST_F(CommandLineTest, BuildWritesAPackedProgramThatListShows) {
  ASSERT_EQ(run("build issue/manifest.toml --program zephy"), 0) << err;
  ASSERT_TRUE(exists("ZEPHY.EXE"));
  IssueListing listing = listIssue(folder.read("ZEPHY.EXE"));
  EXPECT_TRUE(listing.sound()) << listing.stop;
  EXPECT_EQ(listing.issueOffset, 5000u);
  EXPECT_EQ(listing.articles.size(), 9u);

  EXPECT_EQ(run("list ZEPHY.EXE"), 0) << err;
  EXPECT_NE(out.find("issue at 5000"), std::string::npos) << out;
  EXPECT_NE(out.find("Title 4"), std::string::npos) << out;
  EXPECT_NE(out.find("AttrText"), std::string::npos) << out;
  EXPECT_NE(out.find("the Zephyrine team"), std::string::npos) << out;
}

TEST_F(CommandLineTest, BuildWritesWhereOutSays) {
  ASSERT_EQ(run("build issue/manifest.toml -o dist.exe --program zephy"), 0) << err;
  EXPECT_TRUE(exists("dist.exe"));
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

TEST_F(CommandLineTest, ARefusedBuildWritesNothingAndLeavesAnOldFileAlone) {
  folder.write("ZEPHY.EXE", "the old one");
  folder.write("issue/a.txt", std::string(90, 'x') + "\n");
  EXPECT_EQ(run("build issue/manifest.toml --program zephy"), 1);
  EXPECT_NE(err.find("a.txt:1: the line is 90 columns wide"), std::string::npos) << err;
  EXPECT_NE(err.find("nothing written"), std::string::npos) << err;
  EXPECT_EQ(textOf(folder.read("ZEPHY.EXE")), "the old one");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);  // nothing left over
}

TEST_F(CommandLineTest, OneRunReportsTheManifestsFaultsAndTheArticlesAlike) {
  std::string m = textOf(folder.read("issue/manifest.toml"));
  m.replace(m.find("Title 0"), 7, std::string(41, 'T'));
  folder.write("issue/manifest.toml", m);
  folder.write("issue/art.ans", "\x1B[500;1Hx");
  EXPECT_EQ(run("build issue/manifest.toml --program zephy"), 1);
  EXPECT_NE(err.find("manifest.toml:4: the title has 41 characters"), std::string::npos) << err;
  EXPECT_NE(err.find("art.ans:500: the art reaches row 500"), std::string::npos) << err;
}

TEST_F(CommandLineTest, ABuildWithoutItsProgramWritesNothing) {
  EXPECT_EQ(run("build issue/manifest.toml --program missing"), 1);
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

TEST_F(CommandLineTest, RawAppendsTheBytesUncheckedAndListSaysWhereTheyStop) {
  folder.write("bad.bin", std::string("\x02\x00\x41", 3));
  ASSERT_EQ(run("raw bad.bin --program zephy"), 0) << err;
  Bytes packed = folder.read("ZEPHY.EXE");
  ASSERT_EQ(packed.size(), 5003u);
  EXPECT_EQ(textOf(std::span(packed).subspan(5000)), std::string("\x02\x00\x41", 3));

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
  EXPECT_EQ(run("list notes.txt"), 1);
  EXPECT_NE(out.find("not a Zephyrine program"), std::string::npos) << out;
  EXPECT_EQ(run("list missing.exe"), 1);
}

struct Usage {
  const char* name;
  const char* arguments;
  int exitCode;
};

class UsageTest : public CommandLineTest, public ::testing::WithParamInterface<Usage> {};

TEST_P(UsageTest, ABadCommandLineEndsWith64) {
  EXPECT_EQ(run(GetParam().arguments), GetParam().exitCode) << err;
  EXPECT_FALSE(exists("ZEPHY.EXE"));
}

INSTANTIATE_TEST_SUITE_P(CommandLines, UsageTest,
                         ::testing::Values(Usage{"Nothing", "", 64}, Usage{"UnknownCommand", "pack x", 64},
                                           Usage{"BuildWithoutManifest", "build", 64},
                                           Usage{"ListTwoFiles", "list a b", 64},
                                           Usage{"UnknownOption", "build issue/manifest.toml --fast", 64},
                                           Usage{"Help", "--help", 0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pack
