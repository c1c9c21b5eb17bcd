#pragma once

#include <functional>

namespace platform {
class GameObject;
}

namespace ashvale {

class DragonShrineManager;
class GameContext;
class GameRoot;

// The dragon shrine's place in the game: installs the maker of the game root's manager, whose
// services are the game's (the key-value store, the epoch clock, the preferences, the player data's
// save, the wallet, the board, the reward dialog, the promo art's download, analytics), its part of
// the player data, and the shrine's answer to the board's decision eggs.
class DragonShrineFeature {
 public:
  static constexpr const char* kChargedKillPoint = "dragon_shrine_charged";
  static constexpr const char* kSavedKillPoint = "dragon_shrine_saved";
  // The promo dialog's template; its definition's confirm action is the first spark.
  static constexpr const char* kPromoTemplate = "DragonShrine_PromoPopup";
  // The pooled trail effect a tapped spark sends to the HUD button.
  static constexpr const char* kSparkTrailTemplate = "FX_DragonShrine_WishTrail";
  // The burst the shipped spark leaves where it was: its template's destroyed effect.
  static constexpr const char* kSparkBurstTemplate = "FX_DragonShrine_WishBurst";
  // Where the sparks' trails fly to: the shrine's HUD button, set by its screens; none without.
  static void SetSparkTrailTarget(std::function<platform::GameObject*()> target);

  static void Install(GameContext& context);
  // The root's manager; none without one.
  static DragonShrineManager* Of(GameRoot* root);
};

}  // namespace ashvale
