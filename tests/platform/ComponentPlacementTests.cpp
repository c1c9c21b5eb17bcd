#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SlabPool.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::SlabPools;
using platform::SlabPool;

// A component of a size no other component in these tests has, so its pool holds only these.
class Payload : public Component {
 public:
  explicit Payload(std::uint8_t seed = 0) { std::memset(m_bytes, seed, sizeof m_bytes); }
  bool Holds(std::uint8_t seed) const {
    for (std::uint8_t b : m_bytes)
      if (b != seed) return false;
    return true;
  }

 private:
  std::uint8_t m_bytes[333];
};

struct alignas(64) Aligned64 {
  std::uint8_t bytes[64] = {};
};

class OverAligned : public Component {
 public:
  Aligned64 m_block;
};

class ThrowsOnBuild : public Component {
 public:
  ThrowsOnBuild() { throw std::runtime_error("cannot build"); }
  std::uint8_t m_bytes[500];
};

TEST(ComponentPlacement, ComponentsOfOneKindLieTogetherAndReuseReleasedPlaces) {
  Engine engine;
  std::vector<Payload*> payloads;
  for (int i = 0; i < 4; ++i)
    payloads.push_back(engine.CreateGameObject("p")->AddComponent<Payload>(static_cast<std::uint8_t>(i + 1)));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(payloads[static_cast<std::size_t>(i)]->Holds(static_cast<std::uint8_t>(i + 1)));
  if (!SlabPools::kEnabled) GTEST_SKIP() << "components come from the global heap in this build";
  // One slot after another (in the order a fresh pool hands them out, or the reverse order in which
  // an earlier engine released them).
  const auto slot = static_cast<std::ptrdiff_t>(SlabPools::SlotSize(sizeof(Payload)));
  std::vector<const char*> places;
  for (const Payload* p : payloads) places.push_back(reinterpret_cast<const char*>(p));
  std::sort(places.begin(), places.end());
  for (std::size_t i = 1; i < places.size(); ++i) EXPECT_EQ(places[i] - places[i - 1], slot);
  // A destroyed component's place is taken by the next one of its size.
  Payload* second = payloads[1];
  engine.DestroyImmediate(&second->gameObject());
  EXPECT_EQ(engine.CreateGameObject("q")->AddComponent<Payload>(7), second);
  EXPECT_EQ(SlabPools::PoolFor(sizeof(Payload)).SlotsInUse(), 4u);
}

TEST(ComponentPlacement, SceneObjectsLieInTheirSlabAndGiveTheirPlaceBack) {
  if (!SlabPools::kEnabled) GTEST_SKIP() << "scene objects come from the global heap in this build";
  Engine engine;
  // Each takes whole cache lines and starts on one.
  const SlabPool& pool = SlabPools::PoolFor(SlabPools::LineSlotSize(sizeof(GameObject)));
  const std::size_t before = pool.SlotsInUse();
  std::vector<GameObject*> made;
  for (int i = 0; i < 3; ++i) made.push_back(engine.CreateGameObject("o"));
  EXPECT_EQ(pool.SlotsInUse(), before + 3);
  for (const GameObject* object : made) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % 64, 0u);
  GameObject* middle = made[1];
  engine.DestroyImmediate(middle);
  EXPECT_EQ(pool.SlotsInUse(), before + 2);
  EXPECT_EQ(engine.CreateGameObject("again"), middle) << "the freed place is taken by the next object";
  engine.DestroyImmediate(made[0]);
  engine.DestroyImmediate(made[2]);
  engine.DestroyImmediate(middle);
  EXPECT_EQ(pool.SlotsInUse(), before);
}

TEST(ComponentPlacement, OverAlignedComponentsKeepTheirAlignment) {
  Engine engine;
  GameObject* go = engine.CreateGameObject("a");
  std::vector<OverAligned*> made;
  for (int i = 0; i < 5; ++i) made.push_back(go->AddComponent<OverAligned>());
  for (const OverAligned* c : made) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&c->m_block) % 64, 0u);
  engine.Advance(0.1);
  engine.DestroyImmediate(made[2]);
  engine.DestroyImmediate(go);
  EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST(ComponentPlacement, AComponentWhoseConstructorThrowsGivesItsPlaceBack) {
  Engine engine;
  GameObject* go = engine.CreateGameObject("a");
  EXPECT_THROW(go->AddComponent<ThrowsOnBuild>(), std::runtime_error);
  EXPECT_TRUE(go->components().empty());
  if (!SlabPools::kEnabled) GTEST_SKIP() << "components come from the global heap in this build";
  EXPECT_EQ(SlabPools::PoolFor(sizeof(ThrowsOnBuild)).SlotsInUse(), 0u);
}

// A component may be asked for per-frame work after its own teardown began (here by a sibling's
// OnDestroy while their object is destroyed): it is not listed again, since it is freed right after.
class Sleeper : public Component {
 public:
  Sleeper() : Component(platform::Ticks::None) {}
  void Wake() { SetTicks(platform::Ticks::Both); }
  void Update() override { ++updates; }
  static inline int updates = 0;
};

class WakesSiblingOnDestroy : public Component {
 public:
  explicit WakesSiblingOnDestroy(Sleeper& sibling) : m_sibling(sibling) {}
  void OnDisable() override { m_sibling.Wake(); }
  void OnDestroy() override { m_sibling.Wake(); }

 private:
  Sleeper& m_sibling;
};

class DestroysNeighbourInUpdate : public Component {
 public:
  explicit DestroysNeighbourInUpdate(GameObject& neighbour) : m_neighbour(&neighbour) {}
  void Update() override {
    if (m_neighbour) engine().DestroyImmediate(m_neighbour);
    m_neighbour = nullptr;
  }

 private:
  GameObject* m_neighbour;
};

TEST(ComponentPlacement, AComponentWokenDuringItsTeardownIsNotListedAgain) {
  struct Case {
    const char* name;
    bool duringUpdate;  // destroyed from another component's Update rather than between frames
  };
  for (const Case c : {Case{"between frames", false}, Case{"during an update pass", true}}) {
    SCOPED_TRACE(c.name);
    Sleeper::updates = 0;
    Engine engine;
    GameObject* go = engine.CreateGameObject("pair");
    auto* sleeper = go->AddComponent<Sleeper>();
    go->AddComponent<WakesSiblingOnDestroy>(*sleeper);
    GameObject* other = engine.CreateGameObject("other");
    auto* kept = other->AddComponent<Sleeper>();
    if (c.duringUpdate) engine.CreateGameObject("destroyer")->AddComponent<DestroysNeighbourInUpdate>(*go);
    engine.Advance(0.1);
    if (!c.duringUpdate) engine.DestroyImmediate(go);
    kept->Wake();
    engine.RunFrames(3, 0.1);
    EXPECT_EQ(Sleeper::updates, 3);  // only the sleeper that lives on
    EXPECT_EQ(engine.ObjectCount(), c.duringUpdate ? 2u : 1u);
  }
}

}  // namespace
