// The DOS services the magazine calls: file handles, memory blocks, interrupt vectors,
// the time of day, terminate. Results are DOS's: a count or a handle, or -1 on failure.
#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace dos {

constexpr int16_t STDERR = 2;

enum Access : uint8_t { READ_ONLY = 0, WRITE_ONLY = 1, READ_WRITE = 2 };
enum Whence : uint8_t { FROM_START = 0, FROM_CURRENT = 1, FROM_END = 2 };
constexpr uint16_t NORMAL_ATTRIBUTES = 0;

int16_t openFile(const char* name, uint8_t access);
int16_t createFile(const char* name, uint16_t attributes);
int32_t readFile(int16_t handle, void* buffer, uint16_t bytes);
int32_t writeFile(int16_t handle, const void* buffer, uint16_t bytes);
int32_t seekFile(int16_t handle, int32_t offset, uint8_t whence);
int16_t closeFile(int16_t handle);

// Memory blocks of 16-byte paragraphs: the segment of a new zeroed block, or 0.
uint16_t allocateMemory(uint16_t paragraphs);
bool freeMemory(uint16_t segment);

using InterruptHandler = void (*)();
InterruptHandler getVector(uint8_t vector);
void setVector(uint8_t vector, InterruptHandler handler);

pc::TimeOfDay getTime();

[[noreturn]] void terminate(uint8_t exitCode);

// Like the Ctrl-Break handler of int 23h: what the program wants run when the machine is
// switched off from outside (the desktop window is closed). A headless run that ends its
// script does not call it.
void setCloseHandler(void (*handler)());

}  // namespace dos

namespace pc {

// The C library's far heap: ordinary allocation, with an optional limit (see FarHeap).
void* farAllocate(uint32_t bytes);
void farRelease(void* block);

// The memory behind a DOS block's segment, for code that walks it at interrupt speed.
// Every block has at least 64 KiB + BLOCK_SPARE bytes behind its segment, so any 16-bit
// offset, and a few bytes past it, stay inside memory the block's owner holds.
constexpr uint32_t BLOCK_SPARE = 64;
uint8_t* blockMemory(uint16_t segment);
// Changes whenever a block is allocated or freed: what blockMemory gave for a segment holds
// while this stays the same.
uint32_t blockGeneration();
// Has `changed` called after every allocation or free of a block, on the thread that made
// it, so that code holding what it read from blocks (the player's samples mixed ahead) can
// let it go at once; nullptr for none. One watcher at a time.
void watchBlocks(void (*changed)());

}  // namespace pc
