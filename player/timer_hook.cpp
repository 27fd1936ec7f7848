#include "player/timer_hook.h"

#include "platform/dos.h"
#include "platform/pc.h"
#include "player/mixer.h"
#include "player/output_devices.h"
#include "player/player_state.h"
#include "player/sequencer.h"

namespace {

constexpr uint16_t PIC_MASK = 0x21;
constexpr uint16_t PIT_CHANNEL0 = 0x40;
constexpr uint16_t PIT_CHANNEL2 = 0x42;
constexpr uint16_t PIT_CONTROL = 0x43;
constexpr uint16_t SPEAKER_CONTROL = 0x61;
constexpr uint8_t TIMER_VECTOR = 0x08;
constexpr uint8_t PIT_CHANNEL0_RATE = 0x34;     // channel 0, low then high byte, mode 2
constexpr uint8_t PIT_CHANNEL2_ONE_SHOT = 0x90; // channel 2, low byte only, mode 0
constexpr uint8_t PIT_CHANNEL2_SQUARE = 0xB6;   // channel 2, low then high byte, mode 3
constexpr uint8_t SPEAKER_BITS = 0x03;          // gate and data

constexpr uint16_t PIC_COMMAND = 0x20;
constexpr uint8_t END_OF_INTERRUPT = 0x20;

void writeMaskWithInterruptsOff(uint8_t mask) {
  pc::disable();
  pc::outp(PIC_MASK, mask);
  pc::enable();
}

}  // namespace

// The player's INT 8 handler: one output sample per timer interrupt, and every
// samplesPerTick-th interrupt a sequencer tick. Nothing that it calls changes the device
// or its port, so both are read once.
void timerInterrupt() {
  PlayerState& p = player.state;
  const uint8_t device = p.deviceIndex;
  const uint16_t port = p.outputPort;
  if (device == DEVICE_INDEX_SOUND_BLASTER) [[likely]] {
    waitForDsp(port);
    pc::outp(port, SB_DIRECT_DAC);
    uint8_t value = nextSample();
    waitForDsp(port);
    pc::outp(port, value);
  } else {
    uint8_t value = nextSample();
    // Device 0 has no port: the sample is mixed and dropped, while the countdown and the
    // ticks go on as for any device, so the song keeps its time.
    if (device >= DEVICE_INDEX_FIRST_LPT && device < DEVICE_COUNT) pc::outp(port, value);
  }
  pc::outp(PIC_COMMAND, END_OF_INTERRUPT);
  p.tickCountdown = static_cast<uint16_t>(p.tickCountdown - 1);
  if (p.tickCountdown == 0) {
    p.tickCountdown = p.samplesPerTick;
    settleMixerForTick();
    sequencerTick();
  }
}

void installTimer() {
  PlayerState& p = player.state;
  p.timerHooked = true;
  p.savedTimerVector = dos::getVector(TIMER_VECTOR);
  p.savedIrqMask = pc::inp(PIC_MASK);
  writeMaskWithInterruptsOff(0xFF);
  settleMixer();
  // While the handler mixes ahead, a block allocated or freed settles what it mixed.
  pc::watchBlocks(&settleMixer);
  dos::setVector(TIMER_VECTOR, &timerInterrupt);
  pc::outp(PIT_CONTROL, PIT_CHANNEL0_RATE);
  pc::outp(PIT_CHANNEL0, p.timerDivisor & 0xFF);
  pc::outp(PIT_CHANNEL0, p.timerDivisor >> 8);
  pc::outp(PIT_CONTROL, PIT_CHANNEL2_ONE_SHOT);
  pc::outp(SPEAKER_CONTROL, static_cast<uint8_t>(pc::inp(SPEAKER_CONTROL) | SPEAKER_BITS));
  writeMaskWithInterruptsOff(p.savedIrqMask);
  // The handler may already be running on the host's audio thread.
  storeShared(p.halted, false);
}

void removeTimer() {
  PlayerState& p = player.state;
  if (p.initialised && p.timerHooked) {
    p.timerHooked = false;
    writeMaskWithInterruptsOff(0xFF);
    // What was mixed ahead but not sent is not heard: the voices stand where the music stopped.
    settleMixer();
    pc::watchBlocks(nullptr);
    pc::outp(SPEAKER_CONTROL, static_cast<uint8_t>(pc::inp(SPEAKER_CONTROL) & ~SPEAKER_BITS));
    pc::outp(PIT_CONTROL, PIT_CHANNEL0_RATE);
    pc::outp(PIT_CHANNEL0, 0);  // 65,536: the BIOS's 18.2 Hz
    pc::outp(PIT_CHANNEL0, 0);
    pc::outp(PIT_CONTROL, PIT_CHANNEL2_SQUARE);
    pc::outp(PIT_CHANNEL2, BEEP_DIVISOR & 0xFF);
    pc::outp(PIT_CHANNEL2, BEEP_DIVISOR >> 8);
    dos::setVector(TIMER_VECTOR, p.savedTimerVector);
    writeMaskWithInterruptsOff(p.savedIrqMask);
  }
  storeShared(p.halted, true);
}
