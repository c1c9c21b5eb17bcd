/*
 * Builds the table of callbacks through which the level HUD reads and drives the game. Callbacks
 * that need the root or the level capture a link or a getter by value and resolve it when they
 * run, so the table doesn't hold on to a level that has since been replaced. Where the level, a
 * hook or a HUD singleton is missing, they mostly answer empty, zero or false, or do nothing. The
 * live-event callbacks also share one record, which they own together and overwrite on each read.
 */
#include "game/GameInLevelHudServices.h"

#include "game/GameNotifications.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/ICRMUserSegmentationService.h"
#include "app/ServiceLocator.h"
#include "board/Board.h"
#include "game/ChallengeLevelData.h"
#include "game/DragonMissionsHooks.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelBackground.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelUtils.h"
#include "game/LiveEventHooks.h"
#include "game/QVChallengeLevelController.h"
#include "game/QVCinematicController.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/hud/Component_NGUI_BringHomeMenu.h"
#include "game/hud/Component_NGUI_ManualTimedOffer.h"
#include "game/hud/Component_NGUI_UberShop.h"
#include "game/hud/Component_ObjectInfoBar.h"
#include "game/hud/EggBankScreens.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "net/UiAnalytics.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/UberShop.h"

namespace ashvale {
namespace {

// The order decides when a level passes more than one test: a resource collection level that is
// also a dragon house level reports ResourceCollection.
HudLevelEventType EventTypeOf(const LevelData& data) {
  if (data.IsEventLevel_Type1_ResourceCollection()) return HudLevelEventType::ResourceCollection;
  if (data.IsEventLevel_Type2_ScorePuzzle()) return HudLevelEventType::ScorePuzzle;
  if (data.IsDragonHouseLevel()) return HudLevelEventType::DragonHouse;
  return HudLevelEventType::None;
}

// Converts by number, so both enums must list their states with the same values; a state added to
// one alone would be misread without a compile error.
HudEventState StateOf(LiveEventState state) { return static_cast<HudEventState>(static_cast<int>(state)); }

// The fallback is static so that the returned reference outlives the call. It holds the live
// events' defaults rather than an empty set, the same start the root's feature set has. Single
// hooks can still be empty, so callers test each one before use.
const LiveEventHooks& EventsOf(const GameRoot* game) {
  static const LiveEventHooks none = LiveEventHooks::Defaults();
  return game ? game->LiveEvents() : none;
}

}  // namespace

InLevelHudServices GameInLevelHudServices(const GameRootLink& root) {
  InLevelHudServices s;
  // Looks the level up on every call instead of keeping the pointer, since the current level can
  // change between two HUD calls. The callbacks below each take a copy of this getter, and with it
  // a copy of the root link.
  const auto level = [root]() -> Level* {
    GameRoot* game = root.Get();
    return game ? game->CurrentLevel() : nullptr;
  };
  // The outcome of the request is dropped; the HUD isn't told whether the player was asked.
  s.askNotificationPermission = [root](const std::string& trigger) {
    (void)GameNotifications::TryAskForPermission(root.Get(), trigger);
  };
  s.currentLevel = [level]() -> std::optional<HudLevelInfo> {
    const Level* current = level();
    if (!current) return std::nullopt;
    HudLevelInfo info;
    info.Id = current->ID();
    info.IsCamp = current->IsHomeLevel();
    info.IsArcadia = current->ID() == Board::k_arcadiaLevelId;
    // A level can be current before or without its data. Then only the id, the camp flag and the
    // realm flag are filled, and HasData and the rest keep their initial values, so a reader has
    // to check HasData before using them.
    if (const LevelData* data = current->Data()) {
      info.HasData = true;
      info.IsHomeArea = data->IsAHomeArea;
      info.IsDragonHouseArea = data->IsDragonHouseLevel();
      info.IsChallenge = data->IsChallenge;
      const ChallengeLevelData* challenge = data->GetChallengeV2Data();
      // The limit is filled for levels that aren't challenges too, with the shared default when
      // there is no challenge record. IsChallenge, not a limit above zero, tells whether the level
      // is a challenge.
      info.ChallengeTimeLimit = challenge ? challenge->TimeLimit() : LevelData::k_defaultChallengeTimeLimit;
      info.Banner = data->LevelBanner();
      info.EventType = EventTypeOf(*data);
    }
    return info;
  };
  s.inHomeAreaWithData = [level] {
    const Level* current = level();
    return current && current->Data() && current->IsAHomeArea();
  };
  s.numLevelsWon = [] { return LevelDataManager::GetNumLevelsWon(); };
  s.eggBankActive = [] { return QVEggBankManager::IsFeatureActive(); };
  s.eggBankLevelReady = [root] {
    const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    platform::GameObject* object = hud ? hud->Egg_Bank.Get() : nullptr;
    // The button receives a question to ask, not an answer: the inner callback carries its own
    // copy of the root link and checks the place each time it is called, even after this one has
    // returned.
    if (auto* button = object ? object->GetComponent<Component_NGUI_EggBankButton>() : nullptr)
      button->OnLevelReady([root] { return GamePlace(root.Get()).InAwayLevel(); });
  };
  s.showLevelStartTipAndStartMusic = [level] {
    Level* current = level();
    return current && current->ShowLevelStartTipAndStartMusic();
  };
  s.updateBackgroundParticles = [level] {
    if (Level* current = level()) LevelBackgroundParticleManager::UpdateBackgroundParticles(current);
  };
  s.showLevelBackground = [root, level] {
    const Level* current = level();
    const LevelData* data = current ? current->Data() : nullptr;
    // The realm's background comes from its content bundle: a player its guard sends home keeps
    // the scene's own and loads no bundle.
    const auto& admits = GameContext::FeaturesOf(root.Get()).arcadia.admitsPlayer;
    // An empty guard hook admits everyone; only a guard that answers false clears the data. The
    // call below still runs then, with null data, just as it does when no level is loaded.
    if (data && data->LevelID == Board::k_arcadiaLevelId && admits && !admits()) data = nullptr;
    LevelBackgroundRenderer::ShowForLevel(data, EventsOf(root.Get()));
  };
  s.bringHomeMenuDone = [level] {
    if (Level* current = level()) current->BringHomeMenuDone();
  };
  s.shouldShowBringHomeMenu = [level] {
    const Level* current = level();
    const LevelData* data = current ? current->Data() : nullptr;
    // All three must hold: the level has data, its rewards are picked by the player, and rewards
    // are unlocked.
    return data && data->HasPickAndChooseRewards() && LevelDataManager::UnlockedRewardsYet();
  };
  s.saveBringHomeSelection = [level]() -> std::optional<int> {
    Level* current = level();
    return current ? current->SaveBringHomeSelection() : std::nullopt;
  };
  s.openBringHomeMenu = [level](int count, int limit) {
    if (Level* current = level()) Component_NGUI_BringHomeMenu::TriggerBringHomeMenu(*current, count, limit);
  };
  s.finishBringHomeMenu = [] {
    // The selection is tracked first, while the menu is still up, and only then is the menu
    // hidden.
    Component_NGUI_BringHomeMenu::TrackSelectedPurchases();
    Component_NGUI_BringHomeMenu::HideMenu();
  };
  s.loadWorldMap = [root] {
    if (GameRoot* game = root.Get()) game->Request_LoadWorldMap();
  };
  s.reportLevelLeave = [level] {
    if (const Level* current = level()) LevelUtils::EndLevel(current, EnumLevelEndStatus::LEAVE);
  };
  s.healedCellCount = [level] {
    const Level* current = level();
    const Board* board = current ? current->GetBoard() : nullptr;
    // Zero means no level or no board as well as a board with nothing healed; the caller can't
    // tell these apart. The initial count below works the same way.
    return board ? board->GetHealedCellCount() : 0;
  };
  s.initialHealedCellCount = [level] {
    const Level* current = level();
    const Board* board = current ? current->GetBoard() : nullptr;
    return board ? board->GetInitialHealedCellCount() : 0;
  };
  s.cinematicRunning = [] { return QVCinematicController::IsInCinematic(); };

  // The challenge countdown: a challenge loaded already won (or lost) has nothing to count down.
  s.initChallenge = [level](float seconds) {
    QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
    if (!challenge) return;
    const Level* current = level();
    // Any state other than Playing, and having no level at all, switches the controller off
    // instead of leaving it as it was. Only a level in play reaches Init with the given seconds.
    if (!current || current->State() != LevelStateID::Playing) {
      challenge->SetAsDisabled();
      return;
    }
    challenge->Init(seconds);
  };
  s.disableChallenge = [] {
    if (QVChallengeLevelController* challenge = QVChallengeLevelController::Instance()) challenge->SetAsDisabled();
  };
  s.sendChallengeFunnel = [level](const std::string& step) {
    const Level* current = level();
    const QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
    // The step goes out even without a level or a controller, with an empty level id and 0 seconds
    // left.
    QVAnalyticsHelper::SendChallengeFunnelEvent(current ? current->ID() : std::string(), step,
                                                challenge ? challenge->TimeLeftInSeconds() : 0.0f,
                                                AshvaleAppConfig::CHALLENGE_LEVELS_OPTIONAL());
  };
  // The HUD's shared button spot.
  s.updateHudSpot = [] { HUDButtonSpotManager::UpdateButtonVisibility(); };
  s.hideHudSpotButtons = [] { HUDButtonSpotManager::HideAll(); };
  s.showShopButton = [](bool shown) { HUD_Button_UberShop::ShowShopButton(shown); };
  // Away from home the timed offer hides; at home its checks run on the HUD's handler and show it
  // while its bundle can be bought.
  s.setUpTimedOfferButton = [](bool inHomeArea) {
    Component_NGUI_ManualTimedOffer* offer = Component_NGUI_ManualTimedOffer::Instance();
    if (!offer) return;
    InLevel_UIEventHandler* handler = InLevel_UIEventHandler::Instance();
    // The offer's checks need the handler to run on, so without one the offer is hidden even at
    // home.
    if (!inHomeArea || !handler) {
      offer->gameObject().SetActive(false);
      return;
    }
    offer->Init(*handler);
  };
  // The object info bar: cleared, folded or not as the root keeps it, then shown or hidden.
  s.resetInfoBar = [](bool shown) {
    Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance();
    if (!bar) return;
    bar->ClearInfo();
    bar->UpdateVisibilityOfInfoBarBasedOnCurrentState(false);
    bar->Show(shown);
  };
  s.hideInfoBar = [] {
    if (Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance()) bar->Hide();
  };
  s.showChestHud = [](bool inLevel) { Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(inLevel); };
  s.refreshSeasonPassHud = [root] {
    // The hook is tested first because calling an empty std::function throws. The same test guards
    // the other hook calls in this function, since a feature that isn't installed leaves its hooks
    // empty.
    if (const auto& refresh = GameContext::FeaturesOf(root.Get()).royalPass.refreshHud) refresh();
  };
  s.renderMissionsButton = [root] {
    if (const auto& render = GameContext::FeaturesOf(root.Get()).dragonMissions.renderHudButton) render();
  };
  // The house's inventory button by its own rules; without the house's HUD, the plain button.
  s.showDragonHouseInventory = [](bool show) {
    // True means the house has dealt with the button, so the plain switch below must not run: it
    // would put the raw flag in place of the house's own rules.
    if (DragonHouseManager::ShowInventoryHud(show)) return;
    const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    if (platform::GameObject* button = hud ? hud->DragonHouseInventoryButton.Get() : nullptr) button->SetActive(show);
  };
  // The bunny mayhem's camp intro runs on the level HUD; when it does not start, the camp-connection
  // rewards' intro may.
  s.startDragonHouseIntro = [] {
    InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
    // The second intro is tried only when the first returns false, so at most one of them starts
    // per call. Without a level HUD neither is tried and the answer is false.
    return hud != nullptr && (DragonHouseManager::TryPlayMayhemIntroSequence(*hud) ||
                              DragonHouseManager::TryCampConnectionIntroSequence(*hud));
  };

  // Live events, through the root's live-event hooks.
  // The event is read into a record kept by these services, so the HUD's repeated checks copy
  // into room they already have.
  const auto kept = std::make_shared<LiveEventInfo>();
  s.readCurrentEvent = [root, kept](HudEventInfo& info) {
    const LiveEventHooks& events = EventsOf(root.Get());
    // On false the caller's info is left untouched and may still hold an earlier event, so the
    // result has to be checked before the fields are used.
    if (!events.readCurrentEvent || !events.readCurrentEvent(*kept)) return false;
    const LiveEventInfo& event = *kept;
    info.EventId.assign(event.EventId);
    info.EventName.assign(event.EventName);
    info.LevelId.assign(event.LevelId);
    info.State = StateOf(event.State);
    info.BackdropSprite.assign(event.BackdropSprite);
    info.BackdropShade.assign(event.BackdropShade);
    // This flag comes from a hook of its own, not from the event record; without that hook it
    // reads as false.
    info.ClientNeedsUpdate = events.clientNeedsUpdate && events.clientNeedsUpdate();
    info.HasGacha = event.HasGacha;
    info.GachaUnlockThreshold = event.GachaUnlockThreshold;
    info.GachaProgressUnlockThreshold = event.GachaProgressUnlockThreshold;
    return true;
  };
  // Captures a copy of the callback above, so that one must be assigned first, and replacing it in
  // the table later doesn't change this one. It fills a new record on each call, so for repeated
  // checks readCurrentEvent with a record the caller keeps is the cheaper choice.
  s.currentEvent = [read = s.readCurrentEvent]() -> std::optional<HudEventInfo> {
    HudEventInfo info;
    if (!read(info)) return std::nullopt;
    return info;
  };
  s.eventSave = [root]() -> std::optional<HudEventSave> {
    const LiveEventHooks& events = EventsOf(root.Get());
    const std::optional<LiveEventSaveInfo> saved = events.currentEventSave ? events.currentEventSave() : std::nullopt;
    if (!saved) return std::nullopt;
    // The values are matched by position, so their order must follow the members of HudEventSave;
    // two swapped fields of the same type would still compile.
    return HudEventSave{saved->eventProgress, saved->timeOfEventEnd, saved->seenUpSellPopup, saved->seenDoubleOffer,
                        saved->mainEventUnlocked};
  };
  s.eventPlayableHere = [root, level, kept] {
    const LiveEventHooks& events = EventsOf(root.Get());
    const Level* current = level();
    if (!current || !events.readCurrentEvent || !events.readCurrentEvent(*kept)) return false;
    // With a live event on level "A", the answer is true only while "A" is the current level. The
    // empty test keeps an event that names no level from matching a level whose id is empty.
    return kept->State == LiveEventState::Live && !kept->LevelId.empty() && kept->LevelId == current->ID();
  };
  s.eventOfferCount = [root] {
    const auto& count = EventsOf(root.Get()).eventOfferCount;
    return count ? count() : 0;
  };
  s.currentEventOfferShown = [root] {
    const auto& shown = EventsOf(root.Get()).currentEventOfferShown;
    return shown && shown();
  };
  // The gained amount is passed on unchanged; the hook alone knows the threshold, and without it
  // the threshold counts as not reached.
  s.eventOfferThresholdReached = [root](std::int32_t gained) {
    const auto& reached = EventsOf(root.Get()).eventOfferThresholdReached;
    return reached && reached(gained);
  };
  s.refreshEventBar = [root] {
    const LiveEventHooks& events = EventsOf(root.Get());
    if (events.refreshEventUI) events.refreshEventUI();
  };
  s.showEventTeaserPopup = [root](PopupAdditionMode mode) {
    const LiveEventHooks& events = EventsOf(root.Get());
    if (events.showEventTeaserPopup) events.showEventTeaserPopup(mode);
  };
  s.showLiveEventPopup = [root](PopupAdditionMode mode) {
    const LiveEventHooks& events = EventsOf(root.Get());
    if (events.showLiveEventPopup) events.showLiveEventPopup(mode);
  };
  s.tryEnqueueEventTeaser = [root] {
    const LiveEventHooks& events = EventsOf(root.Get());
    // No flag is kept here, unlike in the promo below: whether the teaser is due again rests with
    // this hook alone.
    if (!events.shouldShowEventTeaser || !events.shouldShowEventTeaser()) return false;
    if (events.showEventTeaserPopup) events.showEventTeaserPopup(PopupAdditionMode::ENQUEUE);
    return true;
  };
  s.tryEnqueueEventPromo = [root] {
    const LiveEventHooks& events = EventsOf(root.Get());
    // The flag is tested first, so once the entry popup has been triggered the hook is no longer
    // asked. For example, a first call with a willing hook sets the flag and returns true; a
    // second returns false for as long as the flag stays set. The flag is static, so it belongs to
    // no single root and outlasts a level change.
    if (GameRoot::TriggeredEventEntryPopup || !events.shouldShowEventPromo || !events.shouldShowEventPromo())
      return false;
    GameRoot::TriggeredEventEntryPopup = true;
    if (events.showLiveEventPopup) events.showLiveEventPopup(PopupAdditionMode::ENQUEUE);
    return true;
  };
  s.tryEnqueueBoutiqueTeaser = [root] {
    const auto& queue = GameContext::FeaturesOf(root.Get()).boutique.tryEnqueueTeaser;
    return queue && queue();
  };
  s.takeBoutiqueOpenRequest = [root] {
    const auto& take = GameContext::FeaturesOf(root.Get()).boutique.takeOpenRequest;
    return take && take();
  };
  s.openBoutiqueShop = [] { UberShop::OpenTab(ShopTabType::Boutique, "boutique_promo"); };
  s.tryEnqueueEndEventUpsell = [root] {
    const auto& queue = EventsOf(root.Get()).tryEnqueueEndEventUpsell;
    return queue && queue();
  };
  s.tryEnqueueEndEventDoubler = [root] {
    const auto& queue = EventsOf(root.Get()).tryEnqueueEndEventDoubler;
    return queue && queue();
  };
  s.tryEnqueueEndEventCompetition = [root] {
    const auto& queue = EventsOf(root.Get()).tryEnqueueEndEventCompetition;
    return queue && queue();
  };
  s.removeEventPopupsFromQueue = [root] {
    const auto& remove = EventsOf(root.Get()).removeEventPopupsFromQueue;
    if (remove) remove();
  };
  s.waitAndFetchEventData = [root] {
    const LiveEventHooks& events = EventsOf(root.Get());
    if (events.waitAndFetchEventData) events.waitAndFetchEventData();
  };
  // Marks the entry popup as triggered without showing one, which makes tryEnqueueEventPromo
  // answer false from then on while the flag stays set.
  s.setTriggeredEventEntryPopup = [] { GameRoot::TriggeredEventEntryPopup = true; };
  s.userSegments = [] {
    ServiceLocator& locator = ServiceLocator::Instance();
    // An empty list can mean that no segmentation service is registered or that the player has no
    // segments.
    return locator.HasService<ICRMUserSegmentationService>()
               ? locator.GetService<ICRMUserSegmentationService>().GetUserSegments()
               : std::vector<std::string>{};
  };

  s.sendEventFunnel = [](const std::string& name, const std::string& step) {
    QVAnalyticsHelper::SendEventFunnelEvent(name, step);
  };
  s.sendEndEventPopupInfo = [](const std::map<std::string, std::string>& fields) {
    QVAnalyticsHelper::SendEndEventPopupInfoEvent(fields);
  };
  s.sendUIEvent = [](const std::string& screen, const std::string& type) { UiAnalytics::SendUIEvent(screen, type); };
  // The order of the arguments turns round here: the HUD passes the payload first, the analytics
  // call takes the sku first. Both are strings, so a mix-up would compile.
  s.sendIapClaim = [](const std::string& payload, const std::string& sku) {
    QVAnalyticsHelper::SendClaimIAPEvent(sku, payload, {});
  };
  return s;
}

}  // namespace ashvale
