// The output devices the player can drive, and how it finds them at playerInit.
#pragma once
#include <array>
#include <cstdint>

#include "platform/pc.h"

enum DeviceKind : uint8_t {
  DEVICE_NONE = 0,
  DEVICE_SOUND_BLASTER = 1,
  DEVICE_LPT_DAC = 2,
};

struct OutputDevice {
  std::array<char, 8> name;  // not shown anywhere; no terminator
  uint8_t kind;
  uint16_t port;
};

constexpr int DEVICE_COUNT = 6;
constexpr uint8_t DEVICE_INDEX_SOUND_BLASTER = 1;
constexpr uint8_t DEVICE_INDEX_FIRST_LPT = 2;

// A device's name from eight characters, dropping the literal's terminator.
constexpr std::array<char, 8> deviceName(const char (&text)[9]) {
  std::array<char, 8> name{};
  for (int i = 0; i < 8; ++i) name[i] = text[i];
  return name;
}

// The devices as the program starts with them. The player's copy (Player::devices) gets
// entry 1's port from detectSoundBlaster and entries 2..5's from detectParallelDacs.
inline constexpr std::array<OutputDevice, DEVICE_COUNT> DEVICE_TABLE = {{
    {deviceName("Reserved"), DEVICE_NONE, 0},
    {deviceName("SBlaster"), DEVICE_SOUND_BLASTER, 0},
    {deviceName("DAC-LPT1"), DEVICE_LPT_DAC, 0},
    {deviceName("DAC-LPT2"), DEVICE_LPT_DAC, 0},
    {deviceName("DAC-LPT3"), DEVICE_LPT_DAC, 0},
    {deviceName("DAC-LPT4"), DEVICE_LPT_DAC, 0},
}};

constexpr uint8_t SB_DIRECT_DAC = 0x10;  // DSP: the next byte written is one sample
constexpr uint8_t SB_SPEAKER_ON = 0xD1;
constexpr uint16_t SB_RESET = 0x06;        // from the card's base
constexpr uint16_t SB_WRITE = 0x0C;        // command and data port; bit 7 read = busy
constexpr int SB_READY_POLLS = 10 * 255;   // reads of the status after a reset
constexpr int SB_RESET_PULSE = 10;         // busy-wait iterations with reset held high
// A card that stops answering must not hang the timer interrupt: each wait for the write
// buffer gives up after this many reads (a working DSP is ready after a few) and the byte
// goes out all the same, so that command and data stay paired.
constexpr int DSP_WAIT_LIMIT = 64;

// The printer ports the BIOS lists, into entries 2..5; the first present one is chosen.
void detectParallelDacs();
// A DSP at 210h..260h: the first that comes out of reset is chosen and its speaker turned on.
void detectSoundBlaster();

// Waits, boundedly, until the DSP behind `port` (base + 0Ch) takes a byte. The first read
// inline, since the timer interrupt waits twice a sample and a working DSP is ready at
// once; the further reads of a card that is busy out of line.
void waitForBusyDsp(uint16_t port);
inline void waitForDsp(uint16_t port) {
  if ((pc::inp(port) & 0x80) == 0) [[likely]] return;
  waitForBusyDsp(port);
}
