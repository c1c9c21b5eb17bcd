#include "platform/engine/SlabPool.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ASHVALE_SLAB_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASHVALE_SLAB_POISON 1
#endif
#endif

#ifdef ASHVALE_SLAB_POISON
#include <sanitizer/asan_interface.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {
namespace {

// Chunks start small and double up to the size of a huge page: a pool that holds many objects
// then spans few pages, so walking its objects does not miss the address translation cache at each
// one (a large object is a page apart from the next with small pages). Smaller chunks are aligned to
// a cache line, the largest to their size, and those are offered to the system as huge pages.
constexpr std::size_t kFirstChunkBytes = 4096;
constexpr std::size_t kMaxChunkBytes = 2 * 1024 * 1024;
constexpr std::size_t kLineAlignment = 64;

std::size_t ChunkAlignment(std::size_t bytes) { return bytes >= kMaxChunkBytes ? kMaxChunkBytes : kLineAlignment; }

// The regions the program-wide pools carve their chunks from: blocks of one huge page, aligned to
// it and offered to the system as huge pages, in which the small first chunks of all pools lie side
// by side. So the objects of a scene sit on a few huge pages from the first object on, not on small
// pages strewn over the heap, and where they lie in the caches follows from the order they were
// made in rather than from the pages the system happened to give. Regions are never given back.
class SharedRegions {
 public:
  static SharedRegions& Instance() {
    static auto* regions = new SharedRegions();  // never destroyed: pools outlive static destruction
    return *regions;
  }

  // `bytes` (a multiple of a cache line, at most a huge page) aligned to a cache line, or null when
  // the system gives no region (the pool then takes the chunk from the heap).
  void* Take(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    for (auto region = m_regions.begin(); region != m_regions.end(); ++region) {
      if (static_cast<std::size_t>(region->end - region->next) < bytes) continue;
      char* taken = region->next;
      region->next += bytes;
      // Less than the smallest chunk left: the region is full.
      if (static_cast<std::size_t>(region->end - region->next) < kFirstChunkBytes) m_regions.erase(region);
      return taken;
    }
    char* memory = NewRegion();
    if (!memory) return nullptr;
    // A full region would only be searched in vain from then on.
    if (bytes < kMaxChunkBytes) m_regions.push_back(Region{memory + bytes, memory + kMaxChunkBytes});
    return memory;
  }

 private:
  struct Region {
    char* next;
    char* end;
  };

  static char* NewRegion() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Twice the size, then the unaligned ends given back: what stays starts on a huge page.
    void* mapped = ::mmap(nullptr, 2 * kMaxChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* start = static_cast<char*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    char* aligned = start + ((kMaxChunkBytes - address % kMaxChunkBytes) % kMaxChunkBytes);
    if (aligned > start) ::munmap(start, static_cast<std::size_t>(aligned - start));
    char* end = aligned + kMaxChunkBytes;
    if (end < start + 2 * kMaxChunkBytes) ::munmap(end, static_cast<std::size_t>(start + 2 * kMaxChunkBytes - end));
    ::madvise(aligned, kMaxChunkBytes, MADV_HUGEPAGE);  // a hint: failure changes nothing
    return aligned;
#else
    return nullptr;
#endif
  }

  std::mutex m_mutex;
  std::vector<Region> m_regions;  // those with room left
};

// Under AddressSanitizer a slot that is not handed out is poisoned, so a read or write of it is
// reported.
void Poison([[maybe_unused]] void* slot, [[maybe_unused]] std::size_t size) {
#ifdef ASHVALE_SLAB_POISON
  ASAN_POISON_MEMORY_REGION(slot, size);
#endif
}

void Unpoison([[maybe_unused]] void* slot, [[maybe_unused]] std::size_t size) {
#ifdef ASHVALE_SLAB_POISON
  ASAN_UNPOISON_MEMORY_REGION(slot, size);
#endif
}

}  // namespace

SlabPool::SlabPool(std::size_t slotSize, ChunkMemory memory)
    : m_slotSize(std::max(kAlignment, (slotSize + kAlignment - 1) / kAlignment * kAlignment)),
      m_memory(memory),
      m_nextChunkBytes(std::max(kFirstChunkBytes, m_slotSize)) {}

SlabPool::~SlabPool() {
  for (const Chunk& chunk : m_chunks) {
    Unpoison(chunk.memory, chunk.bytes);
    if (chunk.ownHeap) ::operator delete(chunk.memory, std::align_val_t{ChunkAlignment(chunk.bytes)});
  }
}

void SlabPool::AddChunk() {
  // Chunks are multiples of a cache line, so that those of shared regions start on one as well.
  const std::size_t bytes = (m_nextChunkBytes + kLineAlignment - 1) / kLineAlignment * kLineAlignment;
  const std::size_t slots = bytes / m_slotSize;
  // Everything that can fail is made before the chunk is taken, so that a failure loses nothing.
  m_chunks.reserve(m_chunks.size() + 1);
  m_byAddress.reserve(m_byAddress.size() + 1);
  const std::size_t words = (m_slots + slots + kBits - 1) / kBits;
  m_released.resize(words, 0);
  m_releasedWords.resize((words + kBits - 1) / kBits, 0);
  char* chunk = nullptr;
  if (m_memory == ChunkMemory::SharedRegions && bytes <= kMaxChunkBytes)
    chunk = static_cast<char*>(SharedRegions::Instance().Take(bytes));
  const bool ownHeap = chunk == nullptr;
  if (ownHeap) {
    chunk = static_cast<char*>(::operator new(bytes, std::align_val_t{ChunkAlignment(bytes)}));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kMaxChunkBytes) ::madvise(chunk, bytes, MADV_HUGEPAGE);  // a hint: failure changes nothing
#endif
  }
  m_chunks.push_back(Chunk{chunk, bytes, m_slots, ownHeap});
  const std::size_t index = m_chunks.size() - 1;
  m_byAddress.insert(std::upper_bound(m_byAddress.begin(), m_byAddress.end(), index,
                                      [this](std::size_t a, std::size_t b) {
                                        return std::less<const char*>()(m_chunks[a].memory, m_chunks[b].memory);
                                      }),
                     index);
  m_slots += slots;
  Poison(chunk, bytes);
  m_bump = chunk;
  m_bumpEnd = chunk + slots * m_slotSize;
  m_nextChunkBytes = std::min(bytes * 2, std::max(kMaxChunkBytes, m_slotSize));
}

void* SlabPool::TakeFirstReleased() {
  std::size_t summary = m_lowestReleasedSummary;
  while (m_releasedWords[summary] == 0) ++summary;
  m_lowestReleasedSummary = summary;
  const std::size_t word = summary * kBits + static_cast<std::size_t>(std::countr_zero(m_releasedWords[summary]));
  const std::size_t number = word * kBits + static_cast<std::size_t>(std::countr_zero(m_released[word]));
  m_released[word] &= m_released[word] - 1;
  if (m_released[word] == 0) m_releasedWords[summary] &= ~(std::uint64_t{1} << (word % kBits));
  --m_releasedCount;
  // The chunk holding that number: the last one whose first slot is not above it.
  const auto chunk = std::prev(std::upper_bound(m_chunks.begin(), m_chunks.end(), number,
                                                [](std::size_t n, const Chunk& c) { return n < c.firstSlot; }));
  return chunk->memory + (number - chunk->firstSlot) * m_slotSize;
}

void* SlabPool::Allocate() {
  std::lock_guard lock(m_mutex);
  void* slot = nullptr;
  if (m_releasedCount > 0) {
    slot = TakeFirstReleased();
  } else {
    if (m_bump == m_bumpEnd) AddChunk();
    slot = m_bump;
    m_bump += m_slotSize;
  }
  ++m_inUse;
  Unpoison(slot, m_slotSize);
  return slot;
}

void SlabPool::Free(void* slot) noexcept {
  if (!slot) return;
  std::lock_guard lock(m_mutex);
  const auto* address = static_cast<const char*>(slot);
  // The chunk holding the slot: the last one by address that starts at or below it.
  const auto at = std::upper_bound(m_byAddress.begin(), m_byAddress.end(), address,
                                   [this](const char* a, std::size_t index) {
                                     return std::less<const char*>()(a, m_chunks[index].memory);
                                   });
  assert(at != m_byAddress.begin() && "a slot of another pool");
  const Chunk& chunk = m_chunks[*std::prev(at)];
  const std::size_t number = chunk.firstSlot + static_cast<std::size_t>(address - chunk.memory) / m_slotSize;
  const std::size_t word = number / kBits;
  const std::uint64_t bit = std::uint64_t{1} << (number % kBits);
  assert(!(m_released[word] & bit) && "a slot released twice");
  m_released[word] |= bit;
  m_releasedWords[word / kBits] |= std::uint64_t{1} << (word % kBits);
  m_lowestReleasedSummary = std::min(m_lowestReleasedSummary, word / kBits);
  ++m_releasedCount;
  Poison(slot, m_slotSize);
  --m_inUse;
}

std::size_t SlabPool::SlotsInUse() const {
  std::lock_guard lock(m_mutex);
  return m_inUse;
}

std::size_t SlabPool::ChunkCount() const {
  std::lock_guard lock(m_mutex);
  return m_chunks.size();
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr std::size_t kPoolCount = SlabPools::kMaxPooledSize / SlabPool::kAlignment;

// Made on first use and never destroyed: an object may be released during static destruction.
std::unique_ptr<SlabPool>* PoolTable() {
  static std::unique_ptr<SlabPool>* const table = [] {
    auto* pools = new std::unique_ptr<SlabPool>[kPoolCount];
    for (std::size_t i = 0; i < kPoolCount; ++i)
      pools[i] = std::make_unique<SlabPool>((i + 1) * SlabPool::kAlignment, SlabPool::ChunkMemory::SharedRegions);
    return pools;
  }();
  return table;
}

}  // namespace

SlabPool& SlabPools::PoolFor(std::size_t size) { return *PoolTable()[(size - 1) / SlabPool::kAlignment]; }

void* SlabPools::Allocate(std::size_t size) {
  if (!Pooled(size)) return ::operator new(size);
  return PoolFor(size).Allocate();
}

void SlabPools::Free(void* object, std::size_t size) noexcept {
  if (!object) return;
  if (!Pooled(size)) {
    ::operator delete(object);
    return;
  }
  PoolFor(size).Free(object);
}

}  // namespace platform
