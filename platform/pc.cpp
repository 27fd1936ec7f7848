// The magazine-facing entry points of pc.h and dos.h, each handed to the attached machine.
#include "platform/pc.h"

#include "platform/dos.h"
#include "platform/machine.h"

namespace pc {

namespace {
uint32_t linear(uint16_t segment, uint16_t offset) {
  return (uint32_t{segment} << 4) + offset;
}
}  // namespace

uint8_t inp(uint16_t port) { return machine().inp(port); }
void outp(uint16_t port, uint8_t value) { machine().outp(port, value); }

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

void* farAllocate(uint32_t bytes) { return machine().farHeap.allocate(bytes); }
void farRelease(void* block) { machine().farHeap.release(block); }

uint8_t* blockMemory(uint16_t segment) { return machine().memory.block(segment); }
uint32_t blockGeneration() { return machine().memory.generation(); }

}  // namespace pc

namespace dos {

int16_t openFile(const char* name, uint8_t access) { return pc::machine().files.open(name, access); }
int16_t createFile(const char* name, uint16_t attributes) {
  return pc::machine().files.create(name, attributes);
}
int32_t readFile(int16_t handle, void* buffer, uint16_t bytes) {
  return pc::machine().files.read(handle, buffer, bytes);
}
int32_t writeFile(int16_t handle, const void* buffer, uint16_t bytes) {
  return pc::machine().files.write(handle, buffer, bytes);
}
int32_t seekFile(int16_t handle, int32_t offset, uint8_t whence) {
  return pc::machine().files.seek(handle, offset, whence);
}
int16_t closeFile(int16_t handle) { return pc::machine().files.close(handle); }

uint16_t allocateMemory(uint16_t paragraphs) { return pc::machine().memory.allocate(paragraphs); }
bool freeMemory(uint16_t segment) { return pc::machine().memory.free(segment); }

InterruptHandler getVector(uint8_t vector) { return pc::machine().interrupts.vector(vector); }
void setVector(uint8_t vector, InterruptHandler handler) {
  pc::machine().interrupts.setVector(vector, handler);
}

pc::TimeOfDay getTime() { return pc::machine().host().timeOfDay(); }

void terminate(uint8_t exitCode) { throw pc::ProgramExit{exitCode}; }

void setCloseHandler(void (*handler)()) { pc::machine().setCloseHandler(handler); }

}  // namespace dos
