#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/CurrencyID.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class TreasureTowerManager;

// What the tower's screens ask of the game. The tower's installer fills every member when it
// registers the templates; a test gives its own. The screens only show values and hand the
// player's choices to the manager.
struct TreasureTowerUI {
  // The root's manager; none without one.
  std::function<TreasureTowerManager*()> manager;
  // The player is in the camp.
  std::function<bool()> inCamp;
  // The wallet: affordability (gems never while purchases are barred) and the amount held.
  std::function<bool(CurrencyID currency, std::int64_t amount)> canAfford;
  std::function<std::int64_t(CurrencyID currency)> currencyAmount;
  // The not-enough-gems offer, without the shop afterwards.
  std::function<void()> notEnoughGems;
  std::function<bool()> canMakePurchase;
  // Analytics: a UI event (button, screen) and the beacon funnel (beacon, step, type).
  std::function<void(const std::string& button, const std::string& screen)> uiEvent;
  std::function<void(const std::string& beacon, const std::string& step, const std::string& type)> beaconFunnel;
  // Hides the help arrows that point at the dragon house's beacon.
  std::function<void()> hideBeaconArrows;
  // The first-time tip of the tower's unlock; whether the victory screen or a tutorial tip is up.
  std::function<void()> showUnlockTip;
  std::function<bool()> victoryOrTutorialShowing;
  // The device clipboard.
  std::function<void(const std::string& text)> copyToClipboard;
  std::function<void(const std::string& line)> log;
  std::function<void(const std::string& line)> logError;
  // The tower scene's timed steps: the step runs after the delay unless the scene changes first.
  std::function<void(double seconds, std::function<void()> step)> later;
  // Plays a sound clip or bundle by name (a bundle by the item level 1).
  std::function<void(const std::string& sound)> playSound;
  // Plays a sound bundle at a UI object's place, its clip chosen by the item level.
  std::function<void(const std::string& bundle, platform::GameObject& at, std::int32_t itemLevel)> playSoundAt;
  // Analytics: a step of a watch-to-earn offer (type, step, gem amount, enabled, rate- and cost-limited).
  std::function<void(const std::string& type, const std::string& step, std::int32_t gemAmount, bool enabled, bool rateLimited,
                     bool costLimited)>
      rewardedFunnel;
  // A floating text made from the template over the UI object: drifting sideways and up, rotated,
  // growing to the scale.
  std::function<void(const std::string& text, const std::string& textPrefab, platform::GameObject& over, float sideways,
                     float rise, float rotation, float growToScale)>
      floatOverUI;
  // An index drawn uniformly in [0, count).
  std::function<int(int count)> randomIndex;
};

}  // namespace ashvale
