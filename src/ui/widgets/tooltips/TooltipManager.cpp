/*
 * Keeps one tooltip per template name and sends showing through one path. ShowTooltip goes through
 * ShowFeatureTooltip, which looks the tooltip up, runs the show step, then calls Shown for the
 * sound and the TooltipShown event. The lookup reuses the stored handle while its object lives and
 * otherwise instantiates the template again.
 */
#include "ui/widgets/tooltips/TooltipManager.h"

#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "platform/engine/GameObject.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {

UGUITooltip* TooltipManager::GetTooltip(std::string_view prefabName) {
  TooltipManager* manager = TryGetInstance();
  return manager ? manager->GetOrCreateTooltip(prefabName) : nullptr;
}

UGUITooltip* TooltipManager::GetOrCreateTooltip(std::string_view prefabName) {
  auto found = _tooltips.find(prefabName);
  if (found != _tooltips.end()) {
    UGUITooltip* kept = found->second.Get();
    // A tooltip marked for destruction can still be reached through its handle, so both the
    // component and its object are checked before reuse.
    if (kept && !kept->IsDestroyPending() && !kept->gameObject().IsDestroyPending()) return kept;
  }
  UGUITooltip* tooltip = nullptr;
  if (const auto prefab = PrefabDB::GetPrefab(prefabName)) {
    if (platform::GameObject* object = prefab->Instantiate(UIPanelManager::GetRootTransform(UIPanelType::UGUI_Tooltip)))
      tooltip = object->GetComponent<UGUITooltip>();
  }
  // A failed creation is stored as an empty handle, which the check above rejects, so the next
  // request tries again.
  _tooltips.insert_or_assign(std::string(prefabName), platform::Handle<UGUITooltip>(tooltip));
  return tooltip;
}

void TooltipManager::HideAllTooltips() {
  TooltipManager* manager = TryGetInstance();
  if (!manager) return;
  for (auto& [name, handle] : manager->_tooltips) {
    UGUITooltip* tooltip = handle.Get();
    // Hide also reaches tooltips that are already hidden, and their hide callbacks run again.
    if (tooltip && !tooltip->gameObject().IsDestroyPending()) tooltip->Hide();
  }
}

void TooltipManager::ShowTooltip(std::string_view prefabName, const platform::Vector3& position,
                                 const platform::Vector2& offset, RectTransformPresets alignment) {
  ShowFeatureTooltip<UGUITooltip>(prefabName, [&](UGUITooltip& tooltip) { tooltip.Show(position, offset, alignment); });
}

void TooltipManager::Shown(std::string_view prefabName) {
  AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
  TooltipShown.Invoke(std::string(prefabName));
}

}  // namespace ashvale
