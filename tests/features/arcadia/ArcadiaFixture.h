/*
 * Runs the realm's save, arcane power and configuration systems against services whose lambdas
 * read the fixture's own members, so a test steers a system by setting a member. SetUp registers
 * the three systems and fills their services but does not start them: a derived fixture calls it
 * first, registers further systems and prepares its state, and then calls Start(). From there a
 * test raises events on `bus`, calls Deliver(), and reads what was recorded in `saves`,
 * `goalLevels` and `events`. TearDown destroys the systems while the members their lambdas
 * captured still exist, so an override has to end with the base version.
 */
#pragma once

// The realm's three game systems in a game-system host of their own, over a save record, a clock,
// an experiment configuration, an event queue and a level table of the test's own. Events are
// delivered by Deliver() (the queue's two passes) and kept in `events`.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/BoxedValue.h"
#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "core/SystemEventType.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/ArcanePowerSystem.h"
#include "game/experiments/QVExperimentConfig.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_Arcadia.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::arcadia_test {

using Bus = SystemEventManager<SystemEventType>;

class ArcadiaFixture : public ::testing::Test {
 protected:
  struct Event {
    SystemEventType type;
    BoxedValue data;
  };

  void SetUp() override {
    ReflectionUtils::Register<ArcadiaSaveDataManager, GameSystem>();
    ReflectionUtils::Register<ArcadiaConfigManager, GameSystem>();
    ReflectionUtils::Register<ArcanePowerSystem, GameSystem>();
    ArcadiaSaveDataManager::Services& save = *ownSave;
    // Gives one of three results: an unreadable row if `unreadable` is set, even when a record is
    // stored; a copy of the stored record; or an empty result when there is neither. The copy
    // keeps the manager's later changes out of `stored`.
    save.load = [this] {
      QVSaveLoad::LoadResult<SaveData_Arcadia> result;
      if (unreadable) {
        result.unreadable = QVUnreadableRow{"Arcadia", "1", "a flag that is no bool"};
      } else if (stored) {
        result.record = std::make_shared<SaveData_Arcadia>(*stored);
      }
      return result;
    };
    // Each save is kept by value, so later changes to the manager's record do not alter the ones
    // already noted.
    save.save = [this](std::shared_ptr<const SaveData_Arcadia> record) { saves.push_back(*record); };
    save.nowSeconds = [this] { return now; };
    save.eventBus = [this] { return &bus; };
    ArcanePowerSystem::Services& power = *ownPower;
    power.arcaneLevels = [this] { return levels; };
    power.eventBus = [this] { return &bus; };
    power.enterArcadiaGoals = [this](std::int32_t level) { goalLevels.push_back(level); };
    ArcadiaConfigManager::Services& config = *ownConfig;
    // Hands out a pointer to the live member, so tests can change the experiment data between
    // events. Clearing `hasConfig` turns the answer into null, as if there were no configuration.
    config.config = [this]() -> const QVExperimentConfig* { return hasConfig ? &experiments : nullptr; };
    config.eventBus = [this] { return &bus; };
    ArcadiaUtils::Services utils;
    utils.inArcadiaLevel = [this] { return inRealm; };
    utils.campDragonPower = [this] { return campPower; };
    *ownRealmUtils = utils;
    // Only these five event types are kept in `events`. Others still travel over the bus to the
    // systems but leave no trace in the list.
    for (SystemEventType type : {SystemEventType::OnArcanePowerEarned, SystemEventType::OnArcaneLevelUp,
                                 SystemEventType::OnArcanePowerDataLoaded, SystemEventType::OnArcadiaSaveDataLoaded,
                                 SystemEventType::OnArcaneChestClaimed})
      bus.Subscribe(type, Bus::SystemEventListener::Bind<&ArcadiaFixture::Heard>(this));
  }

  void TearDown() override {
    // Must happen before the fixture's members are destroyed, because the systems' services hold
    // lambdas that point back into this object.
    QuorHandler::Destroy();
  }

  // Starts the systems (the save manager reads the stored record).
  void Start() { QuorHandler::Init(); }
  ArcadiaSaveDataManager& Save() { return *QuorHandler::GetSystem<ArcadiaSaveDataManager>(); }
  ArcanePowerSystem& Power() { return *QuorHandler::GetSystem<ArcanePowerSystem>(); }

  void Deliver() {
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }
  std::vector<SystemEventType> Types() const {
    std::vector<SystemEventType> types;
    for (const Event& event : events) types.push_back(event.type);
    return types;
  }

  platform::Engine engine;
  testing_support::LogCapture log;
  Bus bus;
  std::optional<SaveData_Arcadia> stored;
  bool unreadable = false;
  std::vector<SaveData_Arcadia> saves;
  // The clock stands still at this second unless a test moves it, so results that depend on time
  // are repeatable.
  std::int64_t now = 1'800'000'000;
  std::vector<std::pair<std::int32_t, std::int32_t>> levels{{1, 0}, {2, 100}, {3, 250}};
  std::vector<std::int32_t> goalLevels;
  QVExperimentConfig experiments;
  bool hasConfig = true;
  bool inRealm = false;
  std::int32_t campPower = 0;
  std::vector<Event> events;
  // The service slots are declared after the members their lambdas read. Members are destroyed in
  // reverse order, so the slots go first and the bus and the data outlive them.
  testing_support::OwnSlot<ArcadiaUtils::Services> ownRealmUtils;  // what the realm's utilities ask, the test's
  // What the realm's save, arcane power and configuration ask, the test's.
  testing_support::OwnSlot<ArcadiaSaveDataManager::Services> ownSave;
  testing_support::OwnSlot<ArcanePowerSystem::Services> ownPower;
  testing_support::OwnSlot<ArcadiaConfigManager::Services> ownConfig;

 private:
  void Heard(Bus::SystemEvent event) { events.push_back({event.EventType, event.Data}); }
};

}  // namespace ashvale::arcadia_test
