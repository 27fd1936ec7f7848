/*
 * Handles the card writes that the inline direct-DAC path leaves over, and the printer ports'
 * registers. A write returns true only when its byte became a sample, which makes the bus pass it
 * to the sound sink.
 */
#include "platform/sound.h"

namespace pc {

bool SoundBlaster::writeAny(uint16_t port, uint8_t value) {
  if (probe_) probe_(static_cast<uint16_t>(port - base_), value);
  switch (port - base_) {
    case 0x06:
      // Reset: 1 then 0; the DSP then answers 0AAh and forgets a half-sent command.
      if (value & 1) {
        // Only arms the reset: a following 0 completes it, and a 0 alone does nothing.
        resetHigh_ = true;
      } else if (resetHigh_.exchange(false)) {
        setFlag(SAMPLE_NEXT, false);
        dataReady_ = true;
      }
      break;
    case 0x0C:
      // Tested before the commands, since a sample may have any value: after 10h, a D1h is output
      // and leaves the speaker alone.
      if (sampleNext()) {
        setFlag(SAMPLE_NEXT, false);
        dac_.store(value, std::memory_order_relaxed);
        return true;
      } else if (value == 0x10) {
        setFlag(SAMPLE_NEXT, true);
      } else if (value == 0xD1) {
        speaker_ = true;
      } else if (value == 0xD3) {
        speaker_ = false;
      }
      break;
    default:
      break;
  }
  return false;
}

ParallelPorts::ParallelPorts(const uint16_t (&bases)[4]) {
  for (int n = 0; n < 4; ++n) {
    bases_[n] = bases[n];
    data_[n] = 0;
    control_[n] = 0x0C;
  }
}

int ParallelPorts::index(uint16_t port) const {
  for (int n = 0; n < 4; ++n)
    if (bases_[n] != 0 && port >= bases_[n] && port < bases_[n] + 3) return n;
  return -1;
}

uint8_t ParallelPorts::read(uint16_t port) const {
  int n = index(port);
  if (n < 0) return 0xFF;
  switch (port - bases_[n]) {
    case 0: return data_[n].load();
    case 1: return 0xDF;  // status: not busy, selected, no error
    default: return control_[n].load();
  }
}

bool ParallelPorts::write(uint16_t port, uint8_t value) {
  int n = index(port);
  if (n < 0) return false;
  if (port == bases_[n]) {
    data_[n].store(value, std::memory_order_relaxed);
    return true;
  }
  // Kept for reading back, but no sample; writes to the status register are dropped.
  if (port == bases_[n] + 2) control_[n] = value;
  return false;
}

}  // namespace pc
