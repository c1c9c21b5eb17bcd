#pragma once

#include <functional>
#include <memory>

#include "app/AVCRMOffer.h"
#include "game/GameRoot.h"
#include "save/ISyncObject.h"

namespace platform {
class Engine;
}

namespace ashvale {

// What the game root asks of the world map, which lives in a feature library above the game. Each
// hook does nothing (or answers none) until the world map fills it in the root's context:
// - buildScene: fills the world-map scene for the game root when the engine loads it (the scene stays
//   empty without);
// - finishedLoading: the world-map scene transition has completed and the game state is WorldMap
//   (the map restores its saved record and finishes its start);
// - saveRecord: the world map's save record while the world map is the current scene;
// - updateHud: the world map HUD, when there is one, shows the stars, the rate button and the video
//   button anew (after a reload from save, and once the services have started);
// - hudExists: the world map HUD is up (the offer dialogs may open over it);
// - showCrmOfferButton, hideCrmOfferButton: the world map HUD's button of a running CRM offer.
struct WorldMapHooks {
  std::function<void(platform::Engine&, const GameRootLink& root)> buildScene;
  std::function<void()> finishedLoading;
  std::function<std::shared_ptr<const ISyncObject>()> saveRecord;
  std::function<void()> updateHud;
  std::function<bool()> hudExists;
  std::function<void(const AVCRMOffer&)> showCrmOfferButton;
  std::function<void()> hideCrmOfferButton;

  // Runs updateHud when it is installed.
  void UpdateHud() const {
    if (updateHud) updateHud();
  }

  bool HudExists() const { return hudExists && hudExists(); }
};

}  // namespace ashvale
