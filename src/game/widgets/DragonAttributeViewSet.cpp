#include "game/widgets/DragonAttributeViewSet.h"

#include "platform/engine/GameObject.h"

namespace ashvale {

void DragonAttributeViewSet::InstallAttributesOf(AttributesOf attributesOf) { s_attributesOf = std::move(attributesOf); }

void DragonAttributeViewSet::Reset() { s_attributesOf = nullptr; }

void DragonAttributeViewSet::TryRenderMatchObjectDragonAttributes(const MatchObjectDefinition& definition) {
  std::optional<std::vector<std::string>> attributes = s_attributesOf ? s_attributesOf(definition) : std::nullopt;
  if (!attributes) {
    m_rendered.clear();
    gameObject().SetActive(false);
    return;
  }
  m_rendered = std::move(*attributes);
  gameObject().SetActive(true);
}

}  // namespace ashvale
