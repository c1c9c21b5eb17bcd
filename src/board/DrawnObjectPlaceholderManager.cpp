/*
 * Puts a temporary object on the board for a prefab whose art is absent and replaces it once the
 * art's bundle has loaded. CreatePlaceholderObject picks a definition, instantiates it and starts
 * the load; the load's callback either swaps the object or hands it to the retry queue. Update
 * drains that queue as one batch when _nextRetryTime has passed, which sends the surviving objects
 * through the same load again. Between these steps objects are held through handles, because they
 * may be destroyed while a load or a cooldown is pending.
 */
#include "board/DrawnObjectPlaceholderManager.h"

#include <string>
#include <utility>

#include "board/BoardContext.h"
#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "board/PlacementServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

constexpr std::size_t kRetryListCapacity = 32;

}  // namespace

DrawnObjectPlaceholderManager::DrawnObjectPlaceholderManager() {
  _pendingRetryObjects.reserve(kRetryListCapacity);
  _currentRetryList.reserve(kRetryListCapacity);
}

std::shared_ptr<const MatchObjectDefinition> DrawnObjectPlaceholderManager::GetPlaceholderObjectDef(
    const BoardContext& context, std::int32_t width, std::int32_t height, const MatchObjectDefinition* originalDefinition) {
  std::string name;
  if (originalDefinition && originalDefinition->IsAMonsterDef()) {
    name = std::string(k_creaturePlaceholder);
  } else if (originalDefinition && !originalDefinition->RequiresCellPlacement) {
    name = std::string(k_offGridPlaceholder);
  } else {
    name = "Temporary_Object_" + std::to_string(width) + "x" + std::to_string(height);
  }
  return context.Definitions()[name];
}

DrawnObject* DrawnObjectPlaceholderManager::CreatePlaceholderObject(
    const BoardSite& site, std::string_view prefabName, std::int32_t width, std::int32_t height,
    std::shared_ptr<const MatchObjectDefinition> originalDefinition) {
  std::shared_ptr<const MatchObjectDefinition> placeholder =
      GetPlaceholderObjectDef(site.Context(), width, height, originalDefinition.get());
  if (!placeholder) {
    LogAdhoc("No placeholder definition for " + std::string(prefabName) + " (" + std::to_string(width) + "x" +
             std::to_string(height) + ")");
    return nullptr;
  }
  platform::GameObject* instance = Globals::CreateFromPrefab(placeholder->PrefabName);
  if (!instance) return nullptr;
  DrawnObject* object = instance->GetComponent<DrawnObject>();
  if (!object) object = instance->GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes);
  if (!object) {
    // An instance without a DrawnObject is of no use to the board and would otherwise stay in the
    // scene.
    instance->engine().Destroy(instance);
    return nullptr;
  }
  site.Adopt(*object);
  object->SetAsPlaceholder(prefabName, std::move(placeholder), std::move(originalDefinition));
  // Has to follow SetAsPlaceholder, since the download returns early for an object that is not a
  // placeholder.
  DownloadAssetBundleForPlaceholderObject(object);
  return object;
}

void DrawnObjectPlaceholderManager::DownloadAssetBundleForPlaceholderObject(DrawnObject* object) {
  if (!object || !object->IsPlaceholder()) return;
  const std::string prefabName = object->GetOriginalPrefabName();
  if (prefabName.empty()) return;
  PlacementServices& services = object->Context().Placement();
  const std::optional<std::string> bundle = services.GetBundleNameForAsset(prefabName);
  // An asset without a bundle name is not queued for a retry: the placeholder stays as it is.
  if (!bundle) return;
  // The load may outlast the object, so the callback holds a handle rather than the pointer. It
  // also captures this, so the manager must outlive the load.
  platform::Handle<DrawnObject> handle(object);
  services.LoadBundleAsync(*bundle, [this, handle](bool succeeded) {
    DrawnObject* placeholder = handle.Get();
    // Gone, or already swapped, while the bundle loaded.
    if (!placeholder || !placeholder->IsPlaceholder()) return;
    if (!succeeded) {
      RetryAssetBundleDownload(*placeholder);
      return;
    }
    SwapPlaceholder(*placeholder);
  });
}

void DrawnObjectPlaceholderManager::SwapPlaceholder(DrawnObject& placeholder) {
  DrawnObject* replacement = placeholder.TrySwapWithOriginal();
  if (replacement && replacement->IconOptions().onPlaceholderSwapped)
    replacement->IconOptions().onPlaceholderSwapped(*replacement);
}

void DrawnObjectPlaceholderManager::RetryAssetBundleDownload(DrawnObject& object) {
  _pendingRetryObjects.emplace_back(&object);
  // The first failure sets the time for the whole batch: with a 30 s cooldown, failures at 100 s
  // and 120 s are both retried at 130 s.
  if (_nextRetryTime <= 0.0f) _nextRetryTime = Now(object.engine()) + _retryCooldownInS(object.Context());
}

void DrawnObjectPlaceholderManager::Update() {
  if (_nextRetryTime <= 0.0f) return;
  const platform::Engine* engine = RetryClockEngine();
  // With no engine to read a clock from, the retry stays due for a later frame.
  if (engine == nullptr || Now(*engine) < _nextRetryTime) return;
  _currentRetryList.clear();
  // The batch is moved out and the time cleared before the loop, because a load that fails at once
  // queues its object again and starts a new cooldown while the loop runs.
  std::swap(_currentRetryList, _pendingRetryObjects);
  _nextRetryTime = -1.0f;
  for (const platform::Handle<DrawnObject>& handle : _currentRetryList)
    if (DrawnObject* object = handle.Get()) DownloadAssetBundleForPlaceholderObject(object);
  _currentRetryList.clear();
}

void DrawnObjectPlaceholderManager::ShowTemporaryObjectPopupFor(const DrawnObject& owner) {
  owner.Context().Placement().ShowOneButtonDialog(
      "Missing_Art_Title", IsConnectionActive(owner.engine()) ? "Missing_Art_Title_Desc" : "Missing_Art_Offline_Desc", "Button_Okay",
      owner.Definition());
}

bool DrawnObjectPlaceholderManager::IsConnectionActive(platform::Engine& engine) {
  return engine.application().internetReachability != platform::NetworkReachability::NotReachable;
}

float DrawnObjectPlaceholderManager::_retryCooldownInS(const BoardContext& context) {
  return context.Placement().DrawnObjectBundleRetryCooldownInS();
}

float DrawnObjectPlaceholderManager::Now(const platform::Engine& engine) {
  return static_cast<float>(engine.clock().unscaledTime());
}

const platform::Engine* DrawnObjectPlaceholderManager::RetryClockEngine() const {
  for (const platform::Handle<DrawnObject>& handle : _pendingRetryObjects)
    if (const DrawnObject* object = handle.Get()) return &object->engine();
  return platform::Engine::Current();
}

void DrawnObjectPlaceholderManager::LogAdhoc(std::string_view message) {
  platform::EngineLog::Log("[PlaceholderObj] " + std::string(message));
}

}  // namespace ashvale
