#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The first scene's component: on creation it prepares the process-wide facilities (application
// settings, crash reporter and error reporting, physics, the language preference, the main-thread
// dispatcher, the fire-and-forget handler); then it counts frames and, after at least
// _delayFramesBeforeLoading frames and once the crash reporter is ready or
// _crashlyticsInitTimeout seconds have passed (the time-out is recorded), loads the loader scene,
// or, while the player has not accepted the terms, shows the terms dialog, whose accept loads it.
class AppLoader final : public platform::Component {
 public:
  static constexpr float _crashlyticsInitTimeout = 3.0f;
  static constexpr const char* kGameLoaderScene = "Scene__GameLoader";
  static constexpr const char* kDispatcherObjectName = "RunInMainThread";
  static constexpr const char* kBuildSettingsFile = "config/settings.json";  // under the content folder
  static constexpr const char* kTermsCanvasName = "TermsCanvas";

  // debugObjects: deactivated before the first frame.
  explicit AppLoader(std::vector<platform::Handle<platform::GameObject>> debugObjects = {});

  // The crash reporter's ready callback.
  void OnCrashlyticsInitialized(bool ready);

  int _delayFramesBeforeLoading = 2;

  int WaitFrames() const { return _waitFrames; }
  float CrashlyticsInitElapsed() const { return _crashlyticsInitElapsed; }
  bool IsCrashlyticsInit() const { return _isCrashlyticsInit; }
  bool SceneSwitchRequested() const { return m_sceneSwitchRequested; }
  // True when the switch came by the time-out (and the time-out was marked).
  bool TimedOut() const { return m_timedOut; }
  // The terms dialog took the place of the scene switch.
  bool TermsShown() const { return m_termsShown; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void InitialiseErrorReporting();
  void CreateMainThreadDispatcher();
  void ShowTerms();

  std::vector<platform::Handle<platform::GameObject>> _debugObjects;
  int _waitFrames = 0;
  bool _isCrashlyticsInit = false;
  float _crashlyticsInitElapsed = 0.0f;
  bool m_sceneSwitchRequested = false;
  bool m_timedOut = false;
  bool m_termsShown = false;
};

}  // namespace ashvale
