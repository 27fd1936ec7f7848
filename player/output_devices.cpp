#include "player/output_devices.h"

#include "platform/pc.h"
#include "player/player_state.h"

namespace {

constexpr std::array<char, 8> deviceName(const char (&text)[9]) {
  std::array<char, 8> name{};
  for (int i = 0; i < 8; ++i) name[i] = text[i];
  return name;
}

constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;
constexpr uint16_t BIOS_PRINTER_PORTS = 0x0008;
constexpr uint16_t FIRST_SB_BASE = 0x210;
constexpr uint16_t LAST_SB_BASE = 0x260;

}  // namespace

std::array<OutputDevice, DEVICE_COUNT> DEVICE_TABLE = {{
    {deviceName("Reserved"), DEVICE_NONE, 0},
    {deviceName("SBlaster"), DEVICE_SOUND_BLASTER, 0},
    {deviceName("DAC-LPT1"), DEVICE_LPT_DAC, 0},
    {deviceName("DAC-LPT2"), DEVICE_LPT_DAC, 0},
    {deviceName("DAC-LPT3"), DEVICE_LPT_DAC, 0},
    {deviceName("DAC-LPT4"), DEVICE_LPT_DAC, 0},
}};

void detectParallelDacs() {
  playerState.deviceIndex = 0;
  bool found = false;
  for (int n = 0; n < 4; ++n) {
    uint16_t port = pc::peekw(BIOS_DATA_SEGMENT, static_cast<uint16_t>(BIOS_PRINTER_PORTS + 2 * n));
    DEVICE_TABLE[DEVICE_INDEX_FIRST_LPT + n].port = port;
    if (port != 0 && !found) {
      playerState.deviceIndex = static_cast<uint8_t>(DEVICE_INDEX_FIRST_LPT + n);
      found = true;
    }
  }
}

void detectSoundBlaster() {
  DEVICE_TABLE[DEVICE_INDEX_SOUND_BLASTER].port = 0;  // stays 0 when no card answers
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
      pc::outp(base + SB_WRITE, SB_SPEAKER_ON);
      DEVICE_TABLE[DEVICE_INDEX_SOUND_BLASTER].port = base + SB_WRITE;
      playerState.deviceIndex = DEVICE_INDEX_SOUND_BLASTER;
      return;
    }
  }
}

void waitForDsp(uint16_t port) {
  for (int poll = 0; poll < DSP_WAIT_LIMIT; ++poll)
    if ((pc::inp(port) & 0x80) == 0) return;
}
