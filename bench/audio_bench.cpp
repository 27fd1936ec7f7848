// The desktop's audio callback without the device: the timer interrupts for one buffer of
// 512 frames at 48 kHz, then the converter. An hour of music is played through it and the
// slowest callback reported: if even that one takes a small part of its 10.7 ms, the
// callback cannot be what makes the sound break up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "host/common/audio_converter.h"
#include "host/common/virtual_host.h"
#include "tests/support/module_builder.h"
#include "platform/machine.h"
#include "player/player.h"

namespace {

constexpr size_t FRAMES = 512;
constexpr uint32_t RATE = 48'000;

// Four voices busy all the time: a looped saw per channel on a moving note.
void writeSong(const std::filesystem::path& path) {
  zephy::testing::ModuleBuilder song;
  zephy::testing::TestSample saw;
  for (int i = 0; i < 64; ++i) saw.data.push_back(static_cast<int8_t>(i * 4 - 128));
  saw.lengthWords = 32, saw.loopStartWords = 0, saw.loopLengthWords = 32;
  song.sample(1, saw);
  const uint16_t periods[] = {428, 381, 339, 320, 285, 254, 226, 214};
  for (int row = 0; row < 64; row += 2)
    for (int ch = 0; ch < 4; ++ch) song.cell(0, row, ch, {1, periods[(row / 2 + ch * 2) % 8], 0, 0});
  song.write(path);
}

void audioCallback(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "zephy-audio-bench";
  std::filesystem::create_directories(dir);
  writeSong(dir / "zephy1.mod");
  host::VirtualHost vhost;
  pc::MachineConfig config;
  config.directory = dir;
  pc::Machine m(config, vhost);
  vhost.setMachine(&m);
  pc::attach(&m);
  host::AudioConverterOptions options;
  options.outputRate = RATE;
  host::AudioConverter converter(options);
  auto hold = [&](pc::Nanos at, uint8_t value) { converter.hold(at, value); };
  m.setSoundSink(pc::SoundSink::calling(hold));
  playerInit(AUTO_DEVICE);
  playerSetRate(8000);
  playerLoadModule("zephy1.mod");
  playerStart();

  std::vector<int16_t> buffer(FRAMES);
  const int64_t perHour = 3600LL * RATE / FRAMES;
  double slowest = 0, total = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < perHour; ++i) {
      auto t0 = std::chrono::steady_clock::now();
      pc::Nanos until = converter.endOfNext(FRAMES);
      m.runTimerUntil(until);
      converter.render(std::span<int16_t>(buffer));
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      slowest = std::max(slowest, us);
      total += us;
    }
  }
  state.counters["callbacks"] = static_cast<double>(perHour * state.iterations());
  state.counters["mean_us"] = total / static_cast<double>(perHour * state.iterations());
  state.counters["slowest_us"] = slowest;
  state.counters["budget_us"] = 1e6 * FRAMES / RATE;
  playerStop();
  pc::attach(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(audioCallback)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
