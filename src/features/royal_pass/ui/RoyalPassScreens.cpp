/*
 * Builds the object trees of the HUD button, the main screen and the quest column in code, and
 * registers each with the engine as a named template whose builder fills the root it is handed. A
 * builder makes the child objects, stores them in the fields of the screen's components and binds
 * taps to those components' methods. What it leaves is a starting look, with most status-dependent
 * objects hidden; which of them show later is up to the components. RegisterTemplates is the
 * single entry point and also has the dialogs and tooltips register themselves. The main screen
 * refers to the column only by template name, so the two are tied through kColumnTemplate.
 */
#include "features/royal_pass/ui/RoyalPassScreens.h"

#include <string>

#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPurchase.h"
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonPass.h"
#include "features/royal_pass/ui/Component_UGUI_ModalSeasonQuest.h"
#include "features/royal_pass/ui/Component_UGUI_SeasonPassHUD.h"
#include "features/royal_pass/ui/ModalRoyalPassRewardClaimed.h"
#include "features/royal_pass/ui/ModalRoyalPass.h"
#include "features/royal_pass/ui/RoyalPassQuest.h"
#include "features/royal_pass/ui/RoyalPassTooltips.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/HelpArrowTypeID.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

// Above the HUD's other toolkit widgets, like the tower's button.
constexpr int kButtonDepth = 20;

// Hands back the same object, not a copy, so a call can wrap EngineChild and the address of the
// result can go straight into a component's field.
platform::GameObject& Hidden(platform::GameObject& object) {
  object.SetActive(false);
  return object;
}

// A child placed from its parent's left edge, centred vertically.
platform::GameObject& LeftChild(platform::GameObject& parent, const char* name, float x, float y, float width, float height) {
  // Both anchors and the pivot end up at the left middle, so x is the distance from the parent's
  // left edge to the child's own left edge, and a later change of width moves only the right edge.
  // The track's bars and content rely on this to grow rightwards from 0.
  platform::GameObject& child = EngineChild(parent, name, x, y, width, height);
  auto* rect = child.GetComponent<platform::RectTransform>();
  rect->SetAnchorMin({0.0f, 0.5f});
  rect->SetAnchorMax({0.0f, 0.5f});
  rect->SetPivot({0.0f, 0.5f});
  return child;
}

// The six icons share one spot at x -60 and the four labels another at x 30, so showing two icons
// or two labels at once would draw them over each other. Speed, energy and storage have a value
// label each; gems, coins and stone have none, which leaves LabelAmount for them. The icons start
// hidden, while the labels stay as EngineLabel makes them.
RoyalPassRewardIconToggler* AddToggler(platform::GameObject& parent) {
  platform::GameObject& holder = EngineChild(parent, "RewardAmountToggler", 0.0f, -60.0f, 200.0f, 50.0f);
  auto* toggler = holder.AddComponent<RoyalPassRewardIconToggler>();
  toggler->ContentSpeed = &Hidden(EngineChild(holder, "ContentSpeed", -60.0f, 0.0f, 40.0f, 40.0f));
  toggler->ContentEnergy = &Hidden(EngineChild(holder, "ContentEnergy", -60.0f, 0.0f, 40.0f, 40.0f));
  toggler->ContentStorage = &Hidden(EngineChild(holder, "ContentStorage", -60.0f, 0.0f, 40.0f, 40.0f));
  toggler->ContentGems = &Hidden(EngineChild(holder, "ContentGems", -60.0f, 0.0f, 40.0f, 40.0f));
  toggler->ContentCoins = &Hidden(EngineChild(holder, "ContentCoins", -60.0f, 0.0f, 40.0f, 40.0f));
  toggler->ContentStone = &Hidden(EngineChild(holder, "ContentStone", -60.0f, 0.0f, 40.0f, 40.0f));
  toggler->LabelSpeedValue = EngineLabel(holder, "LabelSpeedValue", 30.0f, 0.0f);
  toggler->LabelEnergyValue = EngineLabel(holder, "LabelEnergyValue", 30.0f, 0.0f);
  toggler->LabelStorageValue = EngineLabel(holder, "LabelStorageValue", 30.0f, 0.0f);
  toggler->LabelAmount = EngineLabel(holder, "LabelAmount", 30.0f, 0.0f);
  return toggler;
}

// One track's cell of a column: the reward, a tap on it, and the objects of the five statuses (the
// claim and the gold lock buttons among them).
template <auto OnTap, auto OnClaimTap>
void AddCell(platform::GameObject& column, RoyalPassQuest* quest, bool gold, float y) {
  // The tap handlers are template arguments because Bound takes the member function at compile
  // time, so the runtime flag gold cannot choose them. The caller has to pass the gold handlers
  // together with gold set to true, and the free ones with false.
  platform::GameObject& cell = EngineButton(column, gold ? "GoldReward" : "FreeReward", 0.0f, y, 300.0f, 170.0f,
                                            Bound<OnTap>(quest));
  platform::GameObject& itemObject = EngineChild(cell, "RewardItem", 0.0f, 10.0f, 140.0f, 140.0f);
  auto* item = itemObject.AddComponent<RoyalPassQuestRewardItem>();
  item->ImageFreeBorder = &EngineChild(itemObject, "ImageFreeBorder", 0.0f, 0.0f, 140.0f, 140.0f);
  item->ImageGoldBorder = &EngineChild(itemObject, "ImageGoldBorder", 0.0f, 0.0f, 140.0f, 140.0f);
  item->ArcadiaBadge = &Hidden(EngineChild(itemObject, "ArcadiaBadge", 50.0f, 50.0f, 40.0f, 40.0f));
  // The toggler sits inside this container, so while the container is hidden none of the amount
  // icons or labels can show, whatever their own state.
  platform::GameObject& amount = Hidden(EngineChild(itemObject, "ContainerAmount", 0.0f, -50.0f, 200.0f, 50.0f));
  item->ContainerAmount = &amount;
  item->RewardAmountToggler = AddToggler(amount);
  item->ImageRewardIcon = EngineChild(itemObject, "RewardIcon", 0.0f, 0.0f, 120.0f, 120.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
  // Has to be a reference: the objects below are pushed into the quest's own lists, and with a
  // copy the component would keep empty lists and SetState would have nothing to show.
  RewardState& states = gold ? quest->GoldRewardStates : quest->FreeRewardStates;
  // Some status objects have no size or content and only carry their active flag. Each of the five
  // lists gets one object and all start hidden, so Shown() gives none until SetState runs for the
  // first time.
  states.QuestNotReady.push_back(&Hidden(EngineChild(cell, "QuestNotReady", 0.0f, 0.0f, 0.0f, 0.0f)));
  states.QuestInProgress.push_back(&Hidden(EngineChild(cell, "QuestInProgress", 0.0f, 0.0f, 0.0f, 0.0f)));
  // Both tracks get this object, but only the gold one gets a lock button in it. As the button is
  // a child of the status object, it appears and takes taps only while that status is shown.
  platform::GameObject& afterPurchase = Hidden(EngineChild(cell, "CanClaimAfterGoldPassPurchase", 0.0f, -70.0f, 200.0f, 60.0f));
  states.CanClaimAfterGoldPassPurchase.push_back(&afterPurchase);
  if (gold) EngineButton(afterPurchase, "GoldLockButton", 0.0f, 0.0f, 200.0f, 60.0f, Bound<&RoyalPassQuest::OnGoldLockClicked>(quest));
  // Lies in the same place as the object for the status after purchase, which works because
  // SetState hides every list before it shows one. The claim button inside is likewise out of
  // reach in any other status.
  platform::GameObject& canClaim = Hidden(EngineChild(cell, "CanClaim", 0.0f, -70.0f, 200.0f, 60.0f));
  states.CanClaim.push_back(&canClaim);
  EngineButton(canClaim, "ClaimButton", 0.0f, 0.0f, 200.0f, 60.0f, Bound<OnClaimTap>(quest));
  states.Claimed.push_back(&Hidden(EngineChild(cell, "Claimed", 0.0f, 0.0f, 0.0f, 0.0f)));
  (gold ? quest->GoldRewardItem : quest->FreeRewardItem) = item;
}

void RegisterColumn(platform::Engine& engine, const RoyalPassUI& ui) {
  // The services are captured by value because the builder is kept by the engine and can run after
  // this function has returned, when the reference parameter may no longer be valid.
  engine.RegisterTemplate(RoyalPassScreens::kColumnTemplate, [ui](platform::GameObject& root) {
    auto* rect = root.AddComponent<platform::RectTransform>();
    // The column is anchored and pivoted at its left middle, as LeftChild does for the track's
    // pieces, so an x of 760 puts its left edge 760 units from the container's left edge.
    rect->SetSizeDelta({380.0f, 440.0f});
    rect->SetAnchorMin({0.0f, 0.5f});
    rect->SetAnchorMax({0.0f, 0.5f});
    rect->SetPivot({0.0f, 0.5f});
    auto* quest = root.AddComponent<RoyalPassQuest>();
    quest->UI = ui;
    // The cells lie 240 units apart and are 170 tall, which leaves a band of 70 units between them
    // for the quest number labels at y 0.
    AddCell<&RoyalPassQuest::OnGoldRewardClicked, &RoyalPassQuest::OnGoldRewardClaimClicked>(root, quest, true, 120.0f);
    AddCell<&RoyalPassQuest::OnFreeRewardClicked, &RoyalPassQuest::OnFreeRewardClaimClicked>(root, quest, false, -120.0f);
    quest->LabelQuestNumberLeft = EngineLabel(root, "LabelQuestNumberLeft", -170.0f, 0.0f);
    quest->LabelQuestNumberRight = EngineLabel(root, "LabelQuestNumberRight", 170.0f, 0.0f);
    quest->FreeUpgradeButton = template_pieces::EngineStateSwitch(root, "FreeUpgradeButton", {"None", "Upgradable"});
    quest->GoldUpgradeButton = template_pieces::EngineStateSwitch(root, "GoldUpgradeButton", {"None", "Upgradable"});
  });
}

void RegisterMainScreen(platform::Engine& engine, const RoyalPassUI& ui) {
  engine.RegisterTemplate(ModalRoyalPass::kTemplateName, [ui](platform::GameObject& root) {
    // Laid out for a portrait screen of 1080 units' width; the screen fills the dialog layer.
    root.AddComponent<platform::RectTransform>()->Stretch();
    auto* screen = root.AddComponent<ModalRoyalPass>();
    screen->UI = ui;
    // Only the template's name is stored, so the column must be registered under this same
    // constant before the screen makes its first column.
    screen->QuestRewardPrefab = RoyalPassScreens::kColumnTemplate;
    // The content fills the screen; its left edge moves in by the safe area.
    platform::GameObject& main = EngineChild(root, "MainContainer", 0.0f, 0.0f, 0.0f, 0.0f);
    screen->MainContainer = main.GetComponent<platform::RectTransform>();
    // Stretch replaces the zero size given above. Everything below that is parented to main is
    // placed relative to it, and so follows when its edge moves.
    screen->MainContainer.Get()->Stretch();
    screen->ContainerSeasonArt = &EngineChild(main, "ContainerSeasonArt", -250.0f, 620.0f, 400.0f, 200.0f);
    screen->ContainerSeasonArt2 = &EngineChild(main, "ContainerSeasonArt2", 250.0f, 620.0f, 400.0f, 200.0f);
    // The teaser and the portal panel's parent take up the same rectangle, so content in both at
    // once would overlap.
    screen->ContainerSmallTeaser = &EngineChild(main, "ContainerSmallTeaser", 300.0f, -650.0f, 200.0f, 200.0f);
    screen->PortalPanelParent = &EngineChild(main, "PortalPanelParent", 300.0f, -650.0f, 200.0f, 200.0f);
    screen->LabelSeasonName = EngineLabel(main, "LabelSeasonName", 0.0f, 800.0f);
    screen->LabelSeasonEndTimer = EngineLabel(main, "LabelSeasonEndTimer", 0.0f, 740.0f);
    // The button and the GoldPassActivated badge share one rectangle. The badge starts hidden, so
    // a fresh screen shows the look of a pass not yet activated until the screen swaps them.
    screen->ButtonActivateNow =
        &EngineButton(main, "ButtonActivateNow", 300.0f, 480.0f, 240.0f, 90.0f, Bound<&ModalRoyalPass::OnActivateClicked>(screen));
    screen->GoldPassActivated = &Hidden(EngineChild(main, "GoldPassActivated", 300.0f, 480.0f, 240.0f, 90.0f));
    EngineButton(main, "CloseButton", 440.0f, 850.0f, 100.0f, 100.0f, Bound<&ModalRoyalPass::OnCloseClicked>(screen));
    // Makes one buff button and returns its hidden gold decoration and its label, which the screen
    // keeps to update later. Capturing by reference is fine here, as the lambda is called only
    // while the builder runs. The buttons are 200 wide and 220 apart, so 20 units stay free
    // between them.
    const auto buff = [&](const char* name, const char* gold, float x, auto handler) {
      platform::GameObject& button = EngineButton(main, name, x, 380.0f, 200.0f, 80.0f, handler);
      platform::GameObject& decoration = Hidden(EngineChild(button, gold, 0.0f, 0.0f, 200.0f, 80.0f));
      return std::make_pair(&decoration, EngineLabel(button, "Label", 0.0f, 0.0f));
    };
    auto [speedGold, speedLabel] = buff("BuffSpeed", "BuffSpeedGold", -330.0f, Bound<&ModalRoyalPass::ShowToolTipForSpeedBuff>(screen));
    // The energy buff's tooltip is opened by the handler with compass in its name; the two names
    // belong to one buff.
    auto [energyGold, energyLabel] = buff("BuffEnergy", "BuffEnergyGold", -110.0f, Bound<&ModalRoyalPass::ShowToolTipForCompassBuff>(screen));
    auto [storageGold, storageLabel] = buff("BuffStorage", "BuffStorageGold", 110.0f, Bound<&ModalRoyalPass::ShowToolTipForStorageBuff>(screen));
    screen->BuffSpeedGold = speedGold;
    screen->BuffSpeedLabel = speedLabel;
    screen->BuffEnergyGold = energyGold;
    screen->BuffEnergyLabel = energyLabel;
    screen->BuffStorageGold = storageGold;
    screen->BuffStorageLabel = storageLabel;

    // The active quest's panel.
    platform::GameObject& panelObject = EngineChild(main, "QuestProgress", 0.0f, 230.0f, 900.0f, 120.0f);
    // The panel is a component of its own that holds the quest's labels and containers, but taps
    // on it are bound to the screen, which handles the quest info and finish-now clicks.
    auto* panel = panelObject.AddComponent<Component_UGUI_SeasonPassQuestProgress>();
    panel->UI = ui;
    platform::GameObject& active = EngineButton(panelObject, "ContainerQuestIsActive", -80.0f, 0.0f, 700.0f, 120.0f,
                                                Bound<&ModalRoyalPass::OnQuestInfoClicked>(screen));
    panel->ContainerQuestIsActive = &active;
    // The next-quest and progress containers cover the same area and both start hidden, so at most
    // one of them should be shown. Both are children of the active container and disappear with
    // it.
    platform::GameObject& next = Hidden(EngineChild(active, "ContainerNextQuest", 0.0f, 0.0f, 600.0f, 100.0f));
    panel->ContainerNextQuest = &next;
    panel->LabelCountdown = EngineLabel(next, "LabelCountdown", 0.0f, 0.0f);
    platform::GameObject& progress = Hidden(EngineChild(active, "ContainerProgress", 0.0f, 0.0f, 600.0f, 100.0f));
    panel->ContainerProgress = &progress;
    panel->LabelQuestDescription = EngineLabel(progress, "LabelQuestDescription", 0.0f, 25.0f);
    panel->ProgressBarFill = EngineChild(progress, "ProgressBarFill", 0.0f, -25.0f, 400.0f, 20.0f).AddComponent<platform::Image>();
    auto* icon = RoyalPassQuestIconToggler::Build(progress, "QuestIconToggler", -300.0f, 0.0f, 90.0f, -50.0f);
    panel->QuestIconToggler = icon;
    // A child of the panel rather than of the active container, so it can be shown or hidden
    // separately and its taps do not go to the quest info button. The active container ends at x
    // 270 (-80 plus half of 700) and this one starts at 290 (370 less half of 160).
    platform::GameObject& finish = Hidden(EngineButton(panelObject, "ContainerFinishNow", 370.0f, 0.0f, 160.0f, 80.0f,
                                                       Bound<&ModalRoyalPass::OnFinishNowClicked>(screen)));
    panel->ContainerFinishNow = &finish;
    panel->LabelFinishNowPrice = EngineLabel(finish, "LabelFinishNowPrice", 0.0f, 0.0f);
    panel->ContainerHasGoldPass = &Hidden(EngineChild(panelObject, "ContainerHasGoldPass", 0.0f, 60.0f, 900.0f, 10.0f));
    screen->QuestProgress = panel;

    // The track.
    // The track spans the screen's width.
    platform::GameObject& view = EngineChild(main, "ScrollView", 0.0f, -200.0f, 0.0f, 500.0f);
    auto* viewRect = view.GetComponent<platform::RectTransform>();
    // With the horizontal anchors at 0 and 1, the width of 0 given above means no difference from
    // the parent's width, so the view follows any screen width. The vertical anchors coincide, so
    // the height stays at 500.
    viewRect->SetAnchorMin({0.0f, 0.5f});
    viewRect->SetAnchorMax({1.0f, 0.5f});
    auto* scroll = view.AddComponent<platform::ScrollRect>();
    scroll->vertical = false;
    // The 1080 is a starting width. The content hangs from its left edge, so making it wider for
    // more columns extends the track to the right without shifting the quests already placed.
    platform::GameObject& content = LeftChild(view, "Content", 0.0f, 0.0f, 1080.0f, 500.0f);
    scroll->content = content.GetComponent<platform::RectTransform>();
    screen->ScrollView = scroll;
    // Both bars start with no width and grow from the left edge of the content. The backing is
    // made first, so the filled bar comes after it among the siblings.
    screen->ProgressBarBacking = LeftChild(content, "ProgressBarBacking", 0.0f, 0.0f, 0.0f, 16.0f).GetComponent<platform::RectTransform>();
    screen->ProgressBar = LeftChild(content, "ProgressBar", 0.0f, 0.0f, 0.0f, 16.0f).GetComponent<platform::RectTransform>();
    // The label sits on the marker object itself, and the screen holds the object, so the text has
    // to be reached through its component.
    platform::GameObject& marker = LeftChild(content, "QuestDayMarker", 0.0f, 0.0f, 60.0f, 40.0f);
    marker.AddComponent<platform::TextLabel>();
    screen->QuestDayMarker = &marker;
    screen->QuestRewardContainer = &LeftChild(content, "QuestRewardContainer", 0.0f, 0.0f, 0.0f, 500.0f);
    screen->QuestProgressContainer =
        LeftChild(content, "QuestProgressContainer", 0.0f, 230.0f, 80.0f, 40.0f).GetComponent<platform::RectTransform>();
    // Parented to main and not to the content, so what is put here does not move when the track
    // scrolls, unlike the columns in QuestRewardContainer.
    screen->QuestRewardClaimableParent = &EngineChild(main, "QuestRewardClaimableParent", 0.0f, 0.0f, 0.0f, 0.0f);
    screen->RightBar = EngineChild(main, "RightBar", 0.0f, -200.0f, 800.0f, 500.0f).GetComponent<platform::RectTransform>();
  });
}

// The button in a toolkit panel of its own in the left column of the safe area, its top and bottom
// that far below the area's top. The icon's frame takes the taps, so a disabled button (no icon)
// shows nothing and takes none.
void RegisterHudButton(platform::Engine& engine, const RoyalPassUI& ui, const char* name, float top, float bottom) {
  // The engine is captured by reference because the builder creates further objects through it, so
  // it must still exist whenever the template is made. The services and offsets are copied, as
  // they are parameters that end with this call.
  engine.RegisterTemplate(name, [&engine, ui, top, bottom](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>();
    platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(root)->gameObject();
    platform::GameObject* all = platform::UIToolkit::AddChild(root);
    all->SetName("ContainerAll");
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(*all, kButtonDepth);
    platform::GameObject* iconContainer = &sprite->gameObject();
    iconContainer->SetName("IconContainer");
    sprite->SetSpriteName("HUD_SeasonPass");
    // The offsets count from the left and top edges of the safe area, and this call takes the
    // bottom before the top, the reverse of this function's parameters. With -190 and -280 the
    // icon covers x 20 to 110 and is 90 units tall.
    sprite->SetCornerAnchors(&safeArea, 0.0f, 20.0f, 110.0f, 1.0f, bottom, top);
    safeArea.transform().SetAsLastSibling();
    platform::UIToolkit::AddWidgetCollider(*iconContainer);
    auto* click = iconContainer->AddComponent<platform::UIButton>();
    // Everything parented to the icon below, the claim, progress and wait pieces and the help
    // arrow, stays out of sight until the icon itself is activated, even if a piece is already
    // active.
    iconContainer->SetActive(false);
    const auto child = [&](const char* piece) {
      platform::GameObject* made = engine.CreateGameObject(piece, &iconContainer->transform());
      made->SetActive(false);
      return made;
    };
    // The button's help arrow, hidden until the season's first-time tip enables it.
    platform::GameObject* arrow = engine.CreateGameObject("HelpArrow_RoyalPass", &iconContainer->transform());
    arrow->SetActive(false);
    root.AddComponent<BouncingArrow>(HelpArrowTypeID::RoyalPass, arrow);
    // Placed on the root, which this builder leaves active, and not on the icon, so hiding the
    // icon does not deactivate the component that has to show it again. The bouncing arrow's
    // component is on the root for the same reason.
    auto* hud = root.AddComponent<Component_UGUI_SeasonPassHUD>();
    hud->UI = ui;
    hud->ContainerAll = all;
    hud->IconContainer = iconContainer;
    hud->ContainerClaim = child("ContainerClaim");
    platform::GameObject* progress = child("ContainerQuestProgress");
    hud->ContainerQuestProgress = progress;
    hud->ContainerQuestProgressGolden = child("ContainerQuestProgressGolden");
    hud->ContainerOffline = child("ContainerOffline");
    hud->ContainerLoading = child("ContainerLoading");
    platform::GameObject* wait = child("ContainerWait");
    hud->ContainerWait = wait;
    hud->ContainerFinished = child("ContainerFinished");
    // A child of the wait piece, so the countdown is visible only while that piece is; the quest
    // icon below depends on the progress piece in the same way.
    hud->LabelCountdown = engine.CreateGameObject("LabelCountdown", &wait->transform())->AddComponent<platform::TextLabel>();
    platform::GameObject* iconObject = engine.CreateGameObject("IconQuest", &progress->transform());
    auto* icon = iconObject->AddComponent<RoyalPassQuestIconToggler>();
    // Each pair holds the address of a toggler field and the name of the object made for it. The
    // loop copies the pointers, yet writing through them still fills the toggler's own fields. A
    // further quest icon needs its pair added here, or its field stays unset.
    for (auto [handle, piece] : {std::pair{&icon->ContentMergeAnything, "ContentMergeAnything"},
                                std::pair{&icon->ContentAshvale, "ContentAshvale"},
                                std::pair{&icon->ContentHarvestAnything, "ContentHarvestAnything"},
                                std::pair{&icon->ContentHarvestLifeFlowers, "ContentHarvestLifeFlowers"},
                                std::pair{&icon->ContentEarnStars, "ContentEarnStars"},
                                std::pair{&icon->ContentHealLand, "ContentHealLand"}}) {
      platform::GameObject* made = engine.CreateGameObject(piece, &iconObject->transform());
      made->SetActive(false);
      *handle = made;
    }
    icon->LabelQuestProgress =
        engine.CreateGameObject("LabelQuestProgress", &iconObject->transform())->AddComponent<platform::TextLabel>();
    hud->IconQuest = icon;
    // The speed-boost tag beside the icon, a button of its own.
    platform::GameObject* tag = engine.CreateGameObject("BarBoostSpeed", &all->transform());
    auto* speed = tag->AddComponent<Component_UGUI_SeasonPassSpeedBoostHUD>();
    speed->UI = ui;
    auto* buffSprite = platform::UIToolkit::AddWidget<platform::UISprite>(*tag, kButtonDepth + 1);
    platform::GameObject* buff = &buffSprite->gameObject();
    buff->SetName("ContainerBuff");
    buffSprite->SetSpriteName("HUD_SeasonPass_SpeedTag");
    // Starts 10 units right of the icon's edge at 110 and rises 40 units from the icon's bottom
    // line: with a bottom of -280 it covers -280 to -240.
    buffSprite->SetCornerAnchors(&safeArea, 0.0f, 120.0f, 200.0f, 1.0f, bottom, bottom + 40.0f);
    platform::UIToolkit::AddWidgetCollider(*buff);
    buff->AddComponent<platform::UIButton>()->onClick().AddListener(
        platform::SerialEvent<>::Listener::Bind<&Component_UGUI_SeasonPassSpeedBoostHUD::OnClick>(speed));
    buff->SetActive(false);
    speed->ContainerBuff = buff;
    speed->LabelBuff = engine.CreateGameObject("LabelBuff", &buff->transform())->AddComponent<platform::TextLabel>();
    hud->BarBoostSpeed = speed;
    // Bound last because the listener needs the HUD component, which is made after the button.
    click->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<&Component_UGUI_SeasonPassHUD::OnClick>(hud));
  });
}

}  // namespace

void RoyalPassScreens::RegisterTemplates(platform::Engine& engine, const RoyalPassUI& ui) {
  // The check lets this function run again on the same engine. The first registration stays in
  // force, so a later call with other services does not change the builders already registered
  // here.
  if (!engine.HasTemplate(kColumnTemplate)) RegisterColumn(engine, ui);
  if (!engine.HasTemplate(ModalRoyalPass::kTemplateName)) RegisterMainScreen(engine, ui);
  // In levels between the exit and the event buttons (clear of the camp's shop window); on the map
  // above the friends' hub.
  if (!engine.HasTemplate(Component_UGUI_SeasonPassHUD::kTemplateName))
    RegisterHudButton(engine, ui, Component_UGUI_SeasonPassHUD::kTemplateName, -190.0f, -280.0f);
  // The same builder under a second name, 200 units lower, so a change in RegisterHudButton
  // affects both the level and the map button.
  if (!engine.HasTemplate(Component_UGUI_SeasonPassHUD::kMapTemplateName))
    RegisterHudButton(engine, ui, Component_UGUI_SeasonPassHUD::kMapTemplateName, -390.0f, -480.0f);
  ModalRoyalPassRewardClaimed::RegisterTemplate(engine, ui);
  Component_UGUI_ModalSeasonCampObjectClaimed::RegisterTemplate(engine, ui);
  Component_UGUI_ModalSeasonPortraitClaimed::RegisterTemplate(engine, ui);
  Component_UGUI_ModalSeasonPurchase::RegisterTemplate(engine, ui);
  Component_UGUI_ModalGoldPassActivated::RegisterTemplate(engine, ui);
  Component_UGUI_ModalSeasonQuest::RegisterTemplate(engine, ui);
  Component_UGUI_ModalSeasonIntro::RegisterTemplate(engine, ui);
  Component_UGUI_ModalSeasonPass::RegisterTemplate(engine);
  Component_UGUI_BoostInfoTooltip::RegisterTemplate(engine, ui);
  Component_UGUI_BoostRewardTooltip::RegisterTemplate(engine, ui);
  Component_UGUI_ItemRewardTooltip::RegisterTemplate(engine, ui);
  // Gives each art name a builder that adds nothing, so creating the art yields an empty object
  // where no template exists under that name. Real art has to be registered before this loop,
  // since the check then keeps it.
  for (const char* art : kSeasonArt) {
    if (engine.HasTemplate(art)) continue;
    engine.RegisterTemplate(art, [](platform::GameObject&) {});
  }
}

}  // namespace ashvale
