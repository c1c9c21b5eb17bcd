#pragma once

#include <array>
#include <cstdint>

namespace ashvale {

enum class HelpArrowTypeID : std::int32_t {
  ExitLevel = 1,
  LevelWinGoal = 2,
  QuestStar = 6,
  DragonBook = 9,
};

// The bouncing help arrows of the HUD, by type. Headless, it keeps which types are shown and how
// often each was hidden. Main thread only.
class BouncingArrow {
 public:
  static constexpr std::size_t k_typeCount = 10;

  static void Enable(HelpArrowTypeID type) { Slot(type).enabled = true; }
  static void Disable(HelpArrowTypeID type) {
    Slot(type).enabled = false;
    ++Slot(type).disables;
  }
  static bool IsEnabled(HelpArrowTypeID type) { return Slot(type).enabled; }
  static int DisableCount(HelpArrowTypeID type) { return Slot(type).disables; }
  static void SceneExitCleanup() { Slots() = {}; }

 private:
  struct State {
    bool enabled = false;
    int disables = 0;
  };
  static State& Slot(HelpArrowTypeID type) {
    const auto index = static_cast<std::size_t>(type);
    return index < k_typeCount ? Slots()[index] : Slots()[0];
  }
  static std::array<State, k_typeCount>& Slots() {
    static std::array<State, k_typeCount> slots{};
    return slots;
  }
};

}  // namespace ashvale
