/*
 * Runs the world-map HUD from three sides: a start-up routine, the buttons' click handlers, and
 * callbacks from the ads service and the popups. Currencies, ads, live events and the map are
 * asked for their state at each use instead of being cached here, and most of them may be absent,
 * so lookups are tested before use. Whatever may fire later holds a handle to the HUD and resolves
 * it again, because the HUD can be gone by then. The rewarded video goes from the click to the
 * confirm dialog, then to the ads service, and ends in the completion callback that pays out.
 */
#include "features/worldmap/WorldMap_UIEventHandler.h"

#include <memory>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "app/IAdsService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabNames.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ITimerService.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "features/worldmap/IWorldMap.h"
#include "features/worldmap/WorldMapServices.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/LiveEventHooks.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/support/RatingPackage.h"
#include "platform/ui/UIWidget.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/ICurrencyBar.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Null when no ads service is registered, so each caller tests the result. It is looked up anew on
// every call, as the service may come or go during the HUD's life.
IAdsService* Ads() {
  return ServiceLocator::Instance().HasService<IAdsService>() ? &QVServices::GetAdsService() : nullptr;
}

// The steps sent from this code are "visible", "confirm" and "success"; the other arguments stay
// the same, so the steps line up as one funnel.
void SendChaliceFunnel(const char* step) {
  QVAnalyticsHelper::SendRewardedFunnelEvent(WorldMap_UIEventHandler::k_rewardedTag, step, -1, true, false, false);
}

// The timer service's remote time is not synchronised (also when there is no timer service).
bool RemoteTimeUntrusted() {
  // The order matters: the timer service is fetched only once it is known to be registered.
  return !ServiceLocator::Instance().HasService<ITimerService>() || QVServices::GetTimerService().IsRemoteTimeDirty();
}

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
  // The search goes on behind the inserted value, not at its start. An event name that itself
  // contained "{0}" would otherwise be found again and the loop would never end.
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

// A one-button notice about the live event: the event title with its name, the body term.
void ShowEventNotice(const std::string& eventName, const char* bodyTerm) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         Replaced(ScriptLocalization::Get(WorldMap_UIEventHandler::k_eventTitleTerm), "{0}", eventName),
                         ScriptLocalization::Get(bodyTerm), ScriptLocalization::Script::Button_Okay(), true),
                     PopupAdditionMode::STACK);
}

void SetAnchors(platform::GameObject& object, platform::UIWidget::EdgeAnchors anchors) {
  platform::UIWidget* widget = object.GetComponent<platform::UIWidget>();
  // A scene object without a widget gets one here, so the anchors can be set on either kind.
  if (!widget) widget = object.AddComponent<platform::UIWidget>();
  widget->SetAnchors(anchors);
}

// With no root or no player the count is zero, which leaves the whole daily allowance open.
int ChaliceVideosWatched(GameRoot* game) {
  const QVPlayer* player = game ? game->Player() : nullptr;
  return player ? player->rvChaliceWatchCount : 0;
}

}  // namespace

const LiveEventHooks& WorldMap_UIEventHandler::LiveEvents() const {
  // Built once and kept for the life of the process, so the reference returned without a root
  // stays valid.
  static const LiveEventHooks none = LiveEventHooks::Defaults();
  const GameRoot* game = Root.Get();
  return game ? game->LiveEvents() : none;
}

void WorldMap_UIEventHandler::Start() {
  // The ads callback and the start-up routine take this handle, not the raw pointer, since both
  // can run after the HUD is destroyed.
  const platform::Handle<WorldMap_UIEventHandler> self(this);
  if (IAdsService* ads = Ads()) {
    // The token is what OnDestroy needs to remove this listener again; it stays empty when there
    // was no ads service at this point.
    m_videoLoadedToken = ads->AddRewardedVideoLoaded([self](const void*) {
      if (WorldMap_UIEventHandler* hud = self.Get()) hud->UpdateRewardedVideoButton();
    });
  }
  StartRoutine(StartUp(self));
}

void WorldMap_UIEventHandler::OnDestroy() {
  // Removal needs both a token and a service that is still registered; without a token the service
  // is not even looked up.
  if (IAdsService* ads = m_videoLoadedToken ? Ads() : nullptr) ads->RemoveRewardedVideoLoaded(*m_videoLoadedToken);
  m_videoLoadedToken.reset();
}

// Static and given a handle, because the routine is suspended part-way and must not rely on the
// HUD still being there when it resumes.
platform::Routine WorldMap_UIEventHandler::StartUp(platform::Handle<WorldMap_UIEventHandler> self) {
  WorldMap_UIEventHandler* hud = self.Get();
  if (!hud) co_return;
  hud->PlaceCloudIndicatorAndRateButton();
  const IWorldMap* map = IWorldMap::InUse();
  hud->SetCampButtonArrowActive(map && map->ShouldShowArrowOnCampButton());
  if (platform::GameObject* dailyPass = hud->DailyPassHudButton.Get())
    dailyPass->SetActive(WorldMapServices::InUse().shouldShowHudSpot(k_dailyGemsSpot));
  hud->UpdateStarCount();
  hud->UpdateRateButtonState();
  hud->UpdateRewardedVideoButton();
  WorldMapServices::InUse().refreshSeasonPassHud();
  co_await platform::WaitForSeconds{k_teaserDelaySeconds};
  // The handle is resolved a second time: the pointer from before the wait may be stale if the map
  // was left within that half second.
  if (WorldMap_UIEventHandler* live = self.Get()) live->ShowEventTeaserOrPromo();
}

void WorldMap_UIEventHandler::PlaceCloudIndicatorAndRateButton() {
  platform::GameObject* rate = RateButtonObj.Get();
  platform::Transform* parent = rate ? rate->transform().parent() : nullptr;
  // Without the rate button or its parent there is nothing to place against, so the indicator is
  // not made either.
  if (!parent) return;
  // An indicator that already exists is kept, and a build without the template simply goes without
  // one.
  if (!CloudStateIndicator.Get() && engine().HasTemplate(k_cloudIndicatorTemplate))
    CloudStateIndicator = engine().InstantiateTemplate(k_cloudIndicatorTemplate, parent);
  if (platform::GameObject* indicator = CloudStateIndicator.Get())
    SetAnchors(*indicator, {450.0f, 550.0f, 0.0f, 150.0f});
  SetAnchors(*rate, {829.0f, 975.0f, 0.0f, 150.0f});
}

void WorldMap_UIEventHandler::ShowEventTeaserOrPromo() {
  const LiveEventHooks& events = LiveEvents();
  // The teaser comes first: when it is due, the promo is not considered and the entry-popup flag
  // stays untouched.
  if (events.shouldShowEventTeaser()) {
    events.showEventTeaserPopup(PopupAdditionMode::STACK);
    return;
  }
  if (!events.shouldShowEventPromo()) return;
  Game::TriggeredEventEntryPopup = true;
  const std::optional<LiveEventInfo> event = events.currentEvent();
  // An event tied to the home level gets the teaser popup; any other case, including no current
  // event, goes to the live-event popup.
  if (event && event->LevelId == Level::k_homeLevelId)
    events.showEventTeaserPopup(PopupAdditionMode::STACK);
  else
    events.showLiveEventPopup(PopupAdditionMode::STACK);
}

void WorldMap_UIEventHandler::UpdateUI() {
  UpdateStarCount();
  UpdateRateButtonState();
  UpdateRewardedVideoButton();
}

void WorldMap_UIEventHandler::UpdateRateButtonState() {
  platform::GameObject* button = RateButtonObj.Get();
  if (!button) return;
  button->SetActive(!platform::RatingPackage::HasDeclinedForAnyVersion() &&
                    !platform::RatingPackage::HasRatedThisVersion() && platform::RatingPackage::IsWaitingForReminder());
}

void WorldMap_UIEventHandler::HideRateButton() {
  if (platform::GameObject* button = RateButtonObj.Get()) button->SetActive(false);
}

void WorldMap_UIEventHandler::ShowCRMOfferButton(const AVCRMOffer& offer) {
  Component_NGUI_CRMOfferButton* button = crmOfferButton.Get();
  // While the button is active a further offer is ignored, so the one on show is not replaced.
  if (button && !button->IsActive()) button->Show(offer);
}

void WorldMap_UIEventHandler::HideCRMOfferButton() {
  if (Component_NGUI_CRMOfferButton* button = crmOfferButton.Get()) button->Hide();
}

void WorldMap_UIEventHandler::UpdateStarCount() {
  if (auto* label = Label_StarCount.Get()) label->SetText(std::to_string(LevelDataManager::TotalStarsEarned()));
  if (auto* container = OldStarCountContainer.Get()) container->SetActive(true);
}

bool WorldMap_UIEventHandler::IsChaliceUnderThreshold(std::int64_t amount) {
  // Strictly below the cap, boost included: with a cap of 5, an amount of 4 passes and 5 does not.
  return amount < Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy);
}

bool WorldMap_UIEventHandler::IsChaliceFull() {
  return Currencies::GetCurrencyAmount(CurrencyID::Energy) >= Currencies::GetCurrencyCapWithBoost(CurrencyID::Energy);
}

void WorldMap_UIEventHandler::UpdateRewardedVideoButton() {
  // With the feature off, the button is left in whatever state it has.
  if (!AshvaleAppConfig::REWARDED_VIDEO_ENABLED()) return;
  platform::GameObject* button = rewardedVideoButton.Get();
  if (!button) return;
  const IAdsService* ads = Ads();
  // The daily limit is tested as what remains: with a threshold of 3, two watched videos leave 1
  // and the button may show, three leave 0 and it hides.
  const bool show = ads && ads->CanShowRewardedVideo() &&
                    AshvaleAppConfig::RV_CHALICE_DAILY_THRESHOLD() - ChaliceVideosWatched(Root.Get()) > 0 &&
                    IsChaliceUnderThreshold(Currencies::GetCurrencyAmount(CurrencyID::Energy));
  // Read before SetActive, so that "visible" is sent on a change from hidden to shown and not on
  // every refresh.
  const bool wasShown = button->activeSelf();
  button->SetActive(show);
  if (show && !wasShown) SendChaliceFunnel("visible");
}

// Only ever hides the button, for instance when chalices refill to the cap while it is showing.
// Showing it again is left to UpdateRewardedVideoButton, which also reports the funnel step.
void WorldMap_UIEventHandler::Update() {
  platform::GameObject* button = rewardedVideoButton.Get();
  if (!button || !button->activeSelf()) return;
  const IAdsService* ads = Ads();
  if (!IsChaliceUnderThreshold(Currencies::GetCurrencyAmount(CurrencyID::Energy)) || !ads ||
      !ads->CanShowRewardedVideo())
    button->SetActive(false);
}

void WorldMap_UIEventHandler::RefreshHudForBoosts() {
  // The bar is held as a plain component, so the cast finds its currency-bar interface; an empty
  // handle or another kind of component gives null and nothing happens.
  if (auto* bar = dynamic_cast<ICurrencyBar*>(Bar_Energy.Get())) bar->RefreshGoldPassStatus();
}

void WorldMap_UIEventHandler::CampButtonClicked() {
  if (IWorldMap* map = IWorldMap::InUse()) map->OnCampButtonClicked();
  // The arrow goes out on the click even if no map is in use.
  SetCampButtonArrowActive(false);
}

void WorldMap_UIEventHandler::SettingsButtonClicked() {
  UiAnalytics::SendUIEvent("", "Settings");
  auto definition = ModalDialogDefinition::Create(k_settingsDialog);
  definition->SetExternalTapClose(false);
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

void WorldMap_UIEventHandler::CloudButtonClicked() {
  const WorldMapServices& services = WorldMapServices::InUse();
  // Returns before the analytics call, so a blocked tap is not reported as a click.
  if (services.cloudSaveIsActive() || services.cloudSaveIsBusy()) return;
  UiAnalytics::SendUIEvent("", "Cloud");
  auto definition = ModalDialogDefinition::Create(k_cloudSettingsDialog);
  definition->SetExternalTapClose(false);
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

void WorldMap_UIEventHandler::EventButtonClicked() {
  const LiveEventHooks& events = LiveEvents();
  const std::optional<LiveEventInfo> event = events.currentEvent();
  if (!event) return;
  // Refers into the local optional above, which lives until the handler returns.
  const std::string& name = event->EventName;
  // An event played in a level of its own cannot start on an untrusted clock; a camp event can.
  if (RemoteTimeUntrusted() && !event->LevelId.empty() && event->LevelId != Level::k_homeLevelId) {
    // This path leaves before the "click" step, so such a tap counts as "offline" alone.
    QVAnalyticsHelper::SendEventFunnelEvent(name, "offline");
    ShowEventNotice(name, k_eventOfflineTerm);
    return;
  }
  UiAnalytics::SendUIEvent("world_map", "event_info");
  QVAnalyticsHelper::SendEventFunnelEvent(name, "click");
  switch (event->State) {
    case LiveEventState::Countdown:
      QVAnalyticsHelper::SendEventFunnelEvent(name, "pre_event");
      events.showEventTeaserPopup(PopupAdditionMode::STACK);
      return;
    case LiveEventState::Live:
      // A live event that this client is too old for falls back to the teaser popup, and the
      // entry-popup flag is not set.
      if (events.clientNeedsUpdate()) {
        QVAnalyticsHelper::SendEventFunnelEvent(name, "client_needs_update");
        events.showEventTeaserPopup(PopupAdditionMode::STACK);
        return;
      }
      Game::TriggeredEventEntryPopup = true;
      events.showLiveEventPopup(PopupAdditionMode::STACK);
      return;
    case LiveEventState::Finished:
      QVAnalyticsHelper::SendEventFunnelEvent(name, "over");
      ShowEventNotice(name, k_eventOverTerm);
      return;
    // The tap has been reported by now, but there is nothing to open yet.
    case LiveEventState::Pending:
      return;
  }
}

void WorldMap_UIEventHandler::EventConfirmationCancelled() {
  const std::optional<LiveEventInfo> event = LiveEvents().currentEvent();
  // The event may have ended while the confirmation was open; the step is then sent with an empty
  // name.
  QVAnalyticsHelper::SendEventFunnelEvent(event ? event->EventName : std::string(), "confirm_cancel");
}

void WorldMap_UIEventHandler::SkipToLastLevelButtonClicked() {
  UiAnalytics::SendUIEvent("", "SkipToLastLevel");
  if (IWorldMap* map = IWorldMap::InUse()) map->JumpToHighestUnlockedLevel();
}

void WorldMap_UIEventHandler::DeleteSavesButtonClicked() {
  QVSaveLoad::DELETE_ALL_SAVES();
}

void WorldMap_UIEventHandler::Event_StarCountPressed() {
  UiAnalytics::SendUIEvent("HUD", "StarCount");
  std::string body = ScriptLocalization::Get(k_starsBodyTerm);
  const auto replace = [&body](const std::string& placeholder, std::int32_t value) {
    // The search may resume at the same spot because the inserted text is a number and cannot
    // contain a placeholder.
    for (std::size_t at = body.find(placeholder); at != std::string::npos; at = body.find(placeholder, at))
      body.replace(at, placeholder.size(), std::to_string(value));
  };
  replace("{0}", LevelDataManager::TotalStarsEarned());
  replace("{1}", LevelDataManager::TotalStarsPossible());
  // The goal star is shown when the object sheet has it.
  const auto* star = MatchObjectDefinition::Definitions.Find(PrefabNames::kPrefabName_Tutorial_GoalStar);
  PopupManager::Show(
      ModalGeneric1ButtonDefinition::Presets::Simple1Button(ScriptLocalization::Get(k_starsTitleTerm), std::move(body),
                                                            ScriptLocalization::Script::Button_Okay(), true,
                                                            star ? *star : nullptr, true, nullptr, nullptr),
      PopupAdditionMode::STACK);
}

void WorldMap_UIEventHandler::OnApplicationPause(bool paused) {
  // Done on pausing and on resuming alike, which makes EventButtonClicked treat the clock as
  // untrusted until the timer service has synchronised again. The event data is fetched on
  // resuming only.
  if (ServiceLocator::Instance().HasService<ITimerService>()) QVServices::GetTimerService().MarkRemoteTimeDirty();
  if (!paused) LiveEvents().waitAndFetchEventData();
}

void WorldMap_UIEventHandler::WatchRewardedVideoButtonClicked() {
  auto definition = ModalDialogDefinition::Create(k_earnChaliceDialog);
  platform::Handle<WorldMap_UIEventHandler> self(this);
  definition->ConfirmCallback = [self] {
    if (WorldMap_UIEventHandler* hud = self.Get()) hud->WatchRewardedVideoConfirmed();
  };
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

void WorldMap_UIEventHandler::WatchRewardedVideoConfirmed() {
  // Sent before the ads service is looked up, so it records the player's choice even when no video
  // can follow.
  SendChaliceFunnel("confirm");
  IAdsService* ads = Ads();
  if (!ads) return;
  platform::Handle<WorldMap_UIEventHandler> self(this);
  ads->ShowRewardedVideo(k_rewardedTag, BoxedValue(), [self](const std::string& tag, const BoxedValue& data) {
    if (WorldMap_UIEventHandler* hud = self.Get()) hud->OnRewardedVideoCompleted(tag, data);
  });
}

void WorldMap_UIEventHandler::OnRewardedVideoCompleted(const std::string& tag, const BoxedValue& /*data*/) {
  // Completions for any other tag are ignored, so they pay out no chalices.
  if (tag != k_rewardedTag) return;
  PopupManager::Show(ModalDialogDefinition::Create(k_gotChaliceDialog), PopupAdditionMode::REPLACE);
  const std::int64_t reward = AshvaleAppConfig::RV_CHALICE_REWARD();
  // Credit returns the part that did not fit. With a reward of 5 and 2 not stored, the earn event
  // below reports 3.
  const std::int64_t notStored = Currencies::Credit(CurrencyID::Energy, reward);
  if (GameRoot* game = Root.Get()) {
    if (QVPlayer* player = game->Player()) player->IncrementRvChaliceCount();
  }
  // Comes after the credit and the count, since both decide whether the button may still show.
  UpdateRewardedVideoButton();
  // Started once the chalices and the count are changed, so the save includes both; the HUD does
  // not wait for it to finish.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
  SendChaliceFunnel("success");
  const WalletServices& wallet = Currencies::Services();
  // The hook is optional, and calling an empty std::function would throw.
  if (wallet.sendEconEarnEvent) {
    EconEarnEvent event;
    event.currency = CurrencyID::Energy;
    event.earnType = EnumEconEarnType::REWARDED;
    event.levelId = wallet.CurrentLevelId();
    event.itemId = -1;
    event.amount = reward - notStored;
    wallet.sendEconEarnEvent(event);
  }
}

}  // namespace ashvale
