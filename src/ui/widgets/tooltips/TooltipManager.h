#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/QuorEvent.h"
#include "core/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/widgets/tooltips/UGUITooltip.h"

namespace ashvale {

// Creates each tooltip template once, on first use, under the tooltip root of the UI panel manager,
// keeps it by template name, and shows or hides the tooltips. Every operation does nothing (or
// answers none) while no manager is in the scene. Main thread only.
class TooltipManager final : public Singleton<TooltipManager> {
 public:
  TooltipManager() : Singleton<TooltipManager>(platform::Ticks::None) {}

  // A tooltip was shown: its template's name.
  static inline QuorEvent<const std::string&> TooltipShown;

  // The tooltip of the template, created on the first request and again once its object is gone.
  static UGUITooltip* GetTooltip(std::string_view prefabName);
  static void HideAllTooltips();
  // Shows a plain tooltip and plays a page-flip sound.
  static void ShowTooltip(std::string_view prefabName, const platform::Vector3& position,
                          const platform::Vector2& offset, RectTransformPresets alignment);

  // The show step every feature tooltip shares: finds the template's tooltip and its component of
  // kind T; when both are there, runs show on it and plays a page-flip sound. Answers the component
  // shown, or none.
  template <class T, class ShowFn>
  static T* ShowFeatureTooltip(std::string_view prefabName, ShowFn&& show) {
    UGUITooltip* tooltip = GetTooltip(prefabName);
    T* component = tooltip ? tooltip->gameObject().template GetComponent<T>() : nullptr;
    if (!component) return nullptr;
    show(*component);
    Shown(prefabName);
    return component;
  }

 private:
  UGUITooltip* GetOrCreateTooltip(std::string_view prefabName);
  // Plays a page-flip sound and tells the listeners.
  static void Shown(std::string_view prefabName);

  std::map<std::string, platform::Handle<UGUITooltip>, std::less<>> _tooltips;
};

}  // namespace ashvale
