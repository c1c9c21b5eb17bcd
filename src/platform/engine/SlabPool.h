#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

// Fixed-size slots carved from large chunks and handed out in order: the first released slot in the
// order the pool made them is reused first, and a new one is carved only when none is released. So
// objects of one kind made one after another sit next to each other in memory, in the first scene
// and in each one after it (the objects of a new level take the slots of the last one in order).
// Chunks are kept until the pool is destroyed. Allocation and release take a lock: pools may be
// shared by engines on several threads.
class SlabPool {
 public:
  // Slots are `slotSize` bytes rounded up to kAlignment and start on a kAlignment boundary.
  static constexpr std::size_t kAlignment = 16;

  // Where the chunks come from: the pool's own heap memory, given back when the pool is destroyed,
  // or the program's shared huge-page regions (see SlabPool.cpp), kept for the life of the program.
  enum class ChunkMemory { OwnHeap, SharedRegions };

  explicit SlabPool(std::size_t slotSize, ChunkMemory memory = ChunkMemory::OwnHeap);
  ~SlabPool();
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  std::size_t SlotSize() const { return m_slotSize; }
  void* Allocate();
  // `slot` came from Allocate on this pool and is not in use any more.
  void Free(void* slot) noexcept;

  // For tests and diagnostics.
  std::size_t SlotsInUse() const;
  std::size_t ChunkCount() const;

 private:
  struct Chunk {
    char* memory;
    std::size_t bytes;
    std::size_t firstSlot;  // the number of its first slot: the slots of all chunks are numbered in order
    bool ownHeap;           // freed with the pool
  };
  void AddChunk();
  // The released slot of the lowest number, taken out of the released set.
  void* TakeFirstReleased();
  static constexpr std::size_t kBits = 64;

  const std::size_t m_slotSize;
  const ChunkMemory m_memory;
  mutable std::mutex m_mutex;
  char* m_bump = nullptr;  // the next never-used slot of the newest chunk
  char* m_bumpEnd = nullptr;
  std::size_t m_nextChunkBytes;  // chunks grow up to a cap, so a rare size keeps little memory
  std::size_t m_inUse = 0;
  std::size_t m_slots = 0;  // the slots of all chunks
  std::vector<Chunk> m_chunks;           // in the order they were added
  std::vector<std::size_t> m_byAddress;  // the chunks' indices, by address (a release finds its chunk)
  // The released slots, a bit each by number, and a bit for each word of those that has one set;
  // made with the chunks, so a release never allocates.
  std::vector<std::uint64_t> m_released;
  std::vector<std::uint64_t> m_releasedWords;
  std::size_t m_releasedCount = 0;
  std::size_t m_lowestReleasedSummary = 0;  // no word of m_releasedWords below it has a bit set
};

// The pools objects are placed in by size: one pool per kAlignment step up to kMaxPooledSize.
// Larger objects, and every object in a build under AddressSanitizer (where a reused slot would hide
// a use after free), come from the global heap. The pools live for the whole program, and take their
// chunks from the shared huge-page regions.
class SlabPools {
 public:
  static constexpr std::size_t kMaxPooledSize = 4096;
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kEnabled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kEnabled = false;
#else
  static constexpr bool kEnabled = true;
#endif
#else
  static constexpr bool kEnabled = true;
#endif

  // Whether an object of `size` bytes is placed in a pool.
  static constexpr bool Pooled(std::size_t size) { return kEnabled && size > 0 && size <= kMaxPooledSize; }
  // The slot size an object of `size` bytes takes (its own size when not pooled).
  static constexpr std::size_t SlotSize(std::size_t size) {
    return Pooled(size) ? (size + SlabPool::kAlignment - 1) / SlabPool::kAlignment * SlabPool::kAlignment : size;
  }

  // A size rounded up to whole cache lines: pooled slots of such a size start on a line (chunks do).
  static constexpr std::size_t kCacheLine = 64;
  static constexpr std::size_t LineSlotSize(std::size_t size) {
    return (size + kCacheLine - 1) / kCacheLine * kCacheLine;
  }

  static void* Allocate(std::size_t size);
  // `size` is the size given to Allocate.
  static void Free(void* object, std::size_t size) noexcept;
  // The pool for `size`; `size` must be Pooled.
  static SlabPool& PoolFor(std::size_t size);
};

}  // namespace platform
