// Time on the emulated PC: nanoseconds since power-on, and the VGA's frame grid.
#pragma once
#include <cstdint>

namespace pc {

using Nanos = int64_t;

// Modes 3 and 13h refresh at 70.086 Hz; frame k's vertical retrace begins at frameStart(k).
constexpr int64_t FRAME_RATE_MILLIHZ = 70086;
// The vertical sync pulse lasts two of the 449 scan lines (31.47 kHz line rate).
constexpr Nanos RETRACE_NS = 63'555;

constexpr Nanos frameStart(int64_t k) {
  return static_cast<Nanos>(static_cast<__int128>(k) * 1'000'000'000'000 / FRAME_RATE_MILLIHZ);
}

// The frame whose retrace most recently began at or before t.
constexpr int64_t frameAt(Nanos t) {
  int64_t k = static_cast<int64_t>(static_cast<__int128>(t) * FRAME_RATE_MILLIHZ / 1'000'000'000'000);
  while (frameStart(k + 1) <= t) ++k;
  while (k > 0 && frameStart(k) > t) --k;
  return k;
}

// The programmable interval timer's input clock.
constexpr int64_t PIT_HZ = 1'193'180;

constexpr Nanos pitTicksToNanos(int64_t ticks) {
  return static_cast<Nanos>(static_cast<__int128>(ticks) * 1'000'000'000 / PIT_HZ);
}

struct TimeOfDay {
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

}  // namespace pc
