/*
 * Checks how components derived from Singleton and LazySingleton are looked up in the running
 * engine and when an earlier answer stops holding. Each test builds its own Engine, puts probe
 * components into it and compares the static Exists and Instance answers around a destroy, an
 * activation or a scene load. Because the lookup is static while engines come and go, an answer
 * from one engine must not carry over to the next. The lazy probe adds CreateIfNotExist, which
 * makes the missing object and takes the choice whether it outlives a scene load.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/LazySingleton.h"
#include "core/Singleton.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {

// Deliberately outside an anonymous namespace so that the logged full name is predictable.
class BoardManagerProbe : public Singleton<BoardManagerProbe> {};
class LazyManagerProbe : public LazySingleton<LazyManagerProbe> {};

}  // namespace ashvale

namespace {

using ashvale::BoardManagerProbe;
using ashvale::LazyManagerProbe;
using ashvale::SceneLoadSurvival;
using testing_support::LogCapture;

// Must match the logged text exactly, including the dot that stands between namespace and class
// where C++ writes two colons.
constexpr const char* kMissingLine =
    "An instance of ashvale.BoardManagerProbe is needed in the scene, but there is none.";

TEST(SingletonTest, MissingInstanceLogsOnEveryInstanceCallButNotOnExists) {
  platform::Engine engine;
  LogCapture log;
  // Exists is asked before Instance, so the empty error list right after it can only speak for the
  // silent query.
  EXPECT_FALSE(BoardManagerProbe::Exists());
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_EQ(BoardManagerProbe::Instance(), nullptr);
  EXPECT_EQ(BoardManagerProbe::Instance(), nullptr);
  EXPECT_EQ(log.Count(kMissingLine), 2);
}

TEST(SingletonTest, FindsTheSceneComponentAndLooksAgainOnceItIsDestroyed) {
  platform::Engine engine;
  auto* first = engine.CreateGameObject("board")->AddComponent<BoardManagerProbe>();
  // This first lookup succeeds on purpose: the later one then has an earlier answer that it must
  // give up.
  EXPECT_EQ(BoardManagerProbe::Instance(), first);

  engine.Destroy(&first->gameObject());
  engine.Advance(0.1);
  auto* second = engine.CreateGameObject("board2")->AddComponent<BoardManagerProbe>();
  EXPECT_EQ(BoardManagerProbe::Instance(), second) << "a destroyed instance counts as absent";
}

TEST(SingletonTest, InstanceIsFoundAgainInTheNewSceneAfterASceneLoad) {
  platform::Engine engine;
  BoardManagerProbe* fromScene = nullptr;
  engine.RegisterScene("Level", [&](platform::Engine& e) {
    fromScene = e.CreateGameObject("board")->AddComponent<BoardManagerProbe>();
  });
  engine.CreateGameObject("old")->AddComponent<BoardManagerProbe>();
  // Looks up the old object before the load, so the check at the end proves that this answer is
  // replaced by the component the scene builder made.
  ASSERT_NE(BoardManagerProbe::Instance(), nullptr);
  engine.LoadScene("Level");
  engine.Advance(0.1);
  EXPECT_EQ(BoardManagerProbe::Instance(), fromScene);
}

TEST(SingletonTest, InactiveObjectsAreNotSearched) {
  platform::Engine engine;
  LogCapture log;
  engine.CreateGameObject("board")->AddComponent<BoardManagerProbe>()->gameObject().SetActive(false);
  EXPECT_FALSE(BoardManagerProbe::Exists());
}

// A search that found nothing is not repeated until something may have become findable; each way
// of becoming findable still ends it.
TEST(SingletonTest, AMissIsRememberedOnlyUntilAComponentMayHaveBecomeFindable) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(platform::Engine&);
  };
  const Case cases[] = {
      {"added to an active object",
       [](platform::Engine& e) { e.CreateGameObject("board")->AddComponent<BoardManagerProbe>(); }},
      {"its object activated",
       [](platform::Engine& e) {
         platform::GameObject* board = e.CreateGameObject("board");
         board->SetActive(false);
         board->AddComponent<BoardManagerProbe>();
         board->SetActive(true);
       }},
      {"its parent activated",
       [](platform::Engine& e) {
         platform::GameObject* parent = e.CreateGameObject("parent");
         parent->SetActive(false);
         platform::GameObject* board = e.CreateGameObject("board");
         // The board itself stays active and is hidden only through its parent, so activating the
         // parent is the one change that can make it findable.
         board->transform().SetParent(&parent->transform());
         board->AddComponent<BoardManagerProbe>();
         parent->SetActive(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine;
    // Three misses in a row put the remembered miss in place before the case makes a component
    // findable.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(BoardManagerProbe::Exists());
    c.make(engine);
    EXPECT_TRUE(BoardManagerProbe::Exists());
  }
  // A miss in one engine says nothing of the next, even after the same number of changes.
  {
    platform::Engine first;
    // One component is added here and one in the second engine. If a remembered miss were tied to
    // the number of changes alone, the second engine would match it and wrongly answer that there
    // is no board.
    first.CreateGameObject("other")->AddComponent<LazyManagerProbe>();
    EXPECT_FALSE(BoardManagerProbe::Exists());
  }
  platform::Engine second;
  second.CreateGameObject("board")->AddComponent<BoardManagerProbe>();
  EXPECT_TRUE(BoardManagerProbe::Exists());
}

TEST(LazySingletonTest, CreatesAnObjectNamedAfterTheClassOnlyWhenThereIsNone) {
  platform::Engine engine;
  LazyManagerProbe::CreateIfNotExist();
  ASSERT_TRUE(LazyManagerProbe::Exists());
  platform::GameObject* created = &LazyManagerProbe::Instance()->gameObject();
  EXPECT_EQ(created->Name(), "LazyManagerProbe");
  EXPECT_FALSE(created->SurvivesSceneLoad());

  const std::size_t objects = engine.ObjectCount();
  // Asks for the other survival mode than the first call did, to show that a differing request
  // still creates no second object.
  LazyManagerProbe::CreateIfNotExist(SceneLoadSurvival::DontDestroyOnLoad);
  EXPECT_EQ(engine.ObjectCount(), objects) << "an existing instance means nothing is created";
  EXPECT_EQ(&LazyManagerProbe::Instance()->gameObject(), created);
}

TEST(LazySingletonTest, SurvivingInstanceOutlivesASceneLoad) {
  platform::Engine engine;
  // The new scene is empty, so an instance found after the load can only be the one that was
  // carried over.
  engine.RegisterScene("Next", [](platform::Engine&) {});
  LazyManagerProbe::CreateIfNotExist(SceneLoadSurvival::DontDestroyOnLoad);
  LazyManagerProbe* before = LazyManagerProbe::Instance();
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(before->gameObject().SurvivesSceneLoad());
  engine.LoadScene("Next");
  engine.Advance(0.1);
  EXPECT_EQ(LazyManagerProbe::Instance(), before);
}

}  // namespace
