/*
 * Shows the rewards of an event's final mission together with the progress towards them, in one
 * dialog for the engine UI and one for the older toolkit. The definition is only handed to the
 * base class; the content comes from the current level's goal chains and the event manager's
 * current event. Each dialog passes the rewards in order to its item slots, whose SetItem picks
 * picture, name, amount and badges by the kind of reward. The templates at the end create the
 * widgets, fill the handles and set the hidden starting states that the filling code relies on,
 * since it often only switches things on.
 */
#include "features/liveevents/ui/Modal_FinalEventMissionReward.h"

#include <algorithm>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {
namespace {

// Answers null for an empty or unknown name, so callers use the result both as a test and as the
// data.
std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, definition)) return nullptr;
  return definition;
}

// Does nothing when the handle yields no object, which lets a template omit badges and containers.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// An unknown name gives an empty text, so a label built from it shows only the amount prefix, if
// there is one.
std::string ChainNameOf(const std::string& name) {
  const auto definition = DefinitionOf(name);
  return definition ? definition->ChainName() : std::string();
}

// Puts the visible level into the localized level text and wraps it in brackets.
std::string LevelText(const MatchObjectDefinition& definition) {
  return "(" + TextFormat::Format(HudText("Script/ObjectLevelLabel_WithNumber"), definition.VisibleLevel) + ")";
}

// At most one of the three place badges goes on; none is switched off.
void ShowPlaceBadge(const QVEventRewardItem& item, const platform::Handle<platform::GameObject>& doubleBadge,
                    const platform::Handle<platform::GameObject>& campBadge,
                    const platform::Handle<platform::GameObject>& eventLevelBadge) {
  // Stays null for an item that is in neither place, and then no badge is touched.
  const platform::Handle<platform::GameObject>* badge = nullptr;
  if (item.isInCamp && item.isInEventLevel) {
    // An item in both places prefers the double badge, then the camp badge, then the event level
    // badge. With no double badge in the template but a camp badge present, the camp badge goes
    // on. If all three are absent, the last handle is chosen and SetActive does nothing.
    badge = doubleBadge.Get() ? &doubleBadge : campBadge.Get() ? &campBadge : &eventLevelBadge;
  } else if (item.isInCamp) {
    badge = &campBadge;
  } else if (item.isInEventLevel) {
    badge = &eventLevelBadge;
  }
  if (badge) SetActive(*badge, true);
}

// The level's goal chains: all done, else done / total.
struct GoalProgress {
  // Counted over all goal chains of the level. The dialogs treat equal numbers as done, so a level
  // with 0 of 0 counts as done too.
  std::int32_t completed = 0;
  std::int32_t total = 0;
};

// Needs a game, a current level and its data. If one is missing the answer is empty, and the
// dialogs leave their progress widgets as the template made them: the collected text hidden and
// the progress bar visible.
std::optional<GoalProgress> CurrentLevelGoals() {
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const LevelData* data = level ? level->Data() : nullptr;
  if (!data) return std::nullopt;
  return GoalProgress{data->GoalsCompleteInAllChains(), data->GoalChainTotalCount()};
}

}  // namespace

// --- Items

void Modal_FinalEventMissionReward_Item::SetItem(const QVEventRewardItem& item) {
  // A reward without a prefab name gets an empty one, which finds no definition below; unless it
  // is a currency, only its level container and badges are then set.
  const std::string name = item.PrefabName.value_or(std::string());
  std::string prefix;
  // The amount has two possible places. With an amount label, 5 is written there as "x5" and the
  // prefix stays empty; without one, "x5 " goes in front of the name. This toolkit's template
  // creates no amount label, so its slots use the prefix. Amounts below 2 are not shown in either
  // case.
  if (platform::UILabel* amount = ItemAmount.Get())
    amount->SetText(item.Amount >= 2 ? "x" + std::to_string(item.Amount) : std::string());
  else if (item.Amount >= 2)
    prefix = "x" + std::to_string(item.Amount) + " ";
  Component_NGUI_DrawnObjectIcon* icon = DrawnObjectIcon.Get();
  platform::UILabel* itemName = ItemName.Get();
  // Currencies are tested before the definition lookup, since their picture and name don't come
  // from the reward's prefab name.
  if (item.IsSoftCurrency() || item.IsPremiumCurrency()) {
    // Uses the engine UI item's template names, so both toolkits draw the same coins and gems.
    const char* shown = item.IsSoftCurrency() ? Modal_FinalEventMissionReward_Item_UGUI::kCoinsTemplate
                                              : Modal_FinalEventMissionReward_Item_UGUI::kGemsTemplate;
    if (icon) (void)icon->DrawObject(shown, true);
    if (itemName) itemName->SetText(prefix + ChainNameOf(item.IsSoftCurrency() ? "Magic_Coin_1_Root" : "Premium_1_Root"));
  } else if (item.IsEventCurrency()) {
    const auto& event = QVEventManager::GetCurrentEvent();
    // Event currency can't be shown without an event. Leaving here also skips the level container
    // and the badges below, which keep their earlier state.
    if (!event) return;
    // The picture is a named sprite in the event's atlas, so it is set only when the event names
    // an atlas, and atlas and sprite name are set together.
    if (platform::UISprite* sprite = SpriteIcon.Get(); sprite && event->GetEventAtlasName()) {
      sprite->SetAtlas(*event->GetEventAtlasName());
      sprite->SetSpriteName(event->GetEventResourceIconSpriteName());
    }
    if (itemName) itemName->SetText(prefix + ChainNameOf(event->GetEventResourceId()));
  } else if (const auto definition = DefinitionOf(name)) {
    if (icon) (void)icon->DrawObject(name, true);
    if (platform::UILabel* level = Level.Get()) level->SetText(LevelText(*definition));
    if (itemName) itemName->SetText(prefix + definition->Name());
  }
  // Written for true and false alike, unlike the place badges, which are only switched on.
  SetActive(LevelContainer, item.ShowLevel);
  SetActive(UniqueBadge, item.IsUnique);
  ShowPlaceBadge(item, DoubleBadge, CampBadge, EventLevelBadge);
}

// Follows the same order of cases as the older toolkit's item, with its own widgets. This
// toolkit's template does create an amount label, so an amount of 3 appears there as "x3" and the
// prefix stays empty.
void Modal_FinalEventMissionReward_Item_UGUI::SetItem(const QVEventRewardItem& item) {
  const std::string name = item.PrefabName.value_or(std::string());
  std::string prefix;
  if (platform::TextLabel* amount = _itemAmount.Get())
    amount->SetText(item.Amount >= 2 ? "x" + std::to_string(item.Amount) : std::string());
  else if (item.Amount >= 2)
    prefix = "x" + std::to_string(item.Amount) + " ";
  Component_UGUI_DrawnObjectIcon* icon = _rewardDrawnObjectIcon.Get();
  // Shared by the coin, gem and object cases; a slot without an icon widget draws nothing.
  const auto draw = [icon](const std::string& shown) {
    if (icon) (void)icon->CreateMaskedLayeredObject(shown, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove);
  };
  // The two currency cases only draw a picture and leave the name label as it is.
  if (item.IsSoftCurrency()) {
    draw(kCoinsTemplate);
  } else if (item.IsPremiumCurrency()) {
    draw(kGemsTemplate);
  } else if (item.IsEventCurrency()) {
    const auto& event = QVEventManager::GetCurrentEvent();
    if (!event) return;
    if (platform::Image* sprite = _eventCurrencySprite.Get()) {
      // The template creates this image disabled, because it sits at the same place as the drawn
      // icon. Only an event currency reward switches it on.
      sprite->SetEnabled(true);
      if (event->GetEventResourceSprite()) sprite->SetSprite(event->GetEventResourceSprite());
    }
    if (platform::TextLabel* itemName = _itemName.Get()) itemName->SetText(prefix + event->GetEventResourceId());
  } else if (const auto definition = DefinitionOf(name)) {
    // For ordinary objects the prefab name is also what the icon draws, while level and name come
    // from the definition found under it.
    draw(name);
    if (platform::TextLabel* level = _levelText.Get()) level->SetText(LevelText(*definition));
    if (platform::TextLabel* itemName = _itemName.Get()) itemName->SetText(prefix + definition->Name());
  }
  SetActive(_rewardLevelContainer, item.ShowLevel);
  SetActive(_uniqueBadge, item.IsUnique);
  ShowPlaceBadge(item, _doubleBadge, _campBadge, _eventLevelBadge);
}

// --- Dialogs

void Modal_FinalEventMissionReward_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Goals and event are read separately: without level data the rewards are still filled in, and
  // without an event the progress is still shown.
  if (const auto goals = CurrentLevelGoals()) {
    const bool done = goals->completed == goals->total;
    // The collected text and the progress bar share one position in the template, so exactly one
    // of them is switched on.
    SetActive(_rewardsCollectedContainer, done);
    if (ProgressBar* bar = _progressFill.Get()) {
      bar->gameObject().SetActive(!done);
      if (!done)
        bar->Set(goals->completed, goals->total,
                 TextFormat::Format(HudText("Script/YourProgress"),
                                    TextFormat::Format("{0}/{1}", goals->completed, goals->total)));
    }
  }
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event) return;
  if (const auto& rewards = event->GetFinalMissionRewards()) {
    // Limited by both lists. Six rewards on four slots show the first four; two rewards fill the
    // first two slots and leave the others as the template made them.
    const std::size_t count = std::min(rewards->size(), _items.size());
    for (std::size_t i = 0; i < count; ++i)
      if (Modal_FinalEventMissionReward_Item_UGUI* item = _items[i].Get()) item->SetItem((*rewards)[i]);
  }
  // The chest starts visible in this template, so this call matters mainly for hiding it in a
  // WishingWell event.
  SetActive(_animatedChestIcon, event->GetEventType() != QVEventType::WishingWell);
  // Reached whenever there is a current event, even if it has no final mission rewards to list;
  // without an event it is not called.
  QVEventManager::SetRewardPopupAutoShown();
}

// The same steps as in the engine UI dialog, but the bar is made of separate slider, label and
// container widgets, each of which may be absent.
void Modal_FinalEventMissionReward::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  if (const auto goals = CurrentLevelGoals()) {
    const bool done = goals->completed == goals->total;
    SetActive(RewardsCollectedContainer, done);
    // The slider sits on the container's own object, with the fill and the label as its children,
    // so switching this object hides the whole bar.
    if (platform::UIWidget* container = ProgressContainer.Get()) container->gameObject().SetActive(!done);
    if (!done) {
      // The slider takes a fraction: 3 of 4 goals give 0.75. The casts prevent integer division,
      // which would give 0 here, and the test keeps a total of 0 out of the divisor.
      if (platform::UISlider* slider = ProgressFill.Get())
        slider->SetValue(goals->total != 0 ? static_cast<float>(goals->completed) / static_cast<float>(goals->total)
                                           : 0.0f);
      // The inner format builds "3/4", which the outer one inserts into the localized progress
      // text.
      if (platform::UILabel* label = ProgressLabel.Get())
        label->SetText(TextFormat::Format(HudText("Script/YourProgress"),
                                          TextFormat::Format("{0}/{1}", goals->completed, goals->total)));
    }
  }
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event) return;
  if (const auto& rewards = event->GetFinalMissionRewards()) {
    const std::size_t count = std::min(rewards->size(), items.size());
    for (std::size_t i = 0; i < count; ++i)
      if (Modal_FinalEventMissionReward_Item* item = items[i].Get()) item->SetItem((*rewards)[i]);
  }
  // In this template the icon starts hidden, so this call is what makes it appear for events other
  // than WishingWell.
  SetActive(rewardIcon, event->GetEventType() != QVEventType::WishingWell);
  QVEventManager::SetRewardPopupAutoShown();
}

// --- Templates

namespace {

using template_pieces::EngineChild;
using template_pieces::ToolkitChild;

// Base depth of the older toolkit's template. The background uses it directly, the bar and the
// button lie 1 above, labels and the bar's fill 2 above, and markers 3 above, so badges are drawn
// over the rest.
constexpr int kDepth = 60;
// Slots per dialog in both templates. Rewards beyond this number are not shown, and the slot
// positions below are worked out for four.
constexpr int kItemCount = 4;

// Created hidden because ShowPlaceBadge only ever switches a badge on; one that started visible
// would stay visible.
platform::GameObject& Marker(platform::GameObject& parent, const char* name) {
  platform::GameObject& child = EngineChild(parent, name, 0.0f, 0.0f, 40.0f, 40.0f);
  child.AddComponent<platform::Image>();
  child.SetActive(false);
  return child;
}

// The older toolkit's counterpart of Marker, used for the item badges and the dialog's reward
// icon, and hidden at the start for the same reason.
platform::GameObject& ToolkitMarker(platform::GameObject& parent, const char* name) {
  platform::GameObject& child = ToolkitChild(parent, name, 0.0f, 0.0f);
  child.AddComponent<platform::UISprite>()->SetDepth(kDepth + 3);
  child.SetActive(false);
  return child;
}

// The size of 140 x 18 is a default; item names are narrowed afterwards to fit their slot.
platform::UILabel* ToolkitLabel(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(140, 18);
  return label;
}

}  // namespace

// Registers one builder per toolkit. The builders capture nothing and work only on the root they
// are given, so each dialog built gets its own widgets and handles.
void RegisterFinalEventMissionRewardTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(Modal_FinalEventMissionReward_UGUI::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 900.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Modal_FinalEventMissionReward_UGUI>();
    platform::GameObject& collected = EngineChild(root, "RewardsCollectedContainer", 0.0f, 280.0f, 700.0f, 60.0f);
    collected.AddComponent<platform::TextLabel>()->SetText(HudText("Script/Event_AllRewardsCollected"));
    // Hidden until InitFromDefinition finds all goals complete.
    collected.SetActive(false);
    dialog->_rewardsCollectedContainer = &collected;
    platform::GameObject& bar = EngineChild(root, "ProgressBar", 0.0f, 280.0f, 600.0f, 50.0f);
    auto* progress = bar.AddComponent<ProgressBar>();
    auto* fill = EngineChild(bar, "Fill", 0.0f, 0.0f, 600.0f, 50.0f).AddComponent<platform::Image>();
    // A filled image shows part of itself according to the fill amount, which makes it usable as a
    // bar; it starts empty.
    fill->SetType(platform::Image::Type::Filled);
    fill->SetFillAmount(0.0f);
    progress->_slider = fill;
    progress->_text = EngineChild(bar, "ProgressText", 0.0f, 0.0f, 600.0f, 50.0f).AddComponent<platform::TextLabel>();
    dialog->_progressFill = progress;
    platform::GameObject& chest = EngineChild(root, "AnimatedChestIcon", 0.0f, 150.0f, 160.0f, 160.0f);
    chest.AddComponent<platform::Image>();
    dialog->_animatedChestIcon = &chest;
    for (int i = 0; i < kItemCount; ++i) {
      const std::string name = "Item_" + std::to_string(i);
      // Centres the slots at x = -300, -100, 100 and 300. At 180 wide they leave gaps of 20 and
      // reach from -390 to 390, inside the 900 wide root.
      platform::GameObject& slot = EngineChild(root, name.c_str(), -300.0f + 200.0f * i, -80.0f, 180.0f, 260.0f);
      auto* item = slot.AddComponent<Modal_FinalEventMissionReward_Item_UGUI>();
      item->_rewardDrawnObjectIcon =
          EngineChild(slot, "Icon", 0.0f, 30.0f, 140.0f, 140.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      platform::GameObject& currency = EngineChild(slot, "EventCurrencySprite", 0.0f, 30.0f, 100.0f, 100.0f);
      auto* currencyImage = currency.AddComponent<platform::Image>();
      // Disabled so that it doesn't cover the drawn icon at the same place; SetItem enables it for
      // event currency.
      currencyImage->SetEnabled(false);
      item->_eventCurrencySprite = currencyImage;
      platform::GameObject& level = EngineChild(slot, "LevelContainer", 0.0f, -60.0f, 160.0f, 40.0f);
      item->_levelText = EngineChild(level, "LevelText", 0.0f, 0.0f, 160.0f, 40.0f).AddComponent<platform::TextLabel>();
      level.SetActive(false);
      item->_rewardLevelContainer = &level;
      item->_itemName = EngineChild(slot, "ItemName", 0.0f, -100.0f, 180.0f, 40.0f).AddComponent<platform::TextLabel>();
      item->_itemAmount = EngineChild(slot, "ItemAmount", 60.0f, 90.0f, 80.0f, 40.0f).AddComponent<platform::TextLabel>();
      item->_uniqueBadge = &Marker(slot, "UniqueBadge");
      item->_doubleBadge = &Marker(slot, "DoubleBadge");
      item->_campBadge = &Marker(slot, "CampBadge");
      item->_eventLevelBadge = &Marker(slot, "EventLevelBadge");
      // The order of this list decides which reward goes where: slot i receives reward i, from
      // left to right.
      dialog->_items.emplace_back(item);
    }
    platform::GameObject& okay = EngineChild(root, "OkayButton", 0.0f, -360.0f, 300.0f, 100.0f);
    okay.AddComponent<platform::Image>();
    okay.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&UGUI_ModalDialog::Hide>(static_cast<UGUI_ModalDialog*>(dialog)));
  });
  engine.RegisterTemplate(Modal_FinalEventMissionReward::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* dialog = root.AddComponent<Modal_FinalEventMissionReward>();
    auto* background = root.AddComponent<platform::UISprite>();
    background->SetDepth(kDepth);
    // In the older toolkit's units: inside 330 x 460 around the screen's centre.
    background->SetDimensions(330, 460);
    platform::GameObject& collected = ToolkitChild(root, "RewardsCollectedContainer", 0.0f, 150.0f);
    ToolkitLabel(collected, "Label", 0.0f, 0.0f)->SetText(HudText("Script/Event_AllRewardsCollected"));
    collected.SetActive(false);
    dialog->RewardsCollectedContainer = &collected;
    platform::GameObject& progress = ToolkitChild(root, "ProgressContainer", 0.0f, 150.0f);
    auto* container = progress.AddComponent<platform::UISprite>();
    container->SetDepth(kDepth + 1);
    container->SetDimensions(260, 16);
    // The container widget is both the slider's background and the handle through which the dialog
    // hides the bar.
    dialog->ProgressContainer = container;
    auto* slider = progress.AddComponent<platform::UISlider>();
    auto* fill = ToolkitChild(progress, "Fill", 0.0f, 0.0f).AddComponent<platform::UISprite>();
    fill->SetDepth(kDepth + 2);
    fill->SetDimensions(260, 16);
    fill->SetType(platform::UISprite::Type::Filled);
    slider->SetBackgroundWidget(container);
    slider->SetForegroundWidget(fill);
    dialog->ProgressFill = slider;
    dialog->ProgressLabel = ToolkitLabel(progress, "ProgressLabel", 0.0f, 0.0f);
    dialog->rewardIcon = &ToolkitMarker(root, "RewardIcon");
    for (int i = 0; i < kItemCount; ++i) {
      const std::string name = "Item_" + std::to_string(i);
      // Subtracting 1.5 centres four slots: x = -114, -38, 38 and 114.
      platform::GameObject& slot = ToolkitChild(root, name.c_str(), 76.0f * (static_cast<float>(i) - 1.5f), 10.0f);
      auto* item = slot.AddComponent<Modal_FinalEventMissionReward_Item>();
      item->DrawnObjectIcon =
          Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(slot, "Icon", 0.0f, 20.0f), 56.0f, kDepth + 2);
      item->SpriteIcon = ToolkitChild(slot, "SpriteIcon", 0.0f, 20.0f).AddComponent<platform::UISprite>();
      item->SpriteIcon.Get()->SetDimensions(40, 40);
      platform::GameObject& level = ToolkitChild(slot, "LevelContainer", 0.0f, -25.0f);
      item->Level = ToolkitLabel(level, "Level", 0.0f, 0.0f);
      level.SetActive(false);
      item->LevelContainer = &level;
      item->ItemName = ToolkitLabel(slot, "ItemName", 0.0f, -45.0f);
      // Slots are 76 apart, so a width of 72 keeps neighbouring names from overlapping; the
      // default of 140 would not. The outermost names end at 150, inside the background's half
      // width of 165.
      item->ItemName.Get()->SetWidth(72);
      item->UniqueBadge = &ToolkitMarker(slot, "UniqueBadge");
      item->DoubleBadge = &ToolkitMarker(slot, "DoubleBadge");
      item->CampBadge = &ToolkitMarker(slot, "CampBadge");
      item->EventLevelBadge = &ToolkitMarker(slot, "EventLevelBadge");
      dialog->items.emplace_back(item);
    }
    platform::GameObject& okay = ToolkitChild(root, "OkayButton", 0.0f, -170.0f);
    auto* sprite = okay.AddComponent<platform::UISprite>();
    sprite->SetDepth(kDepth + 1);
    sprite->SetDimensions(140, 44);
    // The older toolkit finds the tapped widget through its collider, so the button would get no
    // clicks without one.
    platform::UIToolkit::AddWidgetCollider(okay);
    okay.AddComponent<platform::UIButton>()->onClick().AddListener(
        template_pieces::Bound<&NGUI_ModalDialog::Hide>(static_cast<NGUI_ModalDialog*>(dialog)));
  });
}

}  // namespace ashvale
