/*
 * Runs the beacon tutorials for unlocking, claiming a reward and upgrading, and keeps the help
 * arrows in step with them. Progress lives in persisted started and finished flags, not in the
 * object, so the arrows can be recomputed from them at any time. Each routine sets its started
 * flag, frames the beacon with the camera, waits, shows a tip and then refreshes the arrow; the
 * two waiting routines first poll until their condition holds. The finishing methods set the
 * matching flag and refresh the arrow again. Outside systems are reached through replaceable
 * services.
 */
#include "features/beacons/BeaconTutorialManager.h"

#include <memory>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/FeatureBeacon.h"
#include "game/CameraManager.h"
#include "game/QVCinematicController.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "ui/widgets/BouncingArrow.h"

namespace ashvale {
namespace {

// Null while no persistency service is registered. The default flag functions then read false and
// drop writes instead of failing.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// Fills the empty members with defaults. These look up their manager, camera or database when
// called, not here, so the set can be built before those systems exist.
BeaconTutorialServices Completed(BeaconTutorialServices services) {
  if (!services.getFlag) {
    services.getFlag = [](std::string_view key) {
      const IPersistencyService* db = Preferences();
      return db != nullptr && db->GetBool(key, false);
    };
  }
  if (!services.setFlag) {
    services.setFlag = [](std::string_view key) {
      if (IPersistencyService* db = Preferences()) db->SetBool(key, true, PreferenceFlush::Now);
    };
  }
  if (!services.enableArrow) services.enableArrow = [](HelpArrowTypeID type) { BouncingArrow::Enable(type); };
  if (!services.disableArrow) services.disableArrow = [](HelpArrowTypeID type) { BouncingArrow::Disable(type); };
  if (!services.showTip) services.showTip = [](GameTipTypeID tip) { (void)TomeTipManager::ShowGameTip(tip); };
  // The beacons' own manager and dragon power, as the beacon the routines run on reads them.
  if (!services.missions) services.missions = []() -> BeaconMissionManager& { return FeatureBeacon::Services().missions(); };
  if (!services.beaconData) {
    services.beaconData = [](FeatureBeaconType type) { return FeatureBeacon::Services().missions().BeaconRecordOf(type); };
  }
  if (!services.campDragonPower) services.campDragonPower = [] { return FeatureBeacon::Services().campDragonPower(); };
  if (!services.startCinematicZoom) {
    services.startCinematicZoom = [](float transitionTime, float zoom) {
      (void)QVCinematicController::TryStartCinematicZoom({}, transitionTime, zoom);
    };
  }
  if (!services.swoopTo) {
    services.swoopTo = [](float x, float y) {
      if (CameraManager* camera = CameraManager::Instance()) camera->SwoopTo(x, y);
    };
  }
  if (!services.endCinematicKeepingZoom)
    services.endCinematicKeepingZoom = [](float delay) { QVCinematicController::EndCinematic(delay, false, {}); };
  return services;
}

}  // namespace

Logger& BeaconTutorialManager::Log() {
  static Logger& logger = Logger::Factory::Create<BeaconTutorialManager>();
  return logger;
}

void BeaconTutorialManager::InstallServices(BeaconTutorialServices services) {
  // Replaces the whole set: a member left empty returns to its default and does not keep a
  // function installed earlier.
  Instance().m_services = Completed(std::move(services));
}

BeaconTutorialManager::BeaconTutorialManager(BeaconTutorialServices services)
    : m_services(Completed(std::move(services))) {
  Init();
}

void BeaconTutorialManager::Init() {
  // A beacon type without an entry here gets no arrow from UpdateBeaconArrow, though its flags are
  // still written and its routines still run.
  tutorialArrowLookup[FeatureBeaconType::GrindingEvent] = HelpArrowTypeID::GrindingBeacon;
}

void BeaconTutorialManager::UpdateBeaconArrow(FeatureBeaconType beaconType) {
  const auto found = tutorialArrowLookup.find(beaconType);
  if (found == tutorialArrowLookup.end()) return;
  // Switched off first and back on just if one of the three tutorials is under way. This makes the
  // call repeatable, and a finished tutorial loses its arrow with no separate step.
  m_services.disableArrow(found->second);
  if (Running(DB_REWARD_STARTED_FLAG_KEY, DB_REWARD_FINISHED_FLAG_KEY) ||
      Running(DB_UPGRADE_STARTED_FLAG_KEY, DB_UPGRADE_FINISHED_FLAG_KEY) ||
      Running(DB_UNLOCK_STARTED_FLAG_KEY, DB_UNLOCK_FINISHED_FLAG_KEY))
    m_services.enableArrow(found->second);
}

void BeaconTutorialManager::UpdateRewardArrow(platform::GameObject* arrow) {
  // Looks at the finished flag alone, so the arrow also shows before the tutorial has started.
  if (arrow) arrow->SetActive(!Flag(DB_REWARD_FINISHED_FLAG_KEY));
}

void BeaconTutorialManager::UpdateUpgradeArrow(platform::GameObject* arrow) {
  if (arrow) arrow->SetActive(!Flag(DB_UPGRADE_FINISHED_FLAG_KEY));
}

void BeaconTutorialManager::UpdateTeaserArrow(platform::GameObject* arrow) {
  if (!arrow) return;
  // Hidden by default; a running reward or upgrade tutorial shows it, while the unlock tutorial
  // has no effect here.
  arrow->SetActive(false);
  if (Running(DB_REWARD_STARTED_FLAG_KEY, DB_REWARD_FINISHED_FLAG_KEY) ||
      Running(DB_UPGRADE_STARTED_FLAG_KEY, DB_UPGRADE_FINISHED_FLAG_KEY))
    arrow->SetActive(true);
}

void BeaconTutorialManager::SetUnlockTutorialFinished(FeatureBeaconType beaconType) {
  // The flag has to be written before the refresh, which reads it back to decide whether the arrow
  // stays. Another tutorial still running keeps the same arrow on.
  m_services.setFlag(DB_UNLOCK_FINISHED_FLAG_KEY);
  UpdateBeaconArrow(beaconType);
}

void BeaconTutorialManager::SetRewardTutorialFinished(FeatureBeaconType beaconType) {
  m_services.setFlag(DB_REWARD_FINISHED_FLAG_KEY);
  UpdateBeaconArrow(beaconType);
}

void BeaconTutorialManager::SetUpgradeTutorialFinished(FeatureBeaconType beaconType) {
  m_services.setFlag(DB_UPGRADE_FINISHED_FLAG_KEY);
  UpdateBeaconArrow(beaconType);
}

platform::Routine BeaconTutorialManager::PlayBeaconIntroTutorial(FeatureBeaconType beaconType) {
  // Set before the first wait, so the start is recorded even if the routine does not live to show
  // its tip.
  m_services.setFlag(DB_UNLOCK_STARTED_FLAG_KEY);
  platform::EngineLog::Log("Beacons: the " + FeatureBeaconTypeName(beaconType) + " beacon's intro tutorial starts");
  FrameBeaconForTutorial(beaconType);
  co_await platform::WaitForSeconds{kTipDelay};
  m_services.showTip(GameTipTypeID::BeaconUpgrades_Tut_BeaconUpgrades_1);
  UpdateBeaconArrow(beaconType);
}

platform::Routine BeaconTutorialManager::WaitForRewardTutorial(FeatureBeaconType beaconType) {
  if (Flag(DB_REWARD_FINISHED_FLAG_KEY)) co_return;
  while (true) {
    co_await platform::WaitForSeconds{kCheckPeriod};
    // Fetched anew on each pass, so neither the manager reference nor the mission pointer is
    // carried across a wait, during which missions may change.
    BeaconMissionManager& missions = m_services.missions();
    // The mission is not looked up until the missions are loaded; until then the routine just
    // waits another period.
    if (!missions.MissionsLoaded()) continue;
    const BeaconMission* mission = missions.GetMission(beaconType);
    if (!mission || !BeaconMissionRules::Completed(*mission) || Flag(DB_REWARD_STARTED_FLAG_KEY)) continue;
    m_services.setFlag(DB_REWARD_STARTED_FLAG_KEY);
    platform::EngineLog::Log("Beacons: the " + FeatureBeaconTypeName(beaconType) + " beacon's claim tutorial starts");
    FrameBeaconForTutorial(beaconType);
    co_await platform::WaitForSeconds{kTipDelay};
    m_services.showTip(GameTipTypeID::BeaconUpgrades_Tut_BeaconUpgrades_2);
    UpdateBeaconArrow(beaconType);
    co_return;
  }
}

platform::Routine BeaconTutorialManager::WaitForUpgradeTutorial(FeatureBeaconType beaconType) {
  if (Flag(DB_UPGRADE_FINISHED_FLAG_KEY)) co_return;
  while (true) {
    co_await platform::WaitForSeconds{kCheckPeriod};
    // Readiness is tested afresh every period, since missions and dragon power can both change
    // while the routine waits.
    if (!CheckIfUpgradeReady(beaconType)) continue;
    if (Flag(DB_UPGRADE_STARTED_FLAG_KEY)) co_return;
    m_services.setFlag(DB_UPGRADE_STARTED_FLAG_KEY);
    platform::EngineLog::Log("Beacons: the " + FeatureBeaconTypeName(beaconType) + " beacon's upgrade tutorial starts");
    FrameBeaconForTutorial(beaconType);
    co_await platform::WaitForSeconds{kTipDelay};
    m_services.showTip(GameTipTypeID::BeaconUpgrades_Tut_BeaconUpgrades_3);
    UpdateBeaconArrow(beaconType);
    co_return;
  }
}

// Ready needs two things at the current level: enough missions within that level and enough dragon
// power. With cumulative thresholds 5 and 12, a beacon at level 1 needs 7 missions since reaching
// it, plus the dragon power threshold of entry 1.
bool BeaconTutorialManager::CheckIfUpgradeReady(FeatureBeaconType beaconType) {
  const FeatureBeaconExperiment* record = m_services.beaconData(beaconType);
  if (!record || !record->Levels) return false;
  const BeaconLevelProgress progress = m_services.missions().GetProgress(beaconType);
  const auto& levels = *record->Levels;
  // The signed check comes before the cast to an index, where a negative level would turn into a
  // huge number. A level equal to the list size has no entry left to meet, so it is not ready.
  if (progress.Level < 0 || progress.Level >= static_cast<std::int32_t>(levels.size())) return false;
  const auto index = static_cast<std::size_t>(progress.Level);
  return progress.MissionProgressInLevel >= BeaconMissionRules::MissionsNeededInLevel(levels, index) &&
         m_services.campDragonPower() >= levels[index].DpThreshold;
}

void BeaconTutorialManager::FrameBeaconForTutorial(FeatureBeaconType beaconType) {
  const FeatureBeaconExperiment* record = m_services.beaconData(beaconType);
  // Without a record there is no position to move to, so the camera stays put. The calling routine
  // is not told and goes on to its tip.
  if (!record) {
    Log().Warn("No beacon record to frame for {0}", FeatureBeaconTypeName(beaconType));
    return;
  }
  m_services.startCinematicZoom(kFrameZoomSeconds, kFrameZoom);
  // Aims below the beacon's unlocked position by kFrameBelow, which leaves the beacon above the
  // point the camera moves to.
  m_services.swoopTo(record->UnlockedPosition[0], record->UnlockedPosition[1] - kFrameBelow);
  // Issued straight after the swoop; the delay is what leaves the framing time to be seen before
  // the cinematic ends.
  m_services.endCinematicKeepingZoom(kFrameEndDelay);
}

}  // namespace ashvale
