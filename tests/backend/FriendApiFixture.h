#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "app/QVNakamaSessionApi.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale::testing_friends {

// A running engine, the loopback game server and a session object over it; reports are recorded.
class FriendServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    engine.application().deviceUniqueIdentifier = "device-friends-0001";
    session = std::make_shared<QVNakamaSessionApi>(
        QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    backend.logErrorToAnalytics = [this](const std::string& name, const std::string& message, const std::string& tag,
                                         const ErrorKeys*) { analytics.push_back(name + "|" + message + "|" + tag); };
    errorBackend.emplace(backend);
  }

  // Signs the session in and forgets the sign-in's requests.
  void SignIn() {
    platform::Task<RpcResponseCode> signIn = session->Authenticate();
    ASSERT_TRUE(RunUntil([&] { return signIn.IsCompleted(); }));
    ASSERT_EQ(signIn.Result(), RpcResponseCode::Success);
    server.Record().Clear();
    log.Clear();
    reports.clear();
  }

  // Runs frames until done() holds or a minute (generous for a loaded machine) passes; whether it held.
  template <class F>
  bool RunUntil(F&& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Frames for a while, for calls that ought not to happen.
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Advance(0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // A function that answers this text.
  void Answer(const std::string& rpcId, const std::string& reply) {
    server.SetRpc(rpcId, [reply](const loopback::GameServerModule::RpcCall&) {
      return loopback::GameServerModule::Reply(reply);
    });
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

  loopback::GameServerModule server{loopback::GameServerModule::Options{"key", {}, 7200}};
  platform::Engine engine;
  testing_support::LogCapture log;
  std::shared_ptr<QVNakamaSessionApi> session;
  std::vector<std::string> reports;
  std::vector<std::string> analytics;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

}  // namespace ashvale::testing_friends
