#include "features/liveevents/ui/EventScreenServices.h"

#include <utility>

#include "app/AVConsts.h"
#include "features/liveevents/QVEventManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "ui/UberShop.h"

namespace ashvale {
namespace {

EventScreenServices& Installed() {
  static EventScreenServices services;
  return services;
}

}  // namespace

void EventScreenServices::Install(EventScreenServices services) { Installed() = std::move(services); }
const EventScreenServices& EventScreenServices::Current() { return Installed(); }
void EventScreenServices::Reset() { Installed() = EventScreenServices{}; }

std::optional<FeatureBeaconExperiment> EventScreenServices::BeaconData(FeatureBeaconType type) {
  return Current().beaconData ? Current().beaconData(type) : std::nullopt;
}

BeaconLevelProgress EventScreenServices::BeaconProgress(FeatureBeaconType type) {
  if (Current().beaconProgress) return Current().beaconProgress(type);
  BeaconLevelProgress none;
  none.MissionProgressInLevel = 0;
  return none;
}

bool EventScreenServices::MissionsLoaded() { return Current().missionsLoaded && Current().missionsLoaded(); }

void EventScreenServices::ShowBeaconUpgrade(FeatureBeaconType type, const FeatureBeaconExperiment& data,
                                            PopupAdditionMode mode) {
  if (Current().showBeaconUpgrade) Current().showBeaconUpgrade(type, data, mode);
}

void EventScreenServices::UpdateTeaserArrow(platform::GameObject* arrow) {
  if (!arrow) return;
  if (Current().updateTeaserArrow) {
    Current().updateTeaserArrow(*arrow);
    return;
  }
  arrow->SetActive(false);
}

bool EventScreenServices::HasArcadiaRewardForIndex(std::int32_t index) {
  return Current().hasArcadiaRewardForIndex && Current().hasArcadiaRewardForIndex(index);
}

bool EventScreenServices::InDen() {
  if (Current().inDen) return Current().inDen();
  const auto& den = QVEventManager::GetServices().playerDenId;
  return den && den().has_value();
}

void EventScreenServices::ToggleDensPanel() {
  if (Current().toggleDensPanel) {
    Current().toggleDensPanel();
    return;
  }
  platform::EngineLog::Log("[EventScreens] There is no dens panel to open");
}

void EventScreenServices::OpenEggShop() {
  if (Current().openEggShop) {
    Current().openEggShop();
    return;
  }
  UberShop::OpenTab(ShopTabType::Egg, "event");
}

void EventScreenServices::OpenStorePage() {
  if (Current().openStorePage) {
    Current().openStorePage();
    return;
  }
  const std::string& link = AVConsts::GOOGLE_PLAY_LINK();
  if (link.empty()) {
    platform::EngineLog::LogError("[EventScreens] No store page link in the build settings");
    return;
  }
  platform::Application::OpenURL(link);
}

std::int32_t EventScreenServices::BeaconLevelCount(FeatureBeaconType type) {
  const auto data = BeaconData(type);
  return data && data->Levels ? static_cast<std::int32_t>(data->Levels->size()) : 0;
}

}  // namespace ashvale
