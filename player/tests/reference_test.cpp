// The same small songs through libopenmpt, an outside player of the format: where the rows
// fall, in which order the positions and rows come, and where the notes start must agree.
// The samples themselves are not compared; the two mixers differ by design.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "player_fixture.h"

using namespace zephy::testing;

namespace {

constexpr int TICK = 160;            // output samples per tick, ours at 8,000 Hz and libopenmpt's
constexpr int OUR_FIRST_ROW = 6;     // our first row is read on the sixth tick; theirs on tick 0
constexpr int SILENCE_BEFORE_ONSET = 24;

struct RowAt {
  int tick, position, row;
  bool operator==(const RowAt&) const = default;
};
std::ostream& operator<<(std::ostream& os, const RowAt& r) {
  return os << "{tick " << r.tick << ", pos " << r.position << ", row " << r.row << "}";
}

struct Timeline {
  std::vector<RowAt> rows;
  std::vector<int> onsets;  // output sample at which a note is first heard after silence
};

std::vector<int> onsetsOf(const std::vector<int>& signal) {
  std::vector<int> onsets;
  int quiet = SILENCE_BEFORE_ONSET;
  for (size_t i = 0; i < signal.size(); ++i) {
    if (std::abs(signal[i]) <= 1) {
      ++quiet;
    } else {
      if (quiet >= SILENCE_BEFORE_ONSET) onsets.push_back(static_cast<int>(i));
      quiet = 0;
    }
  }
  return onsets;
}

uint64_t interruptsAtStart = 0;
pc::Machine* runningMachine = nullptr;
std::vector<RowAt> ourRows;

void noteRow(uint8_t position, uint8_t, uint8_t row, uint8_t) {
  // Called inside the interrupt that reads the row, before the machine counts it.
  int interrupt = static_cast<int>(runningMachine->timerInterrupts() - interruptsAtStart);
  ourRows.push_back({(interrupt + 1) / TICK - OUR_FIRST_ROW, position, row});
}

Timeline ours(const ModuleBuilder& song, int ticks) {
  PlayerPc pcm;
  pcm.init();
  EXPECT_EQ(pcm.load(song), LOAD_OK);
  ourRows.clear();
  runningMachine = &pcm.m();
  player.rowObserver = &noteRow;
  interruptsAtStart = pcm.m().timerInterrupts();
  EXPECT_TRUE(playerStart());
  pcm.interrupts((ticks + OUR_FIRST_ROW) * TICK);
  Timeline t;
  t.rows = ourRows;
  std::vector<int> signal;
  for (size_t i = OUR_FIRST_ROW * TICK; i < pcm.sent.size(); ++i) signal.push_back(pcm.sent[i] - 128);
  t.onsets = onsetsOf(signal);
  return t;
}

Timeline reference(const ModuleBuilder& song, int ticks) {
  std::ostringstream log;
  openmpt::module mod(song.bytes(), log);
  mod.set_repeat_count(-1);
  mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
  mod.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, 0);
  Timeline t;
  std::vector<int> signal;
  int lastPosition = -1, lastRow = -1;
  for (int i = 0; i < ticks * TICK; ++i) {
    int16_t sample = 0;
    mod.read(8000, 1, &sample);
    signal.push_back(sample / 256);
    int position = mod.get_current_order(), row = mod.get_current_row();
    if (position != lastPosition || row != lastRow) t.rows.push_back({i / TICK, position, row});
    lastPosition = position;
    lastRow = row;
  }
  t.onsets = onsetsOf(signal);
  return t;
}

// A short square-wave blip, over well within a tick, so every note stands apart.
ModuleBuilder withBlip() {
  ModuleBuilder song;
  TestSample blip{.lengthWords = 40, .volume = 64};
  // It ends on zeros: libopenmpt holds a stopped voice's last value and lets it fade, which
  // would hide the silence between notes.
  for (int i = 0; i < 80; ++i) blip.data.push_back(static_cast<int8_t>(i >= 72 ? 0 : (i / 4) % 2 ? 100 : -100));
  song.sample(1, blip);
  // An Exy anywhere tells libopenmpt this is a ProTracker song, not a NoiseTracker one,
  // whose pattern break always went to row 0.
  song.cell(0, 1, 3, {.effect = 0xE, .parameter = 0xA0});
  return song;
}

void expectSameTimeline(const ModuleBuilder& song, int ticks) {
  Timeline mine = ours(song, ticks), theirs = reference(song, ticks);
  ASSERT_FALSE(theirs.rows.empty());
  // Their last row may still be in progress where ours was not read yet, and vice versa.
  size_t rows = std::min(mine.rows.size(), theirs.rows.size());
  EXPECT_GE(rows + 1, theirs.rows.size());
  EXPECT_EQ(std::vector<RowAt>(mine.rows.begin(), mine.rows.begin() + rows),
            std::vector<RowAt>(theirs.rows.begin(), theirs.rows.begin() + rows));
  ASSERT_FALSE(theirs.onsets.empty());
  ASSERT_EQ(mine.onsets.size(), theirs.onsets.size()) << ::testing::PrintToString(mine.onsets) << "\n"
                                                      << ::testing::PrintToString(theirs.onsets);
  for (size_t i = 0; i < mine.onsets.size(); ++i)
    EXPECT_NEAR(mine.onsets[i], theirs.onsets[i], 2) << "onset " << i;
}

}  // namespace

TEST(Reference, RowsAndSpeedChanges) {
  ModuleBuilder song = withBlip();
  song.songLength = 2;
  song.orders[1] = 1;
  for (int row = 0; row < 64; row += 4) song.cell(0, row, 0, {.sample = 1, .period = 428});
  song.cell(0, 8, 1, {.effect = 0xF, .parameter = 3});
  song.cell(0, 20, 2, {.effect = 0xF, .parameter = 9});
  for (int row = 0; row < 64; row += 3) song.cell(1, row, 3, {.sample = 1, .period = 214});
  song.cell(1, 0, 1, {.effect = 0xF, .parameter = 2});
  expectSameTimeline(song, 64 * 4 + 64 * 2 + 40);
}

TEST(Reference, JumpsBreaksAndTheSongsEnd) {
  ModuleBuilder song = withBlip();
  song.songLength = 3;
  song.orders[0] = 0;
  song.orders[1] = 1;
  song.orders[2] = 2;
  for (int p = 0; p < 3; ++p)
    for (int row = 0; row < 64; row += 2) song.cell(p, row, 0, {.sample = 1, .period = static_cast<uint16_t>(320 + 40 * p)});
  song.cell(0, 5, 1, {.effect = 0xD, .parameter = 0x16});   // to position 1, row 16
  song.cell(1, 20, 2, {.effect = 0xB, .parameter = 2});     // to position 2
  song.cell(2, 3, 3, {.effect = 0xD, .parameter = 0x62});   // 62: position 0, row 62
  expectSameTimeline(song, 6 * 60);
}

TEST(Reference, PatternLoopAndPatternDelay) {
  ModuleBuilder song = withBlip();
  for (int row = 0; row < 32; ++row) song.cell(0, row, 0, {.sample = 1, .period = 254});
  song.cell(0, 4, 1, {.effect = 0xE, .parameter = 0x60});
  song.cell(0, 7, 1, {.effect = 0xE, .parameter = 0x62});
  song.cell(0, 10, 2, {.effect = 0xE, .parameter = 0xE3});
  song.cell(0, 12, 3, {.effect = 0xD});
  expectSameTimeline(song, 6 * 40);
}

TEST(Reference, NoteDelayAndRetrigger) {
  ModuleBuilder song = withBlip();
  song.cell(0, 0, 0, {.sample = 1, .period = 428});
  song.cell(0, 2, 0, {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0xD3});
  song.cell(0, 4, 0, {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0x92});
  song.cell(0, 6, 1, {.sample = 1, .period = 214, .effect = 0xE, .parameter = 0xD5});
  song.cell(0, 8, 2, {.sample = 1, .period = 428, .effect = 0xE, .parameter = 0x93});
  song.cell(0, 10, 3, {.effect = 0xD});
  expectSameTimeline(song, 6 * 30);
}
