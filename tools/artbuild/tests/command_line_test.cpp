// artbuild as add_art() runs it: what it writes, and what it refuses without writing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "tools/textart/tests/fixtures.h"

namespace artbuild {
namespace {

using textart::testing::PrintTo;

using textart::testing::ScratchFolder;
using textart::testing::textOf;

// GoogleTest makes a new fixture for each test and each parameter, so no run sees files from
// another test. Within one test the folder stays and `err` holds the last run only.
class ArtBuildTest : public ::testing::Test {
 protected:
  // Runs artbuild in the scratch folder; its standard error is kept in `err`.
  int run(const std::string& arguments) {
    // Changing into the folder first lets the tests pass relative names, which then come back
    // unchanged in messages and in the generated files. The arguments go in unquoted, so the shell
    // splits them into words.
    std::string command = "cd '" + folder.path().string() + "' && '" ARTBUILD "' " + arguments + " 2>stderr.txt";
    int status = std::system(command.c_str());
    err = textOf(folder.read("stderr.txt"));
    // std::system() gives a wait status, not an exit code. The -1 for a run that did not exit
    // normally can't be mistaken for a code, as those are 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool exists(const std::string& name) { return std::filesystem::exists(folder / name); }

  ScratchFolder folder{"zephy-artbuild-"};
  std::string err;
};

TEST_F(ArtBuildTest, WritesAHeaderThatDeclaresTheArtAndASourceThatDefinesIt) {
  folder.write("art/tiny.zart", "width 2\nheight 1\ncolour W 1F\ncolour . 07\ntext\n\u263Ax\nattributes\nW.\n");
  ASSERT_EQ(run("art/tiny.zart TINY --header tiny.h --source tiny.cpp --width 2 --height 1"), 0) << err;
  EXPECT_EQ(textOf(folder.read("tiny.h")),
            "// Made by artbuild from art/tiny.zart: change that file, not this one.\n"
            "#pragma once\n"
            "#include <cstdint>\n"
            "\n"
            "constexpr int16_t TINY_WIDTH = 2;\n"
            "constexpr int16_t TINY_HEIGHT = 1;\n"
            "// Row after row, each cell a code page 437 character and then its attribute, as in text memory.\n"
            "extern const uint8_t TINY[TINY_WIDTH * TINY_HEIGHT * 2];\n");
  // With no --include the source names the header under assets/art/, wherever --header put it.
  EXPECT_EQ(textOf(folder.read("tiny.cpp")),
            "// Made by artbuild from art/tiny.zart: change that file, not this one.\n"
            "#include \"assets/art/tiny.h\"\n"
            "\n"
            "const uint8_t TINY[TINY_WIDTH * TINY_HEIGHT * 2] = {\n"
            "    // row 1\n"
            "    0x01, 0x1F, 0x78, 0x07,\n"
            "};\n");
  EXPECT_TRUE(err.empty()) << err;
}

struct Damage {
  const char* name;
  std::string file;
  std::string bytes;  // none: the file is not there
  std::string options;
  std::string says;  // the line of standard error that names the fault
};

// Takes run(), `err` and the folder from ArtBuildTest; WithParamInterface adds the parameter
// without a second Test base.
class DamagedSourceTest : public ArtBuildTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSourceTest, IsRefusedWithItsFileAndLineOrOffsetAndNothingWritten) {
  const Damage& c = GetParam();
  if (!c.bytes.empty()) folder.write(c.file, c.bytes);
  // An earlier header is put in place to show that a refusal leaves it alone; art.cpp is not, so
  // its absence shows that no source was written.
  folder.write("art.h", "earlier");
  EXPECT_EQ(run(c.file + " ART --header art.h --source art.cpp " + c.options), 1);
  // The prefix and the line break pin both ends of the message, so extra words at its end would
  // fail.
  EXPECT_NE(err.find("error: " + c.says + "\n"), std::string::npos) << err;
  EXPECT_NE(err.find("artbuild: nothing written"), std::string::npos) << err;
  EXPECT_EQ(textOf(folder.read("art.h")), "earlier");
  EXPECT_FALSE(exists("art.cpp"));
  EXPECT_FALSE(exists("art.h.partial"));
}

// The cut XBin is 80 by 2 and needs 11 + 2 * 160 = 331 bytes. It has 211, and its first row ends
// at 171, so the cut falls in row 2. Its header is built with an explicit length because it holds
// zero bytes, which would otherwise end the string early.
INSTANTIATE_TEST_SUITE_P(
    Sources, DamagedSourceTest,
    ::testing::Values(
        Damage{"CellTextWithAnUnknownKey", "bad.zart",
               "width 3\nheight 1\ncolour . 07\ntext\nabc\nattributes\n.x.\n", "",
               "bad.zart:7: column 2 holds 'x', which is no colour's key"},
        Damage{"CellTextWithAGlyphOutsideTheCodePage", "bad.zart",
               "width 3\nheight 1\ncolour . 07\ntext\na\u20ACc\nattributes\n...\n", "",
               "bad.zart:5: column 2 holds '\u20AC' (U+20AC), which code page 437 cannot show"},
        Damage{"XBinCutShort", "bad.xb", std::string("XBIN\x1A\x50\x00\x02\x00\x10\x00", 11) + std::string(200, 'x'), "",
               "bad.xb: ends at offset 211, inside its image (row 2)"},
        Damage{"BinaryTextOfAPartRow", "bad.bin", std::string(165, 'x'), "",
               "bad.bin: holds 165 bytes, not whole rows of 160 (80 cells of a character and an attribute): the last "
               "row, from offset 160, is cut short"},
        Damage{"AnsiBelowItsHeight", "bad.ans", "\x1B[26;1Hx", "--height 25",
               "bad.ans:26: the art reaches row 26; its add_art() gives HEIGHT 25"},
        Damage{"Missing", "missing.zart", "", "", "missing.zart: cannot be read: No such file or directory"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ArtBuildTest, ABadCommandLineEndsWith64) {
  // A sound source, so that only the command line can be at fault. The first run parses but its
  // name is refused, the second lacks the required --source, and the third gives a width that is
  // no number; main() turns CLI11's own exit codes into 64.
  folder.write("a.zart", "width 1\nheight 1\ncolour . 07\ntext\nx\nattributes\n.\n");
  EXPECT_EQ(run("a.zart lower_case --header a.h --source a.cpp"), 64);
  EXPECT_EQ(run("a.zart ART --header a.h"), 64);
  EXPECT_EQ(run("a.zart ART --header a.h --source a.cpp --width wide"), 64);
  EXPECT_FALSE(exists("a.h"));
  EXPECT_FALSE(exists("a.cpp"));
}

}  // namespace
}  // namespace artbuild
