// How long the monitor's picture takes to draw, in text mode and in mode 13h: the work the
// headless host does for each PNG; and what the window does for every frame that changed,
// from a fade (every pixel new) to the opening's starfield (a few hundred pixels).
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

// The window's whole work for a frame, as host/desktop/display.cpp does it: the adapter's
// changes taken over into the picture kept from frame to frame (MonitorPicture), and only
// what they changed scaled into a window of 1092x819 that keeps its pixels. `change` makes
// the frame's changes through the adapter's ports and memory, as the magazine does.
struct Window {
  explicit Window(uint8_t mode) : m({}, vhost), out(static_cast<size_t>(WIDTH) * HEIGHT) {
    pc::attach(&m);
    pc::Regs r;
    r.ax = mode;
    pc::int86(0x10, r);
    // Every cell different, so nothing is cheaper than a real screen.
    for (uint16_t i = 0; i < 4000; ++i) pc::pokeb(mode == 3 ? 0xB800 : 0xA000, i, static_cast<uint8_t>(i * 7));
    if (mode == 0x13)
      for (uint16_t i = 0; i < 64000; ++i) pc::pokeb(0xA000, i, static_cast<uint8_t>(i));
    scaler.setIncremental(true);
    frame(0);
  }
  ~Window() { pc::attach(nullptr); }
  void frame(int64_t n) {
    picture.update(m.vga, n);
    if (picture.text()) {
      scaler.scale(picture.scan(), picture.changes(), WIDTH, HEIGHT, out.data(), WIDTH);
    } else {
      scaler.scale(picture.picture(), picture.changes(), WIDTH, HEIGHT, out.data(), WIDTH);
    }
    benchmark::DoNotOptimize(out.data());
  }
  static constexpr int WIDTH = 1092, HEIGHT = 819;
  host::VirtualHost vhost;
  pc::Machine m;
  host::MonitorPicture picture;
  host::SharpScaler scaler;
  std::vector<uint32_t> out;
};

template <typename Change>
void windowFrames(benchmark::State& state, uint8_t mode, Change change) {
  Window window(mode);
  int64_t n = 0;
  for (auto _ : state) {
    change(window.m.vga, ++n);
    window.frame(n);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

// The same with the caches and the address translations cleared before each frame (a sweep
// over more memory than they hold, untimed): the window draws at most 70 frames a second
// with other work between them, so it meets most of its memory cold.
template <typename Change>
void coldWindowFrames(benchmark::State& state, uint8_t mode, Change change) {
  Window window(mode);
  std::vector<uint8_t> sweep(64 << 20);
  int64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < sweep.size(); i += 64) sweep[i] = static_cast<uint8_t>(sweep[i] + 1);
    benchmark::DoNotOptimize(sweep.data());
    state.ResumeTiming();
    change(window.m.vga, ++n);
    window.frame(n);
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}

// A step of a fade: all 256 colours new, so every pixel of the window is new.
void fadeStep(pc::Vga& vga, int64_t n) {
  int level = static_cast<int>(n % 64);
  vga.write(0x3C8, 0);
  for (int i = 0; i < 768; ++i) vga.write(0x3C9, static_cast<uint8_t>((i * 5 % 64) * level / 63));
}

// The opening's starfield: 128 stars, each taken away and drawn again a few pixels on.
void starStep(pc::Vga& vga, int64_t n) {
  for (int i = 0; i < 128; ++i) {
    uint32_t y = static_cast<uint32_t>(i * 37 % 200), x = static_cast<uint32_t>((i * 59 + n * (i % 6 + 1)) % 320);
    uint32_t was = static_cast<uint32_t>((i * 59 + (n - 1) * (i % 6 + 1)) % 320);
    vga.writeMemory(0xA0000 + y * 320 + was, static_cast<uint8_t>(y * 320 + was));
    vga.writeMemory(0xA0000 + y * 320 + x, 26);
  }
}

// The article list's window unrolling: 15 rows of 40 cells written again, one column on.
void unrollStep(pc::Vga& vga, int64_t n) {
  for (uint32_t row = 5; row < 20; ++row)
    for (uint32_t column = 20; column < 60; ++column) {
      uint32_t cell = 0xB8000 + (row * 80 + column) * 2;
      vga.writeMemory(cell, static_cast<uint8_t>('A' + (column + n) % 26));
      vga.writeMemory(cell + 1, 0x1F);
    }
}

[[maybe_unused]] const auto* CHANGED_TEXT = benchmark::RegisterBenchmark("changed_frame/1092x819", windowFrames<decltype(&fadeStep)>, uint8_t{0x03}, &fadeStep);
[[maybe_unused]] const auto* CHANGED_PICTURE = benchmark::RegisterBenchmark("changed_picture/1092x819", windowFrames<decltype(&fadeStep)>, uint8_t{0x13}, &fadeStep);
[[maybe_unused]] const auto* STARFIELD = benchmark::RegisterBenchmark("starfield/1092x819", windowFrames<decltype(&starStep)>, uint8_t{0x13}, &starStep);
[[maybe_unused]] const auto* COLD_TEXT = benchmark::RegisterBenchmark("changed_frame_cold/1092x819", coldWindowFrames<decltype(&fadeStep)>, uint8_t{0x03}, &fadeStep);
[[maybe_unused]] const auto* COLD_PICTURE = benchmark::RegisterBenchmark("changed_picture_cold/1092x819", coldWindowFrames<decltype(&fadeStep)>, uint8_t{0x13}, &fadeStep);
[[maybe_unused]] const auto* COLD_STARFIELD = benchmark::RegisterBenchmark("starfield_cold/1092x819", coldWindowFrames<decltype(&starStep)>, uint8_t{0x13}, &starStep);
[[maybe_unused]] const auto* COLD_UNROLL = benchmark::RegisterBenchmark("list_window_cold/1092x819", coldWindowFrames<decltype(&unrollStep)>, uint8_t{0x03}, &unrollStep);
[[maybe_unused]] const auto* UNROLL = benchmark::RegisterBenchmark("list_window/1092x819", windowFrames<decltype(&unrollStep)>, uint8_t{0x03}, &unrollStep);

}  // namespace

BENCHMARK_MAIN();
