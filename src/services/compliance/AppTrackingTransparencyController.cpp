/*
 * Puts a tracking script on a carrier object that outlives scene loads, waits for the script to
 * report that it is ready, then forwards the tracking calls to it. Init creates the carrier and
 * subscribes OnScriptInitialized, which unsubscribes itself and runs the stored callback once. The
 * forwarding methods go through InitializedScript, which throws until the script is ready. Destroy
 * undoes Init and leaves the controller ready for another one.
 */
#include "services/compliance/AppTrackingTransparencyController.h"

#include <utility>

#include "core/QVException.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "services/compliance/EmptyAppTrackingTransparencyScript.h"

namespace ashvale {
namespace {

constexpr const char* kNotInitialized =
    "Must initialize controller first using Init(callback) method. Wait for initialization callback to ensure the "
    "controller is ready";

IAppTrackingTransparencyScript* AddEmptyScript(platform::GameObject& carrier) {
  return carrier.AddComponent<EmptyAppTrackingTransparencyScript>();
}

}  // namespace

// An empty factory is replaced by AddEmptyScript, so Init can call m_scriptFactory without testing
// it.
AppTrackingTransparencyController::AppTrackingTransparencyController(ScriptFactory scriptFactory)
    : m_scriptFactory(scriptFactory ? std::move(scriptFactory) : ScriptFactory(&AddEmptyScript)) {}

// This only unsubscribes. The carrier object is not removed here, as that is the work of Destroy.
AppTrackingTransparencyController::~AppTrackingTransparencyController() {
  // A script still starting must not call back into a controller that is gone.
  if (IAppTrackingTransparencyScript* script = Script())
    script->RemoveOnInitialized(
        TrackingScriptInitializedHandler::Bind<&AppTrackingTransparencyController::OnScriptInitialized>(this));
}

IAppTrackingTransparencyScript* AppTrackingTransparencyController::Script() const {
  // _script is a raw pointer to a component of the carrier, so it is used only while the handle
  // still finds that object. Once the engine has destroyed the carrier this gives null, and Init
  // may create a new one.
  return _gameObject ? _script : nullptr;
}

void AppTrackingTransparencyController::Init(std::function<void()> callback) {
  if (Script()) return;
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) {
    platform::EngineLog::LogError("AppTrackingTransparency: no engine to carry the tracking script");
    return;
  }
  platform::GameObject* carrier = engine->CreateGameObject(gameObjectName);
  engine->DontDestroyOnLoad(carrier);
  _gameObject = carrier;
  _script = m_scriptFactory(*carrier);
  // Stored before subscribing, so that a notification raised from then on finds the callback in
  // place.
  m_initCallback = std::move(callback);
  if (_script)
    _script->AddOnInitialized(
        TrackingScriptInitializedHandler::Bind<&AppTrackingTransparencyController::OnScriptInitialized>(this));
}

void AppTrackingTransparencyController::OnScriptInitialized() {
  if (IAppTrackingTransparencyScript* script = Script())
    script->RemoveOnInitialized(
        TrackingScriptInitializedHandler::Bind<&AppTrackingTransparencyController::OnScriptInitialized>(this));
  // The callback is moved to a local and the member cleared before the call, so the callback may
  // itself call Destroy or Init without changing the function that is running, and a second
  // notification finds nothing to run.
  std::function<void()> callback = std::move(m_initCallback);
  m_initCallback = nullptr;
  if (callback) callback();
}

IAppTrackingTransparencyScript& AppTrackingTransparencyController::InitializedScript() const {
  IAppTrackingTransparencyScript* script = Script();
  // Both cases end in the same exception: no live script, and a script that exists but is still
  // starting.
  if (!script || !script->IsInitialized()) throw QVException(0, kNotInitialized);
  return *script;
}

void AppTrackingTransparencyController::RequestTrackingAuthorization(
    const TrackingAuthorizationCallback& responseCallback) {
  InitializedScript().RequestTrackingAuthorization(responseCallback);
}

AppTrackingAuthorizationStatus AppTrackingTransparencyController::TrackingAuthorizationStatus() {
  return InitializedScript().TrackingAuthorizationStatus();
}

void AppTrackingTransparencyController::OpenTrackingPreferences() {
  InitializedScript().OpenTrackingPreferences();
}

bool AppTrackingTransparencyController::IsSupported() {
  return InitializedScript().IsSupported();
}

void AppTrackingTransparencyController::Destroy() {
  // When the engine has already destroyed the carrier, _script is not touched, since it would
  // point into a dead object; the fields below are reset all the same.
  if (platform::GameObject* carrier = _gameObject.Get()) {
    if (_script)
      _script->RemoveOnInitialized(
          TrackingScriptInitializedHandler::Bind<&AppTrackingTransparencyController::OnScriptInitialized>(this));
    carrier->engine().Destroy(carrier);
  }
  _gameObject.Reset();
  _script = nullptr;
  m_initCallback = nullptr;
}

}  // namespace ashvale
