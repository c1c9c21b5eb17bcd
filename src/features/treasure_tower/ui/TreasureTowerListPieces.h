#pragma once

// The vertical list the tower's screens are built with: a scroll view over a content rectangle
// grown from the top by a column layout.

#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"

#include <string_view>

namespace ashvale::treasure_tower_pieces {

// The object of a state switch's named state (the switch's own object when it has no such state).
inline platform::GameObject& LookOf(StateSwitch& states, std::string_view name) {
  for (const auto& state : states.States)
    if (state && state->Name == name && !state->GameObjects.empty() && state->GameObjects.front())
      return *state->GameObjects.front().Get();
  return states.gameObject();
}

// The anchored position that puts an engine-UI object at the world position: the canvas lays a rect
// out from its anchored position, so a UI object moves by that, not by its transform.
inline platform::Vector2 AnchoredAt(const platform::RectTransform& rect, const platform::Vector3& world) {
  const platform::Transform& own = rect.gameObject().transform();
  const platform::Vector3 now = own.position();
  const platform::Vector3 scale = own.parent() ? own.parent()->lossyScale() : platform::Vector3::One();
  const float sx = scale.x == 0.0f ? 1.0f : scale.x;
  const float sy = scale.y == 0.0f ? 1.0f : scale.y;
  return rect.anchoredPosition() + platform::Vector2{(world.x - now.x) / sx, (world.y - now.y) / sy};
}

// Moves the object to the world position over the time: by its anchored position when it is an
// engine-UI object, else by its transform.
inline std::shared_ptr<platform::Tweener> MoveTo(platform::GameObject& object, const platform::Vector3& world, float seconds) {
  if (auto* rect = object.GetComponent<platform::RectTransform>())
    return platform::Tweening::AnchorPosTo(*rect, AnchoredAt(*rect, world), seconds);
  return platform::Tweening::MoveTo(object, world, seconds);
}

inline QVScrollView* VerticalList(platform::GameObject& parent, const char* name, float x, float y, float width,
                                  float height, bool horizontalList = false) {
  platform::GameObject& view = template_pieces::EngineChild(parent, name, x, y, width, height);
  view.AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
  platform::GameObject* content = parent.engine().CreateGameObject("Content", &view.transform());
  auto* contentRect = content->AddComponent<platform::RectTransform>();
  if (horizontalList) {
    contentRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    contentRect->SetPivot({0.0f, 0.5f});
  } else {
    contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect->SetPivot({0.5f, 1.0f});
  }
  contentRect->SetSizeDelta({0.0f, 0.0f});
  auto* fitter = content->AddComponent<platform::ContentSizeFitter>();
  if (horizontalList) {
    fitter->horizontalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
    auto* row = content->AddComponent<platform::HorizontalLayoutGroup>();
    row->spacing = 12.0f;
    row->childForceExpandWidth = row->childForceExpandHeight = false;
  } else {
    fitter->verticalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
    auto* column = content->AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 12.0f;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
  }
  auto* list = view.AddComponent<QVScrollView>();
  list->content = contentRect;
  list->horizontal = horizontalList;
  list->vertical = !horizontalList;
  list->BufferElements = 1;
  return list;
}

}  // namespace ashvale::treasure_tower_pieces
