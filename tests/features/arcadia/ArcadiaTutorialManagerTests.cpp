// The realm's tips on a clock of frames: the introduction alone on its entry, then the arcane fog
// tip after the camera move, and only after it the relic fog tip; the delays of an entry and of an
// orb's landing; the back-to-camp button within a delay; areas that went away.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/SystemEventType.h"
#include "features/arcadia/ArcadiaTutorialManager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Bus = SystemEventManager<SystemEventType>;
using Area = ArcadiaTutorialManager::Area;
// A frame length that sums exactly, so the waits end on the frame their seconds name.
constexpr double kFrame = 0.125;

// A fog area of the test: only its identity matters.
class TestArea final : public platform::Component {
 public:
  TestArea() : platform::Component(platform::Ticks::None) {}
};

class RealmTips : public ::testing::Test {
 protected:
  void SetUp() override {
    ArcadiaTutorialManager::Services& services = *ownTutorial;
    services.eventBus = [this] { return &bus; };
    services.everShown = [this](GameTipTypeID tip) { return shown.contains(tip); };
    services.showTip = [this](GameTipTypeID tip) {
      shown.insert(tip);
      calls.push_back("tip " + std::to_string(static_cast<int>(tip)) + " at " + Now());
    };
    services.fogAreas = [this] { return fogAreas; };
    services.relicFogAreas = [this] { return relicAreas; };
    services.areaPosition = [this](const platform::Component& area) -> std::optional<platform::Vector3> {
      const auto found = positions.find(&area);
      if (found == positions.end()) return std::nullopt;
      return found->second;
    };
    services.swoopTo = [this](float x, float y) {
      calls.push_back("swoop " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)) +
                      " at " + Now());
    };
    services.startCinematicZoom = [this](float seconds, float zoom) {
      calls.push_back("zoom " + std::to_string(zoom).substr(0, 3) + " in " + std::to_string(seconds).substr(0, 3));
    };
    // The cinematic ends after its delay: its callback runs from a later frame.
    services.endCinematic = [this](float delay, std::function<void()> onEnded) {
      calls.push_back("end after " + std::to_string(delay).substr(0, 3));
      pendingEnds.emplace_back(engine.clock().time() + delay, std::move(onEnded));
    };
    manager = engine.CreateGameObject("Systems")->AddComponent<ArcadiaTutorialManager>();
    manager->Init(nullptr);
  }
  void TearDown() override {
    manager->Dispose();
  }

  std::string Now() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", engine.clock().time() - start);
    return text;
  }
  TestArea* NewArea(float x, float y) {
    auto* area = engine.CreateGameObject("Area")->AddComponent<TestArea>();
    positions[area] = {x, y, 0.0f};
    return area;
  }
  void Raise(SystemEventType type, BoxedValue data = {}) {
    bus.RaiseEvent(type, std::move(data));
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }
  // Frames of 0.125 s; a cinematic's end comes due on its frame.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      engine.RunFrames(1, kFrame);
      while (!pendingEnds.empty() && engine.clock().time() >= pendingEnds.front().first - 1e-6) {
        auto ended = std::move(pendingEnds.front().second);
        pendingEnds.erase(pendingEnds.begin());
        ended();
      }
    }
  }
  void Enter() {
    start = engine.clock().time();
    calls.clear();
    Raise(SystemEventType::OnEnterArcadia);
  }

  platform::Engine engine;
  Bus bus;
  ArcadiaTutorialManager* manager = nullptr;
  std::set<GameTipTypeID> shown;
  std::vector<std::string> calls;
  std::vector<Area> fogAreas, relicAreas;
  std::map<const platform::Component*, platform::Vector3> positions;
  std::vector<std::pair<double, std::function<void()>>> pendingEnds;
  double start = 0.0;
  testing_support::OwnSlot<ArcadiaTutorialManager::Services> ownTutorial;  // what the tutorial asks, the test's
};

TEST_F(RealmTips, TheIntroAloneThenTheArcaneFogTipAfterTheSwoopAndOnlyThenTheRelicFogTip) {
  TestArea* arcane = NewArea(6.0f, 9.0f);
  TestArea* relic = NewArea(2.0f, 4.0f);
  fogAreas = {{NewArea(0.0f, 0.0f), false, true}, {arcane, true, true}};
  relicAreas = {{relic, true, false}};

  // First entry: an arcane area can already be opened, yet only the introduction shows.
  Enter();
  Run(5.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"tip 52 at 0.0"}));

  // Second entry: 1 s, the swoop to just below the area, the zoom, 1.5 s, the tip. No relic tip.
  Enter();
  Run(5.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"swoop 6,8 at 1.0", "zoom 3.5 in 1.0", "end after 1.5", "tip 54 at 2.5"}));

  // Third entry: the relic fog tip, the same way.
  Enter();
  Run(5.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"swoop 2,3 at 1.0", "zoom 3.5 in 1.0", "end after 1.5", "tip 53 at 2.5"}));

  Enter();
  Run(5.0);
  EXPECT_TRUE(calls.empty()) << "each tip once";
}

TEST_F(RealmTips, AnAreaThatBecomesUnlockableIsIntroducedTwoSecondsAfterTheOrbLands) {
  shown = {GameTipTypeID::Arcadia_Intro};
  TestArea* first = NewArea(3.0f, 3.0f);
  TestArea* newer = NewArea(8.0f, 5.0f);
  manager->OnArcaneFogIsUnlockable(first);
  manager->OnArcaneFogIsUnlockable(newer);
  EXPECT_EQ(manager->RememberedArea(), newer) << "before the tip, a newer area replaces the remembered one";
  manager->OnArcaneFogIsUnlockable(engine.CreateGameObject("NoObject")->AddComponent<TestArea>());
  EXPECT_EQ(manager->RememberedArea(), newer) << "an area without an object is ignored";
  start = engine.clock().time();
  Raise(SystemEventType::OnArcaneOrbVFXCompleted);
  Run(5.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"swoop 8,4 at 2.0", "zoom 3.5 in 1.0", "end after 1.5", "tip 54 at 3.5"}));
  manager->OnArcaneFogIsUnlockable(first);
  EXPECT_EQ(manager->RememberedArea(), newer) << "once the tip was shown, later areas are ignored";
}

TEST_F(RealmTips, OrbsLandingCloseTogetherMoveTheCameraAndShowTheTipOnce) {
  shown = {GameTipTypeID::Arcadia_Intro};
  manager->OnArcaneFogIsUnlockable(NewArea(4.0f, 4.0f));
  start = engine.clock().time();
  Raise(SystemEventType::OnArcaneOrbVFXCompleted);
  Run(0.5);
  Raise(SystemEventType::OnArcaneOrbVFXCompleted);
  Run(1.5);
  Raise(SystemEventType::OnArcaneOrbVFXCompleted);
  Run(6.0);
  // Each landing starts its own move (a start does not stop the one before); the tip shows once,
  // and a move that comes after it does not happen.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tip 54 at 3.5"), 1);
  EXPECT_EQ(calls.front(), "swoop 4,3 at 2.0");
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("tip"); }), 1);
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "swoop 4,3 at 4.0"), calls.end());
}

TEST_F(RealmTips, BackToCampWithinTheDelayMovesNoCameraAndShowsNoTip) {
  shown = {GameTipTypeID::Arcadia_Intro};
  fogAreas = {{NewArea(4.0f, 4.0f), true, true}};
  Enter();
  Run(0.5);
  ASSERT_TRUE(manager->ArcaneRoutineRunning());
  manager->OnCampButtonClicked();
  EXPECT_FALSE(manager->ArcaneRoutineRunning());
  Run(5.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(shown.contains(GameTipTypeID::Arcadia_ArcaneFog)) << "the tip stays for a later entry";

  // The relic routine of a revealed area, stopped within its 2 s.
  shown.insert(GameTipTypeID::Arcadia_ArcaneFog);
  manager->TryToShowFirstRelicTutorial(NewArea(1.0f, 1.0f), ArcadiaTutorialManager::k_eventDelay);
  Run(1.5);
  manager->OnCampButtonClicked();
  Run(5.0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(RealmTips, EntryChecksFindNothingToShowWithoutTheirAreas) {
  shown = {GameTipTypeID::Arcadia_Intro};
  struct Case {
    const char* what;
    std::vector<Area> fog, relic;
    bool arcaneShown;
  };
  TestArea* keyed = NewArea(1.0f, 1.0f);
  TestArea* unlocked = NewArea(2.0f, 2.0f);
  for (const Case& c : {Case{"no fog area's goal is complete", {{keyed, false, true}}, {}, false},
                        Case{"the first complete area is not arcane", {{keyed, true, false}}, {}, false},
                        Case{"every relic area is unlocked or hidden", {}, {{unlocked, false, false}}, true}}) {
    SCOPED_TRACE(c.what);
    fogAreas = c.fog;
    relicAreas = c.relic;
    if (c.arcaneShown) shown.insert(GameTipTypeID::Arcadia_ArcaneFog);
    Enter();
    Run(5.0);
    EXPECT_TRUE(calls.empty());
  }
}

TEST_F(RealmTips, AnAreaGoneDuringTheDelayLeavesItsTipForALaterTrigger) {
  shown = {GameTipTypeID::Arcadia_Intro};
  TestArea* area = NewArea(5.0f, 5.0f);
  fogAreas = {{area, true, true}};
  Enter();
  Run(0.5);
  engine.Destroy(&area->gameObject());
  Run(5.0);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(shown.contains(GameTipTypeID::Arcadia_ArcaneFog));
}

}  // namespace
}  // namespace ashvale
