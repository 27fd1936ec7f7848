// zephy-headless's command line through the built program: whatever the arguments, a bad
// one is exit 64 with a message and never a crash, and a good one runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "headless_run.h"

using e2e::Folder;

namespace {

struct CommandLine {
  const char* keys;
  std::vector<std::string> arguments;
};

std::string describe(const CommandLine& c) {
  std::string s = std::string("--keys \"") + c.keys + "\"";
  for (const auto& a : c.arguments) s += " " + a;
  return s;
}

}  // namespace

TEST(HeadlessCommandLine, BadOnesExitWithUsageAndAMessage) {
  const CommandLine BAD[] = {
      // The printer ports: four, each decimal or 0x hex up to FFFFh; too many must not be
      // written past the four.
      {"", {"--lpt", "x,1,2"}},
      {"", {"--lpt", "x,1,2,3,4,5"}},
      {"", {"--lpt", "1,,2,3"}},
      {"", {"--lpt", "1,2,3,4,5"}},
      {"", {"--lpt", "1,2,3,4,"}},
      {"", {"--lpt", ",1,2,3"}},
      {"", {"--lpt", "1,2,3"}},
      {"", {"--lpt", ""}},
      {"", {"--lpt", ",,,"}},
      {"", {"--lpt", "0x378,0,0,0x10000"}},
      {"", {"--lpt", "-1,0,0,0"}},
      {"", {"--lpt", "+888,0,0,0"}},
      {"", {"--lpt", " 888,0,0,0"}},
      {"", {"--lpt", "0x,0,0,0"}},
      {"", {"--lpt", "0x378,0,0,0,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,"}},
      {"", {"--sound-blaster", "0x10000"}},
      {"", {"--sound-blaster", "-0x220"}},
      {"", {"--sound-blaster", ""}},
      {"", {"--sound-blaster", "None"}},
      // Frames.
      {"", {"--max-frames", "0"}},
      {"", {"--max-frames", "-5"}},
      {"", {"--max-frames", "many"}},
      {"", {"--max-frames", "99999999999999999999999"}},
      {"", {"--max-frames"}},
      // Key items.
      {"Space Sapce", {}},
      {"wait:", {}},
      {"wait:-1", {}},
      {"wait:-0", {}},  // a sign, though the count is 0 (found by key_script_fuzz)
      {"wait:1x", {}},
      {"wait:99999999999999999999", {}},
      {"~", {}},
      {"~~Esc", {}},
      // The command line itself.
      {"", {"--no-such-option"}},
      {"", {"stray"}},
      {"", {"--png"}},
  };
  for (const auto& c : BAD) {
    Folder f;
    f.write("ZEPHY.CFG", std::string(3, '\0'));
    auto run = f.headless(c.keys, c.arguments);
    EXPECT_EQ(run.status, 64) << describe(c) << "\n" << run.errors;
    EXPECT_NE(run.errors, "") << describe(c);
  }
}

TEST(HeadlessCommandLine, GoodPortFormsAreTakenAsWritten) {
  const CommandLine GOOD[] = {
      {"Space", {"--lpt", "0x378,0,0,0"}},
      {"Space", {"--lpt", "888,0x278,0X3BC,0"}},
      {"Space", {"--lpt", "0,0,0,0", "--sound-blaster", "none"}},
      {"Space", {"--lpt", "65535,0xffff,0,0", "--sound-blaster", "0x240"}},
  };
  for (const auto& c : GOOD) {
    Folder f;
    f.write("ZEPHY.CFG", std::string(3, '\0'));
    auto run = f.headless(c.keys, c.arguments);
    EXPECT_EQ(run.status, 100) << describe(c) << "\n" << run.errors;
  }
}

TEST(HeadlessCommandLine, AWaitTooLongForTheRunEndsAtMaxFrames) {
  // The wait is taken as written, never overflowing the frame count into an end at once:
  // the Esc behind it never comes, and --max-frames stops the run.
  Folder f;
  f.write("ZEPHY.CFG", std::string(3, '\0'));
  for (const char* keys : {"Space Space wait:9223372036854775807 Esc", "Space Space wait:9223372036854775000 Esc"}) {
    auto run = f.headless(keys, {"--max-frames", "2000"});
    EXPECT_EQ(run.status, 101) << keys << "\n" << run.errors;
    EXPECT_TRUE(e2e::shows(run.screen, "Introduction")) << keys;  // still the menu
  }
  EXPECT_EQ(f.headless("~Esc wait:9223372036854775807", {"--max-frames", "500"}).status, 101);
}
