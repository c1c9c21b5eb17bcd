#include "features/royal_pass/beacon/SeasonBeaconCamp.h"

#include <utility>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"

namespace ashvale {
namespace {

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

SeasonBeaconCampServices& Installed() {
  static SeasonBeaconCampServices services = DefaultServices();
  return services;
}

template <class F>
void Take(F& into, F&& from) {
  if (from) into = std::move(from);
}

}  // namespace

void SeasonBeaconCamp::InstallServices(SeasonBeaconCampServices services) {
  SeasonBeaconCampServices& s = Installed();
  Take(s.dailyQuestEnabled, std::move(services.dailyQuestEnabled));
  Take(s.showTip, std::move(services.showTip));
  Take(s.anyTipShowing, std::move(services.anyTipShowing));
  Take(s.focus, std::move(services.focus));
  Take(s.lockCamera, std::move(services.lockCamera));
  Take(s.getFlag, std::move(services.getFlag));
  Take(s.setFlag, std::move(services.setFlag));
  Take(s.chargeSkipGems, std::move(services.chargeSkipGems));
}

const SeasonBeaconCampServices& SeasonBeaconCamp::Services() { return Installed(); }

void SeasonBeaconCamp::ResetServices() { Installed() = DefaultServices(); }

bool SeasonBeaconCamp::SeasonLive() {
  return RoyalPassManager::IsFeatureAvailable() && RoyalPassConfigManager::IsConfigLoaded() &&
         RoyalPassManager::IsSeasonStarted() && !RoyalPassManager::IsSeasonEnded() && Installed().dailyQuestEnabled();
}

}  // namespace ashvale
