// How long the monitor's picture takes to draw, in text mode and in mode 13h: the work the
// headless host does for each PNG; and what the window does for every frame that changed.
#include <benchmark/benchmark.h>

#include "host/common/renderer.h"
#include "host/common/scaler.h"
#include "host/common/virtual_host.h"
#include "platform/pc.h"

namespace {

pc::VgaState screenOf(uint8_t mode) {
  host::VirtualHost vhost;
  pc::Machine m({}, vhost);
  pc::attach(&m);
  pc::Regs r;
  r.ax = mode;
  pc::int86(0x10, r);
  // Every cell different, so nothing is cheaper than a real screen.
  for (uint16_t i = 0; i < 4000; ++i) pc::pokeb(mode == 3 ? 0xB800 : 0xA000, i, static_cast<uint8_t>(i * 7));
  if (mode == 0x13)
    for (uint16_t i = 0; i < 64000; ++i) pc::pokeb(0xA000, i, static_cast<uint8_t>(i));
  pc::VgaState s;
  m.vga.snapshot(s);
  pc::attach(nullptr);
  return s;
}

// Argument: the video mode, 3 (720x400 text) or 0x13 (320x200 pixels).
void render(benchmark::State& state) {
  pc::VgaState s = screenOf(static_cast<uint8_t>(state.range(0)));
  host::Frame frame;
  int64_t n = 0;
  for (auto _ : state) {
    host::renderFrame(s, n++, frame);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(render)->Arg(0x03)->Arg(0x13);

// Scaling a rendered 720x400 text frame crisp to a 4:3 window of the given height: the way
// for pictures (the window scales text from its scan, see changed_frame).
void scale(benchmark::State& state) {
  pc::VgaState s = screenOf(0x03);
  host::Frame frame;
  host::renderFrame(s, 0, frame);
  int height = static_cast<int>(state.range(0)), width = height * 4 / 3;
  host::SharpScaler scaler;
  std::vector<uint32_t> out;
  for (auto _ : state) {
    scaler.scale(frame, width, height, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(scale)->Arg(720)->Arg(819)->Arg(1080);

// The window's whole work for a frame that changed everywhere, a step of a fade: the
// palette is new on every frame, so every pixel of the window is new. As
// host/desktop/display.cpp does it: text straight from its scan to the window's size,
// a picture (the opening's fade, mode 13h) drawn 1:1 and then scaled.
void changedFrame(benchmark::State& state, uint8_t mode, int width, int height) {
  pc::VgaState s = screenOf(mode);
  const auto full = s.dac;
  host::TextScan scan;
  host::Frame frame;
  host::SharpScaler scaler;
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  int64_t n = 0;
  for (auto _ : state) {
    int level = static_cast<int>(n % 64);
    for (size_t i = 0; i < full.size(); ++i) s.dac[i] = static_cast<uint8_t>(full[i] * level / 63);
    if (!s.graphicsMode()) {
      host::scanText(s, n++, scan);
      scaler.scale(scan, width, height, out.data(), width);
    } else {
      host::renderFrame(s, n++, frame);
      scaler.scale(frame, width, height, out.data(), width);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
[[maybe_unused]] const auto* CHANGED_TEXT =
    benchmark::RegisterBenchmark("changed_frame/1092x819", changedFrame, uint8_t{0x03}, 1092, 819);
[[maybe_unused]] const auto* CHANGED_PICTURE =
    benchmark::RegisterBenchmark("changed_picture/1092x819", changedFrame, uint8_t{0x13}, 1092, 819);

}  // namespace

BENCHMARK_MAIN();
