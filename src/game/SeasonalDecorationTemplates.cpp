#include "game/SeasonalDecorationTemplates.h"

#include <memory>
#include <string>

#include "board/DrawnObject.h"
#include "board/SeasonalDecorations.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/BoardObjectIdles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

namespace {

platform::GameObject* Child(platform::GameObject& parent, const char* name, platform::Vector3 local) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->transform().SetLocalPosition(local);
  return child;
}

// The globe with its two inner edges and its flakes. It is built switched off and switched on
// whole, so the globe finds its flakes and each flake its globe when they wake.
void BuildGlobe(platform::GameObject& decoration) {
  platform::GameObject* globe = Child(decoration, SeasonalDecorationTemplates::k_globeName, {0.0f, 0.2f, 0.0f});
  globe->SetActive(false);
  const float radius = SeasonalDecorationTemplates::k_globeRadius;
  platform::GameObject* left = Child(*globe, "Side_Left", {-radius, 0.0f, 0.0f});
  platform::GameObject* right = Child(*globe, "Side_Right", {radius, 0.0f, 0.0f});
  auto* system = globe->AddComponent<SnowGlobeSnowSystem>();
  system->m_sideMarker_left = left;
  system->m_sideMarker_right = right;
  for (int i = 0; i < SeasonalDecorationTemplates::k_flakeCount; ++i) {
    // Spread over the lower half of the globe, inside its wall.
    const float x = radius * 0.6f * (static_cast<float>(i) / (SeasonalDecorationTemplates::k_flakeCount - 1) - 0.5f) * 2.0f;
    platform::GameObject* flake = Child(*globe, "Snow", {x, -radius * 0.4f, 0.0f});
    flake->AddComponent<platform::SpriteRenderer>();
    flake->AddComponent<SnowGlobeSnowParticle>();
  }
  globe->SetActive(true);
}

}  // namespace

void SeasonalDecorationTemplates::RegisterFor(platform::Engine& engine) {
  const auto* found = MatchObjectDefinition::Definitions.Find(k_snowGlobePrefab);
  if (!found || !*found || engine.HasTemplate(k_snowGlobePrefab)) return;
  std::shared_ptr<const MatchObjectDefinition> bound = *found;
  engine.RegisterTemplate(k_snowGlobePrefab, [bound](platform::GameObject& go) {
    go.AddComponent<DrawnObject>()->SetDefinition(bound);
    BoardObjectIdles::AttachTo(go, *bound);
    BuildGlobe(go);
    platform::GameObject* hat = Child(go, k_hatName, {0.0f, 0.6f, 0.0f});
    hat->AddComponent<platform::SpriteRenderer>();
    hat->AddComponent<ChristmasHat>();
  });
}

}  // namespace ashvale
