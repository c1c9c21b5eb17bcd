#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/audio/SoundIds.h"
#include "features/dragon_missions/ui/DragonMissionPrepServices.h"
#include "features/dragon_missions/ui/DragonMissionsMapServices.h"

namespace ashvale {

// What the dragon missions' screens ask of the game besides the manager (which comes from the entry
// services). The feature makes one set when it installs and hands it to every template it registers,
// and each screen keeps the set it was made with; a test makes its own.
struct DragonMissionsUIServices {
  // A tutorial tip is in the dialog queue (default TomeTipManager::AnyTutorialShowing).
  std::function<bool()> anyTutorialShowing;
  // The refill offer of the missions' energy; onPurchase receives the gems paid (default: the game
  // root's renewable currencies).
  std::function<void(std::function<void(std::int32_t gems)> onPurchase)> showEnergyRefill;
  // The econ spend event of a refill bought from the hub (default: the wallet's analytics).
  std::function<void(std::int32_t gems)> sendRefillSpend;
  // Opens the mission prep dialog (default PopupFactory::ShowDragonMissionsPrep).
  std::function<void(const std::string& missionId, std::function<void()> onClosed)> openPrep;
  // Opens the hub of a world (default PopupFactory::ShowDragonMissions).
  std::function<void(const std::string& worldId, std::function<void()> onClosed)> openHub;
  std::function<void(SoundClipId)> playSound;                  // default AudioManager::Play
  std::function<void(SoundBundleId)> playSoundBundle;          // default AudioManager::Play, random mode
  std::function<void(const std::string& button)> sendUIEvent;  // default: on the missions' active screen
  // The world map's and the prep dialog's own.
  DragonMissionsMapServices map;
  DragonMissionPrepServices prep;

  // The game's set: each member the one given or, left empty, the game's default.
  static std::shared_ptr<const DragonMissionsUIServices> Make(DragonMissionsUIServices given = {});
  // What a screen made without a set answers: an error line on each call, no tutorial, nothing opened.
  static const DragonMissionsUIServices& Unset();
};

// The set a screen was made with.
using DragonMissionsUI = std::shared_ptr<const DragonMissionsUIServices>;

inline const DragonMissionsUIServices& ServicesOf(const DragonMissionsUI& ui) {
  return ui ? *ui : DragonMissionsUIServices::Unset();
}

}  // namespace ashvale
