#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/engine/SlabPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define SLAB_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLAB_TESTS_ASAN 1
#endif
#endif
#ifdef SLAB_TESTS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {

using platform::SlabPool;
using platform::SlabPools;

// Fills a slot with a pattern of its own and tells whether the pattern is still there.
void Fill(void* slot, std::size_t size, std::uint8_t seed) { std::memset(slot, seed, size); }
bool Holds(const void* slot, std::size_t size, std::uint8_t seed) {
  const auto* bytes = static_cast<const std::uint8_t*>(slot);
  return std::all_of(bytes, bytes + size, [seed](std::uint8_t b) { return b == seed; });
}

TEST(SlabPool, SlotsAreAlignedDistinctAndKeepTheirContentsAcrossChunks) {
  struct Case {
    std::size_t requested;
    std::size_t slot;
  };
  // Odd sizes round up to the alignment; enough slots are taken to fill several chunks.
  for (const Case c : {Case{1, 16}, Case{24, 32}, Case{104, 112}, Case{1776, 1776}, Case{4000, 4000}}) {
    SCOPED_TRACE(c.requested);
    SlabPool pool(c.requested);
    ASSERT_EQ(pool.SlotSize(), c.slot);
    std::vector<void*> slots;
    for (int i = 0; i < 700; ++i) {
      void* slot = pool.Allocate();
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slot) % SlabPool::kAlignment, 0u);
      Fill(slot, pool.SlotSize(), static_cast<std::uint8_t>(i));
      slots.push_back(slot);
    }
    EXPECT_GT(pool.ChunkCount(), 1u);
    EXPECT_EQ(pool.SlotsInUse(), slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i)
      ASSERT_TRUE(Holds(slots[i], pool.SlotSize(), static_cast<std::uint8_t>(i))) << "slot " << i << " was overwritten";
    // Slots taken one after another lie one slot apart, except where a new chunk begins.
    std::size_t adjacent = 0;
    for (std::size_t i = 1; i < slots.size(); ++i)
      if (static_cast<char*>(slots[i]) - static_cast<char*>(slots[i - 1]) == static_cast<std::ptrdiff_t>(c.slot)) ++adjacent;
    EXPECT_GE(adjacent, slots.size() - pool.ChunkCount());
    for (void* slot : slots) pool.Free(slot);
    EXPECT_EQ(pool.SlotsInUse(), 0u);
  }
}

TEST(SlabPool, ReleasedSlotsAreReusedBeforeTheChunksGrow) {
  SlabPool pool(48);
  std::vector<void*> first;
  for (int i = 0; i < 500; ++i) first.push_back(pool.Allocate());
  const std::size_t chunks = pool.ChunkCount();
  // The first released slot in the order the pool made them is handed out first, whatever the
  // order of the releases.
  pool.Free(first[7]);
  pool.Free(first[300]);
  pool.Free(first[3]);
  EXPECT_EQ(pool.Allocate(), first[3]);
  EXPECT_EQ(pool.Allocate(), first[7]);
  EXPECT_EQ(pool.Allocate(), first[300]);
  for (void* slot : first) pool.Free(slot);
  std::set<void*> again;
  for (int i = 0; i < 500; ++i) again.insert(pool.Allocate());
  EXPECT_EQ(pool.ChunkCount(), chunks);
  EXPECT_EQ(again, std::set<void*>(first.begin(), first.end()));
  for (void* slot : again) pool.Free(slot);
}

// The objects of a scene are released in any order; those of the next scene take the slots in the
// order the pool first made them, so that they lie next to each other as the first scene's did.
TEST(SlabPool, ObjectsMadeAfterAllWereReleasedTakeTheSlotsInTheirFirstOrder) {
  enum class Order { Forward, Backward, Interleaved };
  for (const auto& [order, size, count] : {std::tuple{Order::Forward, std::size_t{1792}, 1500},
                                          std::tuple{Order::Backward, std::size_t{256}, 9000},
                                          std::tuple{Order::Interleaved, std::size_t{80}, 40000}}) {
    SCOPED_TRACE(size);
    for (const auto memory : {SlabPool::ChunkMemory::OwnHeap, SlabPool::ChunkMemory::SharedRegions}) {
      SlabPool pool(size, memory);
      std::vector<void*> scene;
      for (int i = 0; i < count; ++i) scene.push_back(pool.Allocate());
      // A few slots outlive the scene (objects kept across a scene change).
      std::vector<void*> kept = {scene[5], scene[static_cast<std::size_t>(count) / 2]};
      std::vector<void*> released;
      for (std::size_t i = 0; i < scene.size(); ++i) {
        const std::size_t at = order == Order::Backward      ? scene.size() - 1 - i
                               : order == Order::Interleaved ? (i * 7919) % scene.size()
                                                             : i;
        if (std::find(kept.begin(), kept.end(), scene[at]) == kept.end()) released.push_back(scene[at]);
      }
      ASSERT_EQ(released.size(), scene.size() - kept.size());
      for (void* slot : released) pool.Free(slot);
      std::vector<void*> expected;
      for (void* slot : scene)
        if (std::find(kept.begin(), kept.end(), slot) == kept.end()) expected.push_back(slot);
      std::vector<void*> next;
      for (std::size_t i = 0; i < expected.size(); ++i) next.push_back(pool.Allocate());
      EXPECT_EQ(next, expected);
      // Then a new slot past all of them.
      void* beyond = pool.Allocate();
      EXPECT_EQ(std::find(scene.begin(), scene.end(), beyond), scene.end());
      EXPECT_EQ(pool.SlotsInUse(), scene.size() + 1);
      for (void* slot : next) pool.Free(slot);
      for (void* slot : kept) pool.Free(slot);
      pool.Free(beyond);
      EXPECT_EQ(pool.SlotsInUse(), 0u);
    }
  }
}

// The program's pools carve their chunks from shared huge-page regions: the first chunks of pools
// made one after another lie side by side in one region, start on a cache line, and keep their
// contents however many regions the pools take (a full-size chunk is a region of its own).
TEST(SlabPool, PoolsOfTheSharedRegionsLieSideBySideAndKeepTheirContents) {
  constexpr std::size_t kRegion = 2 * 1024 * 1024;
  auto a = std::make_unique<SlabPool>(192, SlabPool::ChunkMemory::SharedRegions);
  SlabPool b(1792, SlabPool::ChunkMemory::SharedRegions);
  auto* firstOfA = static_cast<char*>(a->Allocate());
  auto* firstOfB = static_cast<char*>(b.Allocate());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(firstOfA) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(firstOfB) % 64, 0u);
#if defined(__linux__)
  // Unless the first chunk of `a` (4 KiB) took the last room of its region.
  if ((reinterpret_cast<std::uintptr_t>(firstOfA) + 4096) % kRegion != 0)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(firstOfA) / kRegion, reinterpret_cast<std::uintptr_t>(firstOfB) / kRegion);
#endif
  std::vector<void*> slotsOfB = {firstOfB};
  for (std::size_t made = b.SlotSize(); made < 3 * kRegion; made += b.SlotSize()) slotsOfB.push_back(b.Allocate());
  EXPECT_GT(b.ChunkCount(), 10u);
  for (std::size_t i = 0; i < slotsOfB.size(); ++i) Fill(slotsOfB[i], b.SlotSize(), static_cast<std::uint8_t>(i));
  // A pool of the regions that goes keeps its memory there; the other pool's slots are untouched.
  a->Free(firstOfA);
  a.reset();
  for (std::size_t i = 0; i < slotsOfB.size(); ++i)
    ASSERT_TRUE(Holds(slotsOfB[i], b.SlotSize(), static_cast<std::uint8_t>(i))) << "slot " << i;
  EXPECT_EQ(std::set<void*>(slotsOfB.begin(), slotsOfB.end()).size(), slotsOfB.size());
  for (void* slot : slotsOfB) b.Free(slot);
  EXPECT_EQ(b.SlotsInUse(), 0u);
}

// Engines may live on several threads: concurrent allocation and release never hand one slot to
// two owners.
TEST(SlabPool, ThreadsSharingAPoolGetSlotsOfTheirOwn) {
  SlabPool pool(64);
  constexpr int kThreads = 4;
  constexpr int kRounds = 200;
  constexpr int kHeld = 50;
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&pool, &failures, t] {
      const auto seed = static_cast<std::uint8_t>(t + 1);
      for (int round = 0; round < kRounds; ++round) {
        std::vector<void*> held;
        for (int i = 0; i < kHeld; ++i) {
          held.push_back(pool.Allocate());
          Fill(held.back(), pool.SlotSize(), seed);
        }
        for (void* slot : held) {
          if (!Holds(slot, pool.SlotSize(), seed)) ++failures[t];
          pool.Free(slot);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  EXPECT_EQ(pool.SlotsInUse(), 0u);
}

TEST(SlabPools, EverySizeFindsASlotThatHoldsIt) {
  for (std::size_t size = 1; size <= SlabPools::kMaxPooledSize + 64; ++size) {
    const std::size_t slot = SlabPools::SlotSize(size);
    ASSERT_GE(slot, size);
    if (!SlabPools::Pooled(size)) {
      ASSERT_EQ(slot, size);
      continue;
    }
    ASSERT_EQ(slot % SlabPool::kAlignment, 0u);
    ASSERT_LT(slot - size, SlabPool::kAlignment);
    ASSERT_EQ(SlabPools::PoolFor(size).SlotSize(), slot) << size;
  }
  EXPECT_FALSE(SlabPools::Pooled(SlabPools::kMaxPooledSize + 1));
  // Large objects come from the global heap and go back to it.
  void* large = SlabPools::Allocate(SlabPools::kMaxPooledSize + 1);
  Fill(large, SlabPools::kMaxPooledSize + 1, 9);
  SlabPools::Free(large, SlabPools::kMaxPooledSize + 1);
}

#ifdef SLAB_TESTS_ASAN
// Under AddressSanitizer the pool poisons the slots it does not hand out, so a use of a released
// slot is reported even by code that uses a pool directly.
TEST(SlabPool, ReleasedSlotsArePoisonedUnderTheSanitizer) {
  SlabPool pool(40);
  void* a = pool.Allocate();
  void* b = pool.Allocate();
  EXPECT_FALSE(__asan_region_is_poisoned(a, pool.SlotSize()));
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(b) + pool.SlotSize()));  // not yet handed out
  pool.Free(a);
  EXPECT_TRUE(__asan_address_is_poisoned(a));
  EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(a) + pool.SlotSize() - 1));
  EXPECT_EQ(pool.Allocate(), a);
  EXPECT_FALSE(__asan_region_is_poisoned(a, pool.SlotSize()));
  pool.Free(a);
  pool.Free(b);
}
#endif

}  // namespace
