#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

enum class GameTipTypeID : std::int32_t {
  Tip_Challenge_Levels_Shop = 18,
};

const char* ToString(GameTipTypeID id);

// The tutorial tips: which were shown before, and showing one. The tips' dialogs come with the
// tutorial subsystem, which installs the shower; until then no tip shows. Main thread only.
class TomeTipManager {
 public:
  // Shows the tip and answers true when its dialog was shown.
  using TipShower = std::function<bool(GameTipTypeID)>;

  // The ids (the tip member names) of the tips shown before.
  static inline std::vector<std::string> TipsShownBefore;

  static void SetTipShower(TipShower shower) { s_shower = std::move(shower); }
  static bool ShowGameTip(GameTipTypeID id) { return s_shower && s_shower(id); }
  static bool WasShownBefore(GameTipTypeID id) {
    return std::find(TipsShownBefore.begin(), TipsShownBefore.end(), ToString(id)) != TipsShownBefore.end();
  }
  static void MarkShown(GameTipTypeID id) {
    if (!WasShownBefore(id)) TipsShownBefore.emplace_back(ToString(id));
  }
  static void ResetAllProgress() {
    TipsShownBefore.clear();
    s_shower = nullptr;
  }

 private:
  static inline TipShower s_shower;
};

inline const char* ToString(GameTipTypeID id) {
  switch (id) {
    case GameTipTypeID::Tip_Challenge_Levels_Shop: return "Tip_Challenge_Levels_Shop";
  }
  return "?";
}

}  // namespace ashvale
