/*
 * Builds the event bar's widgets in code and connects the live event screens to the engine and the
 * game. Install registers the templates, then adds bar callbacks to the event manager's services;
 * InstallHooks fills the context's hook for refreshing the event UI. The callbacks keep no pointer
 * to a bar: each looks up the current instance when it runs and skips the bar's work if there is
 * none. The same set of screen services is shared by the templates that need it.
 */
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/liveevents/ui/WishingWellScreens.h"

#include <utility>

#include "features/liveevents/QVEventManager.h"
#include "game/effects/FloatingText.h"
#include "platform/ui/TextLabel.h"
#include "features/liveevents/ui/Component_NGUI_EventBar.h"
#include "features/liveevents/ui/Component_NGUI_Gacha.h"
#include "features/liveevents/ui/Component_NGUI_ModalDialogCompetitionTimeout.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"
#include "features/liveevents/ui/Component_UGUI_ModalLiveEvent.h"
#include "features/liveevents/ui/Component_UGUI_ModalLiveEvent_DenEvent.h"
#include "features/liveevents/ui/EndOfEventDialogTemplates.h"
#include "features/liveevents/ui/EndOfEventOffersInstall.h"
#include "features/liveevents/ui/EventOfferHud.h"
#include "features/liveevents/ui/Modal_EventEntry.h"
#include "features/liveevents/ui/Modal_EventRewardDialog.h"
#include "features/liveevents/ui/Modal_FinalEventMissionReward.h"
#include "features/liveevents/ui/Modal_LiveEvent_Beacon.h"
#include "features/liveevents/ui/ModalEventEntryPortal.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/LiveEventHooks.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {
namespace {

// The frame's depth, on which the other parts are stacked: slider background 31, fill 32, marks
// and icons 33, progress label 34, reward count 35. A new part needs a depth that fits this order,
// or it may be hidden behind its neighbours.
constexpr int kBarDepth = 30;
constexpr int kSliderWidth = 110;  // fits the bar on the narrowest phone (180 toolkit pixels)

platform::GameObject& Piece(platform::GameObject& parent, const char* name, float x, float y, int depth,
                            bool active = true) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  child.AddComponent<platform::UISprite>()->SetDepth(depth);
  child.SetActive(active);
  return child;
}

// Builds one row of tier marks and returns the pointers the bar needs to drive it. BuildEventBar
// calls it once for each kind of event, and the rows lie at the same spot over the slider, so only
// one should be visible at a time.
Component_NGUI_EventBar::RewardsData Variant(platform::GameObject& bar, const char* name) {
  Component_NGUI_EventBar::RewardsData data;
  // The tiers' marks along the slider.
  platform::GameObject& main = template_pieces::ToolkitChild(bar, name, 0.0f, 0.0f);
  main.AddComponent<platform::UIWidget>()->SetDimensions(kSliderWidth, 14);
  // The slider is cut into equal cells with a mark in the middle of each, counted from the left
  // end at -55. If the count were 5, the pitch would be 22 and the marks would stand at -44, -22,
  // 0, 22 and 44.
  constexpr float kMarkPitch = static_cast<float>(kSliderWidth) / LiveEventScreens::kIndicatorCount;
  for (int i = 0; i < LiveEventScreens::kIndicatorCount; ++i) {
    const std::string itemName = "Indicator_" + std::to_string(i);
    platform::GameObject& object = template_pieces::ToolkitChild(
        main, itemName.c_str(), -kSliderWidth * 0.5f + kMarkPitch * (static_cast<float>(i) + 0.5f), 0.0f);
    auto* item = object.AddComponent<Component_NGUI_EventBar_Item>();
    // All six looks of a mark start hidden, three plain and three filled, so a mark shows nothing
    // until one is switched on.
    item->common = &Piece(object, "common", 0, 0, kBarDepth + 3, false);
    item->star = &Piece(object, "star", 0, 0, kBarDepth + 3, false);
    item->wishingWell = &Piece(object, "wishingWell", 0, 0, kBarDepth + 3, false);
    item->commonFilled = &Piece(object, "commonFilled", 0, 0, kBarDepth + 3, false);
    item->starFilled = &Piece(object, "starFilled", 0, 0, kBarDepth + 3, false);
    item->wishingWellFilled = &Piece(object, "wishingWellFilled", 0, 0, kBarDepth + 3, false);
    // Added from left to right, so an entry's index in the list is also its position along the
    // slider.
    data.progressIndicators.emplace_back(item);
  }
  data.main = &main;
  return data;
}

void BuildEventBar(platform::GameObject& go) {
  // Built inactive: the bar wakes (and hides its variants) once its widgets are in place.
  go.SetActive(false);
  // Along the screen's bottom (which a notch leaves alone), in toolkit units: above the corner
  // buttons' row (the shop's on the left, the scroll lock's on the right), beside the left column of
  // buttons, below the object info bar's toggle.
  auto* frame = go.AddComponent<platform::UISprite>();
  frame->SetDepth(kBarDepth);
  // Top and bottom are both measured from the lower edge, which makes the frame 45 units high (145
  // to 190). Left and right are tied to opposite edges, so the width follows the screen: at 350
  // units wide, the frame runs from 150 to 330 and is 180 wide.
  frame->SetAnchor(platform::UIWidget::Edge::Top, nullptr, 0.0f, 190.0f);
  frame->SetAnchor(platform::UIWidget::Edge::Bottom, nullptr, 0.0f, 145.0f);
  frame->SetAnchor(platform::UIWidget::Edge::Left, nullptr, 0.0f, 150.0f);
  frame->SetAnchor(platform::UIWidget::Edge::Right, nullptr, 1.0f, -20.0f);
  platform::UIToolkit::AddWidgetCollider(go);
  auto* bar = go.AddComponent<Component_NGUI_EventBar>();
  // The same constant sizes the slider's sprites and spaces the marks, so the bar's idea of its
  // full width matches what is drawn. Change the constant rather than any one of these uses.
  bar->fullWidth = kSliderWidth;
  platform::GameObject& sliderObject = template_pieces::ToolkitChild(go, "Slider", 0.0f, 0.0f);
  auto* background = sliderObject.AddComponent<platform::UISprite>();
  background->SetDepth(kBarDepth + 1);
  background->SetDimensions(kSliderWidth, 14);
  auto* slider = sliderObject.AddComponent<platform::UISlider>();
  auto* foreground = template_pieces::ToolkitChild(sliderObject, "Fill", 0.0f, 0.0f).AddComponent<platform::UISprite>();
  foreground->SetDepth(kBarDepth + 2);
  foreground->SetDimensions(kSliderWidth, 14);
  // A filled sprite shows progress by revealing part of itself rather than by being resized, so it
  // gets the full 110 by 14 size once.
  foreground->SetType(platform::UISprite::Type::Filled);
  slider->SetBackgroundWidget(background);
  slider->SetForegroundWidget(foreground);
  slider->SetValue(0.0f);
  bar->uiSlider = slider;
  auto* label = template_pieces::ToolkitChild(go, "ProgressLabel", 0.0f, 0.0f).AddComponent<platform::UILabel>();
  label->SetDepth(kBarDepth + 4);
  label->SetDimensions(kSliderWidth - 10, 14);
  bar->progressLabel = label;
  auto* resource = Piece(go, "ResourceIcon", -70.0f, 0.0f, kBarDepth + 3).GetComponent<platform::UISprite>();
  resource->SetDimensions(24, 24);
  bar->resourceIcon = resource;
  bar->nextReward = Component_NGUI_DrawnObjectIcon::AddWithFrame(
      template_pieces::ToolkitChild(go, "NextReward", 74.0f, 0.0f), 34.0f, kBarDepth + 3);
  // Shares its place with the drawn reward icon at 74 and starts hidden, so the two do not overlap
  // at first. At 34 wide it begins at 57, just past the slider's end at 55.
  auto* wishing = Piece(go, "NextRewardWishing", 74.0f, 0.0f, kBarDepth + 3, false).GetComponent<platform::UISprite>();
  wishing->SetDimensions(34, 34);
  bar->nextRewardWishing = wishing;
  auto* count = template_pieces::ToolkitChild(go, "NextRewardCount", 86.0f, -12.0f).AddComponent<platform::UILabel>();
  count->SetDimensions(24, 14);
  count->SetDepth(kBarDepth + 5);
  count->gameObject().SetActive(false);
  bar->nextRewardCount = count;
  bar->events = Variant(go, "Events");
  bar->wishingWellEvents = Variant(go, "WishingWellEvents");
  bar->quickEvents = Variant(go, "QuickEvents");
  go.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&Component_NGUI_EventBar::OnClickHandler>(bar));
  go.SetActive(true);
}

}  // namespace

void LiveEventScreens::RegisterTemplates(platform::Engine& engine) {
  // Passes an empty set rather than a null pointer. With an empty set the screens use the quiet
  // fallbacks, while a null one would send them to the unset set, which logs an error on each
  // call.
  RegisterTemplates(engine, EventScreenServices::Make());
}

void LiveEventScreens::RegisterTemplates(platform::Engine& engine, const EventScreens& screens) {
  Component_NGUI_ModalLiveEvent::RegisterTemplates(engine);
  RegisterEventRewardDialogTemplates(engine);
  RegisterEventEntryTemplates(engine, screens);
  RegisterBeaconEventDialogTemplates(engine, screens);
  RegisterEventPortalTemplates(engine, screens);
  RegisterFinalEventMissionRewardTemplates(engine);
  RegisterEndOfEventDialogTemplates(engine);
  RegisterDenEventDialogTemplates(engine, screens);
  RegisterUGUILiveEventTemplates(engine);
  Component_NGUI_Gacha::RegisterTemplates(engine);
  Component_NGUI_ModalDialogCompetitionTimeout::RegisterTemplate(engine);
  RegisterEventOfferHudTemplates(engine);
  engine.RegisterTemplate(Component_NGUI_EventBar::kTemplateName, BuildEventBar);
  // The points a board action earned, rising from the board (and flying to the event bar).
  engine.RegisterTemplate(FloatingText::k_eventCurrencyTemplate,
                          [](platform::GameObject& text) { text.AddComponent<platform::TextLabel>(); });
}

// Hands the same point total to each part of the bar. It does nothing while no bar exists, so it
// can be called at any time, and Install also uses it as the event manager's refresh callback.
void LiveEventScreens::ShowPoints(std::int32_t points) {
  Component_NGUI_EventBar* bar = Component_NGUI_EventBar::TryGetInstance();
  if (!bar) return;
  bar->RefreshScoreState(points);
  bar->SetOverallRewardProgress(points);
  bar->SetRewardGraphics(points);
  bar->SetCurrentRewardProgress(points);
}

void LiveEventScreens::Install(platform::Engine& engine, const EventScreens& screens, PlayedBoard board) {
  RegisterTemplates(engine, screens);
  WishingWellScreens::Install(engine);
  // The board is moved into the offers here, so it must not be used further down.
  InstallEndOfEventOffers(std::move(board));
  // Works on a copy of the current services, changes two entries and installs the whole set again,
  // so the others keep their values. Taking the copy after the installs above also keeps anything
  // they may have put there.
  QVEventManager::Services services = QVEventManager::GetServices();
  services.animateEventBar = [] {
    if (Component_NGUI_EventBar* bar = Component_NGUI_EventBar::TryGetInstance()) bar->AnimateIncrease();
  };
  services.refreshEventBar = &LiveEventScreens::ShowPoints;
  QVEventManager::InstallServices(std::move(services));
}

void LiveEventScreens::InstallHooks(GameContext& context) {
  context.Features().liveEvents.refreshEventUI = [] {
    const auto& event = QVEventManager::GetCurrentEvent();
    // The icon needs both a bar and a running event. If either is missing only this step is
    // skipped, and the manager's own refresh below still runs.
    if (Component_NGUI_EventBar* bar = Component_NGUI_EventBar::TryGetInstance(); bar && event)
      bar->SetEventCurrencyIcon(*event);
    QVEventManager::RefreshEventUI();
  };
}

}  // namespace ashvale
