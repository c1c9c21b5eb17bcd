/*
 * Answers the event dialogs' questions and requests through a set of replaceable functions. Each
 * public method calls the function it was given; when that one is empty it falls back to a fixed
 * answer, another service of the game, or nothing. A second, shared set has its functions filled
 * with ones that log an error, so a screen made without services still works but leaves a trace in
 * the log.
 */
#include "features/liveevents/ui/EventScreenServices.h"

#include <memory>
#include <string>
#include <utility>

#include "app/AVConsts.h"
#include "features/liveevents/QVEventManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "ui/UberShop.h"

namespace ashvale {
namespace {

void LogUnset(const char* what) {
  platform::EngineLog::LogError(std::string("[EventScreens] an event screen made without the game's services asked for ") +
                                what);
}

// Fills every function, so the fallbacks in the methods below are not reached through this set.
// OpenStorePage, for example, logs an error here instead of opening the build's link. A function
// added to the struct needs an entry here too, or it would quietly use its fallback.
EventScreenServices MakeUnset() {
  EventScreenServices services;
  services.beaconData = [](FeatureBeaconType) -> std::optional<FeatureBeaconExperiment> {
    LogUnset("a beacon's data");
    return std::nullopt;
  };
  services.beaconProgress = [](FeatureBeaconType) {
    LogUnset("a beacon's progress");
    BeaconLevelProgress none;
    none.MissionProgressInLevel = 0;
    return none;
  };
  services.missionsLoaded = [] {
    LogUnset("whether the beacon missions are loaded");
    return false;
  };
  services.showBeaconUpgrade = [](FeatureBeaconType, const FeatureBeaconExperiment&, PopupAdditionMode) {
    LogUnset("the beacon upgrade dialog");
  };
  services.updateTeaserArrow = [](platform::GameObject& arrow) {
    LogUnset("the teaser arrow");
    arrow.SetActive(false);
  };
  services.hasArcadiaRewardForIndex = [](std::int32_t) {
    LogUnset("a tier's reward in Arcadia");
    return false;
  };
  services.inDen = [] {
    LogUnset("whether the player is in a den");
    return false;
  };
  services.toggleDensPanel = [] { LogUnset("the dens panel"); };
  services.openEggShop = [] { LogUnset("the egg shop"); };
  services.openStorePage = [] { LogUnset("the store page"); };
  return services;
}

}  // namespace

std::shared_ptr<const EventScreenServices> EventScreenServices::Make(EventScreenServices given) {
  return std::make_shared<const EventScreenServices>(std::move(given));
}

const EventScreenServices& EventScreenServices::Unset() {
  // Built on the first call and never deleted, so the returned reference stays valid even while
  // other statics are destroyed at exit.
  static const EventScreenServices* unset = new EventScreenServices(MakeUnset());
  return *unset;
}

std::optional<FeatureBeaconExperiment> EventScreenServices::BeaconData(FeatureBeaconType type) const {
  return beaconData ? beaconData(type) : std::nullopt;
}

BeaconLevelProgress EventScreenServices::BeaconProgress(FeatureBeaconType type) const {
  if (beaconProgress) return beaconProgress(type);
  BeaconLevelProgress none;
  none.MissionProgressInLevel = 0;
  return none;
}

bool EventScreenServices::MissionsLoaded() const { return missionsLoaded && missionsLoaded(); }

void EventScreenServices::ShowBeaconUpgrade(FeatureBeaconType type, const FeatureBeaconExperiment& data,
                                            PopupAdditionMode mode) const {
  if (showBeaconUpgrade) showBeaconUpgrade(type, data, mode);
}

// A null arrow is accepted and ignored, which is why this takes a pointer while the function it
// calls takes a reference.
void EventScreenServices::UpdateTeaserArrow(platform::GameObject* arrow) const {
  if (!arrow) return;
  if (updateTeaserArrow) {
    updateTeaserArrow(*arrow);
    return;
  }
  arrow->SetActive(false);
}

bool EventScreenServices::HasArcadiaRewardForIndex(std::int32_t index) const {
  return hasArcadiaRewardForIndex && hasArcadiaRewardForIndex(index);
}

bool EventScreenServices::InDen() const {
  if (inDen) return inDen();
  const auto& den = QVEventManager::GetServices().playerDenId;
  // The den function is tested before the call because calling an empty std::function throws. With
  // no such function the player counts as outside a den.
  return den && den().has_value();
}

void EventScreenServices::ToggleDensPanel() const {
  if (toggleDensPanel) {
    toggleDensPanel();
    return;
  }
  platform::EngineLog::Log("[EventScreens] There is no dens panel to open");
}

void EventScreenServices::OpenEggShop() const {
  if (openEggShop) {
    openEggShop();
    return;
  }
  UberShop::OpenTab(ShopTabType::Egg, "event");
}

void EventScreenServices::OpenStorePage() const {
  if (openStorePage) {
    openStorePage();
    return;
  }
  const std::string& link = AVConsts::GOOGLE_PLAY_LINK();
  if (link.empty()) {
    platform::EngineLog::LogError("[EventScreens] No store page link in the build settings");
    return;
  }
  platform::Application::OpenURL(link);
}

// Asks through BeaconData, so on the unset set this also logs an error before giving 0. Missing
// data and data without levels both give 0.
std::int32_t EventScreenServices::BeaconLevelCount(FeatureBeaconType type) const {
  const auto data = BeaconData(type);
  return data && data->Levels ? static_cast<std::int32_t>(data->Levels->size()) : 0;
}

}  // namespace ashvale
