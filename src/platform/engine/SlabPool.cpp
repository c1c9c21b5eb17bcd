#include "platform/engine/SlabPool.h"

#include <algorithm>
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

// Under AddressSanitizer a slot that is not handed out is poisoned, so a read or write of it is
// reported; the pool itself unpoisons a free slot's link while it reads or writes it.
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

SlabPool::SlabPool(std::size_t slotSize)
    : m_slotSize(std::max(sizeof(FreeSlot), (slotSize + kAlignment - 1) / kAlignment * kAlignment)),
      m_nextChunkBytes(std::max(kFirstChunkBytes, m_slotSize)) {}

SlabPool::~SlabPool() {
  for (const Chunk& chunk : m_chunks) {
    Unpoison(chunk.memory, chunk.bytes);
    ::operator delete(chunk.memory, std::align_val_t{ChunkAlignment(chunk.bytes)});
  }
}

void SlabPool::AddChunk() {
  const std::size_t bytes = m_nextChunkBytes;
  m_chunks.reserve(m_chunks.size() + 1);  // a failed push_back must not lose the chunk
  auto* chunk = static_cast<char*>(::operator new(bytes, std::align_val_t{ChunkAlignment(bytes)}));
  m_chunks.push_back(Chunk{chunk, bytes});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  if (bytes >= kMaxChunkBytes) ::madvise(chunk, bytes, MADV_HUGEPAGE);  // a hint: failure changes nothing
#endif
  Poison(chunk, bytes);
  m_bump = chunk;
  m_bumpEnd = chunk + bytes / m_slotSize * m_slotSize;
  m_nextChunkBytes = std::min(bytes * 2, std::max(kMaxChunkBytes, m_slotSize));
}

void* SlabPool::Allocate() {
  std::lock_guard lock(m_mutex);
  void* slot = nullptr;
  if (m_free) {
    FreeSlot* top = m_free;
    Unpoison(top, sizeof(FreeSlot));
    m_free = top->next;
    slot = top;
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
  auto* entry = static_cast<FreeSlot*>(slot);
  entry->next = m_free;
  Poison(slot, m_slotSize);
  m_free = entry;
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
    for (std::size_t i = 0; i < kPoolCount; ++i) pools[i] = std::make_unique<SlabPool>((i + 1) * SlabPool::kAlignment);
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
