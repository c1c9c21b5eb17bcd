#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "app/QVNakamaCompetitionApi.h"
#include "app/QVNakamaSessionApi.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_Event.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale::testing_competition {

using Api = QVNakamaCompetitionApi;
using C = QVNakamaCompetition;

constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":0,"em":"","mo":"","blk":null})";

// A running engine, the loopback game server, the player's signed-in session, and the player
// leading a den the den service has loaded; the current event is `event` (a live den competition
// of "e1") with `save` as its save record. Competition lines and reports are recorded.
class CompetitionFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPlayerDevice = "device-competition-player";

  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    engine.application().deviceUniqueIdentifier = kPlayerDevice;
    session = std::make_shared<QVNakamaSessionApi>(
        QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    errorBackend.emplace(backend);
    QVDenUtils::SetLogSink([](const std::string&) {});
    Api::SetLogSink([this](const std::string& line) { lines.push_back(line); });
    playerId = server.AddDeviceAccount(kPlayerDevice);
    denId = server.AddDen(playerId, "Ember Watch", kMeta);

    event.id = "e1";
    event.type = QVEventType::Grinding;
    event.state = C::EventState::Live;
    Api::CompetitionConfig config;
    config.PrimaryType = 3;
    config.LeaderboardType = 1;
    config.ScoreType = 1;
    config.UnlockRewardsThreshold = 100;
    config.UnlockLeaderboardsThreshold = 0;
    event.competition = config;
    save.m_eventId = "e1";
    save.m_denEventGroupId = denId;
    InstallHooks();
    C::SetSession(session);
  }
  void TearDown() override {
    Api::SetLogSink({});
    QVDenUtils::SetLogSink({});
    groupService.reset();
  }

  void InstallHooks() {
    C::Hooks hooks;
    hooks.currentEvent = [this]() -> std::optional<C::CurrentEvent> {
      if (!hasEvent) return std::nullopt;
      return event;
    };
    hooks.currentEventSave = [this]() -> SaveData_Event* { return hasSave ? &save : nullptr; };
    hooks.savePlayerFile = [this] { ++saves; };
    hooks.healedCellCount = [] { return 7; };
    hooks.sendEventLeaderboard = [this](const std::string& id, const std::string& action, std::int32_t rank,
                                        std::int32_t count) {
      analytics.push_back(id + " " + action + " " + std::to_string(rank) + " " + std::to_string(count));
    };
    C::SetHooks(hooks);
  }

  // Runs frames until the task has ended (a minute at most, generous for a loaded machine).
  template <class T>
  auto Await(platform::Task<T> task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!task.IsCompleted()) {
      if (std::chrono::steady_clock::now() > deadline) break;
      engine.Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    if constexpr (!std::is_void_v<T>) return task.Result();
  }

  // The den service loaded with the player's session; the requests so far are forgotten.
  void LoadDen() {
    Await(QVNakamaGroupService::InitializeAsync(session));
    server.Record().Clear();
  }

  // "rpc <id> <payload>" or "METHOD path" of each request, in order.
  std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (const loopback::RecordedRequest& entry : server.Record().Entries()) {
      if (!entry.rpcId.empty()) {
        out.push_back("rpc " + entry.rpcId + " " + entry.rpcPayload);
      } else {
        out.push_back(entry.method + " " + entry.path);
      }
    }
    return out;
  }

  // The tournament id of the fixture's event.
  static constexpr const char* kTournament = "e1-pvpg-301";

  // The den service of the test (a new start of the game: emplace again).
  std::optional<testing_support::OwnSlot<QVNakamaGroupService>> groupService{std::in_place};
  // The test's own competition service: its cache, hooks, clock, session and listeners (a new
  // process: emplace again).
  std::optional<testing_support::OwnSlot<C>> competition{std::in_place};
  loopback::GameServerModule server{loopback::GameServerModule::Options{"key", {}, 7200}};
  platform::Engine engine;
  testing_support::LogCapture log;
  std::shared_ptr<QVNakamaSessionApi> session;
  std::string playerId;
  std::string denId;
  C::CurrentEvent event;
  bool hasEvent = true;
  SaveData_Event save;
  bool hasSave = true;
  int saves = 0;
  std::vector<std::string> lines;
  std::vector<std::string> reports;
  std::vector<std::string> analytics;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

}  // namespace ashvale::testing_competition
