/*
 * Keeps two separate allocators. DosMemory places blocks in a range of segments, backs each with
 * its own host memory, and then raises a generation number and calls the watcher so that holders
 * of old pointers can drop them. FarHeap wraps malloc and records each size, which lets it enforce
 * a limit and refuse pointers it did not hand out.
 */
#include "platform/dos_memory.h"

#include <algorithm>
#include <cstdlib>

#if __has_include(<sys/mman.h>) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define ZEPHY_ANONYMOUS_MAPPINGS 1
#else
#define ZEPHY_ANONYMOUS_MAPPINGS 0
#endif

#include "platform/dos.h"

namespace pc {

namespace {

// Zeroed memory of `size` bytes, or nullptr. An anonymous mapping where the system has
// them: its pages read as zero without being cleared, and cost nothing until touched.
uint8_t* zeroedBytes(uint32_t size) {
#if ZEPHY_ANONYMOUS_MAPPINGS
  void* bytes = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return bytes == MAP_FAILED ? nullptr : static_cast<uint8_t*>(bytes);
#else
  return static_cast<uint8_t*>(std::calloc(size, 1));
#endif
}

}  // namespace

// The size travels with the deleter because munmap needs the length of the mapping.
void DosMemory::ReleaseBytes::operator()(uint8_t* bytes) const {
#if ZEPHY_ANONYMOUS_MAPPINGS
  ::munmap(bytes, size);
#else
  std::free(bytes);
#endif
}

DosMemory::DosMemory(uint16_t firstSegment, uint16_t endSegment)
    : first_(firstSegment), end_(endSegment) {}

void DosMemory::changed() {
  // Loaded once into a local, so a watcher cleared between the test and the call cannot lead to a
  // null call.
  if (auto watcher = watcher_.load()) watcher();
}

uint16_t DosMemory::allocate(uint16_t paragraphs) {
  uint16_t segment = allocateBlock(paragraphs);
  // Runs after allocateBlock has released the mutex, so the watcher may look blocks up.
  if (segment != 0) changed();
  return segment;
}

uint16_t DosMemory::allocateBlock(uint16_t paragraphs) {
  if (paragraphs == 0) return 0;
  std::lock_guard lock(mutex_);
  // 32 bits wide, so that candidate + paragraphs cannot wrap past 0xFFFF and seem to fit.
  uint32_t candidate = first_;
  for (const auto& [segment, block] : blocks_) {
    // The map is in segment order, so the first wide enough gap wins. With blocks at 0x2000 (0x10
    // long) and 0x2040, a request for 0x30 moves the candidate to 0x2010, and 0x2010 + 0x30 =
    // 0x2040 just fits.
    if (segment >= candidate + paragraphs) break;
    candidate = std::max<uint32_t>(candidate, segment + block.paragraphs);
  }
  if (candidate + paragraphs > end_) return 0;
  // The real memory behind the block reaches past its end, so that any 16-bit offset from
  // its segment (and a little more) stays inside it; it all starts zeroed.
  uint32_t size = std::max<uint32_t>(uint32_t{paragraphs} * 16, 0x10000) + BLOCK_SPARE;
  // A request for 0x40 paragraphs is 1024 bytes, but gets 65536 + 64 = 65600 behind it.
  uint8_t* bytes = zeroedBytes(size);
  if (bytes == nullptr) return 0;
  Block block{paragraphs, std::unique_ptr<uint8_t[], ReleaseBytes>(bytes, ReleaseBytes{size}), size};
  uint16_t segment = static_cast<uint16_t>(candidate);
  blocks_.emplace(segment, std::move(block));
  generation_.fetch_add(1, std::memory_order_release);
  return segment;
}

bool DosMemory::free(uint16_t segment) {
  {
    std::lock_guard lock(mutex_);
    // The erase gives the memory back at once, so pointers from block() are already dead when the
    // watcher runs.
    if (blocks_.erase(segment) != 1) return false;
    generation_.fetch_add(1, std::memory_order_release);
  }
  changed();
  return true;
}

uint8_t* DosMemory::block(uint16_t segment) {
  std::lock_guard lock(mutex_);
  auto it = blocks_.find(segment);
  return it == blocks_.end() ? nullptr : it->second.bytes.get();
}

uint8_t* DosMemory::byteAt(uint32_t linear) {
  std::lock_guard lock(mutex_);
  // Finds the first block beyond the address and steps back one. For linear 0x20015 the key is
  // 0x2001, so a block at 0x2000 is found, at offset 0x15.
  auto it = blocks_.upper_bound(static_cast<uint16_t>(std::min<uint32_t>(linear >> 4, 0xFFFF)));
  if (it == blocks_.begin()) return nullptr;
  --it;
  uint32_t start = uint32_t{it->first} * 16;
  uint32_t length = uint32_t{it->second.paragraphs} * 16;
  // The bound is the block's DOS length; the extra host memory behind it does not count.
  if (linear < start || linear >= start + length) return nullptr;
  return it->second.bytes.get() + (linear - start);
}

uint32_t DosMemory::largestFree() const {
  std::lock_guard lock(mutex_);
  uint32_t best = 0, at = first_;
  for (const auto& [segment, block] : blocks_) {
    // Measures the gap before each block; the return line adds the one after the last.
    best = std::max<uint32_t>(best, segment - at);
    at = segment + block.paragraphs;
  }
  return std::max<uint32_t>(best, end_ > at ? end_ - at : 0);
}

int DosMemory::blockCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(blocks_.size());
}

FarHeap::~FarHeap() {
  for (auto& [block, size] : sizes_) std::free(block);
}

void* FarHeap::allocate(uint32_t bytes) {
  std::lock_guard lock(mutex_);
  // The sum is done in 64 bits. With a limit of 1000 and 900 in use, 100 more bytes pass and 101
  // do not.
  if (limit_ >= 0 && inUse_ + bytes > limit_) return nullptr;
  // An empty request still gets a real pointer to release, though it counts as 0 bytes.
  void* p = std::malloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) return nullptr;
  sizes_[p] = bytes;
  inUse_ += bytes;
  if (inUse_ > peak_) peak_ = inUse_;
  return p;
}

void FarHeap::release(void* block) {
  if (block == nullptr) return;
  std::lock_guard lock(mutex_);
  auto it = sizes_.find(block);
  if (it == sizes_.end()) return;  // not ours: the C library would corrupt its heap; we refuse
  inUse_ -= it->second;
  sizes_.erase(it);
  std::free(block);
}

}  // namespace pc
