#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace ashvale {

// An engine-UI icon that shows a board object as a layered picture. Headless, it keeps the template
// shown, how it is layered and the scale its rule gave.
class Component_UGUI_DrawnObjectIcon final : public platform::Component {
 public:
  // The scale of the icon, from the template's name (none: 1).
  using ScaleRule = std::function<float(std::string_view prefabName)>;

  Component_UGUI_DrawnObjectIcon() : platform::Component(platform::Ticks::None) {}

  void CreateLayeredObject(std::string_view prefabName, bool removeShadows, std::string_view sortingLayer,
                           const ScaleRule& scaleRule, int sortingOrder, bool applyMask) {
    m_prefabName = std::string(prefabName);
    m_removeShadows = removeShadows;
    m_sortingLayer = std::string(sortingLayer);
    m_sortingOrder = sortingOrder;
    m_applyMask = applyMask;
    m_scale = scaleRule ? scaleRule(prefabName) : 1.0f;
    ++m_createCount;
  }
  // Destroys the icon object.
  void Unload() { m_prefabName.clear(); }

  bool HasIcon() const { return !m_prefabName.empty(); }
  const std::string& PrefabName() const { return m_prefabName; }
  bool RemoveShadows() const { return m_removeShadows; }
  const std::string& SortingLayer() const { return m_sortingLayer; }
  int SortingOrder() const { return m_sortingOrder; }
  bool ApplyMask() const { return m_applyMask; }
  float Scale() const { return m_scale; }
  int CreateCount() const { return m_createCount; }

 private:
  std::string m_prefabName;
  bool m_removeShadows = false;
  std::string m_sortingLayer;
  int m_sortingOrder = 0;
  bool m_applyMask = false;
  float m_scale = 1.0f;
  int m_createCount = 0;
};

}  // namespace ashvale
