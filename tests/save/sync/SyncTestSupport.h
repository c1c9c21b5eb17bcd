#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "save/sync/LegacyQVSyncManager.h"
#include "save/sync/QVSyncManager.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale::sync_test {

// A manager over a fake storage whose commands are answered at once, later (by the test) or never.
class FakeSyncManager : public LegacyQVSyncManager {
 public:
  enum class Answer { AtOnce, Later, Never };
  struct Executed {
    SyncCommandType kind;
    std::vector<QVKeyValuePair> data;
    double time;
    std::size_t pendingWhenSent;  // transactions still queued when the command was sent
  };

  Answer answer = Answer::AtOnce;
  // The command at this index (counting every command sent) is answered with this error.
  int failAt = -1;
  ErrorStatus failure{"SAVE_FAILED", "failed to save files!"};
  bool startFails = false;
  bool reconnectConnectsAtOnce = false;
  // Storage that writes each transaction of several commands as a whole; the brackets are counted.
  bool atomic = false;
  int begins = 0;
  int commits = 0;

  std::vector<Executed> executed;
  std::deque<AnswerCallback> held;  // answers of Later and Never commands
  int starts = 0;
  int reconnects = 0;
  std::function<void(const std::string&)> onEvent;  // the test's timeline of what happened

  // Answers the oldest held command.
  void AnswerHeld(ReturnCode code = ReturnCode::Success, ErrorStatus error = {}) {
    if (held.empty()) return;
    AnswerCallback callback = std::move(held.front());
    held.pop_front();
    callback(ResponseStatus{code, ""}, error);
  }
  void Connect() { MarkConnected(); }
  void FailInternally(const std::string& code, const std::string& message) { ThrowInternalError(code, message); }

  bool IsEmpty() override { return Snapshot().IsEmpty(); }
  void LoadGameState(std::function<void(bool)> callback) override {
    if (callback) callback(true);
  }
  bool LoadFileImmediate(const std::string&) override { return false; }
  void DEBUG_QueryAllData() override {}

 protected:
  void DoStart() override {
    ++starts;
    if (startFails) ThrowInternalError("DB_OPEN_FAILED", "Failed to open the database");
  }
  void DoReconnect() override {
    ++reconnects;
    Event("reconnect");
    if (reconnectConnectsAtOnce) MarkConnected();
  }
  void ExecuteSyncCommand(const ISyncCommand& command, AnswerCallback callback) override {
    const auto* withData = dynamic_cast<const KeyValueServerAction*>(&command);
    executed.push_back({command.ActionID(), withData ? withData->Data : std::vector<QVKeyValuePair>{},
                        platform::Engine::Current()->clock().time(), PendingTransactionCount()});
    Event("execute " + ashvale::ToString(command.ActionID()));
    const bool fails = static_cast<int>(executed.size()) - 1 == failAt;
    if (answer == Answer::AtOnce || fails) {
      callback(fails ? ResponseStatus{ReturnCode::ERROR, ""} : ResponseStatus{ReturnCode::Success, ""},
               fails ? failure : ErrorStatus{});
      return;
    }
    held.push_back(std::move(callback));
  }
  void OnSetEnabled(bool, bool) override {}
  bool WritesTransactionsAtomically() const override { return atomic; }
  bool BeginTransactionWrite() override {
    ++begins;
    Event("begin");
    return true;
  }
  bool CommitTransactionWrite() override {
    ++commits;
    Event("commit");
    return true;
  }

 private:
  void Event(const std::string& text) {
    if (onEvent) onEvent(text);
  }
};

// Every report in order: exceptions with their keys, analytics save events and sync errors.
class ReportLog {
 public:
  ReportLog() {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys* keys) {
      std::string line = "exception " + message.substr(0, message.find(" -- "));
      if (keys) {
        for (const auto& [key, value] : *keys) line += " " + key + "=" + value;
      }
      lines.push_back(line);
    };
    errorBackend.emplace(backend);
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      if (event.name == "save") lines.push_back("save " + event.data.at("type"));
    });
  }
  ~ReportLog() {
    AnalyticsRecorder::Listen(nullptr);
  }
  ReportLog(const ReportLog&) = delete;
  ReportLog& operator=(const ReportLog&) = delete;

  void Watch(IQVSyncManager& manager) {
    manager.OnSyncErrorEvent().Add([this](const std::string& code, const std::string& message) {
      lines.push_back("SyncErrorEvent " + code + ": " + message);
    });
  }

  std::vector<std::string> lines;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

struct Host : platform::Component {};

// An engine with a routine host, stepped in half-second frames; the fake manager is the instance.
class SyncFixture {
 public:
  static constexpr double kFrame = 0.5;

  SyncFixture() {
    AshvaleAppConfig::InitApplicationSettings();
    host = engine.CreateGameObject("Game")->AddComponent<Host>();
    engine.Advance(kFrame);
  }
  SyncFixture(const SyncFixture&) = delete;
  SyncFixture& operator=(const SyncFixture&) = delete;

  // Made the instance and started, as the game does.
  FakeSyncManager& CreateManager(std::function<void(FakeSyncManager&)> configure = {}) {
    auto created = std::make_unique<FakeSyncManager>();
    FakeSyncManager* raw = created.get();
    if (configure) configure(*raw);
    QVSyncManager::CreateLegacyInstance(std::move(created), host, true);
    return *raw;
  }
  void Step(int frames = 1) { engine.RunFrames(frames, kFrame); }
  double Now() const { return engine.clock().time(); }

  platform::Engine engine;
  Host* host = nullptr;
  // The holder the managers made here are the instance of; gone before the engine.
  testing_support::OwnSlot<QVSyncManager> syncManager;
};

}  // namespace ashvale::sync_test
