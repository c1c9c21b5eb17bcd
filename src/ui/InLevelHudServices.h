#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

// The kind of event a level belongs to, as the HUD tells them apart.
enum class HudLevelEventType { None, ResourceCollection, ScorePuzzle, DragonHouse };

// What the HUD reads of the level being played.
struct HudLevelInfo {
  std::string Id;
  // The level has its row in the level table.
  bool HasData = false;
  // The camp or another home area.
  bool IsHomeArea = false;
  bool IsCamp = false;
  bool IsDragonHouseArea = false;
  bool IsArcadia = false;
  bool IsChallenge = false;
  float ChallengeTimeLimit = 0.0f;
  // The banner that greets the player (already localised).
  std::string Banner;
  HudLevelEventType EventType = HudLevelEventType::None;
};

// Where the current live event stands, as the HUD sees it.
enum class HudEventState { Pending = 0, Countdown = 1, Live = 2, Finished = 3 };

// The current live event, as the HUD reads it.
struct HudEventInfo {
  std::string EventId;
  std::string EventName;
  std::string LevelId;
  HudEventState State = HudEventState::Pending;
  std::string BackdropSprite;
  std::string BackdropShade;
  // The event has a competition.
  bool HasCompetition = false;
  // The event data's fetch answered that the client is too old.
  bool ClientNeedsUpdate = false;
  // Healed cells past which the event shop and the gacha unlock (0: no threshold), and the event
  // progress past which the gacha unlocks.
  std::int32_t ShopUnlockThreshold = 0;
  std::int32_t GachaUnlockThreshold = 0;
  std::int32_t GachaProgressUnlockThreshold = 0;
  bool HasGacha = false;
};

// The event's save record, as the HUD reads it.
struct HudEventSave {
  std::int32_t m_eventProgress = 0;
  std::int64_t m_timeOfEventEnd = 0;
  bool m_hasUserSeenEventUpSellPopup = false;
  bool m_hasUserSeenDoubleOffer = false;
  bool m_mainEventUnlocked = false;
};

// What the in-level HUD asks of the game and of the features around it. The game fills it when it
// builds the level scene; tests fill their own. Every member may stay unset, and the comment says
// what stands in for it then (mostly: no level, no event, nothing shown).
struct InLevelHudServices {
  // --- The level ---
  // The level being played. Unset: none.
  std::function<std::optional<HudLevelInfo>()> currentLevel;
  // A current level with its data, in a home area (asked once a second: answers without
  // allocating). Unset: no.
  std::function<bool()> inHomeAreaWithData;
  // Levels won so far. Unset: 0.
  std::function<std::int32_t()> numLevelsWon;
  // The level shows its start tip or starts its music; whether a tip showed. Unset: no tip.
  std::function<bool()> showLevelStartTipAndStartMusic;
  // The level background's particles for the current level. Unset: nothing.
  std::function<void()> updateBackgroundParticles;
  // The level background for the current level and event: the event's backdrop during a playable
  // event, the dragon house's sky, else the default. Unset: nothing.
  std::function<void()> showLevelBackground;
  // The bring-home step is over: the win sequence returns to the world map. Unset: nothing.
  std::function<void()> bringHomeMenuDone;
  // The level has pick-and-choose rewards to offer. Unset: none.
  std::function<bool()> shouldShowBringHomeMenu;
  // Loads the world map. Unset: nothing.
  std::function<void()> loadWorldMap;
  // Reports the end of the current level to analytics with status LEAVE. Unset: nothing.
  std::function<void()> reportLevelLeave;
  // The board's healed-cell count now and when the level opened. Unset: 0.
  std::function<std::int32_t()> healedCellCount;
  std::function<std::int32_t()> initialHealedCellCount;
  // A cinematic plays; a purchase transaction runs. Unset: no.
  std::function<bool()> cinematicRunning;
  std::function<bool()> purchaseInProgress;
  // Seconds since the level scene loaded. Unset: the engine's.
  std::function<double()> timeSinceLevelLoad;

  // --- Challenge levels ---
  // Starts the countdown of that many seconds (the timer shows); turns the countdown off.
  // Unset: nothing.
  std::function<void(float seconds)> initChallenge;
  std::function<void()> disableChallenge;
  // The challenge funnel event of a step. Unset: nothing.
  std::function<void(const std::string& step)> sendChallengeFunnel;

  // --- HUD elements of their own features ---
  // The shared HUD spot is updated; all its buttons hide. Unset: nothing.
  std::function<void()> updateHudSpot;
  std::function<void()> hideHudSpotButtons;
  // The shop button shows or hides. Unset: nothing.
  std::function<void(bool shown)> showShopButton;
  // The timed-offer button: shown (and started) in a home area. Unset: nothing.
  std::function<void(bool inHomeArea)> setUpTimedOfferButton;
  // The dragon-missions HUD button renders again. Unset: nothing.
  std::function<void()> renderMissionsButton;
  // Opens the camp-profile editor when it should open by itself. Unset: nothing.
  std::function<void()> autoShowCampProfile;
  // The victory-chest HUD (true: shown in away levels too). Unset: nothing.
  std::function<void(bool inLevel)> showChestHud;
  // The dragon house's bunny-mayhem and camp-connection intros; whether one started. Unset: no.
  std::function<bool()> startDragonHouseIntro;
  // The dragon house's inventory button shown by its own rules, or hidden. Unset: the handler shows
  // its button object in the house and hides it elsewhere.
  std::function<void(bool show)> showDragonHouseInventory;
  // The camp name of the player's profile when the social module is on and a profile is set.
  // Unset: none.
  std::function<std::optional<std::string>()> campName;
  // The object info bar: cleared and its visibility set (shown or hidden). Unset: nothing.
  std::function<void(bool shown)> resetInfoBar;
  // The info bar hides; the star quests' non-win items hide; queued tip dialogs go. Unset: nothing.
  std::function<void()> hideInfoBar;
  std::function<void()> removeQueuedTipDialogs;
  // The season pass HUD and its speed boost refresh. Unset: nothing.
  std::function<void()> refreshSeasonPassHud;
  // Opens the shop on its boutique tab when the boutique asked for it; whether it did. Unset: no.
  std::function<bool()> takeBoutiqueOpenRequest;
  std::function<void()> openBoutiqueShop;
  // Enqueues the boutique teaser when due; whether it did. Unset: no.
  std::function<bool()> tryEnqueueBoutiqueTeaser;
  // The egg bank's level-ready call; whether the egg-bank feature is active. Unset: nothing; no.
  std::function<void()> eggBankLevelReady;
  std::function<bool()> eggBankActive;

  // --- The bring-home menu ---
  // Opens the menu with the victory-chest purchase count and limit. Unset: the menu is done at once
  // with nothing chosen.
  std::function<void(int count, int limit)> openBringHomeMenu;
  // Reports paid chests, saves the chosen rewards as the camp's bring-home file and marks the
  // level's rewards saved; answers the number of saved objects, none when nothing was chosen.
  // Unset: none.
  std::function<std::optional<int>()> saveBringHomeSelection;
  // The purchase analytics of the selection, then the menu hides. Unset: nothing.
  std::function<void()> finishBringHomeMenu;

  // --- Live events ---
  // The current event. Unset: none.
  std::function<std::optional<HudEventInfo>()> currentEvent;
  // The same written into `into`, whose texts keep their room (the once-a-second event check needs
  // no new memory); false without one. Unset: currentEvent's answer is moved into `into`.
  std::function<bool(HudEventInfo& into)> readCurrentEvent;
  // The current event's save record. Unset: none.
  std::function<std::optional<HudEventSave>()> eventSave;
  // The player is in the current event's level and the event is live. Unset: no.
  std::function<bool()> eventPlayableHere;
  // The event manager's competition time-out is TimedOut. Unset: no.
  std::function<bool()> competitionTimedOut;
  // The teaser and live-event dialogs. Unset: nothing.
  std::function<void(PopupAdditionMode)> showEventTeaserPopup;
  std::function<void(PopupAdditionMode)> showLiveEventPopup;
  // Each enqueues its dialog when due and answers whether it did: end-of-event upsell, doubler,
  // competition, teaser, promo. Unset: no.
  std::function<bool()> tryEnqueueEndEventUpsell;
  std::function<bool()> tryEnqueueEndEventDoubler;
  std::function<bool()> tryEnqueueEndEventCompetition;
  std::function<bool()> tryEnqueueEventTeaser;
  std::function<bool()> tryEnqueueEventPromo;
  // Removes the queued live-event dialogs. Unset: nothing.
  std::function<void()> removeEventPopupsFromQueue;
  // Whether the player started the event; marks it started (saves). Unset: no; nothing.
  std::function<bool()> eventStarted;
  std::function<void()> markEventStarted;
  // Shows a tutorial tip by id; whether it showed. Unset: no.
  std::function<bool(const std::string& tip)> showGameTip;
  // The current event is a quick event. Unset: no.
  std::function<bool()> usingQuickEvent;
  // The event bar's currency icon is set and the event UI refreshed from the saved progress.
  // Unset: nothing.
  std::function<void()> refreshEventBar;
  // Camp dragon power reached the main event's threshold; the main events switch on. Unset: no.
  std::function<bool()> reachedMainEventThreshold;
  std::function<void()> setMainEventsOn;
  // The event manager's wait-and-fetch routine. Unset: nothing.
  std::function<void()> waitAndFetchEventData;
  // Event offers: their number, whether the current one was shown, whether any offer's threshold is
  // reached by that many healed cells. Unset: none.
  std::function<int()> eventOfferCount;
  std::function<bool()> currentEventOfferShown;
  std::function<bool(std::int32_t healedCellsGained)> eventOfferThresholdReached;
  // Sets Game.TriggeredEventEntryPopup. Unset: nothing.
  std::function<void()> setTriggeredEventEntryPopup;
  // The user segments of the segmentation service. Unset: none.
  std::function<std::vector<std::string>()> userSegments;

  // --- Analytics ---
  // The event funnel event (event name, step), the event "DEBUG_END_EVENT_POPUP_INFO" with its text
  // fields, the UI event (screen, type). Unset: nothing.
  std::function<void(const std::string& eventName, const std::string& step)> sendEventFunnel;
  std::function<void(const std::map<std::string, std::string>& fields)> sendEndEventPopupInfo;
  std::function<void(const std::string& screen, const std::string& type)> sendUIEvent;

  // --- Premium land ---
  // Unfogs the board's premium fog area (1 to 3); false without one. Unset: false.
  std::function<bool(int area)> unfogPremiumArea;
  // The premium-land pack of an area: its store id and save id; none without one. Unset: none.
  std::function<std::optional<std::pair<std::string, std::string>>(int area)> premiumLandPack;
  // The IAP claim event (payload JSON, sku). Unset: nothing.
  std::function<void(const std::string& payload, const std::string& sku)> sendIapClaim;

  // --- Notifications ---
  // Asks the player for permission to send notifications, naming what asked. Unset: nothing.
  std::function<void(const std::string& trigger)> askNotificationPermission;
};

}  // namespace ashvale
