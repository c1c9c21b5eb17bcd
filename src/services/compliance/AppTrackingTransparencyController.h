#pragma once

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "services/compliance/IAppTrackingTransparencyScript.h"

namespace ashvale {

struct AppTrackingTransparencyConsts {
  static constexpr const char* SdkVersion = "1.1.4";
};

// The bridge between the compliance services and the platform's tracking authorisation. Init puts
// the platform script on a carrier object that survives scene changes; every other operation needs
// the script initialised first. Main thread only.
class AppTrackingTransparencyController {
 public:
  static constexpr const char* gameObjectName = "AppTrackingTransparency";
  // Adds the platform's script to the carrier; the default adds EmptyAppTrackingTransparencyScript,
  // the script of this platform.
  using ScriptFactory = std::function<IAppTrackingTransparencyScript*(platform::GameObject& carrier)>;

  explicit AppTrackingTransparencyController(ScriptFactory scriptFactory = {});
  ~AppTrackingTransparencyController();
  AppTrackingTransparencyController(const AppTrackingTransparencyController&) = delete;
  AppTrackingTransparencyController& operator=(const AppTrackingTransparencyController&) = delete;

  // Creates the carrier and its script; the callback runs once the script reports it is
  // initialised. Does nothing (the callback is never called) while a script exists.
  void Init(std::function<void()> callback);

  // Each throws "Must initialize controller first ..." until the script is initialised.
  void RequestTrackingAuthorization(const TrackingAuthorizationCallback& responseCallback);
  AppTrackingAuthorizationStatus TrackingAuthorizationStatus();
  void OpenTrackingPreferences();
  bool IsSupported();

  // Destroys the carrier and forgets the script; a later Init starts over.
  void Destroy();

 private:
  // The script while its carrier lives.
  IAppTrackingTransparencyScript* Script() const;
  IAppTrackingTransparencyScript& InitializedScript() const;
  void OnScriptInitialized();

  ScriptFactory m_scriptFactory;
  IAppTrackingTransparencyScript* _script = nullptr;
  platform::Handle<platform::GameObject> _gameObject;
  std::function<void()> m_initCallback;
};

}  // namespace ashvale
