/*
 * Builds the host that creates, initialises and looks up the game systems, and does the same
 * set-up for analytics modules. Init publishes the host, creates all systems, initialises them,
 * and only then turns to the modules. Destroy disposes of both groups in that order and withdraws
 * the host. The scene roots are static, so they belong to the latest Init rather than to a
 * particular host.
 */
#include "core/QuorHandler.h"

#include <string>

#include "core/ReflectionUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Every host ever built. Systems keep a pointer to the host that initialised them, so a host stays
// alive after Destroy or a second Init has replaced it.
std::vector<std::unique_ptr<QuorHandler>>& Hosts() {
  // Built on first use, so it does not depend on the initialisation order of statics in other
  // source files.
  static std::vector<std::unique_ptr<QuorHandler>> hosts;
  return hosts;
}

}  // namespace

QuorHandler* QuorHandler::_instance = nullptr;
platform::Handle<platform::GameObject> QuorHandler::_systemsRoot;
platform::Handle<platform::GameObject> QuorHandler::_analyticsModulesRoot;
bool QuorHandler::_initialized = false;

void QuorHandler::Init() {
  // The constructor is private, so std::make_unique could not call it.
  Hosts().push_back(std::unique_ptr<QuorHandler>(new QuorHandler()));
  QuorHandler* handler = Hosts().back().get();
  // Published before any system is initialised; otherwise GetSystem would return null inside
  // OnInit.
  _instance = handler;

  platform::Engine& engine = platform::Engine::Get();
  platform::GameObject* root = engine.CreateGameObject("QuorHandler");
  engine.DontDestroyOnLoad(root);
  platform::GameObject* systemsRoot = engine.CreateGameObject("[game systems]", &root->transform());
  platform::GameObject* modulesRoot = engine.CreateGameObject("[analytics modules]", &root->transform());
  _systemsRoot = systemsRoot;
  _analyticsModulesRoot = modulesRoot;

  // Every system exists before the first one initialises, so OnInit may look up any other system.
  for (const ClassInfo* info : ReflectionUtils::FindDerivedClasses<GameSystem>()) {
    if (!info->addComponent) continue;  // abstract: nothing to create
    auto* system = dynamic_cast<GameSystem*>(info->addComponent(*systemsRoot));
    // The registered class is stored as the key because Lookup compares exact types.
    handler->_systemsMap.push_back({info->type, platform::Handle<GameSystem>(system)});
  }
  for (auto& entry : handler->_systemsMap) {
    // Entries whose handle yields no object are skipped.
    if (GameSystem* system = entry.component.Get()) system->Init(handler);
  }

  // Modules follow the systems, so every system still present has been through Init before the
  // first module is created.
  for (const ClassInfo* info : ReflectionUtils::FindDerivedClasses<AnalyticModule>()) {
    if (!info->addComponent) continue;
    auto* module = dynamic_cast<AnalyticModule*>(info->addComponent(*modulesRoot));
    handler->_analyticModulesMap.push_back({info->type, platform::Handle<AnalyticModule>(module)});
  }
  for (auto& entry : handler->_analyticModulesMap) {
    if (AnalyticModule* module = entry.component.Get()) module->Init(handler);
  }

  // Set last: an exception from an Init call above leaves the flag as it was.
  _initialized = true;
}

void QuorHandler::Destroy() {
  QuorHandler* handler = _instance;
  if (!handler) return;
  for (auto& entry : handler->_systemsMap) {
    if (GameSystem* system = entry.component.Get()) system->Dispose();
  }
  for (auto& entry : handler->_analyticModulesMap) {
    if (AnalyticModule* module = entry.component.Get()) module->Dispose();
  }
  // Cleared only after the loops, so a Dispose can still look up other systems, though some may
  // already be disposed of. A repeated Destroy then returns at once.
  _instance = nullptr;
}

void QuorHandler::DebugSystems() {
  for (const ClassInfo* info : ReflectionUtils::FindDerivedClasses<GameSystem>()) {
    // Without a current host, every class is listed as missing.
    GameSystem* system = _instance ? _instance->Lookup(info->type) : nullptr;
    if (system) {
      platform::EngineLog::LogError("system found: " + info->fullName +
                                    " initialized: " + (system->IsInitialized() ? "True" : "False"));
    } else {
      platform::EngineLog::LogError("system MISSING: " + info->fullName);
    }
  }
}

// Asking for a base class of a held system finds nothing, since only the exact type matches. Null
// also results when the entry's handle no longer yields an object.
GameSystem* QuorHandler::Lookup(std::type_index type) const {
  for (const auto& entry : _systemsMap) {
    if (entry.type == type) return entry.component.Get();
  }
  return nullptr;
}

}  // namespace ashvale
