/*
 * Builds and drives a badge that shows one dragon attribute at a time. One name table supplies the
 * state names, the child names and the sprite names, so AddTo and Render agree on them through
 * AttributeName's table. AddTo must come first, because Render only switches between the states
 * prepared there.
 */
#include "game/widgets/DragonAttributeView.h"

#include <array>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Attribute = DragonMissionDragonAttribute;

// The order here is the order of the states and child objects. A new attribute needs an entry and
// a larger array size; without the entry it has no name and no state.
constexpr std::array<std::pair<Attribute, std::string_view>, 11> kNames{{
    {Attribute::Unset, "Unset"},
    {Attribute::Any, "Any"},
    {Attribute::Fire, "Fire"},
    {Attribute::Plant, "Plant"},
    {Attribute::Water, "Water"},
    {Attribute::Earth, "Earth"},
    {Attribute::Fairy, "Fairy"},
    {Attribute::Crystal, "Crystal"},
    {Attribute::Toxic, "Toxic"},
    {Attribute::Light, "Light"},
    {Attribute::Cosmic, "Cosmic"},
}};

constexpr float kBadgeSize = 48.0f;
constexpr int kBadgeDepth = 40;

}  // namespace

// The view points at a string literal, so callers may keep it for as long as they like.
std::string_view DragonAttributeView::AttributeName(DragonMissionDragonAttribute attribute) {
  for (const auto& [value, name] : kNames)
    if (value == attribute) return name;
  return {};
}

// Adds a new state switch and view without looking for existing ones, so it is meant to be called
// once per object.
DragonAttributeView* DragonAttributeView::AddTo(platform::GameObject& object, AttributeBadgeToolkit toolkit) {
  auto* states = object.AddComponent<StateSwitch>();
  states->States.clear();
  for (const auto& [value, name] : kNames) {
    StateSwitch::StateContainer container{std::string(name), {}};
    if (value != Attribute::Unset) {
      // Fire gives "DragonAttribute_Fire", which must match the name of the sprite.
      const std::string sprite = kSpritePrefix + std::string(name);
      platform::GameObject* icon = nullptr;
      if (toolkit == AttributeBadgeToolkit::Toolkit) {
        auto* widget = platform::UIToolkit::AddWidget<platform::UISprite>(object, kBadgeDepth);
        widget->SetSpriteName(sprite);
        widget->SetDimensions(static_cast<int>(kBadgeSize), static_cast<int>(kBadgeSize));
        icon = &widget->gameObject();
      } else {
        icon = object.engine().CreateGameObject(std::string(name), &object.transform());
        icon->AddComponent<platform::RectTransform>()->SetSizeDelta({kBadgeSize, kBadgeSize});
        icon->AddComponent<platform::Image>()->SetSprite(sprite);
      }
      icon->SetName(std::string(name));
      // No state is chosen here, so each icon starts hidden and the badge stays blank until the
      // first Render.
      icon->SetActive(false);
      container.GameObjects.emplace_back(icon);
    }
    states->States.emplace_back(std::move(container));
  }
  auto* view = object.AddComponent<DragonAttributeView>();
  view->StateSwitchRef = states;
  return view;
}

// The value is recorded as requested, even one that has no name in the table.
void DragonAttributeView::Render(DragonMissionDragonAttribute attribute) {
  m_rendered = attribute;
  UIUtils::SafeSetState(StateSwitchRef, std::string(AttributeName(attribute)));
}

}  // namespace ashvale
