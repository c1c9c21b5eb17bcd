/*
 * Drives an engine by hand, one Advance per frame, and compares what its components, routines,
 * scenes and queued actions did with exact expected results. A frame, as these tests pin it down,
 * runs queued main-thread actions, then scene loads, Start, Update, routines and LateUpdate, and
 * ends by tearing down what was marked for destruction. Most tests build small components that
 * write to a journal or counter owned by the test, run a first frame so that everything has
 * started, clear the record and then provoke one change. The later tests concern SetTicks, which
 * takes a component out of the per-frame passes or puts it back, and when such a change begins to
 * count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace {

using platform::Component;
using platform::Engine;
using platform::GameObject;
using platform::Handle;

// Records every callback it receives, with the phase the engine was in.
struct Journal {
  // One list shared by all recorders of a test, in call order, so it shows how callbacks of
  // different objects interleave as well as which ones ran.
  std::vector<std::string> lines;
  void Add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
};

// Tests compare whole journals, so a callback too many fails them just as a missing or misplaced
// one does.
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}
  void Awake() override { m_journal.Add(m_tag, "Awake"); }
  void OnEnable() override { m_journal.Add(m_tag, "OnEnable"); }
  void Start() override { m_journal.Add(m_tag, "Start"); }
  void Update() override { m_journal.Add(m_tag, "Update"); }
  void LateUpdate() override { m_journal.Add(m_tag, "LateUpdate"); }
  void OnDisable() override { m_journal.Add(m_tag, "OnDisable"); }
  void OnDestroy() override { m_journal.Add(m_tag, "OnDestroy"); }
  void OnApplicationPause(bool paused) override { m_journal.Add(m_tag, paused ? "Pause" : "Resume"); }

 private:
  Journal& m_journal;
  std::string m_tag;
};

// An endless routine: it writes one entry when started and one in each later frame, and ends only
// when its owner goes. The tag is taken by value because the coroutine outlives the full
// expression that starts it; the journal is a reference and must outlive the routine.
platform::Routine RecordEachFrame(Journal& journal, std::string tag) {
  for (;;) {
    journal.Add(tag, "Routine");
    co_await platform::NextFrame{};
  }
}

TEST(EngineFrame, PhasesRunInFixedOrder) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* a = engine.CreateGameObject("a");
  // The load of S below replaces the scene and would destroy this object, which has to be there to
  // show the order of old and new components.
  engine.DontDestroyOnLoad(a);
  auto* rec = a->AddComponent<Recorder>(journal, "a");
  engine.Advance(0.1);
  rec->StartRoutine(RecordEachFrame(journal, "r"));  // the first step runs inside the call
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                     "a.LateUpdate", "r.Routine"}));

  // Asks for its own destruction in the late pass. Its OnDestroy must still come after every
  // LateUpdate of that frame, which shows that teardown is the frame's last phase.
  struct SelfDestroyer : Component {
    void LateUpdate() override { engine().Destroy(&gameObject()); }
    void OnDestroy() override { journal->Add("d", "OnDestroy"); }
    Journal* journal = nullptr;
  };
  // The builder runs inside the next Advance, not here, so what it captures by reference has to be
  // alive then.
  engine.RegisterScene("S", [&](Engine& e) {
    e.CreateGameObject("s")->AddComponent<Recorder>(journal, "s");
    e.CreateGameObject("d")->AddComponent<SelfDestroyer>()->journal = &journal;
  });
  engine.LoadScene("S");
  // Posted after the load was asked for, yet it runs before the scene is built: the queue is
  // emptied ahead of scene loads.
  engine.PostToMainThread([&] { journal.Add("queue", "Run"); });
  journal.lines.clear();
  engine.Advance(0.1);
  // Objects of a scene loaded in this frame also start and update in it. The older a goes before s
  // in both passes, and the routine's step falls between Update and LateUpdate.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"queue.Run", "s.Awake", "s.OnEnable", "s.Start", "a.Update", "s.Update",
                                      "r.Routine", "a.LateUpdate", "s.LateUpdate", "d.OnDestroy"}));
}

TEST(EngineFrame, DestroyPendingObjectSkipsTheRestOfItsFrame) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* go = engine.CreateGameObject("a");
  auto* rec = go->AddComponent<Recorder>(journal, "a");
  engine.Advance(0.1);
  // Starting the routine writes its first entry at once, so the journal is cleared after this line
  // and not before.
  rec->StartRoutine(RecordEachFrame(journal, "r"));
  journal.lines.clear();
  engine.Destroy(go);
  EXPECT_NE(Handle<GameObject>(go).Get(), nullptr) << "destroy is deferred to the end of the frame";
  engine.Advance(0.1);
  // The pending object gets no Update, no LateUpdate and no routine step in this frame, just its
  // teardown, with OnDisable ahead of OnDestroy.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
  // The routine never returns by itself, so a count of zero means the destruction of its owner
  // ended it.
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST(EngineFrame, StartRunsBeforeFirstUpdateAndNewComponentsWaitForNextFrame) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* a = engine.CreateGameObject("a");
  a->AddComponent<Recorder>(journal, "a");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "Awake runs on AddComponent";

  engine.Advance(0.1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

  // A component added during Update starts in the next frame.
  struct Spawner : Component {
    // Has no initial value: the test sets it right after AddComponent, before the first Advance
    // can call the Update that reads it.
    Journal* journal;
    bool spawned = false;
    void Update() override {
      // Without this guard each frame would add another recorder, and the second frame's journal
      // would no longer match.
      if (spawned) return;
      spawned = true;
      gameObject().AddComponent<Recorder>(*journal, "b");
    }
  };
  auto* spawner = a->AddComponent<Spawner>();
  spawner->journal = &journal;
  journal.lines.clear();
  engine.Advance(0.1);  // spawner starts and updates, adding b (Awake + OnEnable only)
  engine.Advance(0.1);
  // In the first frame b is awake and enabled but gets neither Start nor LateUpdate. In the
  // second, b.Start comes before a.Update, since waiting components start before the Update pass
  // calls anyone.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate", "b.Start",
                                                     "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// Components made in great number during a pass (the lists grow many times over) wait for the next
// frame, while the rest of the pass runs every component it had, once each.
TEST(EngineFrame, ManyComponentsMadeDuringAPassWaitForTheNextFrame) {
  // Both pointers are filled in after AddComponent returns. That is early enough because a new
  // component gets no Update or LateUpdate until a later frame.
  struct Counter : Component {
    int* updates = nullptr;
    int* lates = nullptr;
    void Update() override { ++*updates; }
    void LateUpdate() override { ++*lates; }
  };
  // Makes exactly two batches. With inLate false and made at 0, Update makes the first 2,000; once
  // the test sets inLate, LateUpdate sees made at 2,000 and makes the second. At 4,000 neither
  // condition holds, so the third frame makes nothing.
  struct Maker : Component {
    int made = 0;
    int* updates = nullptr;
    int* lates = nullptr;
    bool inLate = false;
    void Make() {
      for (int i = 0; i < 2000; ++i) {
        auto* counter = engine().CreateGameObject("made")->AddComponent<Counter>();
        counter->updates = updates;
        counter->lates = lates;
      }
      made += 2000;
    }
    void Update() override {
      if (made == 0 && !inLate) Make();
    }
    void LateUpdate() override {
      if (made == 2000 && inLate) Make();
    }
  };
  Engine engine;
  int updates = 0;
  int lates = 0;
  auto* maker = engine.CreateGameObject("maker")->AddComponent<Maker>();
  maker->updates = &updates;
  maker->lates = &lates;
  std::vector<Counter*> before;
  // These three come after the maker in creation order, so the Update pass reaches them when its
  // lists have already grown. A pass that lost its place through that growth would miss them or
  // call them twice.
  for (int i = 0; i < 3; ++i) {
    before.push_back(engine.CreateGameObject("before")->AddComponent<Counter>());
    before.back()->updates = &updates;
    before.back()->lates = &lates;
  }
  engine.Advance(0.1);  // the maker makes 2,000 in its Update: only the three made before run
  // The new 2,000 are left out of this frame's late pass too: both counts stay at 3.
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(lates, 3);
  updates = lates = 0;
  maker->inLate = true;
  engine.Advance(0.1);  // the 2,000 start and run; the maker makes 2,000 more in its late pass
  // 3 older counters plus the first 2,000 give 2,003 in each pass. The batch made during this
  // frame's late pass adds nothing until the next frame, where the count becomes 3 + 2,000 + 2,000
  // = 4,003.
  EXPECT_EQ(updates, 2003);
  EXPECT_EQ(lates, 2003);
  updates = lates = 0;
  engine.Advance(0.1);
  EXPECT_EQ(updates, 4003);
  EXPECT_EQ(lates, 4003);
}

// A destroyed object's life is reused by objects made later: a handle to the old object must stay
// empty through every reuse, and a routine's owner check with it. Objects made and destroyed on
// another thread follow the same rule.
TEST(EngineFrame, AHandleStaysEmptyWhenItsObjectsPlaceIsReused) {
  // Collects failures as text instead of asserting, so the same code can run on either thread and
  // the test's own thread does the comparing. Each run has an engine of its own, so the two share
  // no objects.
  const auto churn = [](std::vector<std::string>& failures) {
    Engine engine;
    GameObject* first = engine.CreateGameObject("first");
    // Handle and life check are both taken while the object lives; the loop then asks them again
    // after its place has been given to other objects.
    const Handle<GameObject> stale(first);
    const platform::LifeCheck life = first->Life();
    engine.DestroyImmediate(first);
    for (int i = 0; i < 50; ++i) {
      // Each new object takes the place the last one gave back.
      GameObject* next = engine.CreateGameObject("next");
      const Handle<GameObject> fresh(next);
      // Fails when a reused place is told apart by its address alone: the new object may sit where
      // the old one was, and the old handle would then find it.
      if (stale || life.Alive()) failures.push_back("the old handle read as alive at reuse " + std::to_string(i));
      if (fresh.Get() != next) failures.push_back("a live object's handle read as empty at reuse " + std::to_string(i));
      engine.DestroyImmediate(next);
      if (fresh) failures.push_back("a destroyed object's handle read as alive at reuse " + std::to_string(i));
    }
  };
  std::vector<std::string> onThisThread;
  churn(onThisThread);
  EXPECT_EQ(onThisThread, std::vector<std::string>{});
  std::vector<std::string> onAnotherThread;
  std::thread other([&] { churn(onAnotherThread); });
  // The join must come before the vector is read, since it is what orders the other thread's
  // writes before the comparison.
  other.join();
  EXPECT_EQ(onAnotherThread, std::vector<std::string>{});
}

TEST(EngineFrame, DestroyedObjectReadsAsAbsentAfterTheFrame) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* parent = engine.CreateGameObject("parent");
  GameObject* child = engine.CreateGameObject("child", &parent->transform());
  auto* rec = child->AddComponent<Recorder>(journal, "child");
  Handle<GameObject> parentHandle(parent);
  Handle<GameObject> childHandle(child);
  Handle<Recorder> recHandle(rec);
  engine.Advance(0.1);

  struct Killer : Component {
    GameObject* target = nullptr;
    void Update() override {
      // The pointer is dropped after one use. The target is gone at the end of the frame, and a
      // second Destroy through it would touch freed memory.
      if (target) engine().Destroy(target);
      target = nullptr;
    }
  };
  // Made last, so in the Update pass it comes after the child, whose own Update has therefore
  // already run when the parent is marked.
  GameObject* killerObject = engine.CreateGameObject("killer");
  killerObject->AddComponent<Killer>()->target = parent;
  journal.lines.clear();
  engine.Advance(0.1);  // killer starts and destroys parent during Update

  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle) << "children go with their parent";
  EXPECT_FALSE(recHandle);
  EXPECT_EQ(engine.Find("child"), nullptr);
  // Inactive objects are included so that a recorder merely switched off would still be found;
  // null means it is really gone.
  EXPECT_EQ(engine.FindObjectOfType<Recorder>(platform::IncludeInactive::Yes), nullptr);
  // The child had already updated before the killer ran (creation order), then was torn down.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"child.Update", "child.OnDisable", "child.OnDestroy"}));
}

TEST(EngineFrame, InactiveObjectsNeitherStartNorUpdateUntilActivated) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* go = engine.CreateGameObject("a");
  // Deactivated before the component is added, since AddComponent on an active object would call
  // Awake and OnEnable right away.
  go->SetActive(false);
  go->AddComponent<Recorder>(journal, "a");
  engine.Advance(0.1);
  EXPECT_TRUE(journal.lines.empty()) << "no Awake on an inactive object";

  go->SetActive(true);
  engine.Advance(0.1);
  // The Awake held back earlier still comes first, then OnEnable and Start, all in time for this
  // frame's passes.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(EngineFrame, DisabledComponentIsSkippedAndCostsNoCallbacks) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  GameObject* go = engine.CreateGameObject("a");
  auto* rec = go->AddComponent<Recorder>(journal, "a");
  engine.Advance(0.1);
  rec->SetEnabled(false);
  journal.lines.clear();
  engine.RunFrames(3, 0.1);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{}));
  rec->SetEnabled(true);
  engine.Advance(0.1);
  // Enabling again brings OnEnable but no second Start: a component starts once in its life.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

// Notes each change of whether its per-frame callbacks can run, as a component mirroring it would.
class CanTickWatcher : public Component {
 public:
  explicit CanTickWatcher(std::vector<bool>& heard) : m_heard(heard) {}

 protected:
  // Stores the answer CanTick gives inside the callback, so the test also sees that the new state
  // is already in force when the component is told.
  void OnCanTickChanged() override { m_heard.push_back(CanTick()); }

 private:
  std::vector<bool>& m_heard;
};

TEST(EngineFrame, AComponentHearsEveryChangeOfWhetherItCanTickAndOnlyChanges) {
  std::vector<bool> heard;
  Engine engine;
  GameObject* parent = engine.CreateGameObject("parent");
  GameObject* go = engine.CreateGameObject("child");
  go->transform().SetParent(&parent->transform());
  auto* watcher = go->AddComponent<CanTickWatcher>(heard);
  struct Step {
    const char* name;
    std::function<void()> act;
    std::vector<bool> heard;  // what the step adds
  };
  // The steps act on one watcher in turn, so each relies on the state the one before left.
  // Disabling and enabling it under an inactive parent changes nothing, as it could not tick
  // anyway; activating the parent then reports true because the component was left enabled.
  const Step steps[] = {
      {"started", [&] { engine.Advance(0.1); }, {true}},
      {"a frame more", [&] { engine.Advance(0.1); }, {}},
      {"disabled", [&] { watcher->SetEnabled(false); }, {false}},
      {"disabled again", [&] { watcher->SetEnabled(false); }, {}},
      {"enabled", [&] { watcher->SetEnabled(true); }, {true}},
      {"its parent deactivated", [&] { parent->SetActive(false); }, {false}},
      {"disabled while inactive", [&] { watcher->SetEnabled(false); }, {}},
      {"enabled while inactive", [&] { watcher->SetEnabled(true); }, {}},
      {"its parent activated", [&] { parent->SetActive(true); }, {true}},
      {"destroyed", [&] { engine.DestroyImmediate(go); }, {false}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Cleared before each step so that the list holds just what that step caused; an empty
    // expected list means the watcher must hear nothing.
    heard.clear();
    step.act();
    EXPECT_EQ(heard, step.heard);
  }
}

TEST(EngineFrame, SceneLoadDestroysAllButSurvivorsAndNotifies) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  std::vector<std::string> loaded;
  engine.AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
  engine.RegisterScene("First", [&](Engine& e) { e.CreateGameObject("first-object"); });
  engine.RegisterScene("Second", [&](Engine& e) { e.CreateGameObject("second-object"); });

  engine.LoadScene("First");
  engine.Advance(0.5);
  // Made after the first load, so it belongs to a running scene and would go with it at the second
  // load if it were not marked as a survivor.
  GameObject* keeper = engine.CreateGameObject("keeper");
  engine.DontDestroyOnLoad(keeper);
  GameObject* keeperChild = engine.CreateGameObject("keeper-child", &keeper->transform());
  keeperChild->AddComponent<Recorder>(journal, "kc");
  EXPECT_NE(engine.Find("first-object"), nullptr);
  // The frame advanced by 0.5, yet the level's time is 0: it counts from the frame in which the
  // scene was loaded. The next frame of 0.5 brings it to 0.5, and loading the second scene sets it
  // back.
  EXPECT_NEAR(engine.clock().timeSinceLevelLoad(), 0.0, 1e-9);

  engine.Advance(0.5);
  EXPECT_NEAR(engine.clock().timeSinceLevelLoad(), 0.5, 1e-9);
  engine.LoadScene("Second");
  EXPECT_NE(engine.Find("first-object"), nullptr) << "the load happens in the next frame";
  engine.Advance(0.25);

  EXPECT_EQ(engine.activeSceneName(), "Second");
  EXPECT_EQ(engine.Find("first-object"), nullptr);
  EXPECT_NE(engine.Find("second-object"), nullptr);
  EXPECT_NE(engine.Find("keeper"), nullptr);
  EXPECT_NE(engine.Find("keeper-child"), nullptr) << "children of a survivor survive with it";
  EXPECT_NEAR(engine.clock().timeSinceLevelLoad(), 0.0, 1e-9);
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
}

TEST(EngineFrame, AnAdditiveLoadBuildsBesideTheSceneAfterAReplacingLoadOfTheSameFrame) {
  testing_support::LogCapture log;
  Engine engine;
  std::vector<std::string> loaded;
  engine.AddSceneLoadedListener([&](const std::string& name) { loaded.push_back(name); });
  engine.RegisterScene("Place", [](Engine& e) { e.CreateGameObject("place-object"); });
  engine.RegisterScene("Overlay", [](Engine& e) { e.CreateGameObject("overlay-object"); });
  engine.CreateGameObject("old-object");

  // Asked in either order in one frame, the replacing load runs first, so it does not take the
  // overlay with it.
  engine.LoadSceneAdditive("Overlay");
  // Asked for second but carried out first. In the order of the calls, this load would destroy the
  // overlay just built.
  engine.LoadScene("Place");
  EXPECT_EQ(engine.Find("overlay-object"), nullptr) << "the load happens in the next frame";
  engine.Advance(0.1);
  EXPECT_EQ(engine.Find("old-object"), nullptr);
  EXPECT_NE(engine.Find("place-object"), nullptr);
  EXPECT_NE(engine.Find("overlay-object"), nullptr);
  EXPECT_EQ(engine.activeSceneName(), "Place") << "the active scene stays the replacing one";
  // Listeners hear of the replacing load alone, so a listener cannot be used to learn that an
  // overlay is ready.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Place"})) << "no notification for the additive load";

  // This time no replacing load accompanies the additive ones, so the place built earlier must
  // stay. The unregistered name beside it is reported and does not upset the other load.
  engine.LoadSceneAdditive("Overlay");
  engine.LoadSceneAdditive("Nowhere");
  engine.Advance(0.1);
  EXPECT_NE(engine.Find("place-object"), nullptr) << "nothing is destroyed";
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded because it has not been registered"));
}

TEST(EngineFrame, UnknownSceneIsReportedAndNothingChanges) {
  testing_support::LogCapture log;
  Engine engine;
  // Not marked as a survivor, so a load that cleared the old scene before looking up the new name
  // would destroy it.
  engine.CreateGameObject("stay");
  engine.LoadScene("Nowhere");
  engine.Advance(0.1);
  EXPECT_NE(engine.Find("stay"), nullptr);
  EXPECT_TRUE(log.Contains("Scene 'Nowhere'"));
}

TEST(EngineFrame, ExceptionInUpdateIsLoggedAndOthersStillRun) {
  testing_support::LogCapture log;
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  // Its object is made before the recorder's, so it throws before the recorder has had its turn.
  // The recorder's Update can appear only if the engine catches the exception for each component
  // and goes on with the pass.
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  engine.CreateGameObject("t")->AddComponent<Thrower>();
  engine.CreateGameObject("r")->AddComponent<Recorder>(journal, "r");
  engine.Advance(0.1);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "r.Update"), journal.lines.end());
}

TEST(EngineFrame, WorkerThreadActionRunsOnMainThreadInNextFrame) {
  Engine engine;
  std::vector<int> order;
  std::thread::id ranOn;
  EXPECT_FALSE(engine.HasQueuedMainThreadActions());
  std::thread worker([&] {
    // The loop counter is copied into each action because the loop is long over when the actions
    // run. The list and thread id are captured by reference, and only the thread that calls
    // Advance touches them.
    for (int i = 0; i < 100; ++i) engine.PostToMainThread([&order, i, &ranOn] {
        order.push_back(i);
        ranOn = std::this_thread::get_id();
      });
  });
  worker.join();
  // Although the worker has finished, nothing has run: posting merely queues, and Advance empties
  // the queue.
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(engine.HasQueuedMainThreadActions());
  engine.Advance(0.016);
  EXPECT_FALSE(engine.HasQueuedMainThreadActions());
  ASSERT_EQ(order.size(), 100u);
  // Actions run in the order they were posted, which for a single posting thread is 0 to 99.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(EngineFrame, TemplatesAndCopies) {
  Engine engine;
  struct Counter : Component {
    int value = 0;
    // Instantiate copies a component through this method, so state that is not carried over here
    // would be back at its default in the copy.
    std::unique_ptr<Component> CloneComponent() const override {
      auto copy = std::make_unique<Counter>();
      copy->value = value;
      return copy;
    }
  };
  engine.RegisterTemplate("Crate", [](GameObject& go) {
    // Runs for the object being instantiated and may build children too; the Lid is parented to it
    // and so becomes part of the copy made further down.
    go.AddComponent<Counter>()->value = 7;

    go.engine().CreateGameObject("Lid", &go.transform());
  });
  GameObject* crate = engine.InstantiateTemplate("Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->Name(), "Crate(Clone)");
  // A component answers with its object's name, also after the object is renamed.
  EXPECT_EQ(crate->GetComponent<Counter>()->Name(), "Crate(Clone)");
  crate->SetName("Opened crate");
  EXPECT_EQ(crate->GetComponent<Counter>()->Name(), "Opened crate");
  crate->SetName("Crate(Clone)");
  EXPECT_EQ(crate->GetComponent<Counter>()->value, 7);
  EXPECT_NE(crate->transform().Find("Lid"), nullptr);

  // Moves the object away from what its template sets up, so the checks tell a copy of the live
  // object (9) from a fresh run of the template (7).
  crate->GetComponent<Counter>()->value = 9;
  crate->transform().SetLocalPosition({1, 2, 0});
  GameObject* copy = engine.Instantiate(*crate);
  EXPECT_EQ(copy->GetComponent<Counter>()->value, 9);
  EXPECT_EQ(copy->transform().localPosition(), (platform::Vector3{1, 2, 0}));
  EXPECT_NE(copy->transform().Find("Lid"), nullptr);

  testing_support::LogCapture log;
  // An unknown template name gives null and a log line instead of an exception, so callers have to
  // test the result.
  EXPECT_EQ(engine.InstantiateTemplate("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("'Missing'"));
}

TEST(EngineFrame, HierarchySearchesAndWorldPositions) {
  Engine engine;
  struct Marker : Component {};
  GameObject* root = engine.CreateGameObject("root");
  root->transform().SetLocalPosition({10, 0, 0});
  root->transform().SetLocalScale({2, 2, 1});
  GameObject* child = engine.CreateGameObject("child", &root->transform());
  child->transform().SetLocalPosition({1, 1, 0});
  auto* marker = child->AddComponent<Marker>();
  // The parent's scale applies to the child's local position before the parent's position is
  // added: 10 + 1 * 2 = 12 and 0 + 1 * 2 = 2.
  EXPECT_EQ(child->transform().position(), (platform::Vector3{12, 2, 0}));
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), marker);
  EXPECT_EQ(child->GetComponentInParent<Marker>(), marker);

  child->SetActive(false);
  // The searches pass over inactive objects unless told otherwise. The marker itself is still
  // enabled; its object being inactive is enough to hide it.
  EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Marker>(platform::IncludeInactive::Yes), marker);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(platform::IncludeInactive::Yes), marker);

  child->transform().SetParent(nullptr);  // keeps its world position
  // Without a parent nothing scales or shifts the child any more, so detaching must have turned
  // its local position from 1, 1 into 12, 2.
  EXPECT_EQ(child->transform().position(), (platform::Vector3{12, 2, 0}));
}

// A chain two levels deep (a board piece under its anim target and root) composes its world position
// and scale with the same operations, in the same order, as a deeper chain walked level by level:
// under a neutral parent the values are the same to the bit.
TEST(EngineFrame, WorldPositionsComposeAlikeAtEveryDepth) {
  Engine engine;
  GameObject* root = engine.CreateGameObject("root");
  root->transform().SetLocalPosition({3.7f, -1.3f, 0.25f});
  root->transform().SetLocalScale({1.3f, 0.7f, 1.0f});
  GameObject* animTarget = engine.CreateGameObject("anim", &root->transform());
  animTarget->transform().SetLocalPosition({0.11f, 0.37f, -0.2f});
  animTarget->transform().SetLocalScale({1.15f, 1.15f, 1.0f});
  GameObject* piece = engine.CreateGameObject("piece", &animTarget->transform());
  piece->transform().SetLocalPosition({-0.05f, 0.4f, 0.1f});
  piece->transform().SetLocalScale({0.9f, 1.1f, 1.0f});
  const platform::Vector3 position = piece->transform().position();
  const platform::Vector3 scale = piece->transform().lossyScale();

  GameObject* neutral = engine.CreateGameObject("neutral");
  // Keeps the root's local values as they are. Working them out anew to hold the world position
  // could round them, and the comparison to the bit would then measure that rounding instead of
  // the walk up the chain.
  root->transform().SetParent(&neutral->transform(), platform::Transform::Keep::LocalPosition);
  EXPECT_EQ(piece->transform().position(), position);
  EXPECT_EQ(piece->transform().lossyScale(), scale);
  // Each level's offset is scaled by the levels above it, never by its own scale: 3.7 + 0.143 -
  // 0.07475 = 3.76825 for x, and -1.3 + 0.259 + 0.322 = -0.719 for y. The tolerance covers float
  // rounding, as the chain may multiply in another order.
  EXPECT_NEAR(position.x, 3.7f + 0.11f * 1.3f + -0.05f * 1.15f * 1.3f, 1e-5f);
  EXPECT_NEAR(position.y, -1.3f + 0.37f * 0.7f + 0.4f * 1.15f * 0.7f, 1e-5f);
}

TEST(EngineFrame, PauseNotificationsReachActiveComponents) {
  Journal journal;  // outlives the engine, whose teardown still reports
  Engine engine;
  engine.CreateGameObject("a")->AddComponent<Recorder>(journal, "a");
  GameObject* off = engine.CreateGameObject("b");
  off->AddComponent<Recorder>(journal, "b");
  off->SetActive(false);
  journal.lines.clear();
  // No frame is run in this test, so the notice goes out within the call itself and reaches a
  // component that has not started yet.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

}  // namespace

namespace {

// Passes call components in the order they were created, whatever the order in which they went to
// sleep and woke.
TEST(EngineFrame, TurningPerFrameWorkBackOnKeepsCreationOrder) {
  std::vector<int> order;
  struct Ticker : platform::Component {
    Ticker(std::vector<int>& o, int id) : order(o), m_id(id) {}
    void Update() override { order.push_back(m_id); }
    void Sleep() { SetTicks(platform::Ticks::None); }
    void Wake() { SetTicks(platform::Ticks::Both); }
    std::vector<int>& order;
    int m_id;
  };
  platform::Engine engine;
  std::vector<Ticker*> tickers;
  for (int i = 0; i < 4; ++i) tickers.push_back(engine.CreateGameObject("t")->AddComponent<Ticker>(order, i));
  engine.Advance(0.1);
  tickers[1]->Sleep();
  tickers[2]->Sleep();
  engine.Advance(0.1);  // compacts the holes
  // Woken in reverse, 2 before 1: simply appending woken components would give 0, 3, 2, 1.
  tickers[2]->Wake();
  tickers[1]->Wake();
  order.clear();
  engine.Advance(0.1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));

  // A component made after the first one's teardown takes its place in the engine's tables, and
  // still comes after every older one when woken with them.
  engine.DestroyImmediate(&tickers[0]->gameObject());
  auto* later = engine.CreateGameObject("t")->AddComponent<Ticker>(order, 4);
  engine.Advance(0.1);  // starts it
  // Ticker 2 stays awake, so the three woken later have to be merged around it and not just sorted
  // among themselves. The youngest is put first to rule out an order taken from the wake-ups.
  for (Ticker* ticker : {later, tickers[3], tickers[1]}) ticker->Sleep();
  engine.Advance(0.1);
  for (Ticker* ticker : {later, tickers[3], tickers[1]}) ticker->Wake();
  order.clear();
  engine.Advance(0.1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// A component out of the frame lists (asleep, or not yet started) still follows every change of its
// own or its objects' state: woken afterwards, it updates exactly when it may.
TEST(EngineFrame, ChangesWhileAsleepDecideWhetherAWokenComponentUpdates) {
  struct Ticker : platform::Component {
    void Update() override { ++*updates; }
    void Sleep() { SetTicks(platform::Ticks::None); }
    void Wake() { SetTicks(platform::Ticks::Both); }
    int* updates = nullptr;
  };
  struct Case {
    const char* name;
    // Gets the engine, the sleeping ticker and the parent of its object, so that a case can act on
    // any level. The cases capture nothing, as a plain function pointer requires.
    void (*change)(Engine& engine, Ticker& ticker, GameObject& parent);
    bool updates;
  };
  const Case cases[] = {
      {"no change", [](Engine&, Ticker&, GameObject&) {}, true},
      {"disabled", [](Engine&, Ticker& t, GameObject&) { t.SetEnabled(false); }, false},
      {"disabled and enabled again",
       [](Engine&, Ticker& t, GameObject&) {
         t.SetEnabled(false);
         t.SetEnabled(true);
       },
       true},
      {"its object deactivated", [](Engine&, Ticker& t, GameObject&) { t.gameObject().SetActive(false); }, false},
      {"its parent deactivated", [](Engine&, Ticker&, GameObject& p) { p.SetActive(false); }, false},
      {"its parent deactivated and activated again",
       [](Engine&, Ticker&, GameObject& p) {
         p.SetActive(false);
         p.SetActive(true);
       },
       true},
      {"moved under an inactive object",
       [](Engine& e, Ticker& t, GameObject&) {
         GameObject* inactive = e.CreateGameObject("inactive");
         inactive->SetActive(false);
         t.transform().SetParent(&inactive->transform());
       },
       false},
      {"its object being destroyed", [](Engine& e, Ticker& t, GameObject&) { e.Destroy(&t.gameObject()); }, false},
      {"its parent being destroyed", [](Engine& e, Ticker&, GameObject& p) { e.Destroy(&p); }, false},
      {"the component being destroyed", [](Engine& e, Ticker& t, GameObject&) { e.Destroy(&t); }, false},
  };
  for (const Case& c : cases) {
    // Each case runs twice, because a component asleep since before its first frame takes another
    // way into the lists than one that has already been in them.
    for (const bool startedFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (startedFirst ? ", after its first frame" : ", before its first frame"));
      Engine engine;
      GameObject* parent = engine.CreateGameObject("parent");
      Ticker* ticker = engine.CreateGameObject("ticker", &parent->transform())->AddComponent<Ticker>();
      int updates = 0;
      ticker->updates = &updates;
      if (startedFirst) engine.Advance(0.1);
      ticker->Sleep();
      engine.Advance(0.1);  // started (if not yet) while out of the lists
      c.change(engine, *ticker, *parent);
      // Counted from here because a ticker that started first has already updated once; the
      // difference then covers the frame after waking alone.
      const int before = updates;
      // Waking is valid in the destroy cases as well: Destroy only marks, and the component exists
      // until the frame ends. It must not update even so.
      ticker->Wake();
      engine.Advance(0.1);
      EXPECT_EQ(updates - before, c.updates ? 1 : 0);
    }
  }
}

}  // namespace

#include "platform/async/Task.h"

namespace {

TEST(EngineFrame, TaskContinuationOnTheMainThreadRunsInTheNextFrame) {
  platform::Engine engine;
  std::atomic<bool> ran{false};
  std::thread::id ranOn;
  auto task = platform::Run([] { return 7; });
  // The task is complete before the continuation is attached, so nothing but the chosen executor
  // can be what holds the continuation back.
  task.Wait();
  task.ContinueWith(
      [&](platform::Task<int> t) {
        ranOn = std::this_thread::get_id();
        ran = t.Result() == 7;
      },
      platform::Executor::MainThread);
  EXPECT_FALSE(ran) << "main-thread continuations wait for the frame";
  engine.Advance(0.016);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace

namespace {

TEST(EngineFrame, WakingAnEarlierComponentDuringThePassUpdatesEveryoneOnce) {
  std::vector<int> order;
  struct Ticker : platform::Component {
    Ticker(std::vector<int>& o, int id) : order(o), m_id(id) {}
    void Update() override {
      order.push_back(m_id);
      if (wake) wake->SetTicks(platform::Ticks::Both);
      // Dropped after one use, so ticker 2 wakes the other in a single frame and the second pass
      // runs undisturbed.
      wake = nullptr;
    }
    void Sleep() { SetTicks(platform::Ticks::None); }
    std::vector<int>& order;
    int m_id;
    Ticker* wake = nullptr;
  };
  platform::Engine engine;
  std::vector<Ticker*> t;
  for (int i = 0; i < 4; ++i) t.push_back(engine.CreateGameObject("t")->AddComponent<Ticker>(order, i));
  engine.Advance(0.1);
  t[0]->Sleep();
  // A frame with ticker 0 asleep removes it from the lists, so waking it later means a real
  // insertion at the front and not just keeping an entry.
  engine.Advance(0.1);  // compacts
  t[2]->wake = t[0];
  order.clear();
  engine.Advance(0.1);  // 2 wakes 0 mid-pass: 0 joins from the next pass on
  // Ticker 0 belongs ahead of the position the pass has reached. Inserting it at once would shift
  // the entries and make the pass call one of them again, so it joins one pass later.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  order.clear();
  engine.Advance(0.1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace

namespace {

// Wake-ups wait in a queue until the next pass; what happens to a woken component before then
// (sleeping again, being destroyed, disabled or deactivated) decides whether it ticks.
TEST(EngineFrame, WakeUpsJoinInCreationOrderAndLaterChangesStillCount) {
  std::vector<int> order;
  struct Ticker : platform::Component {
    Ticker(std::vector<int>& o, int id) : order(o), m_id(id) {}
    void Update() override {
      order.push_back(m_id);
      if (disable) disable->SetEnabled(false);
      if (deactivate) deactivate->gameObject().SetActive(false);
      if (destroy) engine().Destroy(&destroy->gameObject());
      // One-shot: the targets are cleared so that later frames do not repeat the changes or follow
      // a pointer to an object destroyed since.
      disable = deactivate = destroy = nullptr;
    }
    void Sleep() { SetTicks(platform::Ticks::None); }
    void Wake() { SetTicks(platform::Ticks::Both); }
    std::vector<int>& order;
    int m_id;
    Ticker* disable = nullptr;
    Ticker* deactivate = nullptr;
    Ticker* destroy = nullptr;
  };
  platform::Engine engine;
  std::vector<Ticker*> t;
  for (int i = 0; i < 8; ++i) t.push_back(engine.CreateGameObject("t")->AddComponent<Ticker>(order, i));
  engine.Advance(0.1);
  // All eight leave the lists, and the empty frame that follows proves it, so whatever runs
  // afterwards got there through the wake-up queue.
  for (Ticker* ticker : t) ticker->Sleep();
  engine.Advance(0.1);
  order.clear();
  engine.Advance(0.1);
  EXPECT_TRUE(order.empty());

  for (int i = 7; i >= 0; --i) t[static_cast<std::size_t>(i)]->Wake();  // woken in reverse order
  t[3]->Sleep();                                                       // asleep again before the pass
  t[5]->Wake();                                                        // twice
  engine.DestroyImmediate(&t[6]->gameObject());                        // gone before the pass
  t[0]->disable = t[1];
  t[2]->deactivate = t[4];
  t[2]->destroy = t[7];
  engine.Advance(0.1);
  // All eight were woken. 3 went back to sleep and 6 was destroyed before the pass; then 0
  // disables 1, and 2 deactivates 4 and marks 7, each before its turn came. That leaves 0, 2 and
  // 5, with 5 called once although woken twice.
  EXPECT_EQ(order, (std::vector<int>{0, 2, 5}));

  order.clear();
  t[1]->SetEnabled(true);
  t[4]->gameObject().SetActive(true);
  engine.Advance(0.1);
  // 1 and 4 were woken earlier and merely held back, so enabling and activating them is enough,
  // with no new wake-up. 3 is still asleep, and 6 and 7 are gone.
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4, 5}));
}

}  // namespace

namespace {

// Per-frame work changed during a pass, by the component itself or by another one: the pass calls
// everyone it began with exactly once, and the change holds from the next pass on.
TEST(EngineFrame, PerFrameWorkChangedDuringAPassTakesEffectAfterIt) {
  // Writes its journal entry before it runs its hook, so a call is on record even when the hook
  // puts the component itself to sleep.
  struct Ticker : platform::Component {
    void Update() override {
      journal->push_back(std::string(name) + ".U");
      if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
      journal->push_back(std::string(name) + ".L");
      if (onLateUpdate) onLateUpdate(*this);
    }
    void Set(platform::Ticks ticks) { SetTicks(ticks); }
    std::vector<std::string>* journal = nullptr;
    const char* name = "";
    Ticker* other = nullptr;
    void (*onUpdate)(Ticker&) = nullptr;
    void (*onLateUpdate)(Ticker&) = nullptr;
  };
  using Hook = void (*)(Ticker&);
  struct Case {
    const char* name;
    Hook aUpdate;
    Hook aLateUpdate;
    Hook bUpdate;
    std::vector<std::string> firstFrame;
    std::vector<std::string> secondFrame;
  };
  const auto sleep = [](Ticker& t) { t.Set(platform::Ticks::None); };
  // A change made during Update spares the pass under way but already counts for the late pass of
  // the same frame. When a puts b to sleep in its update, b.U still appears and b.L does not; when
  // it does so in its late update, b.L still appears and the next frame has neither.
  const Case cases[] = {
      {"a sleeps in its update", sleep, nullptr, nullptr, {"a.U", "b.U", "b.L"}, {"b.U", "b.L"}},
      {"a sleeps in its update and b wakes it", sleep, nullptr,
       [](Ticker& b) { b.other->Set(platform::Ticks::Both); },
       {"a.U", "b.U", "a.L", "b.L"},
       {"a.U", "b.U", "a.L", "b.L"}},
      {"a sleeps and wakes again in its update",
       [](Ticker& a) {
         a.Set(platform::Ticks::None);
         a.Set(platform::Ticks::Both);
       },
       nullptr, nullptr, {"a.U", "b.U", "a.L", "b.L"}, {"a.U", "b.U", "a.L", "b.L"}},
      {"a keeps only its late update", [](Ticker& a) { a.Set(platform::Ticks::LateUpdate); }, nullptr, nullptr,
       {"a.U", "b.U", "a.L", "b.L"},
       {"b.U", "a.L", "b.L"}},
      {"a puts b to sleep in its update", [](Ticker& a) { a.other->Set(platform::Ticks::None); }, nullptr, nullptr,
       {"a.U", "b.U", "a.L"},
       {"a.U", "a.L"}},
      {"a sleeps in its late update", nullptr, sleep, nullptr, {"a.U", "b.U", "a.L", "b.L"}, {"b.U", "b.L"}},
      {"a puts b to sleep in its late update", nullptr, [](Ticker& a) { a.other->Set(platform::Ticks::None); },
       nullptr,
       {"a.U", "b.U", "a.L", "b.L"},
       {"a.U", "a.L"}},
      // A claim and its release in one pass: the change given back leaves nothing to apply.
      {"a puts b to sleep and gives its work back in its update",
       [](Ticker& a) {
         a.other->Set(platform::Ticks::None);
         a.other->Set(platform::Ticks::Both);
       },
       nullptr, nullptr, {"a.U", "b.U", "a.L", "b.L"}, {"a.U", "b.U", "a.L", "b.L"}},
      {"a takes b's update, gives it back and takes its late pass in its update",
       [](Ticker& a) {
         a.other->Set(platform::Ticks::LateUpdate);
         a.other->Set(platform::Ticks::Both);
         // Three changes in one call, of which the last stands: b keeps Update and loses its late
         // pass, from this frame's late pass on.
         a.other->Set(platform::Ticks::Update);
       },
       nullptr, nullptr, {"a.U", "b.U", "a.L"}, {"a.U", "b.U", "a.L"}},
      {"a puts b to sleep and gives its work back in its late update", nullptr,
       [](Ticker& a) {
         a.other->Set(platform::Ticks::None);
         a.other->Set(platform::Ticks::Both);
       },
       nullptr, {"a.U", "b.U", "a.L", "b.L"}, {"a.U", "b.U", "a.L", "b.L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    std::vector<std::string> journal;
    auto* a = engine.CreateGameObject("a")->AddComponent<Ticker>();
    auto* b = engine.CreateGameObject("b")->AddComponent<Ticker>();
    a->journal = b->journal = &journal;
    a->name = "a";
    b->name = "b";
    a->other = b;
    b->other = a;
    // Both start in a frame without hooks, so the frame that is recorded begins with a and b
    // settled in both lists.
    engine.Advance(0.1);
    a->onUpdate = c.aUpdate;
    a->onLateUpdate = c.aLateUpdate;
    b->onUpdate = c.bUpdate;
    journal.clear();
    engine.Advance(0.1);
    EXPECT_EQ(journal, c.firstFrame);
    // Hooks are taken off before the second frame, which then shows what the change left behind
    // and not the same change made again.
    a->onUpdate = a->onLateUpdate = b->onUpdate = nullptr;
    journal.clear();
    engine.Advance(0.1);
    EXPECT_EQ(journal, c.secondFrame);
  }
}

}  // namespace

namespace {

// Notes just the pass, with no name, so journals stay short: U and L for a component in both
// passes, nothing for one asleep.
struct PhaseTicker : platform::Component {
  void Update() override { journal->push_back("U"); }
  void LateUpdate() override { journal->push_back("L"); }
  void Set(platform::Ticks ticks) { SetTicks(ticks); }
  std::vector<std::string>* journal = nullptr;
};

// Runs up to the co_await when started and makes its changes in the next frame's routine phase.
// The changes are passed by value because the coroutine needs them long after the call that
// started it.
platform::Routine SetTicksNextFrame(PhaseTicker* ticker, std::vector<platform::Ticks> changes) {
  co_await platform::NextFrame{};
  for (const platform::Ticks ticks : changes) ticker->Set(ticks);
}

// Per-frame work changed outside the passes, once or many times over (a claim and its release), holds
// as it stands last from the next pass on: between frames for the frame's both passes, in a routine
// for that frame's late pass. A change made in an after-update pass waits for the frame's end, unless
// a routine changes it again.
TEST(EngineFrame, PerFrameWorkChangedOutsideThePassesHoldsAsItStandsLastFromTheNextPass) {
  using T = platform::Ticks;
  // The three lists of changes are applied at different points of one frame: before it, right
  // after its Update pass, and in its routine phase. An empty list means no change is made at that
  // point.
  struct Case {
    const char* name;
    T before;
    std::vector<T> betweenFrames;
    std::vector<T> afterUpdate;
    std::vector<T> inRoutine;
    std::vector<std::string> thatFrame;
    std::vector<std::string> nextFrame;
  };
  // Example: a ticker starting at None is set to Update in the after-update pass and to Both in a
  // routine. The routine's change counts at once, so that frame brings L and the next U and L.
  // With the after-update change alone, the late pass would not see it and the frame would stay
  // empty.
  const Case cases[] = {
      {"put to sleep", T::Both, {T::None}, {}, {}, {}, {}},
      {"taken and given back", T::Both, {T::None, T::Both}, {}, {}, {"U", "L"}, {"U", "L"}},
      {"taken, given back and taken again", T::Both, {T::None, T::Both, T::None}, {}, {}, {}, {}},
      {"woken and put to sleep again", T::None, {T::LateUpdate, T::None}, {}, {}, {}, {}},
      {"changed three times", T::None, {T::Both, T::None, T::LateUpdate}, {}, {}, {"L"}, {"L"}},
      {"woken for its late pass in a routine", T::None, {}, {}, {T::LateUpdate}, {"L"}, {"L"}},
      {"its late pass taken in a routine", T::Both, {}, {}, {T::Update}, {"U"}, {"U"}},
      {"woken and put to sleep in a routine", T::None, {}, {}, {T::Both, T::None}, {}, {}},
      {"woken in an after-update pass", T::None, {}, {T::Both}, {}, {}, {"U", "L"}},
      {"put to sleep in an after-update pass", T::Both, {}, {T::None}, {}, {"U", "L"}, {}},
      {"put to sleep in an after-update pass, then its late pass given back in a routine", T::Both, {},
       {T::None}, {T::LateUpdate}, {"U", "L"}, {"L"}},
      {"put to sleep in an after-update pass and given back in full in a routine", T::Both, {}, {T::None},
       {T::Both}, {"U", "L"}, {"U", "L"}},
      {"woken in an after-update pass and in a routine", T::None, {}, {T::Update}, {T::Both}, {"L"}, {"U", "L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    std::vector<std::string> journal;
    auto* ticker = engine.CreateGameObject("ticker")->AddComponent<PhaseTicker>();
    ticker->journal = &journal;
    // Set before the first frame, so the component starts out in this state and has settled in it
    // before the recorded frame.
    ticker->Set(c.before);
    engine.Advance(0.1);
    for (const T ticks : c.betweenFrames) ticker->Set(ticks);
    int pass = 0;
    if (!c.afterUpdate.empty()) {
      // The pass stays registered for the second frame too, so the flag confines the changes to
      // its first run. Otherwise the next frame would show them made twice.
      pass = engine.AddAfterUpdatePass([ticker, &c, once = true]() mutable {
        if (!once) return;
        once = false;
        for (const T ticks : c.afterUpdate) ticker->Set(ticks);
      });
    }
    // The routine's body runs in the next frame's routine phase, between the two passes.
    if (!c.inRoutine.empty()) ticker->StartRoutine(SetTicksNextFrame(ticker, c.inRoutine));
    journal.clear();
    engine.Advance(0.1);
    EXPECT_EQ(journal, c.thatFrame);
    journal.clear();
    engine.Advance(0.1);
    EXPECT_EQ(journal, c.nextFrame);
    // The number is still 0 if the case added no pass, and then there is nothing to remove.
    if (pass) engine.RemoveAfterUpdatePass(pass);
  }
}

// A component destroyed while a change of its per-frame work waits for the next pass is forgotten
// with it; its neighbours' changes still hold.
TEST(EngineFrame, AComponentDestroyedWithAChangeWaitingLeavesTheOthersChangesStanding) {
  Engine engine;
  std::vector<std::string> journal;
  std::vector<PhaseTicker*> tickers;
  for (int i = 0; i < 3; ++i) {
    tickers.push_back(engine.CreateGameObject("ticker")->AddComponent<PhaseTicker>());
    tickers.back()->journal = &journal;
  }
  engine.Advance(0.1);
  // Leaves three changes waiting, one for each ticker, since no pass has run to apply them.
  for (PhaseTicker* ticker : tickers) ticker->Set(platform::Ticks::LateUpdate);
  // Destroys the middle one, so a change stands on either side of the one to forget; tickers[1]
  // must not be used after this.
  engine.DestroyImmediate(&tickers[1]->gameObject());
  journal.clear();
  engine.Advance(0.1);
  // Two entries for the two survivors, both L: their move from both passes to the late pass alone
  // was applied, and nothing was called for the destroyed one.
  EXPECT_EQ(journal, (std::vector<std::string>{"L", "L"}));
}

}  // namespace
