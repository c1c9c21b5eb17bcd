#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "app/Context.h"
#include "backend/GameBackendService.h"
#include "backend/gbs/GameBackendModules.h"
#include "backend/gbs/GameBackendServiceUtils.h"
#include "backend/gbs/ScriptedGameSparksClient.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale::gbs_test {

// A preference store in memory, strings and bools only.
class MemoryStore final : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    values[std::string(key)] = std::string(value);
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { values[std::string(key)] = value; }
  bool HasKey(std::string_view key) const override { return values.count(std::string(key)) > 0; }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto found = values.find(std::string(key));
    return found != values.end() && std::holds_alternative<std::string>(found->second)
               ? std::get<std::string>(found->second)
               : std::string(d);
  }
  bool GetBool(std::string_view key, bool d) const override {
    const auto found = values.find(std::string(key));
    return found != values.end() && std::holds_alternative<bool>(found->second) ? std::get<bool>(found->second) : d;
  }
  std::string Text(const std::string& key) const { return GetString(key, "<absent>"); }

  std::map<std::string, std::variant<std::string, bool>> values;
};

// The game-backend service over a scripted client and a store in memory, on a running engine; the
// backend's loggers write Debug lines so that tests can read them.
class ScriptedBackend {
 public:
  explicit ScriptedBackend(GameSparksScript script = {}, std::any adapter = std::string("Gamesparks"),
                           std::any enabledModules = std::any())
      : client(std::make_shared<ScriptedGameSparksClient>(std::move(script))) {
    Context::Destroy();
    Context& context = Context::GetInstance();
    context.CreateContext(GameBackendServiceUtils::kContextName, ForceOverride::Yes);
    context.PutData(GameBackendServiceUtils::kContextName, GameBackendServiceUtils::kKeyUsedAdapter, adapter,
                    IfExists::Update);
    context.PutData(GameBackendServiceUtils::kContextName, GameBackendServiceUtils::kKeyEnabledModules,
                    enabledModules, IfExists::Update);
    Logger::Factory::Create("ashvale").SetLevel(LogLevel::Debug);
  }
  ~ScriptedBackend() {
    if (service) service->Destroy();
    service.reset();
    modules.reset();
    Context::Destroy();
    Logger::Factory::Create("ashvale").SetLevel(Logger::DefaultLogLevel);
    platform::EngineLog::SetDevelopmentBuild(false);
  }

  GameBackendModuleHost Host() {
    GameBackendModuleHost host;
    host.sender = client;
    host.nimbrelUserId = [this] { return userId; };
    host.preferences = [this]() -> IPersistencyService* { return storeAvailable ? &store : nullptr; };
    host.requestTimeoutSeconds = 20.0;
    return host;
  }
  // Creates, wakes and starts the service (which signs in at once when the client is available).
  GameBackendService& Start() {
    service = std::make_unique<GameBackendService>(Host());
    service->Awake();
    service->Start();
    return *service;
  }
  void Frames(int count, double dt = 0.1) {
    for (int frame = 0; frame < count; ++frame) engine.Advance(dt);
  }

  // The backend modules' record of the service and their caches, the backend's own for its life (a
  // new run of the game: emplace again).
  std::optional<testing_support::OwnSlot<GameBackendModules>> modules{std::in_place};
  platform::Engine engine;
  MemoryStore store;
  bool storeAvailable = true;
  std::optional<std::string> userId = "nimbrel-1";
  std::shared_ptr<ScriptedGameSparksClient> client;
  std::unique_ptr<GameBackendService> service;
};

}  // namespace ashvale::gbs_test
