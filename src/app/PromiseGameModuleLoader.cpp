/*
 * Runs the load modules one after another, in the order they were added, and keeps a text funnel
 * of their results. The modules are added first; then the owner calls Tick each frame until it
 * returns false. A wait object carries the current module across ticks and reports its exception
 * back to the loader. A failed optional module is passed over, while a failed required one stops
 * the run.
 */
#include "app/PromiseGameModuleLoader.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The totals are shared by all script modules, so a new loader starts them from zero before its
// own modules are added. m_self is a lifetime token: callbacks hold it weakly, and it expires with
// the loader.
PromiseGameModuleLoader::PromiseGameModuleLoader() : m_self(std::make_shared<PromiseGameModuleLoader*>(this)) {
  APromiseScriptLoadModule::Totals().count = 0;
  APromiseScriptLoadModule::Totals().weights = 0.0f;
}

PromiseGameModuleLoader::~PromiseGameModuleLoader() = default;

std::unique_ptr<PromiseGameModuleLoader> PromiseGameModuleLoader::Start(const LoadGameDataParameters& parameters,
                                                                        const ModuleListBuilder& buildModules) {
  auto loader = std::make_unique<PromiseGameModuleLoader>();
  if (buildModules) buildModules(*loader, parameters);
  return loader;
}

// Goes into the same list as the script modules, so the order of the add calls alone decides when
// it runs. A script module added here raises the total weight but not the count.
void PromiseGameModuleLoader::AddPreLoadModule(std::shared_ptr<APromiseGameLoadModule> module) {
  if (!module) return;
  if (const auto* script = dynamic_cast<const APromiseScriptLoadModule*>(module.get())) {
    APromiseScriptLoadModule::Totals().weights += script->LoadScriptWeight();
  }
  _scriptModules.push_back(std::move(module));
}

void PromiseGameModuleLoader::AddScriptModule(std::shared_ptr<APromiseScriptLoadModule> module) {
  if (!module) return;
  APromiseScriptLoadModule::Totals().count += 1;
  APromiseScriptLoadModule::Totals().weights += module->LoadScriptWeight();
  _scriptModules.push_back(std::move(module));
}

void PromiseGameModuleLoader::AddPostLoadModule(std::shared_ptr<APromiseGameLoadModule> module) {
  AddPreLoadModule(std::move(module));
}

// Null before the first wait begins and after the run has completed or stopped, since the wait is
// gone by then.
const APromiseGameLoadModule* PromiseGameModuleLoader::CurrentModule() const {
  if (!m_wait || m_index >= _scriptModules.size()) return nullptr;
  return _scriptModules[m_index].get();
}

// True means that a module is still waiting and another tick is needed. False covers both success
// and a stop, and stays false on later calls. The first tick also starts the first module.
bool PromiseGameModuleLoader::Tick(double deltaTime) {
  switch (m_state) {
    case RunState::Completed:
    case RunState::Stopped:
      return false;
    case RunState::NotStarted:
      m_state = RunState::Running;
      m_funnel.clear();
      AppendLine(kFunnelHeader);
      // The crash-report log keeps nothing in this build: the local log shows the funnel as it grows.
      platform::EngineLog::Log(kFunnelHeader);
      // The pre-load and post-load lists stay empty (every module sits in the one script list), so
      // only the script list runs.
      ErrorReporting::RecordLog("initializing scripts...");
      break;
    case RunState::Running:
      break;
  }
  if (RunModules(deltaTime)) return true;
  // RunModules returns false for a stop as well as for the end of the list, so the state tells
  // them apart. A stopped run does not set the progress to full.
  if (m_state == RunState::Stopped) return false;

  if (IGameLoaderScreen* screen = IGameLoaderScreen::Instance()) screen->SetLoadProgressTo(1.0f);
  ErrorReporting::RecordLog("initialized all scripts!");
  ErrorReporting::RecordLog(m_funnel);
  m_state = RunState::Completed;
  return false;
}

bool PromiseGameModuleLoader::RunModules(double deltaTime) {
  while (m_index < _scriptModules.size()) {
    // This refers into the list itself, so no module may be added while one runs: growing the
    // vector would leave the reference dangling.
    const std::shared_ptr<APromiseGameLoadModule>& module = _scriptModules[m_index];
    if (!m_wait) {
      // The callback locks the token before it touches the loader, so a failure reported after the
      // loader's destruction is ignored.
      const std::weak_ptr<PromiseGameModuleLoader*> self = m_self;
      m_wait = PromiseUtility::WaitForGameLoadModule(module, [self](APromiseGameLoadModule& failed) {
        if (auto loader = self.lock()) (*loader)->OnModuleException(failed);
      });
    }
    // When a module finishes, the loop goes straight on to the next, so one tick can complete
    // several modules, each given the same time step.
    if (m_wait->KeepWaiting(deltaTime)) return true;
    m_wait.reset();

    AppendLine(ResultLine(*module));
    platform::EngineLog::Log(ResultLine(*module));
    if (!module->Successful() && !module->IsOptionalModule()) {
      // The index stays on the failed module, and the Stopped state keeps later ticks from running
      // it again.
      m_failedModule = module;
      m_state = RunState::Stopped;
      return false;
    }
    ++m_index;
  }
  return false;
}

void PromiseGameModuleLoader::OnModuleException(APromiseGameLoadModule& module) {
  // Dropping the earlier steps leaves a report with just the failure header and this module's
  // result.
  m_funnel.clear();
  AppendLine("Loading exited early due to failure in [" + module.ModuleName() + "]");
  AppendLine(ResultLine(module));
  ErrorReporting::RecordException(kFailureReportName, m_funnel);
  const std::exception_ptr error = module.Exception();
  // Rethrowing recovers the exception's type, so a standard exception is reported as itself.
  // Others are wrapped in a runtime_error with the text from MessageOf, and a null pointer adds no
  // second report.
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    ErrorReporting::RecordException(exception);
  } catch (...) {
    ErrorReporting::RecordException(std::runtime_error(MessageOf(error)));
  }
}

std::string PromiseGameModuleLoader::ResultLine(const APromiseGameLoadModule& module) {
  std::string line =
      "Step: " + module.ModuleName() + " Optional: " + (module.IsOptionalModule() ? "True" : "False") + "  Result: ";
  if (module.Successful()) {
    line += "<color=green>Success</color>";
  } else {
    line += "<color=red>Failure</color>";
    line += " Reason <color=red>" + MessageOf(module.Exception()) + "</color>";
  }
  return line;
}

// Gives the empty text for no exception, so a module that failed without one gets a result line
// with a blank reason.
std::string PromiseGameModuleLoader::MessageOf(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown exception";
  }
}

void PromiseGameModuleLoader::AppendLine(const std::string& line) {
  m_funnel += line;
  m_funnel += '\n';
}

}  // namespace ashvale
