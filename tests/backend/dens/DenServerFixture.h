#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "app/QVNakamaSessionApi.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale::testing_dens {

// A running engine, the loopback game server, the player's signed-in session and the den service
// over it, started afresh; reports, analytics errors and den warnings are recorded, and every event
// of the den service is written to `events` by name.
class DenServerFixture : public ::testing::Test {
 protected:
  static constexpr const char* kPlayerDevice = "device-dens-player-0001";

  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    engine.application().deviceUniqueIdentifier = kPlayerDevice;
    session = std::make_shared<QVNakamaSessionApi>(
        QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      reports.push_back(message);
      reportKeys.push_back(keys ? *keys : ErrorKeys{});
    };
    backend.logErrorToAnalytics = [this](const std::string& name, const std::string& message, const std::string& tag,
                                         const ErrorKeys*) { analytics.push_back(name + "|" + message + "|" + tag); };
    errorBackend.emplace(backend);
    QVDenUtils::SetLogSink([this](const std::string& line) { warnings.push_back(line); });
    playerId = server.AddDeviceAccount(kPlayerDevice);
    RecordEvents();
  }
  void TearDown() override {
    QVDenUtils::SetLogSink({});
  }

  void RecordEvents() {
    using S = QVNakamaGroupService;
    const auto group = [this](const char* name) {
      return S::GroupEvent::Handler([this, name](RpcResponseCode code, std::shared_ptr<const S::Group>) {
        events.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(code)));
      });
    };
    const auto id = [this](const char* name) {
      return S::GroupIdEvent::Handler([this, name](RpcResponseCode code, const std::string&) {
        events.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(code)));
      });
    };
    const auto member = [this](const char* name) {
      return S::GroupMemberIdEvent::Handler([this, name](RpcResponseCode code, const std::string&, const std::string&) {
        events.push_back(std::string(name) + ":" + std::to_string(static_cast<int>(code)));
      });
    };
    S::Current().Event_LoadedService.Add(group("LoadedService"));
    S::Current().Event_CreatedGroup.Add(group("CreatedGroup"));
    S::Current().Event_UpdatedGroupProfile.Add(group("UpdatedGroupProfile"));
    S::Current().Event_JoinedGroup.Add(group("JoinedGroup"));
    S::Current().Event_LeftGroup.Add(id("LeftGroup"));
    S::Current().Event_DeletedGroup.Add(id("DeletedGroup"));
    S::Current().Event_UserPromoted.Add(member("UserPromoted"));
    S::Current().Event_UserDemoted.Add(member("UserDemoted"));
    S::Current().Event_UserKicked.Add(member("UserKicked"));
    S::Current().Event_RetrievedMembers.Add(S::GroupListMembersEvent::Handler(
        [this](RpcResponseCode code, const std::string&, const std::optional<QVNakamaGroupApi::RetrieveMembersResult>&) {
          events.push_back("RetrievedMembers:" + std::to_string(static_cast<int>(code)));
        }));
    S::Current().Event_ReceivedSearchResults.Add(S::GroupSearchEvent::Handler(
        [this](RpcResponseCode code, const QVNakamaGroupApi::SearchGroupsResult&) {
          events.push_back("ReceivedSearchResults:" + std::to_string(static_cast<int>(code)));
        }));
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

  // The den service's first load with the player's session; the sign-in's requests and the
  // events so far are forgotten.
  void Initialize() {
    Await(QVNakamaGroupService::InitializeAsync(session));
    server.Record().Clear();
    events.clear();
  }

  // Another player's account (its user id), with a stored dragon power.
  std::string OtherPlayer(const std::string& device, int dragonPower = 0) {
    const std::string id = server.AddDeviceAccount(device);
    server.SetUserProfile(id, "P-" + device, R"({"dragon_power":)" + std::to_string(dragonPower) + "}");
    return id;
  }

  // "METHOD path?query" of each request, in order; functions as "rpc <id> <payload>".
  std::vector<std::string> Requests() {
    std::vector<std::string> lines;
    for (const loopback::RecordedRequest& entry : server.Record().Entries()) {
      if (!entry.rpcId.empty()) {
        lines.push_back("rpc " + entry.rpcId + " " + entry.rpcPayload);
      } else {
        lines.push_back(entry.method + " " + entry.path + (entry.query.empty() ? "" : "?" + entry.query));
      }
    }
    return lines;
  }

  // The den service of the test (a new start of the game: emplace again).
  std::optional<testing_support::OwnSlot<QVNakamaGroupService>> groupService{std::in_place};
  loopback::GameServerModule server{loopback::GameServerModule::Options{"key", {}, 7200}};
  platform::Engine engine;
  testing_support::LogCapture log;
  std::shared_ptr<QVNakamaSessionApi> session;
  std::string playerId;
  std::vector<std::string> reports;
  std::vector<ErrorKeys> reportKeys;
  std::vector<std::string> analytics;
  std::vector<std::string> warnings;
  std::vector<std::string> events;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

}  // namespace ashvale::testing_dens
