/*
 * Runs fatalError once for each error code on an emulated PC and checks the exit code, the text on
 * standard error and the screen left behind. The emulated terminate throws ProgramExit, which lets
 * the test go on after a call that does not return.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/test_host.h"
#include "app/shell/fatal_error.h"
#include "video/vga_control.h"

TEST(FatalError, EachCodeEndsWithItsMessageAndExitCode) {
  struct Case {
    int16_t code;
    const char* message;
    int exit;
  } cases[] = {
      {ERR_INDEX_OPEN, "Error opening index file.\n", 12},  // not 0: a missing issue is no success
      {ERR_INDEX_SEEK, "Error seeking index file.\n", 1},
      {ERR_INDEX_READ, "Error reading index file.\n", 2},
      {ERR_INDEX_CLOSE, "Error closing Index file.\n", 3},
      {ERR_INDEX_INVALID, "Invalid index file.\n", 4},
      {ERR_SECTION_ALLOC, "Error allocating memory for section.\n", 5},
      {ERR_DATA_OPEN, "Error opening data file.\n", 6},
      {ERR_DATA_SEEK, "Error seeking data file.\n", 7},
      {ERR_DATA_READ, "Error reading data file.\n", 8},
      {ERR_DATA_CLOSE, "Error closing data file.\n", 9},
      {ERR_ARTICLE_ALLOC, "Error allocating memory for article.\n", 10},
      {ERR_SECTION_INVALID, "Invalid section.\n", 11},
  };
  for (const auto& c : cases) {
    // A new machine for each case, so the stream and the screen carry nothing over.
    pc::testing::TestPc p;
    std::ostringstream err;
    p.m->files.setStandardStreams(nullptr, &err);
    // Starts in graphics mode, so the check for text mode below proves a switch.
    setVideoMode(0x13);
    try {
      fatalError(c.code);
      ADD_FAILURE() << "fatalError returned";
    } catch (const pc::ProgramExit& e) {
      EXPECT_EQ(e.code, c.exit) << c.code;
    }
    EXPECT_EQ(err.str(), c.message);
    // The screen is left cleared, in text mode with the adapter's own colours.
    pc::VgaState s;
    p.m->vga.snapshot(s);
    EXPECT_FALSE(s.graphicsMode());
    // A space (0x20) in attribute 0x07, with the character in the low byte.
    EXPECT_EQ(pc::peekw(0xB800, 0), 0x0720);
  }
}
