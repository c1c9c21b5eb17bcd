#include "game/AppLoader.h"

#include <locale>
#include <optional>
#include <string>
#include <utility>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/IAuthenticationService.h"
#include "app/IUserService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "app/SettingsFile.h"
#include "core/ErrorReporting.h"
#include "game/SetDoNotDestroy.h"
#include "game/chinaterms/Modal_ChinaTOS.h"
#include "core/QVTaskExtensions.h"
#include "core/RunInMainThread.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Physics2DSimulation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "services/ErrorReportingSetup.h"

namespace ashvale {

AppLoader::AppLoader(std::vector<platform::Handle<platform::GameObject>> debugObjects)
    : platform::Component(platform::Ticks::Update), _debugObjects(std::move(debugObjects)) {}

void AppLoader::Awake() {
  AshvaleAppConfig::InitApplicationSettings();
  InitialiseErrorReporting();
  platform::Physics2DSimulation::SetAutoSimulation(platform::AutoSimulation::Off);
  // Kept as this edition ships it: every start stores Simplified Chinese as the saved language, so a
  // language the player chose does not survive a restart (terms are looked up in it anyway).
  platform::LocalizationRuntime::SetSavedLanguage(engine(), platform::LocalizationRuntime::kChineseSimplified);
  CreateMainThreadDispatcher();
  QVTaskExtensions::DefaultExceptionHandler = &QVTaskExtensions::RecordAsyncException;

  const platform::Handle<AppLoader> self(this);
  ErrorReporting::Init([self](bool ready) {
    if (AppLoader* loader = self.Get()) loader->OnCrashlyticsInitialized(ready);
  });
}

void AppLoader::InitialiseErrorReporting() {
  const auto settingsPath = engine().resources().root() / kBuildSettingsFile;
  const SettingsResult settings = SettingsFile::Load(settingsPath);
  if (settings) {
    AVConsts::LoadConfiguration(settings.Value());
    AshvaleAppConfig::LoadConfiguration(settings.Value());
    InitialiseCrashReporter(settings.Value());
  } else {
    // Start-up goes on without the build settings: the crash reporter stays off and the values
    // read from the settings keep their empty defaults.
    ErrorReporting::RecordException("BuildSettingsLoadFailed", settings.Error().message);
  }
  InstallErrorReportingBackend(
      [] {
        ServiceLocator& locator = ServiceLocator::Instance();
        return locator.HasService<IAuthenticationService>() ? QVServices::AuthService().PlayerId() : std::string();
      },
      []() -> std::optional<std::string> {
        ServiceLocator& locator = ServiceLocator::Instance();
        if (!locator.HasService<IUserService>()) return std::nullopt;
        return QVServices::GetUserService().GetUserId();
      });
}

void AppLoader::ShowTerms() {
  platform::Engine& e = engine();
  // The UI's event system, made as the loader scene makes it: it lives on with the game root.
  if (!platform::EventSystem::Current(e)) {
    platform::GameObject* events = e.CreateGameObject("EventSystem");
    events->AddComponent<SetDoNotDestroy>();
    events->AddComponent<platform::EventSystem>();
  }
  platform::GameObject* canvasObject = e.CreateGameObject(kTermsCanvasName);
  canvasObject->AddComponent<platform::RectTransform>();
  canvasObject->AddComponent<platform::Canvas>();
  canvasObject->AddComponent<platform::CanvasScaler>();
  canvasObject->AddComponent<platform::GraphicRaycaster>();
  platform::GameObject* dialog = e.InstantiateTemplate(Modal_ChinaTOS::kTemplateName, &canvasObject->transform());
  if (!dialog) {
    // A build without the dialog cannot ask; it must not start the game unasked either.
    ErrorReporting::RecordException("TermsDialogMissing", "The terms dialog is not in this build");
    platform::EngineLog::LogError("AppLoader: the terms dialog ModalChineseTOS is not in this build");
    return;
  }
  m_termsShown = true;
  platform::EngineLog::Log(std::string("AppLoader: showing ") + Modal_ChinaTOS::kTemplateName + " after " +
                           std::to_string(_waitFrames) + " frames until the player accepts the terms" +
                           (m_timedOut ? " (the crash reporter did not report ready in time)" : ""));
}

void AppLoader::CreateMainThreadDispatcher() {
  platform::GameObject* original = engine().CreateGameObject(kDispatcherObjectName);
  platform::GameObject* copy = engine().Instantiate(*original);
  copy->AddComponent<RunInMainThread>();
}

void AppLoader::OnCrashlyticsInitialized(bool ready) {
  platform::EngineLog::Log(std::string("AppLoader: crash reporter ready: ") + (ready ? "true" : "false"));
  _isCrashlyticsInit = true;
  if (ready) ErrorReporting::RecordKey("culture", std::locale().name());
}

void AppLoader::Start() {
  for (const auto& handle : _debugObjects)
    if (platform::GameObject* object = handle.Get()) object->SetActive(false);
}

void AppLoader::Update() {
  ++_waitFrames;
  _crashlyticsInitElapsed += engine().clock().deltaTime();
  if (_waitFrames < _delayFramesBeforeLoading) return;
  if (_crashlyticsInitElapsed < _crashlyticsInitTimeout && !_isCrashlyticsInit) return;
  if (m_sceneSwitchRequested) return;
  m_sceneSwitchRequested = true;
  m_timedOut = _crashlyticsInitElapsed >= _crashlyticsInitTimeout;
  if (m_timedOut) ErrorReporting::SetTimeout();
  // Nothing of the game (its services, analytics, identifiers, the game server) starts before the
  // player accepted the terms: the dialog takes the place of the scene switch, and its accept
  // loads the loader scene.
  if (!Modal_ChinaTOS::Accepted(engine())) {
    ShowTerms();
    return;
  }
  platform::EngineLog::Log("AppLoader: loading " + std::string(kGameLoaderScene) + " after " +
                           std::to_string(_waitFrames) + " frames" +
                           (m_timedOut ? " (the crash reporter did not report ready in time)" : ""));
  engine().LoadScene(kGameLoaderScene);
}

}  // namespace ashvale
