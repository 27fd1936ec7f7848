/*
 * Finds where samples can be sent by probing ports, noting the results in player.devices and the
 * choice in player.state.deviceIndex. When both searches find something, the one run last wins.
 */
#include "player/output_devices.h"

#include "platform/pc.h"
#include "player/player_state.h"

namespace {

constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;
constexpr uint16_t BIOS_PRINTER_PORTS = 0x0008;
constexpr uint16_t FIRST_SB_BASE = 0x210;
constexpr uint16_t LAST_SB_BASE = 0x260;

}  // namespace

// Counts from 1 because waitForDsp has already done the first read: 64 reads in all.
void waitForBusyDsp(uint16_t port) {
  for (int poll = 1; poll < DSP_WAIT_LIMIT; ++poll)
    if ((pc::inp(port) & 0x80) == 0) return;
}

// Stores all four ports, absent ones as 0; with none present the choice stays at the reserved
// entry 0.
void detectParallelDacs() {
  player.state.deviceIndex = 0;
  bool found = false;
  for (int n = 0; n < 4; ++n) {
    uint16_t port = pc::peekw(BIOS_DATA_SEGMENT, static_cast<uint16_t>(BIOS_PRINTER_PORTS + 2 * n));
    player.devices[DEVICE_INDEX_FIRST_LPT + n].port = port;
    if (port != 0 && !found) {
      player.state.deviceIndex = static_cast<uint8_t>(DEVICE_INDEX_FIRST_LPT + n);
      found = true;
    }
  }
}

// When no base answers, an earlier choice of device is left alone.
void detectSoundBlaster() {
  player.devices[DEVICE_INDEX_SOUND_BLASTER].port = 0;  // stays 0 when no card answers
  for (uint16_t base = FIRST_SB_BASE; base <= LAST_SB_BASE; base += 0x10) {
    pc::outp(base + SB_RESET, 1);
    // The DSP wants the reset line high for a few microseconds; volatile keeps the loop.
    volatile int pulse = 0;
    while (pulse < SB_RESET_PULSE) pulse = pulse + 1;
    pc::outp(base + SB_RESET, 0);
    bool ready = false;
    for (int poll = 0; poll < SB_READY_POLLS; ++poll) {
      if ((pc::inp(base + SB_WRITE) & 0x80) == 0) {
        ready = true;
        break;
      }
    }
    if (ready) {
      // Needs no wait: the poll has just seen bit 7 clear.
      pc::outp(base + SB_WRITE, SB_SPEAKER_ON);
      player.devices[DEVICE_INDEX_SOUND_BLASTER].port = base + SB_WRITE;
      player.state.deviceIndex = DEVICE_INDEX_SOUND_BLASTER;
      return;
    }
  }
}
