/*
 * Loads one effect configuration at a time and plays effect steps, at once or after a delay.
 * LoadConfigAsync fills a shared state, FindScoreResultFX copies the matching steps out of it, and
 * PlayFXSequence passes steps to PlayFXImmediately or PlayFXDelayed. Delayed plays wait in the
 * queue of a component created on first need; its Update plays what is due and stops ticking once
 * the queue is empty. A loaded configuration has to be unloaded before another load is accepted.
 */
#include "board/FXFactory.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/FXPool.h"
#include "board/FXPoolObject.h"
#include "board/FXServices.h"
#include "core/GlobalsSceneUtils.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.FXFactory");
  return logger;
}

// State shared by the static calls: the asset is null until a load succeeds, and the handle names
// the component that holds the delayed plays.
struct ConfigState {
  std::shared_ptr<const FXConfigAsset> asset;
  bool isLoading = false;
  platform::Handle<FXFactory> factory;
};

ConfigState& State() {
  static ConfigState state;
  return state;
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// The configuration asset

void FXFactory::LoadConfigAsync(const std::string& assetName, std::function<void(bool loaded)> callback) {
  ConfigState& state = State();
  // Both refusals below run the callback with false before this call returns, and leave the state
  // as it was.
  if (state.isLoading) {
    Log().Error("Tried to load FX Config while another config was already loading!");
    if (callback) callback(false);
    return;
  }
  if (state.asset) {
    Log().Error("FXConfig '{0}' already loaded! Unload it first before loading a new config.", state.asset->Name());
    if (callback) callback(false);
    return;
  }
  // Set before the request: should the answer arrive within the call, the flag is cleared
  // afterwards as it must be, rather than left set and blocking later loads.
  state.isLoading = true;
  PrefabDB::Implementation().GetPrefabAsync(
      assetName, BundleAssetType::Text, [assetName, callback = std::move(callback)](PrefabAsset text) {
        ConfigState& current = State();
        // Cleared before the callback runs, so after a failed load the callback may start another
        // one at once.
        current.isLoading = false;
        current.asset.reset();
        if (text) {
          auto parsed = FXConfigAsset::Parse(assetName, text->data);
          if (parsed.asset) {
            current.asset = std::move(parsed.asset);
          } else {
            Log().Error("FXConfig '{0}' could not be read: {1}", assetName, parsed.error);
          }
        }
        // A missing text and an unreadable one both end here as false.
        if (callback) callback(current.asset != nullptr);
      });
}

void FXFactory::UnloadConfig() {
  ConfigState& state = State();
  // Refused while loading, because the pending answer would still install its asset after the
  // unload.
  if (state.isLoading) {
    Log().Error("Tried to unload FX config while its still loading!");
    return;
  }
  // The last reference: the asset's memory goes with it.
  state.asset.reset();
}

void FXFactory::UnloadConfigEditor() {
  ConfigState& state = State();
  if (state.isLoading) {
    Log().Error("Tried to unload FX config while its still loading!");
    return;
  }
  state.asset.reset();
}

bool FXFactory::IsConfigLoaded() {
  return State().asset != nullptr;
}

const FXConfigAsset* FXFactory::LoadedConfig() {
  return State().asset.get();
}

std::optional<std::vector<FXConfig>> FXFactory::FindScoreResultFX(const EventScoreResult& result) {
  const auto& asset = State().asset;
  // No value means that no configuration is loaded; an empty list means that one is loaded but
  // none of its steps match.
  if (!asset) return std::nullopt;
  return asset->FindConfigs(result);
}

// ---------------------------------------------------------------------------------------------
// Playing

std::optional<FXFactory::Played> FXFactory::PlayFXSequence(const std::vector<FXConfig>& steps,
                                                           const platform::Vector3& position,
                                                           std::optional<EventScoreResult> scoreResult) {
  // Holds the result of the last step played at once; delayed steps and trails are not reported,
  // so a sequence made only of delayed steps returns no value.
  std::optional<Played> last;
  for (const FXConfig& step : steps) {
    if (step.delay > 0.0f) {
      PlayFXDelayed(step, position, step.delay, scoreResult);
    } else {
      last = PlayFXImmediately(step, position, scoreResult);
    }
    // Trails count from the step's own delay: delay 0.5, interval 0.2 and 3 plays give 0.5, 0.7
    // and 0.9 s. With NumTrails at 0 or 1 the step plays once. Trails carry no score result.
    for (int k = 1; k < step.numTrails; ++k)
      PlayFXDelayed(step, position, step.delay + step.trailsInterval * static_cast<float>(k), std::nullopt);
  }
  return last;
}

std::string FXFactory::MessageText(const FXConfig& step, const std::optional<EventScoreResult>& scoreResult) {
  // A score of 50 reads "+50"; without a result, as on trails, only the plus sign remains.
  if (step.message == "POINTS") return scoreResult ? "+" + std::to_string(scoreResult->score) : std::string("+");
  if (step.message.find('/') != std::string::npos) return FXServices::Installed().Localize(step.message);
  return step.message;
}

FXFactory::Played FXFactory::PlayFXImmediately(const FXConfig& step, const platform::Vector3& position,
                                               std::optional<EventScoreResult> scoreResult) {
  Played played;
  if (!step.fxPrefabName.empty()) {
    played.effect = FXPool::Request(step.fxPrefabName, position);
    if (played.effect) played.effect->Init(step);
  }
  // A step without a message is complete here, and its floating text template is not looked at.
  if (step.message.empty()) return played;
  std::string text = MessageText(step, scoreResult);
  if (played.effect) {
    // The text goes to a label inside the effect. Once an effect was obtained no floating text is
    // made, even when the effect has no label.
    if (auto* label = played.effect->gameObject().GetComponentInChildren<platform::TextLabel>())
      label->SetText(std::move(text));
    return played;
  }
  const FXServices& services = FXServices::Installed();
  // The fallback needs a template name, an installed creation hook and a template that can be
  // found; lacking one of them, the step shows no text.
  if (step.floatingTextPrefabName.empty() || !services.createFloatingText ||
      !PrefabDB::GetPrefab(step.floatingTextPrefabName))
    return played;
  FloatingTextRequest request;
  request.text = std::move(text);
  request.templateName = step.floatingTextPrefabName;
  request.position = position;
  // The step's move fields take on the text's motion: MoveY is the rise and MoveX the sideways
  // shift, which is used as given because randomising is off below.
  request.riseDistance = step.moveY;
  request.randomHorizontalMovement = step.moveX;
  request.randomRotation = 0.0f;
  request.growToScale = step.scale;
  request.lifetime = step.duration;
  request.randomiseHorizontalMovement = false;
  played.floatingText = services.createFloatingText(request);
  // The flight starts only for a created text, and the bar must be active in the scene; otherwise
  // the text keeps the plain motion requested above.
  if (played.floatingText && step.fxTargetType == FXTargetType::POINTS_HUD && services.flyToUIElement) {
    platform::GameObject* bar = services.EventBar();
    if (bar && bar->activeInHierarchy()) services.flyToUIElement(*played.floatingText, *bar, k_flyToEventBarExtraTime);
  }
  return played;
}

void FXFactory::PlayFXDelayed(const FXConfig& step, const platform::Vector3& position, float delay,
                              std::optional<EventScoreResult> scoreResult) {
  FXFactory* factory = CreateFactory();
  if (!factory) return;
  // Stored as a point on the engine clock: queued at 12.0 with a delay of 0.5, the step is due at
  // 12.5.
  factory->_pendingFx.push_back(PendingFX{factory->engine().clock().time() + delay, position, step, scoreResult});
  // Update turns ticking off when the queue runs empty, so each queued step has to turn it on
  // again.
  factory->SetTicks(platform::Ticks::Update);
}

FXFactory* FXFactory::Instance() {
  return State().factory.Get();
}

FXFactory* FXFactory::CreateFactory() {
  ConfigState& state = State();
  // A component already marked for destruction is passed over, and a new one takes its place in
  // the shared handle.
  if (FXFactory* live = state.factory.Get(); live && !live->IsDestroyPending()) return live;
  platform::GameObject* object = GlobalsSceneUtils::CreateEmptyObject(std::string(k_objectName));
  if (!object) return nullptr;
  FXFactory* factory = object->AddComponent<FXFactory>();
  state.factory = factory;
  return factory;
}

void FXFactory::Update() {
  const double now = engine().clock().time();
  // From the last entry to the first: steps due in the same frame play in reverse order of queuing.
  for (std::size_t i = _pendingFx.size(); i-- > 0;) {
    // The bounds test covers a queue that became shorter while a step was playing.
    if (i >= _pendingFx.size() || _pendingFx[i].playAtTime > now) continue;
    // Taken out of the queue before it plays, so a step queued meanwhile can move the vector's
    // storage without disturbing this one. Such a step lands behind the index and waits for the
    // next update.
    PendingFX due = std::move(_pendingFx[i]);
    _pendingFx.erase(_pendingFx.begin() + static_cast<std::ptrdiff_t>(i));
    PlayFXImmediately(due.config, due.playAtPosition, due.scoreResult);
  }
  // Tested after the loop, so steps queued during playback keep the component ticking.
  if (_pendingFx.empty()) SetTicks(platform::Ticks::None);
}

}  // namespace ashvale
