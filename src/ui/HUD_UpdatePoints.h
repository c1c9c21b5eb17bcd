#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// The level's points counter, and the HUD's counting numbers: a shown amount that catches up with
// its target over frames. The one counter of the level scene counts its label toward the level's
// points every frame and plays the bonus tick while bonus points come in. Main thread only.
class HUD_UpdatePoints final : public platform::Component {
 public:
  // Steps per catch-up: a rise moves a 25th of the difference per frame, a fall (when asked) a half.
  static constexpr std::int64_t k_numUINumberSteps = 25;
  static constexpr std::int64_t k_numUINumberStepsForNegativeDeltas = 2;

  HUD_UpdatePoints() : platform::Component(platform::Ticks::Update) {}

  // False when the shown amount is the target. Otherwise moves it by |difference| / steps (at least
  // 1) toward the target (never past it), writes it to the label with digit grouping and answers
  // true. Steps below 1 count as 1.
  static bool UpdateUINumberIncrementally(platform::TextLabel* numberLabel, std::int64_t& currentAmount,
                                          std::int64_t targetAmount, std::int64_t steps);
  static bool UpdateUINumberIncrementally(platform::UILabel* numberLabel, std::int64_t& currentAmount,
                                          std::int64_t targetAmount, std::int64_t steps);
  // The steps chosen: 25 when rising or without the flag; 2 with the flag when falling.
  static bool UpdateUINumberIncrementally(platform::TextLabel* numberLabel, std::int64_t& currentAmount,
                                          std::int64_t targetAmount, bool decreaseStepsForNegativeDeltas);
  static bool UpdateUINumberIncrementally(platform::UILabel* numberLabel, std::int64_t& currentAmount,
                                          std::int64_t targetAmount, bool decreaseStepsForNegativeDeltas);
  // The number with thousands separated by commas ("1,234,567").
  static std::string FormatGrouped(std::int64_t value);

  // Bonus points are being added: the counter ticks with the bonus sound until it has caught up.
  static void SwapToBonusPointSoundAndVFX() { s_currentlyTickingBonusPoints = true; }
  static bool CurrentlyTickingBonusPoints() { return s_currentlyTickingBonusPoints; }

  // Set by the level scene.
  platform::Handle<platform::TextLabel> ScoreLabel_PointsAmount;
  // The current level's points while the game is in a level; none otherwise (and unset).
  std::function<std::optional<std::int64_t>()> LevelPoints;
  // Plays the bonus tick. Unset: silent.
  std::function<void()> PlayBonusTick;

  std::int64_t DisplayPointsAmount() const { return _displayPointsAmount; }

 protected:
  void Update() override;

 private:
  std::int64_t _displayPointsAmount = -1;
  static inline bool s_currentlyTickingBonusPoints = false;
};

}  // namespace ashvale
