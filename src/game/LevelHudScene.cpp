#include "game/LevelHudScene.h"

#include "game/offers/Modal_ProgressionDupeOffer.h"
#include "game/offers/Modal_TimedBundle.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/EnumUtils.h"
#include "economy/Component_EnergyAppointment.h"
#include "economy/Currencies.h"
#include "game/Component_NGUI_StarQuestInfoPanel.h"
#include "game/GameContext.h"
#include "game/Component_ToWinPanel.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/Component_NGUI_ChallengeVictory.h"
#include "game/Component_UGUI_ModalChallengeVictory.h"
#include "game/Component_UIButtonEventHandler.h"
#include "game/crm/Component_NGUI_CRMOfferMenu.h"
#include "game/GameInLevelHudServices.h"
#include "game/HUD_StarQuestTotal.h"
#include "game/Level.h"
#include "game/HUD_StarQuests.h"
#include "game/QVChallengeLevelController.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/hud/EggBankScreens.h"
#include "game/hud/Component_ActivateOnLevelChange.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "game/hud/Component_NGUI_BuildMenu.h"
#include "game/hud/Component_NGUI_DailyPassHudButton.h"
#include "game/hud/Component_NGUI_ManualTimedOffer.h"
#include "game/shopv2/ShopV2Templates.h"
#include "game/hud/Component_NGUI_ModalLevelOptions.h"
#include "game/hud/Component_NGUI_PremiumPurchaseButton.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/hud/HUD_Button_Discovery.h"
#include "game/hud/Component_ObjectInfoBar.h"
#include "game/debug/DebugPanels.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "game/hud/HUD_Container.h"
#include "game/hud/HUD_CurrencyButtons.h"
#include "game/hud/HUD_LevelButtons.h"
#include "game/hud/Component_NGUI_UberShop.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"
#include "game/hud/InLevelInfoDialogs.h"
#include "game/hud/InLevelSmallDialogs.h"
#include "game/widgets/Component_CurrencyBar.h"
#include "game/widgets/TemplatePieces.h"
#include "game/hud/HudSound.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/HUD_UpdatePoints.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/Modal_Hype.h"
#include "game/PopupFactory.h"
#include "ui/ProgressBarPool.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/shell/DensShellHooks.h"

namespace ashvale {
namespace {

platform::GameObject* Child(platform::Engine& engine, const std::string& name, platform::GameObject& parent,
                            bool active = true) {
  platform::GameObject* object = engine.CreateGameObject(name, &parent.transform());
  object->SetActive(active);
  return object;
}

// The toolkit fade of an element, with the widget it fades.
Component_NGUI_UITransition* AddFade(platform::GameObject& object) {
  object.AddComponent<platform::UIWidget>();
  return object.AddComponent<Component_NGUI_UITransition>();
}

platform::TextLabel* Label(platform::Engine& engine, const std::string& name, platform::GameObject& parent) {
  return Child(engine, name, parent)->AddComponent<platform::TextLabel>();
}

// A help arrow of that kind under the parent: its arrow object hidden until the arrow is enabled.
void AddHelpArrow(platform::Engine& engine, HelpArrowTypeID type, platform::GameObject& parent) {
  platform::GameObject* holder = Child(engine, "HelpArrow_" + std::string(EnumUtils::ToString(std::optional(type)).value_or("")), parent);
  platform::GameObject* arrow = Child(engine, "Arrow", *holder, false);
  arrow->AddComponent<platform::UISprite>()->SetSpriteName("HelpArrow");
  holder->AddComponent<BouncingArrow>(type, arrow);
}

HUD_StarQuestItem* BuildQuestItem(platform::Engine& engine, int index, platform::GameObject& parent,
                                  const GameRootLink& root) {
  platform::GameObject* button = Child(engine, "Goal" + std::to_string(index + 1), parent, false);
  HUD_StarQuestItem::Widgets widgets;
  widgets.ContainerInProgress = Child(engine, "ContainerInProgress", *button);
  widgets.ContainerComplete = Child(engine, "ContainerComplete", *button, false);
  widgets.ContainerNew = Child(engine, "ContainerNew", *button, false);
  platform::GameObject* toaster = Child(engine, "ProgressToaster", *button);
  AddFade(*toaster);
  Component_NGUI_GoalProgressPopup::Widgets popup;
  popup.progressText = Label(engine, "ProgressText", *toaster);
  popup.completeText = Label(engine, "CompleteText", *toaster);
  popup.labelCount = Label(engine, "LabelCount", *toaster);
  auto* popupComponent = toaster->AddComponent<Component_NGUI_GoalProgressPopup>(std::move(popup));
  popupComponent->Root = root;
  widgets.ProgressToaster = popupComponent;
  auto* item = button->AddComponent<HUD_StarQuestItem>(std::move(widgets));
  item->Root = root;
  return item;
}

Component_NGUI_StarQuestInfoPanel* BuildInfoPanel(platform::Engine& engine, platform::GameObject& parent,
                                                  const GameRootLink& game) {
  platform::GameObject* root = Child(engine, "Universal_Goals_InfoPanelRoot", parent);
  platform::GameObject* panel = Child(engine, "Universal_Goals_InfoPanel", *root, false);
  Component_NGUI_StarQuestInfoPanel::Widgets w;
  w.Panel = panel;
  w.Universal_Goals_GoalTitle = Label(engine, "Universal_Goals_GoalTitle", *panel);
  w.Universal_Goals_ObjectiveCount = Label(engine, "Universal_Goals_ObjectiveCount", *panel);
  w.Universal_Goals_GoalText = Label(engine, "Universal_Goals_GoalText", *panel);
  w.Universal_Goals_GoalTextWide = Label(engine, "Universal_Goals_GoalTextWide", *panel);
  w.Universal_Goals_HelpText = Label(engine, "Universal_Goals_HelpText", *panel);
  platform::GameObject* reward = Child(engine, "Universal_Goals_RewardContainerObj", *panel);
  w.Universal_Goals_RewardContainerObj = reward;
  w.Universal_Goals_RewardItemName = Label(engine, "Universal_Goals_RewardItemName", *reward);
  w.UniversalGoals_RewardIcon_DrawnObject =
      Component_NGUI_DrawnObjectIcon::AddWithFrame(*Child(engine, "UniversalGoals_RewardIcon_DrawnObject", *reward), 80.0f, 1);
  platform::GameObject* skip = Child(engine, "Universal_Goals_SkipQuestPanel", *panel);
  w.Universal_Goals_SkipQuestPanel = skip;
  w.Universal_Goals_SkipQuestCostLabels = {Label(engine, "SkipCostGems", *skip), Label(engine, "SkipCostVideo", *skip)};
  auto* toggler = Child(engine, "Universal_Goals_SkipW2EToggler", *skip)->AddComponent<Component_W2E_Toggler>();
  // The skip video is the root's watch-to-earn offer.
  toggler->Manager = [game]() -> W2EManager* {
    GameRoot* root = game.Get();
    return root ? &root->W2E() : nullptr;
  };
  w.Universal_Goals_SkipW2EToggler = toggler;
  w.Universal_Goals_NextGoalButton = Child(engine, "Universal_Goals_NextGoalButton", *panel, false);
  w.Universal_Goals_CompleteStamp = Child(engine, "Universal_Goals_CompleteStamp", *panel, false);
  platform::GameObject* icon = Child(engine, "GoalIcon_Container", *panel, false);
  w.GoalIcon_Container = icon;
  w.GoalIcon_DrawnObject =
      Component_NGUI_DrawnObjectIcon::AddWithFrame(*Child(engine, "GoalIcon_DrawnObject", *icon), 80.0f, 1);
  return root->AddComponent<Component_NGUI_StarQuestInfoPanel>(std::move(w));
}

// One HUD currency bar: its number, icon, fill and, for the currencies the season pass boosts, the
// boost tag with its label (hidden until the boosts apply).
Component_CurrencyBar* BuildCurrencyBar(platform::Engine& engine, CurrencyID currency, const std::string& name,
                                        platform::GameObject& parent) {
  platform::GameObject* root = Child(engine, name, parent);
  Component_CurrencyBar::Widgets widgets;
  widgets.m_valueLabel = Label(engine, "ValueLabel", *root);
  platform::GameObject* icon = Child(engine, "Icon", *root);
  icon->AddComponent<platform::SpriteRenderer>();
  widgets.m_iconSprite = icon;
  widgets.m_progressBar = Child(engine, "ProgressBar", *root)->AddComponent<platform::ProgressBar>();
  if (currency != CurrencyID::Premium) {
    platform::GameObject* tag = Child(engine, "GoldPassTag", *root, false);
    widgets.m_goldPassObjects.emplace_back(tag);
    widgets.m_buffLabel = Label(engine, "BuffLabel", *tag);
  }
  return root->AddComponent<Component_CurrencyBar>(currency, std::move(widgets));
}

// The top strip of the screen's safe area that holds the currency bars' buttons: right of the exit
// button's column, below a notch.
constexpr float k_stripLeft = 160.0f;
constexpr float k_stripRightMargin = 10.0f;
constexpr float k_stripTop = -20.0f;
constexpr float k_stripBottom = -90.0f;
constexpr float k_stripGap = 4.0f;
constexpr int k_stripSlots = 5;

// Holds a toolkit widget to the slot-th of the strip's equal slots: the strip runs from
// k_stripLeft to k_stripRightMargin short of the frame's right edge, whatever the screen's width.
void AnchorToStripSlot(platform::UIWidget& widget, platform::UIWidget& frame, int slot) {
  const float strip = k_stripLeft + k_stripRightMargin;
  const float from = static_cast<float>(slot) / k_stripSlots;
  const float to = static_cast<float>(slot + 1) / k_stripSlots;
  widget.SetAnchor(platform::UIWidget::Edge::Left, &frame.gameObject(), from, k_stripLeft - strip * from);
  widget.SetAnchor(platform::UIWidget::Edge::Right, &frame.gameObject(), to, k_stripLeft - strip * to - k_stripGap);
  widget.SetAnchor(platform::UIWidget::Edge::Bottom, &frame.gameObject(), 1.0f, k_stripBottom);
  widget.SetAnchor(platform::UIWidget::Edge::Top, &frame.gameObject(), 1.0f, k_stripTop);
}

// The bar's tap: a toolkit button in the strip's slot-th place that runs its currency button.
template <class B>
void AddCurrencyButton(platform::GameObject& bar, platform::UIWidget& frame, int slot) {
  auto* currency = bar.AddComponent<B>();
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(bar, 15);
  platform::GameObject& button = sprite->gameObject();
  button.SetName("Button");
  AnchorToStripSlot(*sprite, frame, slot);
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&HUD_CurrencyButton::Event_ButtonPressed>(
          static_cast<HUD_CurrencyButton*>(currency)));
}

// The gem bar's tap: the gem shop of the place, with the lock icon of the no-purchase mode, in the
// strip's last place, right of the four currency buttons.
void AddGemButton(platform::Engine& engine, platform::GameObject& bar, platform::UIWidget& frame) {
  auto* gems = bar.AddComponent<Component_NGUI_PremiumPurchaseButton>();
  gems->m_purchaseLockIcon = Child(engine, "PurchaseLockIcon", bar, false);
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(bar, 15);
  platform::GameObject& button = sprite->gameObject();
  button.SetName("Button");
  AnchorToStripSlot(*sprite, frame, k_stripSlots - 1);
  platform::UIToolkit::AddWidgetCollider(button);
  auto* uiButton = button.AddComponent<platform::UIButton>();
  uiButton->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_PremiumPurchaseButton::Event_Tapped>(gems));
  gems->m_button = uiButton;
  gems->UpdateStatusForCurrentNoPurchaseMode();
}

// A place on the HUD that makes its template's instance when the scene starts.
void AddContainer(platform::Engine& engine, const std::string& name, const char* hudTemplate,
                  platform::GameObject& parent) {
  auto* container = Child(engine, name, parent)->AddComponent<HUD_Container>();
  container->_hudTemplate = hudTemplate;
  container->_loadMethod = HUD_Container::LoadMethod::OnSceneLoad;
}

// The camp's dragon pause: shown only in the camp, and not under full-screen dialogs.
void AddDragonPause(platform::Engine& engine, platform::GameObject& hud, const GameRootLink& root) {
  platform::GameObject* holder = Child(engine, "DragonPause", hud);
  platform::GameObject* container = Child(engine, "DragonPauseContainer", *holder, false);
  auto* level = holder->AddComponent<Component_ActivateOnLevelChange>();
  level->_container = container;
  level->_activateOnLevel = Component_ActivateOnLevelChange::ActiveOnLevel::Camp;
  level->_isAffectedByFullScreen = true;
  level->Root = root;
  auto* pause = container->AddComponent<Component_NGUI_Button_DragonPause>();
  pause->Root = root;
  auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(*container, 20);
  platform::GameObject& button = sprite->gameObject();
  button.SetName("DragonPauseButton");
  // In the lower left corner, right of the shop's button.
  platform::UIWidget* safeArea = Component_NGUI_CanvasSafeArea::AddFrame(*container, "DragonPauseSafeArea");
  sprite->SetCornerAnchors(&safeArea->gameObject(), 0.0f, 160.0f, 280.0f, 0.0f, 20.0f, 140.0f);
  platform::UIToolkit::AddWidgetCollider(button);
  button.AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_Button_DragonPause::ClickHandler>(pause));
  button.SetActive(false);
  pause->Button = &button;
  pause->PausedObject = Child(engine, "PausedObject", button, false);
  pause->UnpausedObject = Child(engine, "UnpausedObject", button, false);
}

constexpr int k_timerDepth = 10;

// The challenge timer: its bar with the coloured fill, the clock, the time label and the buy-time
// button; a tap on the timer opens the buy-time dialog while time runs low.
Component_NGUI_LevelTimer* BuildLevelTimer(platform::Engine& engine, platform::GameObject& hud) {
  platform::GameObject* root = Child(engine, "LevelTimer", hud, false);
  // A bar across the top of the safe area, below the currency strip and right of the HUD's column of
  // buttons, clear of the board.
  platform::UIWidget* safeArea = Component_NGUI_CanvasSafeArea::AddFrame(hud, "LevelTimerSafeArea");
  auto* frame = root->AddComponent<platform::UISprite>();
  frame->SetSpriteName("LevelTimerFrame");
  frame->SetDepth(k_timerDepth);
  frame->SetAnchor(platform::UIWidget::Edge::Left, &safeArea->gameObject(), 0.0f, k_stripLeft);
  frame->SetAnchor(platform::UIWidget::Edge::Right, &safeArea->gameObject(), 1.0f, -k_stripRightMargin);
  frame->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea->gameObject(), 1.0f, -240.0f);
  frame->SetAnchor(platform::UIWidget::Edge::Top, &safeArea->gameObject(), 1.0f, -170.0f);
  platform::UIToolkit::AddWidgetCollider(*root);
  auto* timer = root->AddComponent<Component_NGUI_LevelTimer>();
  platform::GameObject* slider = Child(engine, "Slider", *root);
  timer->Slider = slider->AddComponent<platform::ProgressBar>();
  platform::GameObject* fill = Child(engine, "SliderFill", *slider);
  auto* fillSprite = fill->AddComponent<platform::UISprite>();
  fillSprite->SetSpriteName("LevelTimerFill");
  timer->sliderFill = fillSprite;
  timer->ClockTransform = Child(engine, "Clock", *root);
  timer->TimerLabel = Label(engine, "TimerLabel", *root);
  timer->PlusButtonTransform = Child(engine, "PlusButton", *root, false);
  timer->CaptureClockPosition();
  timer->openBuyTime = [] { PopupFactory::ShowBuyTimePopup(); };
  root->AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Component_NGUI_LevelTimer::OnTimerClicked>(timer));
  return timer;
}

}  // namespace

void LevelHudScene::Build(platform::Engine& engine, const GameRootLink& root) {
  platform::GameObject* hud = engine.CreateGameObject(k_hudObjectName);
  // Filled in before the handler wakes, so its instance is complete once it is there.
  hud->SetActive(false);
  // The HUD is a toolkit root, so the UI dump shows it.
  hud->AddComponent<platform::UIRoot>();
  auto* handler = hud->AddComponent<InLevel_UIEventHandler>();
  handler->Services = GameInLevelHudServices(root);
  handler->hudContainer = hud;
  // What the level screen's egg bank, gacha and premium land buttons call.
  auto* buttons = hud->AddComponent<Component_UIButtonEventHandler>();
  if (GameRoot* game = root.Get()) buttons->Board = game->Context().BoardInPlay();
  handler->LevelTimer = BuildLevelTimer(engine, *hud);
  handler->TimeUpBanner = AddFade(*Child(engine, "TimeUpBanner", *hud, false));
  Component_NGUI_BringHomeMenu::BuildWidgets(*hud, [self = platform::Handle<InLevel_UIEventHandler>(handler)] {
    if (InLevel_UIEventHandler* live = self.Get()) live->DoneWithBringHomeMenuClicked();
  });
  Component_NGUI_BuildMenu::BuildWidgets(*hud);

  platform::GameObject* toWin = Child(engine, "ToWinPanel", *hud);
  Component_ToWinPanel::Widgets toWinWidgets;
  toWinWidgets.m_drawnIcon_winObject =
      Component_NGUI_DrawnObjectIcon::AddWithFrame(*Child(engine, "WinObjectIcon", *toWin), 80.0f, 1);
  toWinWidgets.m_label_count = Label(engine, "Count", *toWin);
  toWinWidgets.m_label_objectName = Label(engine, "ObjectName", *toWin);
  toWinWidgets.m_transitioner = AddFade(*toWin);
  auto* toWinPanel = toWin->AddComponent<Component_ToWinPanel>(std::move(toWinWidgets));
  toWinPanel->Root = root;
  handler->ToWinPanel = toWinPanel;

  platform::GameObject* bar = Child(engine, "HUD_StarQuests", *hud);
  std::vector<platform::Handle<HUD_StarQuestItem>> items;
  for (int i = 0; i < k_questItemCount; ++i) items.emplace_back(BuildQuestItem(engine, i, *bar, root));
  AddHelpArrow(engine, HelpArrowTypeID::QuestStar, *bar);
  Component_NGUI_StarQuestInfoPanel* panel = BuildInfoPanel(engine, *hud, root);
  panel->Root = root;
  auto* quests = bar->AddComponent<HUD_StarQuests>();
  quests->Root = root;
  quests->QuestItems = std::move(items);
  quests->Universal_Goals_InfoPanel = panel;

  platform::GameObject* tally = Child(engine, "HUD_StarQuestTotal", *hud);
  HUD_StarQuestTotal::Widgets tallyWidgets;
  platform::GameObject* tallyObject = Child(engine, "StarTally_Obj", *tally, false);
  tallyWidgets.StarTally_Obj = tallyObject;
  tallyWidgets.StarTally_RaysTransitioner = AddFade(*Child(engine, "StarTally_Rays", *tallyObject));
  tallyWidgets.StarTally_Label = Label(engine, "StarTally_Label", *tallyObject);
  tally->AddComponent<HUD_StarQuestTotal>(std::move(tallyWidgets))->Root = root;

  handler->Bar_Emblems = BuildCurrencyBar(engine, CurrencyID::Emblems, "Bar_Emblems", *hud);
  handler->Obj_Bar_Coins = &handler->Bar_Emblems.Get()->gameObject();
  handler->Bar_Stone = BuildCurrencyBar(engine, CurrencyID::Stone, "Bar_Stone", *hud);
  handler->Obj_Bar_Stone = &handler->Bar_Stone.Get()->gameObject();
  handler->Bar_Premium = BuildCurrencyBar(engine, CurrencyID::Premium, "Bar_Premium", *hud);
  handler->Obj_Bar_Premium = &handler->Bar_Premium.Get()->gameObject();
  auto* chalices = BuildCurrencyBar(engine, CurrencyID::Energy, "Bar_Energy", *hud);
  handler->Bar_Energy = chalices;
  // The chalice bar counts down to the next chalice and credits the chalices that fall due.
  Component_EnergyAppointment::AddWithLabel(chalices->gameObject());
  handler->Obj_ChalicesEnergy = &chalices->gameObject();
  handler->Obj_ChaliceIcon = chalices->widgets().m_iconSprite;
  auto* dust = BuildCurrencyBar(engine, CurrencyID::Dust, "Bar_Dust", *hud);
  handler->Bar_Dust = dust;
  handler->Obj_Bar_Dust = &dust->gameObject();
  handler->Obj_DustIcon = dust->widgets().m_iconSprite;
  handler->onChaliceRefillClicked = [] { Currencies::ShowRefillEnergyDialog(); };
  platform::UIWidget* strip = Component_NGUI_CanvasSafeArea::AddFrame(*hud, "CurrencyStrip");
  AddCurrencyButton<Component_NGUI_Button_Coins>(*handler->Obj_Bar_Coins.Get(), *strip, 0);
  AddCurrencyButton<Component_NGUI_Button_Stones>(*handler->Obj_Bar_Stone.Get(), *strip, 1);
  AddCurrencyButton<Component_NGUI_Button_Energy>(chalices->gameObject(), *strip, 2);
  AddCurrencyButton<Component_NGUI_Button_Dust>(dust->gameObject(), *strip, 3);
  AddGemButton(engine, *handler->Obj_Bar_Premium.Get(), *strip);
  // The points area with the score, the headlines (hidden until shown), the dragon house's inventory
  // button and the event HUD (shown during a playable event).
  platform::GameObject* points = Child(engine, "Obj_PointsArea", *hud);
  handler->Obj_PointsArea = points;
  handler->ScoreLabel = Label(engine, "ScoreLabel", *points);
  // The points counter counts the score label toward the level's points.
  auto* counter = points->AddComponent<HUD_UpdatePoints>();
  counter->ScoreLabel_PointsAmount = handler->ScoreLabel;
  counter->LevelPoints = [root]() -> std::optional<std::int64_t> {
    GameRoot* game = root.Get();
    const Level* level = game && GameRoot::GameState() == GameStateID::InLevel ? game->CurrentLevel() : nullptr;
    if (!level) return std::nullopt;
    return level->Points;
  };
  counter->PlayBonusTick = [] { HudSound::Play(SoundClipId::SFX_Points_MeterTickUp_Bonus); };
  if (engine.HasTemplate(k_dragonHouseHudTemplate)) {
    platform::GameObject* house = engine.InstantiateTemplate(k_dragonHouseHudTemplate, &hud->transform());
    platform::Transform* button = house->transform().Find("InventoryHUD/DragonHouseInventoryButton");
    handler->DragonHouseInventoryButton = button ? &button->gameObject() : nullptr;
  } else {
    handler->DragonHouseInventoryButton = Child(engine, "DragonHouseInventoryButton", *hud, false);
  }
  platform::UIWidget* offerArea = Component_NGUI_CanvasSafeArea::AddFrame(*hud, "CRMOfferSafeArea");
  handler->crmOfferButton =
      Component_NGUI_CRMOfferButton::Build(*Child(engine, "CRMOfferButton", *hud, false), &offerArea->gameObject());
  CRMOfferMenu::Build(*hud);
  platform::GameObject* generic = Child(engine, "HeadlineGeneric", *hud, false);
  handler->HeadlineGeneric_Label = Label(engine, "HeadlineGeneric_Label", *generic);
  handler->HeadlineGeneric_Transitioner = AddFade(*generic);
  platform::GameObject* dustHeadline = Child(engine, "HeadlineDustBunnies", *hud, false);
  handler->HeadlineDustBunnies_Label = Label(engine, "HeadlineDustBunnies_Label", *dustHeadline);
  handler->HeadlineDustBunnies_Transitioner = AddFade(*dustHeadline);
  handler->Headline_DragonsAsleep_Transitioner = AddFade(*Child(engine, "Headline_DragonsAsleep", *hud, false));
  // The event bar is the live events' template when the host has them.
  if (engine.HasTemplate("EventProgressBar")) {
    platform::GameObject* eventBar = engine.InstantiateTemplate("EventProgressBar", &hud->transform());
    eventBar->SetName("EventProgressBar");
    eventBar->SetActive(false);
    handler->EventProgressBar = eventBar;
  } else {
    handler->EventProgressBar = Child(engine, "EventProgressBar", *hud, false);
  }
  handler->CountdownClock = Child(engine, "CountdownClock", *hud, false);
  // The event gacha's button: shown in the event level once the gacha unlocks; opens its screen.
  // In the HUD's right column of the safe area, below the event offer's button.
  platform::GameObject& gachaArea = Component_NGUI_CanvasSafeArea::AddFrame(*hud, "GachaSafeArea")->gameObject();
  platform::GameObject& gacha = template_pieces::ToolkitChild(*hud, "GachaButton", 0.0f, 0.0f);
  auto* gachaSprite = gacha.AddComponent<platform::UISprite>();
  gachaSprite->SetDepth(20);
  gachaSprite->SetCornerAnchors(&gachaArea, 1.0f, -130.0f, -20.0f, 1.0f, -500.0f, -410.0f);
  platform::UIToolkit::AddWidgetCollider(gacha);
  gacha.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&Component_UIButtonEventHandler::GachaButton_Pressed>(
          hud->GetComponent<Component_UIButtonEventHandler>()));
  gacha.SetActive(false);
  handler->GachaButton = &gacha;
  handler->Egg_Bank = EggBankScreens::BuildHudButton(engine, *hud);
  handler->BoonBannerRoot = hud;
  // The bars of the dead land's heal meters.
  ProgressBarPool::RegisterHealMeterTemplate(engine);
  handler->HealMeterBars = std::make_unique<ProgressBarPool>(engine, ProgressBarPool::k_healMeterTemplate,
                                                             Child(engine, "HealMeterBars", *hud));
  if (engine.HasTemplate(Component_NGUI_VictoryChestsEntryButton::kTemplateName))
    engine.InstantiateTemplate(Component_NGUI_VictoryChestsEntryButton::kTemplateName, &hud->transform());
  if (engine.HasTemplate(k_dragonBookButtonTemplate))
    engine.InstantiateTemplate(k_dragonBookButtonTemplate, &hud->transform());
  if (engine.HasTemplate(k_friendHubButtonTemplate))
    engine.InstantiateTemplate(k_friendHubButtonTemplate, &hud->transform());
  if (engine.HasTemplate(k_boutiqueButtonTemplate))
    engine.InstantiateTemplate(k_boutiqueButtonTemplate, &hud->transform());
  if (engine.HasTemplate(k_dragonMissionsButtonTemplate))
    engine.InstantiateTemplate(k_dragonMissionsButtonTemplate, &hud->transform());
  if (engine.HasTemplate(k_treasureTowerButtonTemplate))
    engine.InstantiateTemplate(k_treasureTowerButtonTemplate, &hud->transform());
  if (engine.HasTemplate(k_dragonShrineButtonTemplate))
    engine.InstantiateTemplate(k_dragonShrineButtonTemplate, &hud->transform());
  if (engine.HasTemplate(k_seasonPassHudTemplate))
    engine.InstantiateTemplate(k_seasonPassHudTemplate, &hud->transform());
  if (engine.HasTemplate(k_wishingWellAnchorTemplate))
    engine.InstantiateTemplate(k_wishingWellAnchorTemplate, &hud->transform());
  if (engine.HasTemplate(k_arcadiaShopButtonTemplate))
    engine.InstantiateTemplate(k_arcadiaShopButtonTemplate, &hud->transform());
  if (engine.HasTemplate(k_arcadiaHudTemplate)) engine.InstantiateTemplate(k_arcadiaHudTemplate, &hud->transform());
  if (engine.HasTemplate(k_arcadiaCTAHudTooltipTemplate))
    engine.InstantiateTemplate(k_arcadiaCTAHudTooltipTemplate, &hud->transform());
  for (const char* piece : k_eventHudTemplates)
    if (engine.HasTemplate(piece)) engine.InstantiateTemplate(piece, &hud->transform());
  // The exit, win-goal and screen-drag lock buttons, the shared spot's ad button and the camp's
  // dragon pause.
  RegisterHudLevelButtonTemplates(engine, root);
  Component_NGUI_ModalLevelOptions::RegisterTemplate(engine, root);
  AddContainer(engine, "ExitLevelContainer", HUD_Button_ExitLevel::kTemplateName, *hud);
  AddContainer(engine, "LevelObjectiveContainer", HUD_Button_LevelObjective::kTemplateName, *hud);
  AddContainer(engine, "ScrollLockContainer", HUD_Button_ScrollLock::kTemplateName, *hud);
  // Hidden by the first update of the shared spot.
  Child(engine, "HUD_Button_Ad", *hud)->AddComponent<HUD_Button_Ad>();
  HUD_Button_Discovery::Build(engine, *hud, root);
  Component_NGUI_DailyPassHudButton::Build(engine, *hud);
  Component_ObjectInfoBar::Build(engine, *hud, root);
  // The developer tools remove or hide themselves as the HUD wakes.
  DeveloperTools::Build(engine, *hud);
  AddDragonPause(engine, *hud, root);
  Component_NGUI_UberShop::Build(engine, *hud, root);
  Component_NGUI_ManualTimedOffer::Build(*hud);
  // The arrows that point at leaving the level, at the win goal and at the screen-drag lock are
  // their buttons' own (HUD_LevelButtons).
  hud->SetActive(true);
  Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(false);

  engine.CreateGameObject(k_challengeObjectName)->AddComponent<QVChallengeLevelController>()->Root = root;
  // The in-level HUD brings the dens UI with it.
  DensShellHooks::CreateDensUI();
}

void LevelHudScene::RegisterDialogTemplates(platform::Engine& engine) {
  // Dialogs whose screens are not in the build yet stand as generic two-callback dialogs: those the
  // board's taps stack (the cloud dungeon's locked fog).
  // The in-level HUD's own dialogs of screens not in the build stand the same way: the event offers. The hype dialog and the
  // challenge's dialogs are their own.
  Modal_Hype::RegisterTemplates(engine);
  EggBankScreens::RegisterTemplates(engine);
  ChallengeLevelDialogs::RegisterTemplates(engine);
  TimedBundleDialogs::RegisterTemplates(engine);
  Modal_ProgressionDupeOffer::RegisterTemplate(engine);
  Component_NGUI_ChallengeVictory::RegisterTemplate(engine);
  Component_UGUI_ModalChallengeVictory::RegisterTemplate(engine);
  for (const char* id :
       {k_cloudLockInfoDialog, InLevel_UIEventHandler::k_eventOfferDialog,
        InLevel_UIEventHandler::k_eventDoubleOfferDialog})
    NGUI_GenericPopupDialog::RegisterTemplate(engine, id);
  // The currency dialogs of the HUD's bars, the wake offer, the fog goal panel and the boon banner.
  RegisterCurrencyInfoDialogTemplates(engine);
  RegisterSmallDialogTemplates(engine);
  // The items-discovered menu and its rows.
  Menu_ItemsDiscovered::RegisterTemplates(engine);
  ShopV2Templates::Register(engine);
}

}  // namespace ashvale
