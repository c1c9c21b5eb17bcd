#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace ashvale {

class MatchObjectDefinition;

// The dragon attributes of a board object shown on a screen: shown with the breed's attributes while
// dragon missions are enabled and the object is a dragon or an egg of a known breed (a nest counting
// as what it makes), hidden otherwise. Dragon missions answer which attributes an object has
// (InstallAttributesOf); until they do, the set stays hidden.
class DragonAttributeViewSet final : public platform::Component {
 public:
  // The attributes of the object's breed, or none when missions are off or it has no breed.
  using AttributesOf = std::function<std::optional<std::vector<std::string>>(const MatchObjectDefinition&)>;
  static void InstallAttributesOf(AttributesOf attributesOf);
  static void Reset();

  DragonAttributeViewSet() : platform::Component(platform::Ticks::None) {}

  void TryRenderMatchObjectDragonAttributes(const MatchObjectDefinition& definition);
  // The attributes rendered last (empty while hidden).
  const std::vector<std::string>& RenderedAttributes() const { return m_rendered; }

  std::unique_ptr<platform::Component> CloneComponent() const override {
    return std::make_unique<DragonAttributeViewSet>();
  }

 private:
  static inline AttributesOf s_attributesOf;
  std::vector<std::string> m_rendered;
};

}  // namespace ashvale
