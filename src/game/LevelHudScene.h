#pragma once

#include "game/GameRoot.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_StarQuestInfoPanel;
class HUD_StarQuests;
class HUD_StarQuestTotal;

// The level scene's HUD objects and the challenge countdown: the in-level UI handler with its timer
// and time-up banner, the star-quest bar with three buttons and the info panel, the home star tally,
// the win-condition panel, and the coin, stone, gem and chalice bars (the chalice bar's refill button
// opens the chalice refill offer). This build draws nothing: the objects carry the state the HUD shows.
class LevelHudScene {
 public:
  static constexpr int k_questItemCount = 3;
  static constexpr const char* k_hudObjectName = "InLevel_UI";
  static constexpr const char* k_challengeObjectName = "ChallengeLevelController";
  // The dragon book button, registered by the book above the game when the host has it.
  static constexpr const char* k_dragonBookButtonTemplate = "HUD_Button_DragonBook";
  // The friend hub's button, registered by the friend screens when the host has them.
  static constexpr const char* k_friendHubButtonTemplate = "FriendHubButton";
  // The boutique's button, registered by the boutique when the host has it.
  static constexpr const char* k_boutiqueButtonTemplate = "HUD_BoutiquePromoButton";
  // The dragon missions' button, registered by the missions above the game when the host has them.
  static constexpr const char* k_dragonMissionsButtonTemplate = "DragonMissionHudButton";
  // The treasure tower's button, registered by the tower's screens when the host has them.
  static constexpr const char* k_treasureTowerButtonTemplate = "TreasureTowerHudButton";
  // The dragon shrine's HUD button.
  static constexpr const char* k_dragonShrineButtonTemplate = "DragonShrineHUD";
  // The season's button (the royal pass's screens register it).
  static constexpr const char* k_seasonPassHudTemplate = "SeasonPassHUD";
  // The dragon house's basket and inventory buttons and its inventory browser, when the host has them.
  static constexpr const char* k_dragonHouseHudTemplate = "DragonHouseHUD";
  // The anchor of the wishing well's HUD piece, registered by the live events when the host has them.
  static constexpr const char* k_wishingWellAnchorTemplate = "WishingWellAnchor";
  // The realm's shop button, registered by the realm when the host has it.
  static constexpr const char* k_arcadiaShopButtonTemplate = "ArcadiaShopButton";
  // The realm's own HUD (its arcane power bar and back-to-camp button), registered by the realm.
  static constexpr const char* k_arcadiaHudTemplate = "Arcadia_HUD";
  // The realm's call to action (rewards waiting there), registered by the realm when the host has it.
  static constexpr const char* k_arcadiaCTAHudTooltipTemplate = "ArcadiaCTAHUDTooltip";
  // The live event's HUD pieces (side button, countdown, mission bar, offer button), registered by
  // the live events when the host has them.
  static constexpr const char* k_eventHudTemplates[] = {"HUD_EventButton", "HUD_EventCountdown",
                                                        "HUD_EventMissionProgressBar", "HUD_EventOfferButton"};
  // The dialog the board's taps stack by name (the cloud dungeon's locked fog).
  static constexpr const char* k_cloudLockInfoDialog = "ModalDialog_CloudLock_InfoPanel";

  // root: the game root whose level the HUD shows and whose events it follows.
  static void Build(platform::Engine& engine, const GameRootLink& root);
  // The content dialogs the level flow opens by id.
  static void RegisterDialogTemplates(platform::Engine& engine);
};

}  // namespace ashvale
