// The magazine's view of the machine: I/O ports, memory by segment and offset, the CPU's
// interrupt flag and software interrupts into the BIOS. Everything here goes to the
// machine that the host attached (see machine.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/port_bus.h"

namespace pc {

// I/O ports, on the attached machine's bus. Inline: the timer interrupt reads and writes
// ports for every sample.
[[gnu::always_inline]] inline uint8_t inp(uint16_t port) { return attachedBus->inp(port); }
[[gnu::always_inline]] inline void outp(uint16_t port, uint8_t value) { attachedBus->outp(port, value); }

// Real-mode memory: the BIOS data area (0040), VGA memory (A000 to BFFF, routed by the
// VGA's registers) and DOS memory blocks. Other addresses read as FFh and ignore writes.
uint8_t peekb(uint16_t segment, uint16_t offset);
uint16_t peekw(uint16_t segment, uint16_t offset);
void pokeb(uint16_t segment, uint16_t offset, uint8_t value);
void pokew(uint16_t segment, uint16_t offset, uint16_t value);

// Block moves (rep movs), for the page and picture copies: one bus transaction each.
void copyToMemory(uint16_t segment, uint16_t offset, const void* source, size_t bytes);
void copyFromMemory(void* destination, uint16_t segment, uint16_t offset, size_t bytes);

// cli / sti. While interrupts are disabled the timer interrupt cannot run; the lock nests.
void disable();
void enable();

// Registers for a software interrupt. `pointer` stands for ES:DX where a BIOS service
// takes a table from the caller's memory (int 10h, function 10h, subfunction 02h).
struct Regs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const void* pointer = nullptr;
  bool zeroFlag = false;
  bool carryFlag = false;

  uint8_t ah() const { return ax >> 8; }
  uint8_t al() const { return ax & 0xFF; }
  uint8_t bh() const { return bx >> 8; }
  uint8_t bl() const { return bx & 0xFF; }
  uint8_t ch() const { return cx >> 8; }
  uint8_t cl() const { return cx & 0xFF; }
  uint8_t dh() const { return dx >> 8; }
  uint8_t dl() const { return dx & 0xFF; }
};

// int 10h (video BIOS) and int 16h (keyboard BIOS).
void int86(uint8_t vector, Regs& regs);

}  // namespace pc
