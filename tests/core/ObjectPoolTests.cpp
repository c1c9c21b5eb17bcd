#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/GenericObjectPool.h"
#include "core/IDisposable.h"
#include "core/ObjectPool.h"
#include "core/OrderedObjectPool.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using platform::Engine;
using platform::GameObject;
using testing_support::LogCapture;

// A pooled list row: copyable, counts its disposals.
struct Row : platform::Component, ashvale::IDisposable {
  Row() : Component(platform::Ticks::None) {}
  int label = 0;
  int disposed = 0;
  void Dispose() override { ++disposed; }
  std::unique_ptr<platform::Component> CloneComponent() const override {
    auto copy = std::make_unique<Row>();
    copy->label = label;
    return copy;
  }
};

struct Marker : platform::Component {
  Marker() : Component(platform::Ticks::None) {}
  std::unique_ptr<platform::Component> CloneComponent() const override { return std::make_unique<Marker>(); }
};

// ---------------------------------------------------------------------------------------------
// ObjectPool

class ObjectPoolTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* container = engine.CreateGameObject("container");
  GameObject* prefab = MakePrefab();

  GameObject* MakePrefab() {
    GameObject* p = engine.CreateGameObject("tile");
    p->AddComponent<Marker>();
    return p;
  }
};

TEST_F(ObjectPoolTest, StartsWithInactiveCopiesUnderTheContainerAndHandsThemOutActive) {
  ashvale::ObjectPool pool(&container->transform(), prefab, 3);
  ASSERT_EQ(container->transform().childCount(), 3);
  for (const platform::Transform* child : container->transform().children())
    EXPECT_FALSE(child->gameObject().activeSelf());

  GameObject* first = pool.Request();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->transform().parent(), &container->transform()) << "a requested copy stays under the container";
  EXPECT_EQ(&first->transform(), container->transform().GetChild(0)) << "first free copy first";
  EXPECT_NE(pool.Request<Marker>(), nullptr);
  EXPECT_EQ(pool.FreeCount(), 1u);
}

TEST_F(ObjectPoolTest, EmptyPoolMakesANewCopy) {
  ashvale::ObjectPool pool(&container->transform(), prefab, 0);
  GameObject* a = pool.Request();
  GameObject* b = pool.Request();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(container->transform().childCount(), 2);
}

TEST_F(ObjectPoolTest, ReturnedCopyIsReusedAndACopyReturnedTwiceIsHandedOutOnce) {
  ashvale::ObjectPool pool(&container->transform(), prefab, 0);
  GameObject* copy = pool.Request();
  copy->transform().SetParent(nullptr);
  pool.Return(copy);
  pool.Return(copy);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform().parent(), &container->transform());
  EXPECT_EQ(pool.FreeCount(), 1u);
  EXPECT_EQ(pool.Request(), copy);
  EXPECT_NE(pool.Request(), copy);
}

TEST_F(ObjectPoolTest, CopyDestroyedWhileFreeIsPassedOver) {
  ashvale::ObjectPool pool(&container->transform(), prefab, 2);
  GameObject* doomed = &container->transform().GetChild(0)->gameObject();
  GameObject* survivor = &container->transform().GetChild(1)->gameObject();
  engine.DestroyImmediate(doomed);
  EXPECT_EQ(pool.Request(), survivor);
}

// ---------------------------------------------------------------------------------------------
// GenericObjectPool

struct Item {
  int id;
};

class GenericPoolTest : public ::testing::Test {
 protected:
  int nextId = 1;
  std::vector<int> destroyed;
  ashvale::GenericObjectPool<Item*> pool{[this] { return new Item{nextId++}; },
                                         [this](Item* item) {
                                           destroyed.push_back(item->id);
                                           delete item;
                                         },
                                         2};
};

TEST_F(GenericPoolTest, ReleaseKeepsUpToCapacityIgnoresDuplicatesAndAcquiresLastFirst) {
  Item* a = pool.Acquire();
  Item* b = pool.Acquire();
  Item* c = pool.Acquire();
  EXPECT_EQ(nextId, 4) << "an empty pool constructs";

  pool.Release(a);
  pool.Release(b);
  pool.Release(c);
  EXPECT_EQ(pool.Count(), 2u);
  EXPECT_EQ(destroyed, (std::vector<int>{3})) << "the third does not fit and is destroyed";

  pool.Release(b);
  EXPECT_EQ(pool.Count(), 2u) << "an object already pooled is ignored";
  EXPECT_TRUE(destroyed.size() == 1);

  EXPECT_EQ(pool.Acquire(), b);
  EXPECT_EQ(pool.Acquire(), a);
  EXPECT_EQ(pool.Count(), 0u);
  EXPECT_FALSE(pool.Contains(a)) << "acquired objects leave the duplicate set";
  pool.Release(a);
  EXPECT_EQ(pool.Count(), 1u);
  delete b;
}

TEST_F(GenericPoolTest, FillFreeAndDestroy) {
  pool.Fill(5);
  EXPECT_EQ(pool.Count(), 2u) << "capped by the capacity";
  pool.Fill(1);
  EXPECT_EQ(pool.Count(), 2u);

  pool.Free(1);
  EXPECT_EQ(destroyed, (std::vector<int>{2})) << "last pooled first";
  pool.Release(new Item{nextId++});
  pool.Free(-1);
  EXPECT_EQ(destroyed, (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(pool.Count(), 0u);

  pool.Fill(2);
  pool.Destroy();
  EXPECT_EQ(destroyed.size(), 5u);
  LogCapture log;
  EXPECT_EQ(pool.Acquire(), nullptr) << "a destroyed pool has no constructor";
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(GenericPoolTest, ReleasingNothingPoolsNothing) {
  pool.Release(nullptr);
  EXPECT_EQ(pool.Count(), 0u);
  Item* fresh = pool.Acquire();
  ASSERT_NE(fresh, nullptr) << "the pool never hands out a pooled none";
  delete fresh;
}

TEST(GenericObjectPoolTest, PoolWithoutDestructorDropsOverflowAndTheEndOfThePoolFreesWhatItHolds) {
  auto kept = std::make_shared<int>(1);
  auto overflow = std::make_shared<int>(2);
  std::weak_ptr<int> keptWatch = kept;
  {
    ashvale::GenericObjectPool<std::shared_ptr<int>> pool([] { return std::make_shared<int>(0); }, nullptr, 1);
    pool.Release(std::move(kept));
    pool.Release(overflow);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(overflow.use_count(), 1) << "the overflow object was let go";
  }
  EXPECT_TRUE(keptWatch.expired()) << "the pool's end frees the pooled objects";
}

// ---------------------------------------------------------------------------------------------
// OrderedObjectPool

class OrderedPoolTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* list = engine.CreateGameObject("list");
  Row* prefab = engine.CreateGameObject("row")->AddComponent<Row>();
  std::vector<Row*> created;
  std::vector<Row*> reset;
  ashvale::OrderedObjectPool<Row> pool{prefab, &list->transform(), [this](Row* r) { reset.push_back(r); },
                                       [this](Row* r) {
                                         r->label = static_cast<int>(created.size());
                                         created.push_back(r);
                                       }};

  std::vector<Row*> Active() const {
    std::vector<Row*> out;
    for (const auto& h : pool.ActiveObjects()) out.push_back(h.Get());
    return out;
  }
  std::vector<Row*> Inactive() const {
    std::vector<Row*> out;
    for (const auto& h : pool.InactiveObjects()) out.push_back(h.Get());
    return out;
  }
  std::vector<Row*> Take(int n) {
    std::vector<Row*> rows;
    for (int i = 0; i < n; ++i) rows.push_back(pool.GetPooledObject());
    return rows;
  }
};

TEST_F(OrderedPoolTest, NewRowsAreCopiesUnderTheParentInHandOutOrder) {
  const auto rows = Take(3);
  EXPECT_EQ(created, rows) << "onCreate sees every new copy";
  EXPECT_EQ(Active(), rows);
  for (Row* r : rows) {
    EXPECT_EQ(r->transform().parent(), &list->transform());
    EXPECT_NE(r, prefab);
  }
}

TEST_F(OrderedPoolTest, ReturnMoreObjectsThanKeepsTheFirstAndReturnAllQueuesLastFirst) {
  const auto rows = Take(5);
  pool.ReturnMoreObjectsThan(2);
  EXPECT_EQ(Active(), (std::vector<Row*>{rows[0], rows[1]}));
  EXPECT_EQ(Inactive().size(), 3u);
  for (int i = 2; i < 5; ++i) {
    EXPECT_FALSE(rows[i]->gameObject().activeSelf());
    EXPECT_EQ(rows[i]->disposed, 1);
  }

  pool.ReturnAll();
  EXPECT_TRUE(Active().empty());
  const auto queued = Inactive();
  ASSERT_EQ(queued.size(), 5u);
  EXPECT_EQ(queued[3], rows[1]) << "the second before the first";
  EXPECT_EQ(queued[4], rows[0]);
  EXPECT_EQ(reset.size(), 5u);
  EXPECT_FALSE(rows[0]->gameObject().activeSelf());
  EXPECT_EQ(rows[0]->disposed, 1);
}

TEST_F(OrderedPoolTest, ReturnedRowIsReusedActiveAndLastAmongItsSiblings) {
  const auto rows = Take(3);
  pool.ReturnPooledObject(rows[0]);
  EXPECT_EQ(reset, (std::vector<Row*>{rows[0]}));
  EXPECT_EQ(rows[0]->disposed, 1);
  EXPECT_FALSE(rows[0]->gameObject().activeSelf());

  Row* reused = pool.GetPooledObject();
  EXPECT_EQ(reused, rows[0]);
  EXPECT_EQ(created.size(), 3u) << "no copy for a reused row";
  EXPECT_TRUE(reused->gameObject().activeSelf());
  EXPECT_EQ(reused->transform().GetSiblingIndex(), 2);
  EXPECT_EQ(Active(), (std::vector<Row*>{rows[1], rows[2], rows[0]}));
}

TEST_F(OrderedPoolTest, RowReturnedTwiceIsNeverHandedOutTwice) {
  const auto rows = Take(2);
  LogCapture log;
  pool.ReturnPooledObject(rows[1]);
  pool.ReturnPooledObject(rows[1]);
  EXPECT_EQ(Inactive(), (std::vector<Row*>{rows[1]}));
  EXPECT_EQ(reset.size(), 1u);
  EXPECT_EQ(log.Messages(platform::LogType::Warning).size(), 1u);

  Row* first = pool.GetPooledObject();
  Row* second = pool.GetPooledObject();
  EXPECT_EQ(first, rows[1]);
  EXPECT_NE(second, first) << "the second call makes a new copy instead of the same row again";
  const auto active = Active();
  EXPECT_EQ(std::set<Row*>(active.begin(), active.end()).size(), active.size());
}

TEST_F(OrderedPoolTest, ActiveObjectAtIndexPastTheEndAppendsOneRow) {
  const auto rows = Take(2);
  EXPECT_EQ(pool.GetActiveObjectAtIndex(1), rows[1]);
  Row* extra = pool.GetActiveObjectAtIndex(7);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(Active().size(), 3u);
  EXPECT_EQ(Active().back(), extra);
}

TEST_F(OrderedPoolTest, RowDestroyedWhileQueuedIsPassedOver) {
  const auto rows = Take(2);
  pool.ReturnAll();  // queue: rows[1], rows[0]
  engine.DestroyImmediate(&rows[1]->gameObject());
  EXPECT_EQ(pool.GetPooledObject(), rows[0]);
}

}  // namespace
