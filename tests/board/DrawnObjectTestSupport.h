/*
 * Supplies drawn-object tests with a controllable game and with objects made straight from
 * definitions. The services object answers the board's questions from public fields that a test
 * may set, and turns the effects it is asked for into logs and counters to be checked. The fixture
 * installs it after the base class has built the board. It also puts back the static GUID counters
 * and clears the static events, so that tests in one process do not affect each other.
 */
#pragma once

// A board in a running engine with a game around it (a current level, recorded game calls) for the
// drawn-object tests.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchGameContext.h"
#include "core/Globals.h"
#include "platform/engine/GameObject.h"

namespace ashvale::board_test {

// The game as the drawn objects see it: a level that has finished loading, and every call recorded.
class ObjectGameServices : public RecordingServices {
 public:
  // The query methods read these fields at the moment of the call, so a test can change the state
  // of the game halfway. Restoring tests, for instance, set loadComplete to false before they
  // load.
  bool gameExists = true;
  bool hasLevel = true;
  bool loadComplete = true;
  bool paused = false;
  bool challenge = false;
  bool scorePuzzle = false;
  bool hidesMergePoints = false;
  float screenFactor = 2.0f;
  std::string completionPrefab;
  std::shared_ptr<const MatchObjectDefinition> eggReward;
  // Loot table name -> the templates its next rolls drop (an empty queue drops nothing).
  std::map<std::string, std::deque<std::string>> lootDrops;
  int points = 0;
  // Kept apart from the inherited list of calls because these entries hold typed data that a test
  // may want to inspect, where the calls are plain text.
  std::vector<std::pair<SystemEventType, BoxedValue>> systemEvents;
  std::vector<std::pair<std::string, ItemSource>> createdAtPoint;
  int dragonPowerChanges = 0;

  bool GameExists() const override { return gameExists; }
  bool HasCurrentLevel() const override { return hasLevel; }
  bool CurrentLevelLoadComplete() const override { return loadComplete; }
  bool IsSimulationPaused() const override { return paused; }
  bool InAChallengeArea() const override { return challenge; }
  bool InAnEventArea_Type2_ScorePuzzle() const override { return scorePuzzle; }
  bool EventHidesMergePoints() const override { return hidesMergePoints; }
  std::string LevelCompletionPrefabName() const override { return completionPrefab; }
  std::shared_ptr<const MatchObjectDefinition> GetRandomEggRewardDef() const override { return eggReward; }
  std::optional<std::string> DropPrefabFromLootTable(std::string_view table) override {
    // Uses find and not operator[], so asking for an unknown table does not add an empty one. With
    // a queue of "A" and "B", three rolls give "A", "B" and then nothing.
    auto it = lootDrops.find(std::string(table));
    if (it == lootDrops.end() || it->second.empty()) return std::nullopt;
    // The name is copied before pop_front, which destroys the string that front refers to.
    std::string dropped = it->second.front();
    it->second.pop_front();
    return dropped;
  }
  void CreateAtPointAndSwoopToFreeCell(const BoardSite&, std::string_view prefab, const platform::Vector2&,
                                       const ItemSource& source) override {
    // Creates no object and does not keep the point. A test can check the template, the source and
    // the order of the requests.
    createdAtPoint.emplace_back(std::string(prefab), source);
  }
  // The action is logged by its numeric value, so an entry has the form "Action 3 Bush x2".
  // Changing the order of the enum would change the expected texts.
  void RegisterGameAction(BoardActionID action, DrawnObject& object, int count) override {
    calls.push_back("Action " + std::to_string(static_cast<int>(action)) + " " + object.PrefabName() + " x" +
                    std::to_string(count));
  }
  void RaiseSystemEvent(SystemEventType type, BoxedValue data) override { systemEvents.emplace_back(type, data); }
  void HaveObjects(DrawnObject& object) override { calls.push_back("HaveObjects " + object.PrefabName()); }
  void CheckForLevelCompletion(const std::vector<platform::Handle<DrawnObject>>& objects) override {
    calls.push_back("CheckForLevelCompletion " + std::to_string(objects.size()));
  }
  void ShowMergePointsText(DrawnObject&, int shown) override { calls.push_back("PointsText " + std::to_string(shown)); }
  void UpdatePointsCount(int delta, bool) override { points += delta; }
  void DropBonusPoints(DrawnObject& object) override { calls.push_back("BonusPoints " + object.PrefabName()); }
  void ShowTomeTipDialog(std::string_view id) override { calls.push_back("TomeTip " + std::string(id)); }
  void OnDragonPowerChanged(int, int) override { ++dragonPowerChanges; }
  void PlayObjectAnim(DrawnObject& object, ObjectAnimID anim) override {
    calls.push_back("Anim " + std::to_string(static_cast<int>(anim)) + " " + object.PrefabName());
  }
  float ScreenWidthHeightFactorInWorldCoords() const override { return screenFactor; }
};

// Owns the typed services and guards the static state of DrawnObject. A derived fixture that
// overrides SetUp or TearDown has to call these versions too.
class DrawnObjectFixture : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    game = std::make_shared<ObjectGameServices>();
    // The base class and this one share a single services object. The typed pointer gives tests
    // access to the fields that the base type does not have.
    services = game;
    InstallServices(game);
    DrawnObject::SceneChangeCleanup(board->Registries());
    savedCounter = DrawnObject::s_guidCounter;
    savedHighest = DrawnObject::s_highestGuidFound;
    board->Registries().TotalDragonPower = 0;
    // A fixed seed makes random rolls, such as the number of starting taps, repeat from run to
    // run.
    Globals::SeedRandom(12345);
  }

  void TearDown() override {
    // The lines after this still go through board, so the base TearDown has to leave that pointer
    // usable.
    BoardFixture::TearDown();
    DrawnObject::SceneChangeCleanup(board->Registries());
    // Restored after the cleanup, so the values read in SetUp stand whatever the cleanup does to
    // the counters.
    DrawnObject::s_guidCounter = savedCounter;
    DrawnObject::s_highestGuidFound = savedHighest;
    board->Registries().TotalDragonPower = 0;
    // These events are static and outlive the test. A listener left behind could be called later
    // with references to locals that no longer exist.
    for (auto* event : {&DrawnObject::OnObjectSpawn, &DrawnObject::OnObjectDestroy, &DrawnObject::OnBecomeAlive,
                        &DrawnObject::OnMergeStart})
      event->RemoveAllListeners();
  }

  // A new object of that definition with its root at the world point, not yet initialised.
  DrawnObject* Create(const std::shared_ptr<MatchObjectDefinition>& definition, platform::Vector2 at = {}) {
    // Adds the component directly, so no template has to be registered. The object is not on any
    // cell until a test places it.
    auto* object = engine.CreateGameObject(definition->PrefabName)->AddComponent<DrawnObject>();
    object->SetBoard(*board);
    object->SetDefinition(definition);
    object->SetRootPosition(at);
    return object;
  }

  // The same, initialised at once (as creation code does).
  DrawnObject* Spawn(const std::shared_ptr<MatchObjectDefinition>& definition, platform::Vector2 at = {}) {
    DrawnObject* object = Create(definition, at);
    object->MainInitialization();
    return object;
  }

  // Compares the resolved pointers. Passing null therefore asks whether the list contains a handle
  // whose object is gone.
  static bool Holds(const DrawnObject::ObjectList& list, const DrawnObject* object) {
    for (const auto& handle : list)
      if (handle.Get() == object) return true;
    return false;
  }

  static float Distance(platform::Vector2 a, platform::Vector2 b) { return platform::Vector2::Distance(a, b); }

  std::shared_ptr<ObjectGameServices> game;
  std::uint64_t savedCounter = 1;
  std::uint64_t savedHighest = 0;
};

}  // namespace ashvale::board_test
