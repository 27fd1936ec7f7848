// How many times faster than real time the magazine's player renders a four-channel song,
// timer interrupts, interrupt controller and DSP ports of the emulated PC included.
//
//   player_bench                        the benchmarks
//   player_bench --write-song FILE      writes the song they play (for player-vs-openmpt.sh)
//   player_bench --song-seconds         prints how long one pass through the song lasts
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <random>

#include "host/common/virtual_host.h"
#include "tests/support/module_builder.h"
#include "platform/machine.h"
#include "player/mixer.h"
#include "player/timer_hook.h"
#include "player/period_tables.h"
#include "player/player.h"
#include "player/player_state.h"

namespace {

using zephy::testing::Cell;
using zephy::testing::ModuleBuilder;
using zephy::testing::TestSample;

constexpr int SONG_POSITIONS = 8;
constexpr double SONG_SECONDS = SONG_POSITIONS * 64 * 6 / 50.0;  // speed 6, 50 ticks a second

// Semitone n above the lowest note of the period table (0..35).
uint16_t note(int n) { return PERIOD_TABLE[n]; }

TestSample looped(std::vector<int8_t> cycle, int repeats, uint8_t volume) {
  TestSample s;
  for (int r = 0; r < repeats; ++r) s.data.insert(s.data.end(), cycle.begin(), cycle.end());
  s.lengthWords = static_cast<uint16_t>(s.data.size() / 2);
  s.volume = volume;
  s.loopStartWords = 0;
  s.loopLengthWords = s.lengthWords;
  return s;
}

TestSample oneShot(std::vector<int8_t> data, uint8_t volume) {
  TestSample s;
  s.data = std::move(data);
  if (s.data.size() % 2) s.data.push_back(0);
  s.lengthWords = static_cast<uint16_t>(s.data.size() / 2);
  s.volume = volume;
  return s;
}

// The Zephyrine team's bench tune: bass, lead, an arpeggiated pad and drums over C, Am, F, G,
// with the effects a real song leans on (vibrato, arpeggio, portamento, slides, retrigger).
ModuleBuilder benchSong() {
  ModuleBuilder song;
  std::vector<int8_t> square, saw, triangle;
  for (int i = 0; i < 32; ++i) square.push_back(i < 16 ? 90 : -90);
  for (int i = 0; i < 64; ++i) saw.push_back(static_cast<int8_t>(-120 + i * 240 / 63));
  for (int i = 0; i < 128; ++i) triangle.push_back(static_cast<int8_t>(i < 64 ? -100 + i * 200 / 63 : 100 - (i - 64) * 200 / 63));
  std::vector<int8_t> kick, hat;
  double phase = 0;
  for (int i = 0; i < 2400; ++i) {
    phase += 2 * std::numbers::pi * (160.0 - 110.0 * i / 2400) / 8363;
    kick.push_back(static_cast<int8_t>(120 * std::exp(-i / 700.0) * std::sin(phase)));
  }
  std::mt19937 noise(1994);
  for (int i = 0; i < 900; ++i) hat.push_back(static_cast<int8_t>(static_cast<int>(noise() % 200 - 100) * std::exp(-i / 180.0)));
  song.sample(1, looped(square, 8, 48));
  song.sample(2, looped(saw, 4, 40));
  song.sample(3, looped(triangle, 2, 32));
  song.sample(4, oneShot(kick, 64));
  song.sample(5, oneShot(hat, 36));

  const int roots[4] = {0, 9, 5, 7};              // C, A, F, G
  const uint8_t chords[4] = {0x47, 0x37, 0x47, 0x47};  // major, minor, major, major
  const int melody[16] = {12, 16, 19, 16, 21, 19, 16, 14, 17, 21, 24, 21, 19, 23, 26, 23};
  for (int p = 0; p < 4; ++p) {
    for (int row = 0; row < 64; ++row) {
      int bar = row / 16, root = roots[bar];
      if (row % 4 == 0) song.cell(p, row, 0, {.sample = 1, .period = note(root + (row % 8 ? 12 : 0))});
      if (row % 4 == 2) song.cell(p, row, 0, {.effect = 0xA, .parameter = 0x02});
      int step = (row / 4 + p * 3) % 16;
      if (row % 4 == 0) {
        Cell lead{.sample = 2, .period = note(melody[step])};
        if (row % 16 == 8) {  // glide into it
          lead.effect = 0x3;
          lead.parameter = 0x08;
        }
        song.cell(p, row, 1, lead);
      } else {
        song.cell(p, row, 1, {.effect = 0x4, .parameter = 0x46});
      }
      if (row % 16 == 0) {
        song.cell(p, row, 2, {.sample = 3, .period = note(root + 12), .parameter = chords[bar]});
      } else {
        song.cell(p, row, 2, {.parameter = chords[bar]});
      }
      if (row % 16 == 12) song.cell(p, row, 2, {.effect = 0xA, .parameter = 0x10});
      if (row % 8 == 0) {
        song.cell(p, row, 3, {.sample = 4, .period = note(0)});
      } else if (row % 4 == 2) {
        song.cell(p, row, 3, {.sample = 5, .period = note(24)});
      } else if (p == 3 && row >= 56) {
        song.cell(p, row, 3, {.sample = 5, .period = note(24), .effect = 0xE, .parameter = 0x92});
      }
    }
  }
  song.songLength = SONG_POSITIONS;
  for (int i = 0; i < SONG_POSITIONS; ++i) song.orders[i] = static_cast<uint8_t>(i % 4);
  song.restart = 0x7F;
  return song;
}

std::filesystem::path songFolder() {
  auto dir = std::filesystem::temp_directory_path() / "zephy-player-bench";
  std::filesystem::create_directories(dir);
  benchSong().write(dir / "BENCH.MOD");
  return dir;
}

// The whole song, as the magazine plays it: 8,000 Hz, Sound Blaster at 220h.
void BM_PlayerOnTheEmulatedPc(benchmark::State& state) {
  auto dir = songFolder();
  uint64_t samples = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pc::MachineConfig config;
    config.directory = dir;
    host::VirtualHost virtualHost;
    auto machine = std::make_unique<pc::Machine>(config, virtualHost);
    virtualHost.setMachine(machine.get());
    pc::attach(machine.get());
    auto sink = [](pc::Nanos, uint8_t value) { benchmark::DoNotOptimize(value); };
    machine->setSoundSink(pc::SoundSink::calling(sink));
    playerInit(AUTO_DEVICE);
    playerSetRate(8000);
    if (playerLoadModule("BENCH.MOD") != 0) state.SkipWithError("the bench song does not load");
    uint64_t before = machine->timerInterrupts();
    state.ResumeTiming();

    playerStart();
    virtualHost.waitUntil(virtualHost.now() + static_cast<pc::Nanos>(SONG_SECONDS * 1e9));
    playerStop();

    state.PauseTiming();
    samples += machine->timerInterrupts() - before;
    pc::attach(nullptr);
    machine.reset();
    state.ResumeTiming();
  }
  state.counters["realtime_factor"] = benchmark::Counter(double(state.iterations()) * SONG_SECONDS, benchmark::Counter::kIsRate);
  state.counters["samples_per_second"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayerOnTheEmulatedPc)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mixer's own share: four voices playing, no ports, no sequencer; each sample taken as
// the timer interrupt takes it, from those mixed ahead (a countdown of 0 never ticks).
void BM_MixSample(benchmark::State& state) {
  auto dir = songFolder();
  pc::MachineConfig config;
  config.directory = dir;
  host::VirtualHost virtualHost;
  pc::Machine machine(config, virtualHost);
  pc::attach(&machine);
  std::vector<uint16_t> blocks;
  for (int v = 0; v < 4; ++v) {
    blocks.push_back(dos::allocateMemory(4096));
    std::memset(pc::blockMemory(blocks.back()), 0x40 + v, 0x10000);
    player.state.voices[v] = {.segment = blocks.back(), .loopStart = 0, .loopEnd = 60'000,
                             .step = static_cast<uint16_t>(0x100 + 37 * v), .end = 60'000, .volume = 48,
                             .fraction = 0, .position = 0};
  }
  player.state.tickCountdown = 0;
  for (auto _ : state) benchmark::DoNotOptimize(nextSample());
  settleMixer();
  state.counters["samples_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  player.state.voices = {};
  for (uint16_t b : blocks) dos::freeMemory(b);
  pc::attach(nullptr);
}
BENCHMARK(BM_MixSample);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-song") == 0) {
    benchSong().write(argv[2]);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--song-seconds") == 0) {
    std::cout << SONG_SECONDS << "\n";
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
