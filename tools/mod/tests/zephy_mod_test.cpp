/*
 * Runs the song tool inside the test process through zephymod::run and checks the exit status, the
 * two text streams and the files it writes. The songs come from writeSong and lie with the outputs
 * in one scratch folder that the whole process shares, so each test uses file names of its own.
 * The expected rows and samples follow from that one small song, so a change to its cells moves
 * the numbers in the tests.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "tests/support/module_builder.h"
#include "tools/mod/zephy_mod.h"

using zephy::testing::ModuleBuilder;

namespace {

namespace fs = std::filesystem;

// The tests' songs and outputs, in a folder of this process's own, removed when they end.
fs::path folder() {
  // Made on the first call and the same for every later one. mkdtemp replaces the six X's in
  // place, so it is given the string's own buffer, which is then read back as the path.
  static const fs::path dir = [] {
    std::string pattern = (fs::path(::testing::TempDir()) / "zephy-mod-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
    return fs::path(pattern);
  }();
  return dir;
}

struct RemoveFolder : ::testing::Environment {
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder(), ec);
  }
};
// Registered during static initialisation, before the tests run; the framework owns the object and
// deletes it, so nothing here may.
[[maybe_unused]] const auto* removeFolder = ::testing::AddGlobalTestEnvironment(new RemoveFolder);

struct ToolRun {
  int status;
  std::string out, err;
};

ToolRun zephyMod(std::vector<std::string> args) {
  args.insert(args.begin(), "zephy-mod");
  // These pointers reach into the strings of args, so args must not change once they are taken.
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  int status = zephymod::run(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
}

std::vector<uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One note at the first row, and a speed change at the second.
fs::path writeSong(const std::string& name, uint16_t firstSampleWords = 2000) {
  ModuleBuilder song;
  song.sample(1, {.lengthWords = firstSampleWords, .volume = 64, .fill = 64});
  song.cell(0, 0, 0, {.sample = 1, .period = 428});
  song.cell(0, 1, 1, {.effect = 0xF, .parameter = 3});
  fs::path path = folder() / name;
  song.write(path);
  return path;
}

}  // namespace

TEST(ZephyMod, TheExitStatusIsTheLoadResultOr64ForABadCommandLine) {
  std::string good = writeSong("good.mod").string();
  // 32,768 words are 65,536 bytes, the first length to reach 64 KB, which ends as load result 9.
  std::string tooLong = writeSong("long.mod", 32'768).string();
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{}, 64},
      {{good, "--bogus"}, 64},
      {{good, "--rate", "10"}, 64},
      {{good, "--rate", "70000"}, 64},
      {{good, "--seconds", "-1"}, 64},
      {{good, "--seconds", "nan"}, 64},
      {{good, "--seconds", "inf"}, 64},
      {{good, good}, 64},
      {{"--help"}, 0},
      {{good}, 0},
      {{(folder() / "missing.mod").string()}, 1},
      {{folder().string()}, 1},
      {{tooLong}, 9},
  };
  for (const Case& c : cases) {
    ToolRun r = zephyMod(c.args);
    EXPECT_EQ(r.status, c.status) << ::testing::PrintToString(c.args) << "\n" << r.out << r.err;
    // Runs that stop at the command line print no load result; for the others the status is that
    // same number, so one value checks both.
    if (c.status != 64 && !c.args.empty() && c.args[0] != "--help") {
      EXPECT_NE(r.out.find("load result " + std::to_string(c.status)), std::string::npos) << r.out;
    }
  }
}

TEST(ZephyMod, RendersWhatTheCardIsSentAndTheRowsItReads) {
  fs::path song = writeSong("Any Host Name (final).mod");
  fs::path wav = folder() / "out.wav", rows = folder() / "out.rows";
  ToolRun r = zephyMod({song.string(), "--wav", wav.string(), "--seconds", "2", "--rows", rows.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<uint8_t> bytes = readAll(wav);
  ASSERT_GT(bytes.size(), 44u);
  // The PC's timer divides its 1,193,182 Hz clock by a whole number: for the default 8000 Hz that
  // is 149, so the real rate is 8007.9 Hz and the header holds 8008.
  uint32_t rate = bytes[24] | bytes[25] << 8 | bytes[26] << 16;
  EXPECT_EQ(rate, 8008u);
  size_t samples = bytes.size() - 44;
  EXPECT_NEAR(double(samples), 2 * 8007.9, 1.0);
  EXPECT_EQ(bytes[44 + 959], 128);       // the interrupt that reads the first row
  EXPECT_EQ(bytes[44 + 960], 128 + 15);  // the note: 64 at volume 63

  std::ifstream in(rows);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 3u);
  // A tick is 160 samples here. Speed 6 puts the first row at the 960th interrupt, counted as 959,
  // and the second 960 later at 1919. That row's change to speed 3 already shows on its own line
  // and brings the third row 3 x 160 = 480 later, at 2399.
  EXPECT_EQ(lines[0], "959 0 0 0 6");
  EXPECT_EQ(lines[1], "1919 0 0 1 3");
  EXPECT_EQ(lines[2], "2399 0 0 2 3");

  // The same song gives the same bytes every time.
  fs::path again = folder() / "again.wav";
  ASSERT_EQ(zephyMod({song.string(), "--wav", again.string(), "--seconds", "2"}).status, 0);
  EXPECT_EQ(readAll(again), bytes);
}

TEST(ZephyMod, TheRateSetsThePlayersRateAndTheWavs) {
  fs::path song = writeSong("rate.mod");
  fs::path wav = folder() / "rate.wav";
  ASSERT_EQ(zephyMod({song.string(), "--wav", wav.string(), "--seconds", "1", "--rate", "15909"}).status, 0);
  std::vector<uint8_t> bytes = readAll(wav);
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes[24] | bytes[25] << 8, 15'909);
  EXPECT_NEAR(double(bytes.size() - 44), 15'909.1, 1.0);
}

// Each output that fails is named with why; an old file of the name is left as it was.
TEST(ZephyMod, AnOutputThatCannotBeWrittenIsReportedAndClobbersNothing) {
  fs::path song = writeSong("out.mod");
  fs::path kept = folder() / "kept.wav";
  std::ofstream(kept) << "old";
  fs::permissions(kept, fs::perms::owner_read);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;
  } cases[] = {
      {{"--wav", "/nonexistent-folder/x.wav"}, zephymod::EXIT_CANNOT_WRITE,
       "zephy-mod: /nonexistent-folder/x.wav: cannot be created: its folder does not exist\n"},
      {{"--rows", folder().string()}, zephymod::EXIT_CANNOT_WRITE, "zephy-mod: " + folder().string() + ": is a folder\n"},
      {{"--wav", kept.string()}, zephymod::EXIT_CANNOT_WRITE,
       "zephy-mod: " + kept.string() + ": is read-only, so it is left as it is\n"},
  };
  for (Case& c : cases) {
    // The song and a short run go before each case's option, so the load succeeds and the status
    // comes from the output.
    c.args.insert(c.args.begin(), {song.string(), "--seconds", "1"});
    ToolRun r = zephyMod(c.args);
    EXPECT_EQ(r.status, c.status) << c.said;
    EXPECT_EQ(r.err, c.said);
  }
  EXPECT_EQ(readAll(kept), (std::vector<uint8_t>{'o', 'l', 'd'}));
  fs::remove(kept);
}
