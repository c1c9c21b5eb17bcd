#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/APromiseGameLoadModule.h"
#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "app/PromiseUtility.h"

namespace ashvale {

// The game-data load: runs its load modules strictly one after the other, one test per frame,
// shows their status and the weighted bar on the loader screen, writes the load-funnel text and
// stops at the first module that fails (unless it is optional). Runs once per process; main thread
// only.
//
// Use: Start builds the loader with the game's module list; the game root then calls Tick with the
// frame's delta once per frame, beginning in the frame of Start, until it answers false.
class PromiseGameModuleLoader {
 public:
  // Appends the game's load modules, in run order, to a new loader.
  using ModuleListBuilder = std::function<void(PromiseGameModuleLoader& loader, const LoadGameDataParameters& p)>;

  enum class RunState { NotStarted, Running, Completed, Stopped };

  static constexpr const char* kFunnelHeader = "[LOADING FUNNEL] Game module processing result...:";
  static constexpr const char* kFailureReportName = "LoadingFunnelFail";

  // Resets the script modules' count and summed weights (not their finished shares).
  PromiseGameModuleLoader();
  ~PromiseGameModuleLoader();
  PromiseGameModuleLoader(const PromiseGameModuleLoader&) = delete;
  PromiseGameModuleLoader& operator=(const PromiseGameModuleLoader&) = delete;

  // The entry point: creates the loader and its modules. The first Tick runs the first module.
  static std::unique_ptr<PromiseGameModuleLoader> Start(const LoadGameDataParameters& parameters,
                                                        const ModuleListBuilder& buildModules);

  // All three append to the one list the load runs, in insertion order. A script module adds its
  // weight to the summed weights; only AddScriptModule counts it in the script count.
  void AddPreLoadModule(std::shared_ptr<APromiseGameLoadModule> module);
  void AddScriptModule(std::shared_ptr<APromiseScriptLoadModule> module);
  void AddPostLoadModule(std::shared_ptr<APromiseGameLoadModule> module);

  // One frame of the load: tests the current module (ticking its promise timers with the delta)
  // and goes on with as many modules as settle in this frame. False once the load has ended,
  // completed or stopped at a failure.
  bool Tick(double deltaTime);

  RunState State() const { return m_state; }
  bool IsRunning() const { return m_state == RunState::NotStarted || m_state == RunState::Running; }
  // The load-funnel text so far: the header and one result line per finished module, or, after a
  // failure, the failure report.
  const std::string& FunnelText() const { return m_funnel; }
  // The module that stopped the load; none while it has not stopped.
  const APromiseGameLoadModule* FailedModule() const { return m_failedModule.get(); }
  // The module being waited for; none between modules and after the end.
  const APromiseGameLoadModule* CurrentModule() const;
  std::size_t CurrentModuleIndex() const { return m_index; }
  const std::vector<std::shared_ptr<APromiseGameLoadModule>>& ScriptModules() const { return _scriptModules; }

  // "Step: {0} Optional: {1}  Result: {2}{3}" of a module that has settled.
  static std::string ResultLine(const APromiseGameLoadModule& module);
  // The message of an exception, whatever its type.
  static std::string MessageOf(const std::exception_ptr& error);

 private:
  // Runs modules from m_index until one keeps waiting (true) or the list ends or stops (false).
  bool RunModules(double deltaTime);
  void OnModuleException(APromiseGameLoadModule& module);
  void AppendLine(const std::string& line);

  // Pre-load, script and post-load modules alike, in the order they were added.
  std::vector<std::shared_ptr<APromiseGameLoadModule>> _scriptModules;

  RunState m_state = RunState::NotStarted;
  std::string m_funnel;
  std::size_t m_index = 0;
  std::optional<GameLoadModuleWait> m_wait;
  std::shared_ptr<APromiseGameLoadModule> m_failedModule;
  // Expires with the loader, so a failure handler that outlives it does nothing.
  std::shared_ptr<PromiseGameModuleLoader*> m_self;
};

}  // namespace ashvale
