// The magazine-facing entry points of pc.h (memory, the interrupt flag, software interrupts;
// the ports are inline there), each handed to the attached machine.
#include "platform/pc.h"

#include "platform/machine.h"

namespace pc {

namespace {
uint32_t linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}
}  // namespace

uint8_t peekb(uint16_t segment, uint16_t offset) { return machine().peekb(linear(segment, offset)); }
uint16_t peekw(uint16_t segment, uint16_t offset) {
  return static_cast<uint16_t>(peekb(segment, offset) | peekb(segment, static_cast<uint16_t>(offset + 1)) << 8);
}
void pokeb(uint16_t segment, uint16_t offset, uint8_t value) {
  machine().pokeb(linear(segment, offset), value);
}
void pokew(uint16_t segment, uint16_t offset, uint16_t value) {
  pokeb(segment, offset, value & 0xFF);
  pokeb(segment, static_cast<uint16_t>(offset + 1), value >> 8);
}

void copyToMemory(uint16_t segment, uint16_t offset, const void* source, size_t bytes) {
  machine().copyTo(linear(segment, offset), static_cast<const uint8_t*>(source), bytes);
}
void copyFromMemory(void* destination, uint16_t segment, uint16_t offset, size_t bytes) {
  machine().copyFrom(static_cast<uint8_t*>(destination), linear(segment, offset), bytes);
}

void disable() { machine().interrupts.disable(); }
void enable() { machine().interrupts.enable(); }

void int86(uint8_t vector, Regs& regs) { machine().int86(vector, regs); }

}  // namespace pc
