// DOS memory blocks: 16-byte paragraphs named by their segment, handed out first-fit
// from the free conventional memory above the program.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace pc {

class DosMemory {
 public:
  // Free conventional memory runs from `firstSegment` up to (not including) `endSegment`.
  DosMemory(uint16_t firstSegment = 0x2000, uint16_t endSegment = 0xA000);

  uint16_t allocate(uint16_t paragraphs);  // segment, or 0 when no block is that large
  bool free(uint16_t segment);             // false for a segment that is not a block

  // Base of the block starting at `segment`, or nullptr. See pc::blockMemory.
  uint8_t* block(uint16_t segment);
  // The byte at a linear address inside some block, or nullptr.
  uint8_t* byteAt(uint32_t linear);

  // Changes whenever a block is allocated or freed, so that code holding a block's memory
  // (the player's mixer) can tell when to look it up again.
  uint32_t generation() const { return generation_.load(std::memory_order_acquire); }
  // Called after every allocation or free, outside the lock (see pc::watchBlocks).
  void setWatcher(void (*changed)()) { watcher_.store(changed); }

  uint32_t largestFree() const;  // paragraphs
  int blockCount() const;

 private:
  // A block's bytes come straight from the system's zeroed pages where it has them: most of
  // a block's 64 KiB is never touched (a sample of a few KiB, a pattern of 1 KiB), and those
  // pages are then neither cleared nor even mapped (see dos_memory.cpp).
  struct ReleaseBytes {
    uint32_t size;
    void operator()(uint8_t* bytes) const;
  };
  struct Block {
    uint16_t paragraphs;
    std::unique_ptr<uint8_t[], ReleaseBytes> bytes;
    uint32_t size;  // bytes behind the segment
  };
  uint16_t first_, end_;
  std::map<uint16_t, Block> blocks_;
  mutable std::mutex mutex_;
  std::atomic<uint32_t> generation_{0};
  std::atomic<void (*)()> watcher_{nullptr};
  uint16_t allocateBlock(uint16_t paragraphs);
  void changed();
};

// The far heap: the C++ allocator, with an optional limit on the bytes held at once so
// that tests can make it run out.
class FarHeap {
 public:
  FarHeap() = default;
  FarHeap(const FarHeap&) = delete;
  FarHeap& operator=(const FarHeap&) = delete;
  // Switching the machine off frees what the program still held (a run stopped in the
  // middle of a screen, the window closed while an article is open).
  ~FarHeap();

  void* allocate(uint32_t bytes);
  void release(void* block);

  void setLimit(int64_t bytes) { limit_ = bytes; }  // < 0: no limit
  int64_t inUse() const { return inUse_; }
  int64_t peakInUse() const { return peak_; }  // the most ever held at once
  int blockCount() const { return static_cast<int>(sizes_.size()); }

 private:
  int64_t limit_ = -1;
  int64_t inUse_ = 0;
  int64_t peak_ = 0;
  std::map<void*, uint32_t> sizes_;
  std::mutex mutex_;
};

}  // namespace pc
