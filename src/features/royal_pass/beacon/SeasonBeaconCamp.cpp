/*
 * Holds the callbacks through which the season beacon reaches tips, camera, flags and gem
 * charging, and decides whether a season is live. Callers install a full or partial set, and reads
 * go through one accessor that fills the gaps with defaults.
 */
#include "features/royal_pass/beacon/SeasonBeaconCamp.h"

#include <utility>

#include "core/ContextSlot.h"
#include "core/FillEmptyMembers.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"

namespace ashvale {
namespace {

// The defaults do nothing and answer false. The beacon's routines wait while a tip is showing, so
// a false anyTipShowing lets them run on.
SeasonBeaconCampServices DefaultServices() {
  SeasonBeaconCampServices s;
  s.dailyQuestEnabled = [] { return false; };
  s.showTip = [](std::string_view) { return false; };
  s.anyTipShowing = [] { return false; };
  s.focus = [](float, float, float) {};
  s.lockCamera = [](bool) {};
  s.getFlag = [](std::string_view) { return false; };
  s.setFlag = [](std::string_view) {};
  s.chargeSkipGems = [](std::int32_t) { return false; };
  return s;
}

// Calls apply on each pair of the two sets' same member.
template <class F>
void EachMember(SeasonBeaconCampServices& a, SeasonBeaconCampServices& b, F apply) {
  // A member added to the services needs a line here and a default above, or it is neither
  // installed nor filled.
  apply(a.dailyQuestEnabled, b.dailyQuestEnabled);
  apply(a.showTip, b.showTip);
  apply(a.anyTipShowing, b.anyTipShowing);
  apply(a.focus, b.focus);
  apply(a.lockCamera, b.lockCamera);
  apply(a.getFlag, b.getFlag);
  apply(a.setFlag, b.setFlag);
  apply(a.chargeSkipGems, b.chargeSkipGems);
}

// The set in use (the game context's, else the process one); an empty member takes its default at
// the first read.
SeasonBeaconCampServices& Installed() {
  return FillEmptyMembers(
      ContextSlot<SeasonBeaconCampServices>::Current(), [](auto& a, auto& b, auto apply) { EachMember(a, b, apply); }, DefaultServices);
}

}  // namespace

void SeasonBeaconCamp::InstallServices(SeasonBeaconCampServices services) {
  EachMember(Installed(), services, [](auto& into, auto& from) {
    // An empty member leaves the installed one in place, so separate callers can each supply their
    // part.
    if (from) into = std::move(from);
  });
}

const SeasonBeaconCampServices& SeasonBeaconCamp::Services() { return Installed(); }

bool SeasonBeaconCamp::SeasonLive() {
  return RoyalPassManager::IsFeatureAvailable() && RoyalPassConfigManager::IsConfigLoaded() &&
         RoyalPassManager::IsSeasonStarted() && !RoyalPassManager::IsSeasonEnded() && Installed().dailyQuestEnabled();
}

}  // namespace ashvale
