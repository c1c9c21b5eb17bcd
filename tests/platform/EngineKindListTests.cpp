#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/FoundComponents.h"
#include "platform/engine/GameObject.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::IncludeInactive;

// The same component twice: once searched for by a scan of the objects, once kept in the engine's
// list of its kind. Every search must answer the same for both.
struct Scanned : Component {
  explicit Scanned(int tag = 0) : Component(platform::Ticks::None), id(tag) {}
  int id;
};
struct Listed : Component {
  using ListedKind = Listed;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<Listed>(); }
  explicit Listed(int tag = 0) : Component(platform::Ticks::None), id(tag) {}
  int id;
};
// A derived class is kept in its base's list.
struct ListedChild : Listed {
  explicit ListedChild(int tag) : Listed(tag) {}
};
struct ScannedChild : Scanned {
  explicit ScannedChild(int tag) : Scanned(tag) {}
};

static_assert(platform::ListedKind<Listed>);
static_assert(!platform::ListedKind<ListedChild>, "a derived class itself is searched for by a scan");
static_assert(!platform::ListedKind<Scanned>);

template <class T>
std::vector<int> Ids(const Engine& engine, IncludeInactive inactive) {
  std::vector<int> ids;
  for (const T* found : engine.FindObjectsOfType<T>(inactive)) ids.push_back(found->id);
  return ids;
}

template <class T>
int FirstId(const Engine& engine, IncludeInactive inactive) {
  const T* found = engine.FindObjectOfType<T>(inactive);
  return found ? found->id : -1;
}

void AddPair(GameObject& object, int id, bool derived = false) {
  if (derived) {
    object.AddComponent<ScannedChild>(id);
    object.AddComponent<ListedChild>(id);
  } else {
    object.AddComponent<Scanned>(id);
    object.AddComponent<Listed>(id);
  }
}

template <class T>
T* WithId(const Engine& engine, int id) {
  for (T* found : engine.FindObjectsOfType<T>(IncludeInactive::Yes))
    if (found->id == id) return found;
  return nullptr;
}

// Through makings, additions to older objects, derived components, deactivation and teardowns of
// components and objects, the listed kind is found in the order, with the activity filter and with
// the first hit a scan of the objects gives.
TEST(EngineKindList, AListedKindIsFoundAsAScanOfTheObjectsFindsIt) {
  Engine engine;
  // a, b with its child c, d.
  GameObject* b = nullptr;
  const std::array<GameObject*, 4> o = {engine.CreateGameObject("a"), b = engine.CreateGameObject("b"),
                                        engine.CreateGameObject("c", &b->transform()), engine.CreateGameObject("d")};
  using Objects = std::array<GameObject*, 4>;
  struct Step {
    const char* label;
    void (*apply)(Engine&, const Objects&);
    std::vector<int> active;
  };
  const Step steps[] = {
      {"one each",
       [](Engine&, const Objects& objects) {
         for (int i = 0; i < 4; ++i) AddPair(*objects[static_cast<std::size_t>(i)], i + 1);
       },
       {1, 2, 3, 4}},
      {"a second on the oldest object goes among its own",
       [](Engine&, const Objects& objects) { AddPair(*objects[0], 5); }, {1, 5, 2, 3, 4}},
      {"a derived one", [](Engine&, const Objects& objects) { AddPair(*objects[2], 6, true); },
       {1, 5, 2, 3, 6, 4}},
      {"a parent deactivated hides its child's",
       [](Engine&, const Objects& objects) { objects[1]->SetActive(false); }, {1, 5, 4}},
      {"a component torn down",
       [](Engine& on, const Objects&) {
         on.Destroy(WithId<Scanned>(on, 1));
         on.Destroy(WithId<Listed>(on, 1));
         on.Advance(0.1);
       },
       {5, 4}},
      {"reactivated", [](Engine&, const Objects& objects) { objects[1]->SetActive(true); },
       {5, 2, 3, 6, 4}},
      {"an object torn down with its child",
       [](Engine& on, const Objects& objects) {
         on.Destroy(objects[1]);
         on.Advance(0.1);
       },
       {5, 4}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    step.apply(engine, o);
    EXPECT_EQ(Ids<Listed>(engine, IncludeInactive::No), step.active);
    EXPECT_EQ(Ids<Listed>(engine, IncludeInactive::No), Ids<Scanned>(engine, IncludeInactive::No));
    EXPECT_EQ(Ids<Listed>(engine, IncludeInactive::Yes), Ids<Scanned>(engine, IncludeInactive::Yes));
    EXPECT_EQ(FirstId<Listed>(engine, IncludeInactive::No), FirstId<Scanned>(engine, IncludeInactive::No));
    EXPECT_EQ(FirstId<ListedChild>(engine, IncludeInactive::Yes), FirstId<ScannedChild>(engine, IncludeInactive::Yes));
    platform::FoundComponents<Listed> found;
    std::vector<int> visited;
    found.FindFirst(engine, [&visited](const Listed& listed) {
      visited.push_back(listed.id);
      return false;
    });
    EXPECT_EQ(visited, step.active);
  }
}

// A visit that makes and tears down components of the kind moves the list under the walk: the walk
// stays on the list as it is, and what it made is found afterwards.
TEST(EngineKindList, AVisitMayMakeAndTearDownComponentsOfTheKind) {
  Engine engine;
  for (int i = 0; i < 4; ++i) engine.CreateGameObject("o" + std::to_string(i))->AddComponent<Listed>(i);
  int visits = 0;
  engine.ForEachObjectOfType<Listed>([&](Listed& listed) {
    ++visits;
    if (listed.id == 1) {
      for (int i = 0; i < 64; ++i) engine.CreateGameObject("made")->AddComponent<Listed>(100 + i);
      engine.DestroyImmediate(&engine.FindObjectsOfType<Listed>().front()->gameObject());
    }
  });
  EXPECT_GE(visits, 2);
  const std::vector<int> ids = Ids<Listed>(engine, IncludeInactive::No);
  ASSERT_EQ(ids.size(), 3u + 64u);
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 163);
}

}  // namespace
