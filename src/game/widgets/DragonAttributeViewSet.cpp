/*
 * Lays out a row of attribute badges and decides whether it is visible and what it shows. AddTo
 * builds the badges and the layout switch that Render relies on. The two TryRender methods check
 * the feature switch and their input, then either hide the whole object or activate it and pass
 * the attributes to Render. Render fills the badges but leaves the object's visibility as it is.
 */
#include "game/widgets/DragonAttributeViewSet.h"

#include <string>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIToolkit.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// Centre to centre distance: a badge of 48 and a gap of 4.
constexpr float kBadgeSpacing = 52.0f;
constexpr float kBadgeSize = 48.0f;

float LayoutWidth(int badges) {
  return kBadgeSpacing * static_cast<float>(badges);
}

// The width matters only in the engine UI; a toolkit child gets a name and a position but no size.
platform::GameObject& Child(platform::GameObject& parent, const std::string& name, float x, float width,
                            AttributeBadgeToolkit toolkit) {
  if (toolkit == AttributeBadgeToolkit::Toolkit) {
    platform::GameObject* child = platform::UIToolkit::AddChild(parent);
    child->SetName(name);
    child->transform().SetLocalPosition({x, 0.0f, 0.0f});
    return *child;
  }
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({width, kBadgeSize});
  rect->SetAnchoredPosition({x, 0.0f});
  return *child;
}

std::vector<platform::Handle<DragonAttributeView>> Badges(platform::GameObject& layout, int count,
                                                          AttributeBadgeToolkit toolkit) {
  std::vector<platform::Handle<DragonAttributeView>> badges;
  // Centres the row on the layout: three badges sit at -52, 0 and 52, two at -26 and 26.
  const float first = -kBadgeSpacing * static_cast<float>(count - 1) / 2.0f;
  for (int i = 0; i < count; ++i) {
    platform::GameObject& badge = Child(layout, "Attribute" + std::to_string(i),
                                        first + kBadgeSpacing * static_cast<float>(i), kBadgeSize, toolkit);
    badges.emplace_back(DragonAttributeView::AddTo(badge, toolkit));
  }
  return badges;
}

void Show(const platform::Handle<DragonAttributeView>& badge, bool on) {
  if (DragonAttributeView* view = badge.Get()) UIUtils::SafeSetActive(&view->gameObject(), on);
}

}  // namespace

void DragonAttributeViewSet::InstallFeatureEnabled(std::function<bool()> featureEnabled) {
  ContextSlot<DragonAttributeMissionsSwitch>::Current().featureEnabled = std::move(featureEnabled);
}

// Asked afresh on each call. A set already on screen does not follow a change of the answer until
// one of its TryRender methods runs again.
bool DragonAttributeViewSet::FeatureEnabled() {
  const std::function<bool()>& enabled = ContextSlot<DragonAttributeMissionsSwitch>::Current().featureEnabled;
  return enabled && enabled();
}

DragonAttributeViewSet* DragonAttributeViewSet::AddTo(platform::GameObject& object, AttributeBadgeToolkit toolkit) {
  auto* set = object.AddComponent<DragonAttributeViewSet>();
  set->IsNGUI = toolkit == AttributeBadgeToolkit::Toolkit;
  auto* layouts = object.AddComponent<StateSwitch>();
  layouts->States.clear();
  platform::GameObject& general = Child(object, "Attributes", 0.0f, LayoutWidth(kGeneralBadges), toolkit);
  set->DragonAttributeViews = Badges(general, kGeneralBadges, toolkit);
  if (set->IsNGUI) {
    platform::GameObject& two = Child(object, "TwoAttributes", 0.0f, LayoutWidth(2), toolkit);
    set->DragonAttributeViewsTwoAttributes = Badges(two, 2, toolkit);
    layouts->States.push_back(StateSwitch::StateContainer{"Two", {platform::Handle<platform::GameObject>(&two)}});
  } else {
    // The state exists in both toolkits, but here it holds no objects and Render does not choose
    // it.
    layouts->States.push_back(StateSwitch::StateContainer{"Two", {}});
  }
  layouts->States.push_back(
      StateSwitch::StateContainer{"OneOrThree", {platform::Handle<platform::GameObject>(&general)}});
  set->NumAttributesStateSwitch = layouts;
  // The states must be in the switch before one is chosen; the general layout is the starting one.
  layouts->SetState("OneOrThree");
  return set;
}

// The full list is remembered even when it is longer than the row: of four attributes the first
// three are shown. An empty list switches all general badges off.
void DragonAttributeViewSet::Render(const Attributes& attributes) {
  m_rendered = attributes;
  // In the engine UI two attributes take the general path instead, filling the places at -52 and 0
  // with the third badge off.
  if (IsNGUI && attributes.size() == 2) {
    UIUtils::SafeSetState(NumAttributesStateSwitch, "Two");
    for (std::size_t i = 0; i < 2 && i < DragonAttributeViewsTwoAttributes.size(); ++i) {
      Show(DragonAttributeViewsTwoAttributes[i], true);
      if (DragonAttributeView* view = DragonAttributeViewsTwoAttributes[i].Get()) view->Render(attributes[i]);
    }
    return;
  }
  UIUtils::SafeSetState(NumAttributesStateSwitch, "OneOrThree");
  for (std::size_t i = 0; i < DragonAttributeViews.size(); ++i) {
    const bool within = i < attributes.size();
    Show(DragonAttributeViews[i], within);
    if (DragonAttributeView* view = DragonAttributeViews[i].Get(); view && within) view->Render(attributes[i]);
  }
}

void DragonAttributeViewSet::TryRenderDragonAttributes(const Attributes* attributes) {
  if (!FeatureEnabled() || attributes == nullptr || attributes->empty()) {
    Hide();
    return;
  }
  ShowAndRender(*attributes);
}

void DragonAttributeViewSet::TryRenderMatchObjectDragonAttributes(const MatchObjectDefinition* definition) {
  // This test applies to nests as well: a nest gets further only if its definition also counts as
  // a monster or an egg.
  if (!FeatureEnabled() || definition == nullptr || !(definition->IsAMonsterDef() || definition->IsEgg)) {
    Hide();
    return;
  }
  std::string chainKey = definition->m_locKey_Chain;
  // A nest shows the attributes of the dragon it hatches.
  if (definition->HasCategory(CategoryID::Nests) && definition->TapBehavior) {
    // A nest that creates nothing on tap keeps its own chain key for the lookup below.
    if (const std::optional<std::string> created = definition->TapBehavior->CreateOnTap()) {
      const auto* hatched = MatchObjectDefinition::Definitions.Find(*created);
      // Covers both a name that is not found and an entry that holds no definition.
      if (hatched == nullptr || !*hatched) {
        Hide();
        return;
      }
      chainKey = (*hatched)->m_locKey_Chain;
    }
  }
  // While the breed table is absent no breed can be found, so the set stays hidden.
  const auto& breeds = DragonBreedTable::ChainIdToBreed;
  if (!breeds) {
    Hide();
    return;
  }
  // Breeds are keyed by chain, so definitions with the same chain key show the same attributes.
  const auto breed = breeds->find(chainKey);
  if (breed == breeds->end()) {
    Hide();
    return;
  }
  ShowAndRender(breed->second.attributes);
}

DragonAttributeViewSet::Attributes DragonAttributeViewSet::RenderedAttributes() const {
  return gameObject().activeSelf() ? m_rendered : Attributes{};
}

// Leaves the last rendered list in place; RenderedAttributes checks the active flag and so reports
// none.
void DragonAttributeViewSet::Hide() {
  gameObject().SetActive(false);
}

void DragonAttributeViewSet::ShowAndRender(const Attributes& attributes) {
  gameObject().SetActive(true);
  Render(attributes);
}

}  // namespace ashvale
