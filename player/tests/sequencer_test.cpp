/*
 * Steps the sequencer by direct calls, mostly without timer or mixer, and checks what song effects
 * do to the shared player state. A song is built, saved, loaded and ticked; the sequencer updates
 * channels, which hold the song's values, and voices, which hold what the mixer uses, while an
 * observer records the rows read. Tests that change a channel by hand do so after its row is read,
 * as a note or sample there would overwrite the change. One test instead plays songs through the
 * timer and compares the bytes sent, and the last checks the period table.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player/period_tables.h"
#include "player_fixture.h"

using namespace zephy::testing;

namespace {

// Ticks per row until a song sets its own speed, and also the ticks that pass before the first row
// is read.
constexpr int SPEED = 6;

// The voice step expected for a period, rounded down: at 8,000 Hz, 114,432 / 428 = 267. It reads
// the constant set by init, so a song must be loaded first.
uint16_t stepFor(uint16_t period) { return static_cast<uint16_t>(player.state.periodStepConstant / period); }

// Sample 1: 4,000 bytes, full volume; sample 2: quiet; sample 3: finetune -1;
// sample 4: finetune -8; sample 5: 4,000 bytes looping from 200.
ModuleBuilder songWithSamples() {
  // Finetune is a signed four-bit value, so 15 is -1 and 8 is -8. Lengths and loop points are in
  // words of two bytes.
  ModuleBuilder song;
  song.sample(1, {.lengthWords = 2000, .volume = 64, .fill = 50});
  song.sample(2, {.lengthWords = 100, .volume = 20, .fill = 30});
  song.sample(3, {.lengthWords = 100, .finetune = 15, .volume = 64, .fill = 30});
  song.sample(4, {.lengthWords = 100, .finetune = 8, .volume = 64, .fill = 30});
  song.sample(5, {.lengthWords = 2000, .volume = 64, .loopStartWords = 100, .loopLengthWords = 4, .fill = 40});
  return song;
}

struct SongPc : PlayerPc {
  explicit SongPc(const ModuleBuilder& song) {
    loadForTicks(song);
    // The list of rows outlives a test, so it is cleared here before the new song's first tick.
    watchRows();
  }
  void toFirstRow() { ticks(SPEED); }
  Channel& ch(int n = 0) { return player.channels[n]; }
  Voice& voice(int n = 0) { return player.state.voices[n]; }
};

}  // namespace

TEST(Sequencer, TheFirstRowComesOnTheSixthTickAndEachRowLastsSpeedTicks) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 1, .period = 428});
  SongPc pcm(song);
  pcm.ticks(5);
  EXPECT_TRUE(rowsRead().empty());
  EXPECT_EQ(pcm.voice().segment, 0);  // nothing sounds before the first row
  pcm.ticks(1);
  ASSERT_EQ(rowsRead().size(), 1u);
  EXPECT_EQ(pcm.voice().segment, player.state.sampleBlocks[0]);
  pcm.ticks(SPEED * 63);
  EXPECT_EQ(rowsRead().size(), 64u);
  // Once row 63 is read, position and offset already name the row to read next, one ahead of what
  // sounds.
  EXPECT_EQ(player.sequencer.songPosition, 0);  // the song of length 1 starts again
  EXPECT_EQ(player.sequencer.rowOffset, 0);
}

// A new speed holds from its own row on: the row's record shows it, and after F01 the very next
// tick reads row 1.
TEST(Sequencer, SetSpeedTakesOneToThirtyOneAndIgnoresTheRest) {
  struct Case {
    uint8_t parameter, speed;
  } cases[] = {{0x00, 6}, {0x01, 1}, {0x1F, 31}, {0x20, 6}, {0xFF, 6}};
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 2, {.effect = 0xF, .parameter = c.parameter});
    SongPc pcm(song);
    pcm.toFirstRow();
    EXPECT_EQ(player.sequencer.speed, c.speed) << int(c.parameter);
    EXPECT_EQ(rowsRead().back().speed, c.speed) << int(c.parameter);
    pcm.ticks(c.speed - 1);
    EXPECT_EQ(rowsRead().size(), 1u) << int(c.parameter);
    pcm.ticks(1);
    EXPECT_EQ(rowsRead().size(), 2u) << int(c.parameter);
  }
}

// D's parameter is two decimal digits: 0x32 is row 32, while 0x64 and 0xA0 give 64 and 100, past
// row 63, and become row 0. B also sets the row to 0, so a break keeps its row only in a later
// channel than the jump.
TEST(Sequencer, JumpsAndBreaksChooseTheNextPositionAndRow) {
  struct Case {
    const char* what;
    Cell first, second;  // channels 0 and 1 of row 0
    uint8_t position, row;
  } cases[] = {
      {"B05 then D10", {.effect = 0xB, .parameter = 0x05}, {.effect = 0xD, .parameter = 0x10}, 5, 10},
      {"D10 then B05", {.effect = 0xD, .parameter = 0x10}, {.effect = 0xB, .parameter = 0x05}, 5, 0},
      {"D32", {.effect = 0xD, .parameter = 0x32}, {}, 1, 32},
      {"D64", {.effect = 0xD, .parameter = 0x64}, {}, 1, 0},
      {"DA0", {.effect = 0xD, .parameter = 0xA0}, {}, 1, 0},
      {"B7F", {.effect = 0xB, .parameter = 0x7F}, {}, 127, 0},
      {"B80", {.effect = 0xB, .parameter = 0x80}, {}, 0, 0},
      {"B00", {.effect = 0xB, .parameter = 0x00}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.songLength = 128;
    for (int i = 0; i < 128; ++i) song.orders[i] = static_cast<uint8_t>(i % 3);
    song.cell(0, 0, 0, c.first).cell(0, 0, 1, c.second);
    SongPc pcm(song);
    pcm.toFirstRow();
    pcm.ticks(SPEED);
    ASSERT_EQ(rowsRead().size(), 2u) << c.what;
    EXPECT_EQ(rowsRead()[1], (RowRead{c.position, uint8_t(c.position % 3), c.row, SPEED})) << c.what;
  }
}

// The length is a point to turn back at, not a limit: with length 3, a jump to 125 still plays on
// to 127 before returning to 0.
TEST(Sequencer, TheSongRepeatsAtItsLengthOrPastPosition127) {
  struct Case {
    const char* what;
    uint8_t songLength;
    uint8_t jumpTo;  // 0: no jump
    std::vector<uint8_t> positions;
  } cases[] = {
      {"length 3", 3, 0, {0, 1, 2, 0, 1, 2, 0}},
      {"length 0 plays all 128", 0, 0, {}},
      {"a jump beyond the length", 3, 0x7D, {0, 125, 126, 127, 0, 125}},
  };
  for (Case c : cases) {
    if (c.positions.empty()) {
      for (int p = 0; p < 128; ++p) c.positions.push_back(static_cast<uint8_t>(p));
      c.positions.push_back(0);
    }
    ModuleBuilder song = songWithSamples();
    song.songLength = c.songLength;
    // With D00 on row 0 of both patterns a position costs SPEED ticks, which fixes the tick count
    // below. The jump sits in a later channel and replaces the position that D00 chose.
    song.cell(0, 0, 0, {.effect = 0xD});  // each position lasts one row
    song.cell(1, 0, 0, {.effect = 0xD});
    if (c.jumpTo) song.cell(1, 0, 1, {.effect = 0xB, .parameter = c.jumpTo});
    song.orders[0] = 1;  // only position 0 plays pattern 1
    SongPc pcm(song);
    pcm.ticks(SPEED * static_cast<int>(c.positions.size()));
    std::vector<uint8_t> positions;
    for (const RowRead& r : rowsRead()) positions.push_back(r.position);
    EXPECT_EQ(positions, c.positions) << c.what;
  }
}

// Slides stop at 113 and 856 whatever the finetune: the note at 907, slid down by 1, lands on 856,
// not 908. Only the low 12 bits are the period, so 0x1072 is 114 with a high bit that must
// survive; 114 - 2 stops at 113, which is 0x071.
TEST(Sequencer, PortamentoStaysWithinItsLimits) {
  struct Case {
    const char* what;
    Cell cell;
    uint16_t start;  // 0: the period the note gave
    uint16_t after;  // after the first tick that reads no row
  } cases[] = {
      {"up by 2 from 114", {.effect = 0x1, .parameter = 2}, 114, 113},
      {"down by 5 from 854", {.effect = 0x2, .parameter = 5}, 854, 856},
      {"up keeps the high bits", {.effect = 0x1, .parameter = 2}, 0x1072, 0x1071},
      {"a finetune -8 note at 907", {.sample = 4, .period = 856, .effect = 0x2, .parameter = 1}, 0, 856},
      {"up from the end of the finetune -1 row", {.sample = 3, .period = 113, .effect = 0x1, .parameter = 2}, 0, 113},
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 0, c.cell);
    SongPc pcm(song);
    pcm.toFirstRow();
    if (c.start) pcm.ch().period = c.start;
    if (c.cell.sample == 4) {
      EXPECT_EQ(pcm.ch().period, 907) << c.what;
    }
    pcm.ticks(1);
    EXPECT_EQ(pcm.ch().period, c.after) << c.what;
    EXPECT_EQ(pcm.voice().step, stepFor(c.after & 0x0FFF)) << c.what;
  }
}

// E1F takes 15 from 428 on the row tick, and E23 adds 3 to the 413 left. The five ticks between
// must change nothing.
TEST(Sequencer, FinePortamentoActsOnceOnTheRowTick) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0x1F});
  song.cell(0, 1, 0, {.effect = 0xE, .parameter = 0x23});
  SongPc pcm(song);
  pcm.toFirstRow();
  EXPECT_EQ(pcm.ch().period, 413);
  pcm.ticks(SPEED - 1);
  EXPECT_EQ(pcm.ch().period, 413);
  pcm.ticks(1);
  EXPECT_EQ(pcm.ch().period, 416);
  EXPECT_EQ(player.sequencer.fineSlideMask, 0xFF);
}

TEST(Sequencer, TonePortamentoSlidesToTheNoteAndStopsThere) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 1, .period = 856});
  song.cell(0, 1, 0, {.period = 428, .effect = 0x3, .parameter = 0x28});
  for (int row = 2; row < 6; ++row) song.cell(0, row, 0, {.effect = 0x3});
  SongPc pcm(song);
  pcm.ticks(2 * SPEED);
  EXPECT_EQ(pcm.ch().portaDirection, 1);
  EXPECT_EQ(pcm.ch().portaTarget, 428);
  EXPECT_EQ(pcm.ch().period, 856);  // the row itself does not slide
  std::vector<uint16_t> periods;
  // The slide rests on row ticks, which leaves five steps a row. At 40 a step, 856 is down to 456
  // after ten, and the eleventh would give 416 but is held at 428. Rows 2 to 5 have parameter 0,
  // which keeps the speed from row 1.
  while (periods.size() < 13) {
    pcm.ticks(1);
    if (player.sequencer.tick != 0) periods.push_back(pcm.ch().period);
  }
  EXPECT_EQ(periods, (std::vector<uint16_t>{816, 776, 736, 696, 656, 616, 576, 536, 496, 456, 428, 428, 428}));
  EXPECT_EQ(pcm.voice().step, stepFor(428));
  // A target that is reached is cleared, so the 3xx ticks that follow leave the period alone.
  EXPECT_EQ(pcm.ch().portaTarget, 0);
}

// At depth 15 a wave peaking at 255 swings by 255 x 15 / 128 = 29; waveform 1 gives about half
// that at these phases. Only the voice's step swings. The channel's period stays 428, so the
// offsets cannot add up.
TEST(Sequencer, VibratoSwingsThePitchByItsWaveform) {
  struct Case {
    uint8_t waveform, phase;
    int offset;
  } cases[] = {
      {0, 64, +29}, {0, 192, -29}, {0, 0, 0}, {1, 64, +15}, {1, 192, -14}, {2, 64, +29}, {3, 200, -29},
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 0, {.sample = 1, .period = 428, .effect = 0x4, .parameter = 0x0F});
    SongPc pcm(song);
    pcm.toFirstRow();
    pcm.ch().waveControl = c.waveform;
    pcm.ch().vibratoPosition = c.phase;
    pcm.ticks(1);
    EXPECT_EQ(pcm.voice().step, stepFor(static_cast<uint16_t>(428 + c.offset))) << int(c.waveform) << "/" << int(c.phase);
    EXPECT_EQ(pcm.ch().period, 428);
    EXPECT_EQ(pcm.ch().vibratoPosition, c.phase);  // speed 0: the phase stands
  }
}

// The channel's volume is held to 0..64, and the voice gets one less but not below 0: C50 asks for
// 80, which becomes 64 and then 63.
TEST(Sequencer, VolumeEffectsStayWithinZeroTo64) {
  struct Case {
    const char* what;
    uint8_t sample;  // 1: volume 64, 2: volume 20
    Cell effect;
    uint8_t start;
    int ticks;  // after the row
    uint8_t volume, voiceVolume;
  } cases[] = {
      {"A0F from 3", 1, {.effect = 0xA, .parameter = 0x0F}, 3, 1, 0, 0},
      {"AF0 from 62", 1, {.effect = 0xA, .parameter = 0xF0}, 62, 1, 64, 63},
      {"EA5 from 62, on the row", 1, {.effect = 0xE, .parameter = 0xA5}, 62, 0, 64, 63},
      {"EB5 from 3, on the row", 1, {.effect = 0xE, .parameter = 0xB5}, 3, 0, 0, 0},
      {"C50", 1, {.effect = 0xC, .parameter = 0x50}, 0, 0, 64, 63},
      {"tremolo depth 15 at phase 0 holds the volume", 2, {.effect = 0x7, .parameter = 0x0F}, 0, 1, 20, 19},
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 0, {.sample = c.sample, .period = 428});
    song.cell(0, 1, 0, c.effect);
    SongPc pcm(song);
    pcm.toFirstRow();
    // A start of 0 keeps the volume from row 0. Row 1 names no sample, so a value set here lasts
    // until the effect acts.
    if (c.start) pcm.ch().volume = c.start;
    pcm.ticks(SPEED + c.ticks);
    EXPECT_EQ(pcm.ch().volume, c.volume) << c.what;
    EXPECT_EQ(pcm.voice().volume, c.voiceVolume) << c.what;
  }
}

TEST(Sequencer, TremoloSwingsTheVoiceButNotTheChannelVolume) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 2, .period = 428, .effect = 0x7, .parameter = 0x4F});
  SongPc pcm(song);
  pcm.toFirstRow();
  std::vector<uint8_t> volumes;
  // Parameter 4F moves the phase by 4 x 4 = 16 after it is used, so the first tick still sees
  // phase 0.
  for (int t = 0; t < 5; ++t) {
    pcm.ticks(1);
    volumes.push_back(pcm.voice().volume);
  }
  // phases 0, 16, 32, 48, 64: 20 + (15 x sine) >> 6, capped at 64
  EXPECT_EQ(volumes, (std::vector<uint8_t>{19, 41, 61, 63, 63}));
  EXPECT_EQ(pcm.ch().volume, 20);
}

// Ticks 1 and 2 add the two digits in semitones and tick 3 adds none. Period 428 is entry 12, so
// 047 reaches entries 16 and 19, or 339 and 285. The finetune rows lie end to end, so one step
// past entry 35 is the next row's first entry, 850.
TEST(Sequencer, ArpeggioStepsThroughThePeriodTable) {
  struct Case {
    const char* what;
    uint8_t sample;
    uint16_t period;
    uint8_t parameter;
    uint16_t tick1, tick2;
  } cases[] = {
      {"047 on C", 1, 428, 0x47, 339, 285},
      {"past row 0's end into row 1", 1, 113, 0x10, 850, 113},
      {"past the table's end holds its last entry", 3, 113, 0xFF, 114, 114},
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 0, {.sample = c.sample, .period = c.period, .parameter = c.parameter});
    SongPc pcm(song);
    pcm.toFirstRow();
    uint16_t base = pcm.ch().period;
    pcm.ticks(1);
    EXPECT_EQ(pcm.voice().step, stepFor(c.tick1)) << c.what;
    pcm.ticks(1);
    EXPECT_EQ(pcm.voice().step, stepFor(c.tick2)) << c.what;
    pcm.ticks(1);
    EXPECT_EQ(pcm.voice().step, stepFor(base)) << c.what;
    EXPECT_EQ(pcm.ch().period, base) << c.what;
  }
}

// EE2 adds two holds of six ticks, so row 1 comes 18 ticks after row 0. EA1 acts at the start of
// each hold: 20 becomes 21 on the row, then 22 and 23.
TEST(Sequencer, PatternDelayHoldsTheRowAndItsEffectsGoOn) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 2, .period = 428, .effect = 0xE, .parameter = 0xE2});
  song.cell(0, 0, 1, {.sample = 2, .period = 428, .effect = 0xE, .parameter = 0xA1});
  SongPc pcm(song);
  pcm.toFirstRow();
  pcm.ticks(3 * SPEED - 1);
  EXPECT_EQ(rowsRead().size(), 1u);
  EXPECT_EQ(pcm.ch(1).volume, 23);  // EA1 acted on the row and on each held row's tick 0
  pcm.ticks(1);
  ASSERT_EQ(rowsRead().size(), 2u);
  EXPECT_EQ(rowsRead()[1].row, 1);
}

// E60 marks row 8, and E62 on row 15 goes back there twice: 16 rows, two passes of 8 and row 16
// make 33.
TEST(Sequencer, PatternLoopPlaysItsRowsAgain) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 8, 2, {.effect = 0xE, .parameter = 0x60});
  song.cell(0, 15, 2, {.effect = 0xE, .parameter = 0x62});
  SongPc pcm(song);
  pcm.ticks(SPEED * 33);
  std::vector<uint8_t> rows;
  for (const RowRead& r : rowsRead()) rows.push_back(r.row);
  std::vector<uint8_t> expected;
  for (int r = 0; r < 16; ++r) expected.push_back(static_cast<uint8_t>(r));
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 8; r < 16; ++r) expected.push_back(static_cast<uint8_t>(r));
  expected.push_back(16);
  EXPECT_EQ(rows, expected);
}

// The first value is the row tick's own, so C2 cuts at index 2. The channel's volume goes to 0 as
// well.
TEST(Sequencer, NoteCutSilencesOnItsTick) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0xC2});
  SongPc pcm(song);
  pcm.toFirstRow();
  std::vector<uint8_t> volumes{pcm.voice().volume};
  for (int t = 1; t < SPEED; ++t) {
    pcm.ticks(1);
    volumes.push_back(pcm.voice().volume);
  }
  EXPECT_EQ(volumes, (std::vector<uint8_t>{63, 63, 0, 0, 0, 0}));
  EXPECT_EQ(pcm.ch().volume, 0);
}

TEST(Sequencer, NoteDelayStartsTheNoteOnItsTickOrNotAtAll) {
  struct Case {
    const char* what;
    Cell cell;
    int startsOnTick;  // -1: never
  } cases[] = {
      {"ED3 with a note", {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0xD3}, 3},
      {"ED3 without a note", {.effect = 0xE, .parameter = 0xD3}, -1},
      {"ED0 with a note", {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0xD0}, 0},
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 0, c.cell);
    SongPc pcm(song);
    // Stops one tick short of row 0, so that t below is the tick within the row. A non-zero
    // segment shows that a note has started.
    pcm.ticks(SPEED - 1);
    int started = -1;
    for (int t = 0; t < SPEED && started < 0; ++t) {
      pcm.ticks(1);
      if (pcm.voice().segment != 0) started = t;
    }
    EXPECT_EQ(started, c.startsOnTick) << c.what;
  }
}

TEST(Sequencer, RetriggerRestartsTheSampleEveryYTicks) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0x93});
  SongPc pcm(song);
  pcm.ticks(SPEED - 1);
  std::vector<int> restarts;
  for (int t = 0; t < SPEED; ++t) {
    // No mixer runs here to advance the position, so 999 stays unless this tick restarts the
    // sample. E93 does so on ticks 0 and 3.
    pcm.voice().position = 999;
    pcm.ticks(1);
    if (pcm.voice().position == 0) restarts.push_back(t);
  }
  EXPECT_EQ(restarts, (std::vector<int>{0, 3}));
}

// The parameter counts 256 bytes: 0x08 is 2,048, but 0x20 is 8,192, past the 4,000 there are.
// Position and end then become 0 and the pass is over: a one-shot gives the silent 128, a looping
// sample continues in its loop. Mixed values are fill x voice volume / 256: 50 x 63 gives 12 and
// 40 x 63 gives 9.
TEST(Sequencer, SampleOffsetMovesTheStartOrEndsThePass) {
  struct Case {
    const char* what;
    uint8_t sample;
    uint8_t parameter;
    uint16_t position, end;
    uint8_t mixedAfter;  // what the voice gives the mixer next
  } cases[] = {
      {"908", 1, 0x08, 2048, 4000, 128 + 12},
      {"920 on a one-shot of 4,000 bytes", 1, 0x20, 0, 0, 128},
      {"920 on a looping one", 5, 0x20, 0, 0, 128 + 9},
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 0, {.sample = c.sample, .period = 428, .effect = 0x9, .parameter = c.parameter});
    SongPc pcm(song);
    pcm.toFirstRow();
    EXPECT_EQ(pcm.voice().position, c.position) << c.what;
    EXPECT_EQ(pcm.voice().end, c.end) << c.what;
    EXPECT_EQ(mixSample(), c.mixedAfter) << c.what;
  }
}

// Words become bytes and the end lies 3 bytes short: 100 and 4 words give 200 and 200 + 8 - 3 =
// 205. With fewer than four words both stay 0, meaning no loop.
TEST(Sequencer, OnlyALoopOfFourWordsOrMoreLoops) {
  struct Case {
    uint16_t startWords, lengthWords;
    uint16_t loopStart, loopEnd;
  } cases[] = {{100, 4, 200, 205}, {100, 3, 0, 0}, {0, 1, 0, 0}, {10, 50, 20, 117}};
  for (const Case& c : cases) {
    ModuleBuilder song;
    song.sample(1, {.lengthWords = 200, .loopStartWords = c.startWords, .loopLengthWords = c.lengthWords});
    song.cell(0, 0, 0, {.sample = 1, .period = 428});
    SongPc pcm(song);
    pcm.toFirstRow();
    EXPECT_EQ(pcm.voice().loopStart, c.loopStart) << c.startWords << "+" << c.lengthWords;
    EXPECT_EQ(pcm.voice().loopEnd, c.loopEnd) << c.startWords << "+" << c.lengthWords;
  }
}

TEST(Sequencer, ASampleNumberWithoutANoteChangesTheVolumeAtOnce) {
  ModuleBuilder song = songWithSamples();
  song.cell(0, 0, 0, {.sample = 1, .period = 428});
  song.cell(0, 1, 0, {.sample = 2});
  SongPc pcm(song);
  pcm.toFirstRow();
  // Moved off 0 so that a restart on row 1 would show.
  pcm.voice().position = 77;
  pcm.ticks(SPEED);
  EXPECT_EQ(pcm.voice().volume, 19);  // sample 2's 20
  EXPECT_EQ(pcm.voice().segment, player.state.sampleBlocks[0]);  // still sample 1's data
  EXPECT_EQ(pcm.voice().position, 77);
}

// Headers run from 1 to 15 or from 1 to 31. A number beyond them leaves the channel with row 0's
// sample and volume.
TEST(Sequencer, ASampleNumberTheSongHasNoHeaderForIsIgnored) {
  struct Case {
    bool fifteen;
    uint8_t sample;
  } cases[] = {{true, 16}, {true, 31}, {false, 32}, {false, 255}};
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    if (c.fifteen) song.fifteenSamples();
    song.cell(0, 0, 0, {.sample = 2, .period = 428});
    song.cell(0, 1, 0, {.sample = c.sample, .period = 214});
    SongPc pcm(song);
    pcm.ticks(2 * SPEED);
    EXPECT_EQ(pcm.ch().sampleSegment, player.state.sampleBlocks[1]) << int(c.sample);
    EXPECT_EQ(pcm.ch().volume, 20) << int(c.sample);
    EXPECT_EQ(pcm.ch().period, 214) << int(c.sample);  // the note itself still plays
  }
}

// What the Sound Blaster is sent over the first `interrupts` interrupts of a song.
std::vector<uint8_t> rendered(const ModuleBuilder& song, int interrupts) {
  PlayerPc pcm;
  pcm.init();
  EXPECT_EQ(pcm.load(song), LOAD_OK);
  // This path uses the timer: each interrupt sends one mixed byte, and 160 make a tick. The player
  // is global, so one rendering must end before the next begins.
  EXPECT_TRUE(playerStart());
  pcm.interrupts(interrupts);
  return pcm.sent;
}

TEST(Sequencer, AnOutOfRangeSampleNumberPlaysExactlyAsSampleZero) {
  // Row 0 starts a sample whose bytes all differ, so a restart shows; row 1 holds the
  // cell under test, which must sound as the same cell with sample number 0.
  struct Case {
    const char* what;
    // Numbers 16 and 31 are out of range only in a song of 15 samples.
    bool fifteen;
    Cell cell;
  } cases[] = {
      {"note delay, no note", false, {.sample = 0x20, .effect = 0xE, .parameter = 0xD2}},
      {"note delay, no note, top bits", false, {.sample = 0xF1, .effect = 0xE, .parameter = 0xD1}},
      {"note delay, 15 samples", true, {.sample = 16, .effect = 0xE, .parameter = 0xD3}},
      {"note delay with a note", false, {.sample = 0x25, .period = 214, .effect = 0xE, .parameter = 0xD2}},
      {"retrigger", false, {.sample = 0x40, .effect = 0xE, .parameter = 0x92}},
      {"sample number alone", true, {.sample = 0x1F}},
  };
  TestSample ramp{.lengthWords = 2000, .volume = 64};
  for (int i = 0; i < 4000; ++i) ramp.data.push_back(static_cast<int8_t>(i % 251 - 125));
  for (const Case& c : cases) {
    ModuleBuilder song, reference;
    for (ModuleBuilder* s : {&song, &reference}) {
      if (c.fifteen) s->fifteenSamples();
      s->sample(1, ramp);
      s->cell(0, 0, 0, {.sample = 1, .period = 428});
    }
    Cell none = c.cell;
    none.sample = 0;
    song.cell(0, 1, 0, c.cell);
    reference.cell(0, 1, 0, none);
    // These 2,880 interrupts cover the six ticks before row 0, then rows 0 and 1. The ramp's 4,000
    // bytes outlast them, so a wrong restart would still be heard.
    const int threeRows = 3 * SPEED * 160;
    std::vector<uint8_t> heard = rendered(song, threeRows), expected = rendered(reference, threeRows);
    ASSERT_EQ(heard.size(), expected.size()) << c.what;
    size_t differing = 0;
    for (size_t i = 0; i < heard.size(); ++i) differing += heard[i] != expected[i];
    EXPECT_EQ(differing, 0u) << c.what;
  }
}

// The cell's period is found in the untuned row, and the same entry is taken from the finetune's
// row: 428 is entry 12, which is 431 at -1 and 453 at -8.
TEST(Sequencer, FinetuneChoosesThePeriodRow) {
  struct Case {
    uint8_t sample;
    Cell extra;
    uint16_t period;
  } cases[] = {
      {1, {}, 428},
      {3, {}, 431},                                 // finetune -1
      {1, {.effect = 0xE, .parameter = 0x58}, 453},  // E58: finetune -8 before the note is found
  };
  for (const Case& c : cases) {
    ModuleBuilder song = songWithSamples();
    song.cell(0, 0, 0, {.sample = c.sample, .period = 428, .effect = c.extra.effect, .parameter = c.extra.parameter});
    SongPc pcm(song);
    pcm.toFirstRow();
    EXPECT_EQ(pcm.ch().period, c.period);
    EXPECT_EQ(pcm.voice().step, stepFor(c.period));
  }
}

// Rows 0 to 7 are finetunes 0 to 7 and rows 8 to 15 are -8 to -1, in eighths of a semitone, hence
// 12 x 8 = 96. Row 8 starts a semitone low: 856 x 2^(8/96) is 907.
TEST(PeriodTable, RowsFallByASemitoneAndMatchTheirFinetune) {
  for (int row = 0; row < FINETUNE_ROWS; ++row) {
    int finetune = row < 8 ? row : row - 16;
    for (int i = 0; i < PERIOD_ROW_LENGTH; ++i) {
      uint16_t p = PERIOD_TABLE[row * PERIOD_ROW_LENGTH + i];
      double ideal = 856.0 * std::pow(2.0, -(i / 12.0) - finetune / 96.0);
      EXPECT_NEAR(p, ideal, 1.5) << row << "/" << i;
      if (i > 0) {
        EXPECT_LT(p, PERIOD_TABLE[row * PERIOD_ROW_LENGTH + i - 1]);
      }
    }
  }
  EXPECT_EQ(PERIOD_TABLE[8 * 36], 907);
  EXPECT_EQ(PERIOD_TABLE[8 * 36 + 35], 120);
  EXPECT_EQ(PERIOD_TABLE[15 * 36], 862);
  EXPECT_EQ(PERIOD_TABLE[15 * 36 + 35], 114);
  // The search gives the first entry not above the period, so 429 finds 428 at entry 12. A period
  // below the whole row gives the last entry, 35, which keeps the index inside the row.
  EXPECT_EQ(findPeriodIndex(0, 1000), 0);
  EXPECT_EQ(findPeriodIndex(0, 429), 12);
  EXPECT_EQ(findPeriodIndex(0, 50), 35);
}
