#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace ashvale {

// What the season beacon and its screens ask of the game beyond the season and the beacon missions,
// one set per game context. The season's game side installs them; a test owns its own set. An empty
// member has the default named.
struct SeasonBeaconCampServices {
  std::function<bool()> dailyQuestEnabled;                   // default false
  std::function<bool(std::string_view tip)> showTip;         // default: shows nothing (false)
  std::function<bool()> anyTipShowing;                       // default false
  std::function<void(float x, float y, float zoom)> focus;   // default nothing
  std::function<void(bool locked)> lockCamera;               // default nothing
  std::function<bool(std::string_view key)> getFlag;         // the preference store; default false
  std::function<void(std::string_view key)> setFlag;         // saved at once; default nothing
  // The gems of a season mission skip charged (spend type SKIP_SEASON_BEACON_MISSION); default false.
  std::function<bool(std::int32_t gems)> chargeSkipGems;
};

// The services the season beacon and its screens share, and the season's live test they both read.
class SeasonBeaconCamp {
 public:
  static void InstallServices(SeasonBeaconCampServices services);
  static const SeasonBeaconCampServices& Services();
  // The season (royal pass) is live and the daily quest is open.
  static bool SeasonLive();
};

}  // namespace ashvale
