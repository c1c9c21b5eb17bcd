/*
 * Draws earned rewards in two forms, a list card with name, rarity and tap handling, and a plainer
 * tile with icon and amount, and supplies the text helpers they and other screens use. Both forms
 * start an icon load from the reward's prefab and finish in a load callback that moves the icon's
 * sorting group to the HUD layer. The card reads its reward from the list's data object, while the
 * tile is handed one directly. Each unloads its icon when done, the card on deactivation and the
 * tile through Cleanup.
 */
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"

#include <memory>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/treasure_tower/TreasureTowerConfig.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SortingGroup.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

namespace treasure_tower_text {

// The search resumes behind the inserted value, so a value that itself contains "{0}" is not
// expanded again and the loop ends. Filling "{0}/{0}" with "12" gives "12/{0}" first, then
// searches from position 2, finds the next mark at 3 and ends with "12/12".
std::string Fill(std::string text, const std::string& value) {
  for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
    text.replace(at, 3, value);
  return text;
}

std::string Term(const char* term) { return ScriptLocalization::Get(term); }

std::string Term(const char* term, const std::string& value) { return Fill(ScriptLocalization::Get(term), value); }

// The name must be one of the states the card's RarityStateSwitch is built with in
// RegisterTemplate.
std::string RarityState(TreasureTowerRarity rarity) { return std::string(ToString(rarity)); }

}  // namespace treasure_tower_text

namespace {

using template_pieces::EngineChild;

// Gives null both for a reward without a prefab and for a prefab with no definition. The pointer
// is borrowed from the shared Definitions table, so callers use it at once and don't keep it.
const MatchObjectDefinition* DefinitionOf(const std::optional<std::string>& prefab) {
  if (!prefab) return nullptr;
  const std::shared_ptr<MatchObjectDefinition>* definition = MatchObjectDefinition::Definitions.Find(*prefab);
  return definition ? definition->get() : nullptr;
}

// The sorting group three parents above a loaded icon object goes onto the HUD's layer.
void MoveToHudLayer(DrawnObject& loaded) {
  // The walk starts at the object itself and climbs three steps. With fewer ancestors it runs into
  // null and the layer is left alone, as it is when that ancestor has no sorting group.
  platform::Transform* parent = &loaded.transform();
  for (int i = 0; i < 3 && parent; ++i) parent = parent->parent();
  if (!parent) return;
  if (auto* group = parent->gameObject().GetComponent<platform::SortingGroup>()) group->SetSortingLayerName("HUD");
}

}  // namespace

void MoveIconToHudLayer(DrawnObject& loaded) { MoveToHudLayer(loaded); }

void TreasureTowerRewardCard::Render() {
  auto data = std::dynamic_pointer_cast<TreasureTowerRewardCardData>(Data());
  if (!data) return;
  const MatchObjectDefinition* definition = DefinitionOf(data->Reward.Prefab);
  // Past this point Prefab is known to hold a value, since DefinitionOf gives null without one.
  // The dereference in the icon call below relies on that.
  if (!definition) return;
  const std::int32_t amount = data->Reward.Amount;
  // Amounts of 0 and 1 show no badge, and the label's text is left as it was; 2 is the first
  // amount shown, as "x2".
  if (amount < 2) {
    UIUtils::SafeSetState(AmountStateSwitch, "off");
  } else {
    UIUtils::SafeSetState(AmountStateSwitch, "on");
    UIUtils::SafeSetText(AmountLabel, "x" + std::to_string(amount));
  }
  UIUtils::SafeSetText(NameLabel, definition->Name());
  UIUtils::SafeSetState(RarityStateSwitch, treasure_tower_text::RarityState(data->Reward.Rarity));
  if (Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObjectIcon.Get()) {
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.removeShadows = true;
    options.sortingLayer = "Screen UI";
    options.scale = [](const MatchObjectDefinition&) { return 1.0f; };
    options.sortingOrder = icon->SortingLayerOffset();
    options.tweens = Component_UGUI_DrawnObjectIcon::Tweens::Kill;
    options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
    options.applyMask = true;
    // FixLayer is static, so this callback captures nothing and doesn't depend on the card when
    // the load finishes. The sorting layer set above goes to the icon call, while this moves the
    // group three parents up.
    options.onLoaded = [](DrawnObject& loaded) { FixLayer(loaded); };
    (void)icon->CreateLayeredObject(*data->Reward.Prefab, options);
  }
  // The flag lives in the data and not in the card, so it is cleared for that reward: rendering
  // the same data again, in this card or another, doesn't replay the entrance.
  if (data->DoScaleIn) {
    PlayCardAppearTween();
    data->DoScaleIn = false;
  }
}

void TreasureTowerRewardCard::PlayCardAppearTween() {
  platform::RectTransform* content = Content.Get();
  if (!content) return;
  // The small scale is set first because the tween runs from the current scale to 1. OutBack
  // overshoots full size a little before it settles.
  content->gameObject().transform().SetLocalScale({TweenStartingScale, TweenStartingScale, TweenStartingScale});
  (void)platform::Tweening::Scale(content->gameObject(), {1.0f, 1.0f, 1.0f}, TweenDuration, platform::Ease::OutBack);
}

void TreasureTowerRewardCard::FixLayer(DrawnObject& loaded) { MoveToHudLayer(loaded); }

// Releases the icon as the card goes out of use; the next Render creates it again from the data.
void TreasureTowerRewardCard::OnDeactivate() {
  if (Component_UGUI_DrawnObjectIcon* icon = RewardDrawnObjectIcon.Get()) icon->Unload();
}

// Handles a tap by queueing an action for the manager instead of opening anything here. Without
// data or a manager the tap does nothing.
void TreasureTowerRewardCard::OnButton() {
  auto data = std::dynamic_pointer_cast<TreasureTowerRewardCardData>(Data());
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!data || !manager) return;
  auto params = std::make_shared<TreasureTowerActionParams>();
  params->SelectedJarIndex = -1;
  // The data is copied into the parameters, so the queued action keeps the reward that was tapped
  // even if the card is given other data before it runs.
  params->RewardCardData = *data;
  manager->EnqueueTreasureTowerAction(TreasureTowerAction::ActionType::TapRewardCard, std::move(params));
}

void TreasureTowerRewardCard::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 240.0f});
    auto* layout = root.AddComponent<platform::LayoutElement>();
    layout->minHeight = 240.0f;
    layout->minWidth = 200.0f;
    auto* card = root.AddComponent<TreasureTowerRewardCard>();
    card->UI = ui;
    platform::GameObject& content = EngineChild(root, "Content", 0.0f, 0.0f, 200.0f, 240.0f);
    card->Content = content.GetComponent<platform::RectTransform>();
    card->RewardDrawnObjectIcon =
        EngineChild(content, "RewardDrawnObjectIcon", 0.0f, 30.0f, 150.0f, 150.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    card->NameLabel = EngineChild(content, "NameLabel", 0.0f, -80.0f, 200.0f, 40.0f).AddComponent<platform::TextLabel>();
    // These states have to cover the names RarityState can produce, since Render passes its result
    // straight to this switch.
    card->RarityStateSwitch = template_pieces::EngineStateSwitch(
        content, "RarityStateSwitch", {"Unset", "Common", "Uncommon", "Rare", "Epic", "Legendary", "Event"});
    StateSwitch* amount = template_pieces::EngineStateSwitch(content, "AmountStateSwitch", {"on", "off"});
    card->AmountStateSwitch = amount;
    // The label is placed inside the "on" look, so it belongs to that state and Render writes it
    // only after switching there.
    card->AmountLabel = EngineChild(treasure_tower_pieces::LookOf(*amount, "on"), "AmountLabel", 60.0f, 80.0f, 80.0f,
                                    40.0f)
                            .AddComponent<platform::TextLabel>();
    // Fully transparent, so it draws nothing, but it gives the button a surface that can receive
    // taps.
    content.AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    content.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&TreasureTowerRewardCard::OnButton>(card));
  });
}

// Shows a reward and reports back once its icon has loaded. Without a prefab the icon and the
// stored callback stay as they are, but the amount is still brought up to date. Unlike the card,
// it keeps the icon's particles and tweens.
void TreasureTowerRewardView::Render(const SaveData_TreasureTowerReward& reward,
                                     std::function<void(ashvale::DrawnObject&)> onObjectLoaded) {
  if (Component_UGUI_DrawnObjectIcon* icon = DrawnObject.Get(); icon && reward.Prefab) {
    // Stored before the load starts, because FixLayer reads it when the object arrives.
    _onObjectLoaded = std::move(onObjectLoaded);
    (void)icon->CreateLayeredObject(
        *reward.Prefab, [this](ashvale::DrawnObject& loaded) { FixLayer(loaded); },
        Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep, Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  }
  if (reward.Amount < 2) {
    UIUtils::SafeSetActive(AmountContainer, false);
  } else {
    UIUtils::SafeSetActive(AmountContainer, true);
    UIUtils::SafeSetText(AmountLabel, "x" + std::to_string(reward.Amount));
  }
}

// The layer is changed before the caller's callback runs, so the callback sees the object with its
// sorting already settled and can still override it.
void TreasureTowerRewardView::FixLayer(ashvale::DrawnObject& loaded) {
  MoveToHudLayer(loaded);
  if (_onObjectLoaded) _onObjectLoaded(loaded);
}

void TreasureTowerRewardView::Cleanup() {
  if (Component_UGUI_DrawnObjectIcon* icon = DrawnObject.Get()) icon->Unload();
}

void TreasureTowerRewardView::SetAlpha(float alpha) {
  if (Component_UGUI_DrawnObjectIcon* icon = DrawnObject.Get()) icon->SetAlpha(alpha);
}

void TreasureTowerRewardView::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 200.0f});
    auto* view = root.AddComponent<TreasureTowerRewardView>();
    view->DrawnObject = EngineChild(root, "DrawnObject", 0.0f, 0.0f, 160.0f, 160.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    platform::GameObject& amount = EngineChild(root, "AmountContainer", 60.0f, -70.0f, 80.0f, 40.0f);
    view->AmountContainer = &amount;
    view->AmountLabel = EngineChild(amount, "AmountLabel", 0.0f, 0.0f, 80.0f, 40.0f).AddComponent<platform::TextLabel>();
    // Starts hidden; Render turns it on from an amount of 2 and off again below that.
    amount.SetActive(false);
  });
}

}  // namespace ashvale
