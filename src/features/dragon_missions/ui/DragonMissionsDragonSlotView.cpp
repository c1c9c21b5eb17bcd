/*
 * Shows dragons in a slot and in two kinds of list card, one for the player's own dragons and one
 * for dragons for hire. The slot is a small state machine: its setters store copies of the dragon,
 * set the state and flags, and finish with Render, which draws from those fields alone. The cards
 * instead take their data from the scroll view element and keep it in _data, so that a later tap
 * can hand the dragon to the callback. Buttons, switches and labels are wired in the
 * RegisterTemplate methods.
 */
#include "features/dragon_missions/ui/DragonMissionsDragonSlotView.h"

#include <string>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Monster.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapManager.h"
#include "features/dragon_missions/ui/HubPieces.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeView.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using namespace hub_pieces;
using Slot = DragonMissionsDragonSlotView;

std::string Localise(const std::string& term) {
  return DragonMissionsBeacon::Services().localise(term);
}

// A dragon without a prefab name gives an empty string, which the icon code treats as nothing to
// draw.
std::string PrefabOf(const SaveData_DrawnObject& dragon) {
  return dragon.m_prefabName.value_or("");
}

std::string PrefabOf(const DragonForHire& dragon) {
  // The definition is optional for a hire, so it is tested before its prefab name is read.
  return dragon.DragonDefinition ? dragon.DragonDefinition->PrefabName : std::string();
}

std::string ReplaceFirst(std::string text, const std::string& token, const std::string& with) {
  // Replaces the first match only and returns the text unchanged if the token is absent: "Level
  // {0}" with "{0}" and "7" becomes "Level 7". The text is taken by value, so the caller's string
  // is not altered.
  if (const std::size_t at = text.find(token); at != std::string::npos) text.replace(at, token.size(), with);
  return text;
}

// A list card's own rect and the layout element its scroll view reads its size from.
void SizeCard(platform::GameObject& root, platform::Vector2 size) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta(size);
  auto* layout = root.AddComponent<platform::LayoutElement>();
  // Equal minimum and preferred sizes ask the layout for exactly the card's own size.
  layout->minWidth = layout->preferredWidth = size.x;
  layout->minHeight = layout->preferredHeight = size.y;
}

// The icon of a card's dragon: shadows removed, on the HUD layer, tweens killed, particles removed,
// masked.
void RenderCardIcon(const platform::Handle<Component_UGUI_DrawnObjectIcon>& booth, const std::string& prefab) {
  Component_UGUI_DrawnObjectIcon* icon = booth.Get();
  // An empty prefab builds nothing here, whereas the slot's RenderDragonIcon also switches the
  // icon object off.
  if (!icon || prefab.empty()) return;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.sortingLayer = "HUD";
  options.sortingOrder = 1;
  options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
  options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
  options.applyMask = true;
  // Cards and slots use different scales from the map manager: DragonIconScale here,
  // DragonDrawnObjectScale in the slot.
  options.scale = DragonMissionsWorldMapManager::DragonIconScale();
  icon->CreateLayeredObject(prefab, options);
}

}  // namespace

// --- Slot view

const char* Slot::StateName(State state) {
  switch (state) {
    case State::Selected:
      return "Selected";
    case State::Assigned:
      return "Assigned";
    case State::Empty:
      break;
  }
  // Empty, or a value outside the enum, ends here, so the result is always one of the three look
  // names in the template.
  return "Empty";
}

DragonMissionDragonAttribute Slot::RequiredAttribute() const {
  // Unset means the slot has no configuration. It is distinct from Any, which is a configured
  // requirement that Render shows without a glow.
  return _slotConfig ? _slotConfig->DragonAttribute : DragonMissionDragonAttribute::Unset;
}

void Slot::Init(const DragonMissionDragonSlot* slotConfig, std::function<void(Slot&)> onTap, std::int32_t index) {
  // The configuration is copied, so the caller's object may go away afterwards. A null one clears
  // the copy, and RequiredAttribute then reports Unset.
  _slotConfig = slotConfig ? std::optional<DragonMissionDragonSlot>(*slotConfig) : std::nullopt;
  _onTapCallback = std::move(onTap);
  SlotIndex = index;
  // Init does not reset the state or the dragons, so this redraws whatever the slot already holds;
  // SetEmpty is the call that clears it.
  Render(Fade::No);
}

void Slot::SetEmpty() {
  // Clears the pending and the committed dragon of both kinds, but keeps the configuration,
  // callback and index, so the slot can be tapped and filled again without another Init.
  _state = State::Empty;
  _isHired = false;
  _isAutoFill = false;
  SelectedDragon.reset();
  AssignedDragon.reset();
  SelectedHiredDragon.reset();
  AssignedHiredDragon.reset();
  Render(Fade::No);
}

void Slot::SetSelectedDragon(const SaveData_DrawnObject* dragon, Fade fade) {
  // Null is a valid argument: the slot is then open with nothing chosen, and Render hides the
  // icon. The assigned copies are not touched, so choosing does not by itself discard them.
  SelectedDragon = dragon ? std::optional<SaveData_DrawnObject>(*dragon) : std::nullopt;
  SelectedHiredDragon.reset();
  _state = State::Selected;
  // One flag serves both the pending and the committed dragon, so each setter writes it along with
  // _state, before Render picks its source by the two.
  _isHired = false;
  Render(fade);
}

void Slot::SetSelectedHiredDragon(const DragonForHire* dragon, Fade fade) {
  SelectedHiredDragon = dragon ? std::optional<DragonForHire>(*dragon) : std::nullopt;
  // Clears the own pending dragon, so at most one of the two pending copies is ever set.
  SelectedDragon.reset();
  _state = State::Selected;
  _isHired = true;
  Render(fade);
}

void Slot::SetAssignedDragon(const SaveData_DrawnObject& dragon, bool isAutoFill) {
  // After this only AssignedDragon holds a value. The three other copies are cleared so that no
  // earlier choice lingers behind the committed one.
  SelectedDragon.reset();
  SelectedHiredDragon.reset();
  AssignedDragon = dragon;
  AssignedHiredDragon.reset();
  _isHired = false;
  _state = State::Assigned;
  _isAutoFill = isAutoFill;
  Render(Fade::No);
}

void Slot::SetAssignedHiredDragon(const DragonForHire& dragon) {
  // Mirror image of SetAssignedDragon: of the four copies, only AssignedHiredDragon remains set.
  SelectedDragon.reset();
  SelectedHiredDragon.reset();
  AssignedHiredDragon = dragon;
  AssignedDragon.reset();
  _state = State::Assigned;
  _isHired = true;
  Render(Fade::No);
}

void Slot::HideDragons() {
  // Hides just the icon objects and leaves the state and the dragons in place, which is why
  // ShowDragons can restore the picture with a plain Render. Any other call that renders a dragon
  // brings its icon back too.
  if (Component_UGUI_DrawnObjectIcon* icon = SelectedDragonIcon.Get()) icon->gameObject().SetActive(false);
  if (Component_UGUI_DrawnObjectIcon* icon = AssignedDragonIcon.Get()) icon->gameObject().SetActive(false);
}

void Slot::ShowDragons() {
  // Drawn without the fade, so bringing the dragons back does not replay the light rays.
  Render(Fade::No);
}

void Slot::SetTapArrowVisible(bool visible) {
  UIUtils::SafeSetActive(TapArrow, visible);
}

void Slot::BT_OnAddDragonTapped() {
  // The arrow goes before the callback runs, so a callback that shows it again has the last word.
  // It is hidden even when no callback is set.
  SetTapArrowVisible(false);
  if (_onTapCallback) _onTapCallback(*this);
}

void Slot::RenderDragonIcon(const platform::Handle<Component_UGUI_DrawnObjectIcon>& handle,
                            const std::string& prefabName, float alpha) {
  Component_UGUI_DrawnObjectIcon* icon = handle.Get();
  if (!icon) return;
  if (prefabName.empty()) {
    // No prefab means no dragon to show, so the whole object is switched off and an earlier dragon
    // cannot stay visible.
    icon->gameObject().SetActive(false);
    return;
  }
  // Undoes an earlier HideDragons or an earlier empty prefab; without it a new dragon would be
  // built on an inactive object.
  icon->gameObject().SetActive(true);
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.removeShadows = true;
  options.sortingLayer = "HUD";
  options.sortingOrder = 1;
  options.scale = DragonMissionsWorldMapManager::DragonDrawnObjectScale();
  icon->CreateLayeredObject(prefabName, options);
  // Committed dragons are drawn at alpha 1, pending ones at k_selectedAlpha, so the two can be
  // told apart.
  icon->SetAlpha(alpha);
}

void Slot::Render(Fade fade) {
  UIUtils::SafeSetState(SlotStateSwitch, StateName(_state));
  // Without a configuration the badge and glow keep the look they have; the template starts the
  // glow switched off.
  if (DragonAttributeView* view = AttributeView.Get(); view && _slotConfig) {
    view->Render(_slotConfig->DragonAttribute);
    // Any still gets its badge, but only a requirement other than Any lights the glow.
    UIUtils::SafeSetActive(AttributeGlowVFX, _slotConfig->DragonAttribute != DragonMissionDragonAttribute::Any);
  }
  if (_state == State::Assigned) {
    UIUtils::SafeSetState(AssignedStateSwitch, _isHired ? "Hired" : "NotHired");
    // The flag picks the source, and the optional is still tested before it is read. If it is
    // empty the prefab is too, and RenderDragonIcon hides the icon.
    const std::string prefab = _isHired ? (AssignedHiredDragon ? PrefabOf(*AssignedHiredDragon) : std::string())
                                        : (AssignedDragon ? PrefabOf(*AssignedDragon) : std::string());
    RenderDragonIcon(AssignedDragonIcon, prefab, 1.0f);
    if (_isHired) {
      const bool hired = AssignedHiredDragon.has_value();
      UIUtils::SafeSetLiteralText(HireGemCostLabel, hired ? std::to_string(AssignedHiredDragon->GetPremiumCost()) : "");
      // The power needs both a hired dragon and its definition, while the cost above needs only
      // the dragon. A hire without a definition therefore shows its cost and a blank power.
      UIUtils::SafeSetLiteralText(HireDragonPowerLabel,
                                  hired && AssignedHiredDragon->DragonDefinition
                                      ? std::to_string(AssignedHiredDragon->DragonDefinition->DragonPower)
                                      : "");
    } else {
      // The definition is held by shared pointer while its power is read; with no dragon or no
      // definition the label is blanked.
      const std::shared_ptr<const MatchObjectDefinition> definition =
          AssignedDragon ? AssignedDragon->Definition() : nullptr;
      UIUtils::SafeSetLiteralText(AssignedDragonPowerLabel, definition ? std::to_string(definition->DragonPower) : "");
    }
  } else if (_state == State::Selected) {
    const std::string prefab = _isHired ? (SelectedHiredDragon ? PrefabOf(*SelectedHiredDragon) : std::string())
                                        : (SelectedDragon ? PrefabOf(*SelectedDragon) : std::string());
    RenderDragonIcon(SelectedDragonIcon, prefab, k_selectedAlpha);
    // The rays are animated only for Fade::Yes. Otherwise the group's alpha is left as it stands,
    // so redrawing a pending dragon does not restart the effect.
    if (platform::CanvasGroup* rays = SelectedDragonLightRaysCG.Get(); rays && fade == Fade::Yes) {
      rays->SetAlpha(0.0f);
      // The tween goes on calling after Render has returned, so its callback captures a handle
      // rather than the raw pointer, which could dangle once the rays are destroyed.
      const platform::Handle<platform::CanvasGroup> handle(rays);
      platform::Tweening::Value(rays->gameObject(), 0.0f, 1.0f, k_lightRaysFadeSeconds, platform::Ease::Linear,
                                [handle](float alpha) { UIUtils::SafeSetAlpha(handle, alpha); });
    }
  }
}

void Slot::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{220.0f, 260.0f};
    root.AddComponent<platform::RectTransform>()->SetSizeDelta(kSize);
    auto* slot = root.AddComponent<Slot>();
    // The names must stay the same as those StateName returns, because Render passes its result to
    // this switch.
    StateSwitch* states = StateLooks(root, "SlotStateSwitch", {"Empty", "Selected", "Assigned"}, {0.0f, 0.0f}, kSize);
    slot->SlotStateSwitch = states;
    // Each of the three looks has its own button, but all lead to BT_OnAddDragonTapped; the
    // callback can tell adding from replacing by the slot it receives.
    ButtonOn<&Slot::BT_OnAddDragonTapped>(*LookOf(*states, "Empty"), "BT_AddDragon", {0.0f, 0.0f}, kSize, slot,
                                          "DM_Slot_Add");
    platform::GameObject* selected = LookOf(*states, "Selected");
    platform::GameObject& rays =
        Picture(*selected, "SelectedDragonLightRays", {0.0f, 0.0f}, kSize, "DM_Slot_Rays").gameObject();
    // The group is added to the rays' own object, so fading it does not touch the dragon icon
    // beside it.
    slot->SelectedDragonLightRaysCG = rays.AddComponent<platform::CanvasGroup>();
    slot->SelectedDragonIcon = Part(*selected, "SelectedDragonIcon", {0.0f, 0.0f}, {200.0f, 200.0f})
                                   .AddComponent<Component_UGUI_DrawnObjectIcon>();
    ButtonOn<&Slot::BT_OnAddDragonTapped>(*selected, "BT_ChangeDragon", {0.0f, -110.0f}, {200.0f, 40.0f}, slot);
    platform::GameObject* assigned = LookOf(*states, "Assigned");
    slot->AssignedDragonIcon = Part(*assigned, "AssignedDragonIcon", {0.0f, 0.0f}, {200.0f, 200.0f})
                                   .AddComponent<Component_UGUI_DrawnObjectIcon>();
    // Sits inside the "Assigned" look: "Hired" holds the power and gem cost labels, "NotHired" the
    // power alone. Render passes these two names.
    StateSwitch* hired =
        StateLooks(*assigned, "AssignedStateSwitch", {"Hired", "NotHired"}, {0.0f, -110.0f}, {200.0f, 40.0f});
    slot->AssignedStateSwitch = hired;
    slot->HireDragonPowerLabel =
        Label(*LookOf(*hired, "Hired"), "HireDragonPowerLabel", {-50.0f, 0.0f}, {100.0f, 40.0f});
    slot->HireGemCostLabel = Label(*LookOf(*hired, "Hired"), "HireGemCostLabel", {50.0f, 0.0f}, {100.0f, 40.0f});
    slot->AssignedDragonPowerLabel = Label(*LookOf(*hired, "NotHired"), "AssignedDragonPowerLabel", {0.0f, 0.0f});
    ButtonOn<&Slot::BT_OnAddDragonTapped>(*assigned, "BT_ReplaceDragon", {0.0f, 0.0f}, {200.0f, 200.0f}, slot,
                                          "UI_Clear");
    // The badge, and the glow and arrow below, hang from the root rather than from one look, since
    // the requirement and the hint are not tied to a single state.
    platform::GameObject& badge = Part(root, "AttributeView", {0.0f, 110.0f}, {60.0f, 60.0f});
    slot->AttributeView = DragonAttributeView::AddTo(badge, AttributeBadgeToolkit::EngineUI);
    // The glow over the slot lets the taps through to its buttons.
    platform::Image& glowImage = Picture(root, "AttributeGlowVFX", {0.0f, 0.0f}, kSize, "DM_Slot_Glow");
    glowImage.SetRaycastTarget(false);
    platform::GameObject& glow = glowImage.gameObject();
    glow.SetActive(false);
    slot->AttributeGlowVFX = &glow;
    platform::GameObject& arrow = Picture(root, "TapArrow", {0.0f, 160.0f}, {60.0f, 60.0f}, "UI_TapArrow").gameObject();
    // Starts hidden and appears only through SetTapArrowVisible(true); a tap on the slot hides it
    // again.
    arrow.SetActive(false);
    slot->TapArrow = &arrow;
  });
}

// --- Own dragon card

bool DragonMissionsDragonCardData::Equals(const QVScrollViewElementData& other) const {
  const auto* card = dynamic_cast<const DragonMissionsDragonCardData*>(&other);
  // Cards match by the dragon's guid, not by its address, so a reloaded copy still counts as the
  // same dragon. A card without a dragon equals nothing, not even itself.
  return card && Dragon && card->Dragon && Dragon->m_guid == card->Dragon->m_guid;
}

void DragonMissionsDragonCard::Render() {
  _data = std::dynamic_pointer_cast<DragonMissionsDragonCardData>(Data());
  if (!_data || !_data->Dragon) {
    // Drops data that has no dragon, so a tap on this card finds nothing to report.
    _data = nullptr;
    return;
  }
  const SaveData_DrawnObject& dragon = *_data->Dragon;
  const std::shared_ptr<const MatchObjectDefinition> definition = dragon.Definition();
  UIUtils::SafeSetText(DragonTypeLabel, definition ? definition->NameShort() : std::string());
  UIUtils::SafeSetState(SelectedStateSwitch, _data->IsCurrentlySelected ? "Selected" : "Unselected");
  const DragonMissionsManager* manager = DragonMissionsBeacon::Services().manager();
  // Without a manager there is nobody to ask, and the dragon counts as available.
  const bool available = !manager || manager->IsDragonAvailable(&dragon);
  // Being unavailable takes precedence: a dragon that is both unavailable and already selected
  // gets the unavailable text. In either case the reason takes the place of the dragon's name.
  if (!available || _data->IsAlreadySelected) {
    UIUtils::SafeSetActive(UnavailabilityScrim, true);
    UIUtils::SafeSetText(DragonNameLabel,
                         Localise(available ? "Dialogs/DragonMissions_MissionDetails_AlreadySelected"
                                            : "Dialogs/DragonMissions_MissionDetails_DragonUnavailable"));
  } else {
    std::string name;
    // The name lives in the monster data; a dragon without that data, or without a name in it,
    // gets an empty label.
    if (dragon.m_monsterData) name = SaveData_Monster(*dragon.m_monsterData).m_name.value_or("");
    UIUtils::SafeSetLiteralText(DragonNameLabel, name);
    // Switched off explicitly, because the same card may have drawn an unavailable dragon before.
    UIUtils::SafeSetActive(UnavailabilityScrim, false);
  }
  RenderCardIcon(VideoBooth, PrefabOf(dragon));
  if (DragonAttributeViewSet* views = AttributeViews.Get())
    views->TryRenderMatchObjectDragonAttributes(definition.get());
  // The localised pattern carries "{0}" for the level: at level 7, "Level {0}" reads "Level 7".
  // Without a definition the token is replaced by nothing, so it never shows on screen.
  UIUtils::SafeSetText(DragonLevelLabel,
                       ReplaceFirst(Localise("Script/ObjectLevelLabel_WithNumber"), "{0}",
                                    definition ? std::to_string(definition->VisibleLevel) : std::string()));
  UIUtils::SafeSetLiteralText(DragonPowerLabel, definition ? std::to_string(definition->DragonPower) : std::string());
}

void DragonMissionsDragonCard::BT_OnDragonCardTapped() {
  // _data is null until a Render has found a dragon, so an early tap is ignored.
  if (_data && _data->Dragon && _data->OnDragonCardTapped) _data->OnDragonCardTapped(*_data->Dragon);
}

void DragonMissionsDragonCard::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{240.0f, 320.0f};
    // The root gets its rect and layout size first, and the button and looks below are built to
    // the same kSize.
    SizeCard(root, kSize);
    auto* card = root.AddComponent<DragonMissionsDragonCard>();
    ButtonOn<&DragonMissionsDragonCard::BT_OnDragonCardTapped>(root, "BT_Card", {0.0f, 0.0f}, kSize, card,
                                                               "DM_DragonCard");
    card->SelectedStateSwitch =
        StateLooks(root, "SelectedStateSwitch", {"Selected", "Unselected"}, {0.0f, 0.0f}, kSize);
    card->VideoBooth =
        Part(root, "VideoBooth", {0.0f, 40.0f}, {200.0f, 180.0f}).AddComponent<Component_UGUI_DrawnObjectIcon>();
    card->DragonNameLabel = Label(root, "DragonNameLabel", {0.0f, -80.0f}, {220.0f, 36.0f});
    card->DragonTypeLabel = Label(root, "DragonTypeLabel", {0.0f, -115.0f}, {220.0f, 30.0f});
    card->DragonLevelLabel = Label(root, "DragonLevelLabel", {-60.0f, 140.0f}, {100.0f, 30.0f});
    card->DragonPowerLabel = Label(root, "DragonPowerLabel", {60.0f, 140.0f}, {100.0f, 30.0f});
    platform::GameObject& attributes = Part(root, "AttributeViews", {0.0f, -145.0f}, {200.0f, 30.0f});
    card->AttributeViews = DragonAttributeViewSet::AddTo(attributes, AttributeBadgeToolkit::EngineUI);
    // Made after the card's button and labels and as large as the card, so that it covers all of
    // them.
    platform::GameObject& scrim = Picture(root, "UnavailabilityScrim", {0.0f, 0.0f}, kSize, "DM_Scrim").gameObject();
    // The scrim takes the taps on a dragon that cannot go.
    scrim.SetActive(false);
    card->UnavailabilityScrim = &scrim;
  });
}

// --- Hire card

bool DragonMissionsDragonForHireCardData::Equals(const QVScrollViewElementData& other) const {
  const auto* card = dynamic_cast<const DragonMissionsDragonForHireCardData*>(&other);
  // Compares the DragonForHire members themselves, with no guid involved. A card whose member is
  // empty equals nothing, even another empty one.
  return card && DragonForHire && card->DragonForHire == DragonForHire;
}

void DragonMissionsDragonForHireCard::Render() {
  _data = std::dynamic_pointer_cast<DragonMissionsDragonForHireCardData>(Data());
  if (!_data || !_data->DragonForHire) {
    // As on the own dragon card, data without a dragon is dropped so that taps stay silent.
    _data = nullptr;
    return;
  }
  const DragonForHire& hire = *_data->DragonForHire;
  // A plain pointer is enough here: the hire owns its definition, and _data keeps the hire's card
  // data alive. It may be null, in which case type and power are blanked.
  const MatchObjectDefinition* definition = hire.DragonDefinition.get();
  UIUtils::SafeSetLiteralText(DragonNameText, hire.Name);
  UIUtils::SafeSetText(DragonDetailsText, definition ? definition->NameShort() : std::string());
  UIUtils::SafeSetState(SelectedStateSwitch, _data->IsCurrentlySelected ? "Selected" : "Unselected");
  RenderCardIcon(VideoBooth, PrefabOf(hire));
  if (DragonAttributeViewSet* views = AttributeViews.Get()) views->TryRenderMatchObjectDragonAttributes(definition);
  // The price comes from the hire, not from the definition, so it is shown even when the
  // definition is missing.
  UIUtils::SafeSetLiteralText(GemCostLabel, std::to_string(hire.GetPremiumCost()));
  UIUtils::SafeSetLiteralText(DragonPowerLabel, definition ? std::to_string(definition->DragonPower) : std::string());
}

void DragonMissionsDragonForHireCard::BT_OnDragonCardTapped() {
  // Passes on the hire itself, which is the type SetSelectedHiredDragon and SetAssignedHiredDragon
  // take.
  if (_data && _data->DragonForHire && _data->OnDragonCardTapped) _data->OnDragonCardTapped(*_data->DragonForHire);
}

void DragonMissionsDragonForHireCard::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    constexpr platform::Vector2 kSize{240.0f, 320.0f};
    SizeCard(root, kSize);
    auto* card = root.AddComponent<DragonMissionsDragonForHireCard>();
    ButtonOn<&DragonMissionsDragonForHireCard::BT_OnDragonCardTapped>(root, "BT_Card", {0.0f, 0.0f}, kSize, card,
                                                                      "DM_HireCard");
    card->SelectedStateSwitch =
        StateLooks(root, "SelectedStateSwitch", {"Selected", "Unselected"}, {0.0f, 0.0f}, kSize);
    card->VideoBooth =
        Part(root, "VideoBooth", {0.0f, 40.0f}, {200.0f, 180.0f}).AddComponent<Component_UGUI_DrawnObjectIcon>();
    card->DragonNameText = Label(root, "DragonNameText", {0.0f, -80.0f}, {220.0f, 36.0f});
    card->DragonDetailsText = Label(root, "DragonDetailsText", {0.0f, -115.0f}, {220.0f, 30.0f});
    // Follows the own dragon card's layout, with the gem cost in the place where that card shows
    // the level. There is no scrim, since Render makes no availability check for hires.
    card->GemCostLabel = Label(root, "GemCostLabel", {-60.0f, 140.0f}, {100.0f, 30.0f});
    card->DragonPowerLabel = Label(root, "DragonPowerLabel", {60.0f, 140.0f}, {100.0f, 30.0f});
    platform::GameObject& attributes = Part(root, "AttributeViews", {0.0f, -145.0f}, {200.0f, 30.0f});
    card->AttributeViews = DragonAttributeViewSet::AddTo(attributes, AttributeBadgeToolkit::EngineUI);
  });
}

}  // namespace ashvale
