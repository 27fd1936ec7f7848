// How long the monitor's picture takes to draw, in text mode and in mode 13h: the work the
// desktop host does for every frame that changed, and the headless host for each PNG.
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

// The window's share: a 720x400 text frame scaled crisp to a 4:3 window of the given height.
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

}  // namespace

BENCHMARK_MAIN();
