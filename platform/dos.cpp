// The DOS services of dos.h: files, memory blocks, vectors, the clock and terminate, each
// handed to the attached machine; and the C library's far heap that lives beside them.
#include "platform/dos.h"

#include "platform/machine.h"

namespace dos {

int16_t openFile(const char* name, uint8_t access) { return pc::machine().files.open(name, access); }
int16_t createFile(const char* name, uint16_t attributes) {
  return pc::machine().files.create(name, attributes);
}
// The byte count runs up to 65535, too large for an int16_t, so the result is an int32_t and -1
// stays distinct from every real count.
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

// Zero paragraphs gets segment 0, the same answer as a request that no gap can hold.
uint16_t allocateMemory(uint16_t paragraphs) { return pc::machine().memory.allocate(paragraphs); }
bool freeMemory(uint16_t segment) { return pc::machine().memory.free(segment); }

InterruptHandler getVector(uint8_t vector) { return pc::machine().interrupts.vector(vector); }
void setVector(uint8_t vector, InterruptHandler handler) {
  pc::machine().interrupts.setVector(vector, handler);
}

pc::TimeOfDay getTime() { return pc::machine().host().timeOfDay(); }

// Thrown as an exception so that the stack unwinds and destructors run on the way out; a catch-all
// between the caller and the host would swallow the exit.
void terminate(uint8_t exitCode) { throw pc::ProgramExit{exitCode}; }

void setCloseHandler(void (*handler)()) { pc::machine().setCloseHandler(handler); }

}  // namespace dos

namespace pc {

void* farAllocate(uint32_t bytes) { return machine().farHeap.allocate(bytes); }
void farRelease(void* block) { machine().farHeap.release(block); }

// Takes the block table's lock for the lookup. A caller that keeps the pointer should read
// blockGeneration() first and the pointer second: in the other order, a free between the two would
// go unnoticed.
uint8_t* blockMemory(uint16_t segment) { return machine().memory.block(segment); }
uint32_t blockGeneration() { return machine().memory.generation(); }
void watchBlocks(void (*changed)()) { machine().memory.setWatcher(changed); }

}  // namespace pc
