#include "features/beacons/BeaconMissionGrants.h"

#include <algorithm>
#include <utility>

#include "core/ErrorReporting.h"
#include "core/TestKillPoint.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "platform/engine/EngineLog.h"
#include "net/UiAnalytics.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

BeaconGrantServices& Installed() {
  static BeaconGrantServices services = [] {
    BeaconGrantServices defaults;
    defaults.campDragonPower = [] { return 0; };
    defaults.makeRecords = [](const std::string&, std::int32_t) {
      return std::optional<std::vector<SaveData_DrawnObject>>();
    };
    defaults.inAHomeArea = [] { return false; };
    defaults.dropOrb = [](std::vector<SaveData_DrawnObject>, const std::string&, FeatureBeaconType, bool) {};
    defaults.bringHome = [](std::vector<SaveData_DrawnObject>, const std::string&, FeatureBeaconType) {};
    defaults.canAffordGems = [](std::int32_t) { return false; };
    defaults.chargeGems = [](std::int32_t) { return false; };
    defaults.notEnoughGems = [] {};
    defaults.localise = [](std::string_view term) { return std::string(term); };
    defaults.saveCurrentEventRewards = [] { return false; };
    defaults.savePlayerData = [] {};
    return defaults;
  }();
  return services;
}

template <class F>
void Take(F& into, F&& from) {
  if (from) into = std::move(from);
}

// The records of the template, or none reported as a missing definition.
std::vector<SaveData_DrawnObject> RecordsOf(const std::string& templateName, std::int32_t count) {
  std::optional<std::vector<SaveData_DrawnObject>> records = Installed().makeRecords(templateName, count);
  if (records) return std::move(*records);
  ErrorReporting::RecordException("Mission Prefab",
                                  "Tried to grant beacon mission reward but definition does not exist: " + templateName);
  return {};
}

std::string Name(FeatureBeaconType type) {
  return FeatureBeaconTypeName(type);
}

}  // namespace

void BeaconMissionGrants::InstallServices(BeaconGrantServices services) {
  BeaconGrantServices& installed = Installed();
  Take(installed.campDragonPower, std::move(services.campDragonPower));
  Take(installed.makeRecords, std::move(services.makeRecords));
  Take(installed.inAHomeArea, std::move(services.inAHomeArea));
  Take(installed.dropOrb, std::move(services.dropOrb));
  Take(installed.bringHome, std::move(services.bringHome));
  Take(installed.canAffordGems, std::move(services.canAffordGems));
  Take(installed.chargeGems, std::move(services.chargeGems));
  Take(installed.notEnoughGems, std::move(services.notEnoughGems));
  Take(installed.localise, std::move(services.localise));
  Take(installed.saveCurrentEventRewards, std::move(services.saveCurrentEventRewards));
  Take(installed.savePlayerData, std::move(services.savePlayerData));
}

const BeaconGrantServices& BeaconMissionGrants::Services() {
  return Installed();
}

BeaconLevelFigures BeaconMissionGrants::FiguresOf(BeaconMissionManager& missions, FeatureBeaconType type,
                                                  const FeatureBeaconExperiment& data) {
  static const std::vector<FeatureBeaconLevelExperiment> kNone;
  return BeaconUpgradeRules::Figures(data.Levels ? *data.Levels : kNone, missions.GetProgress(type),
                                     Installed().campDragonPower());
}

BeaconMissionGrants::Outcome BeaconMissionGrants::GiveMissionReward(BeaconMissionManager& missions,
                                                                    FeatureBeaconType type,
                                                                    const FeatureBeaconExperiment& data) {
  BeaconMission* current = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
  if (current == nullptr || !BeaconMissionRules::Completed(*current)) {
    platform::EngineLog::LogError("!mission.Completed");
    return Outcome::Refused;
  }
  const BeaconMission mission = *current;
  const BeaconLevelFigures figures = FiguresOf(missions, type, data);
  const BeaconReward reward = BeaconUpgradeRules::CappedReward(mission, missions.RewardsClaimed(), figures);
  missions.SetRewardsClaimed(missions.RewardsClaimed() + 1);

  std::vector<SaveData_DrawnObject> records = RecordsOf(reward.prefab, reward.amount);
  const std::size_t made = records.size();
  const bool home = Installed().inAHomeArea();
  if (home) {
    Installed().dropOrb(std::move(records), kMissionOrbLabel, type, true);
  } else {
    Installed().bringHome(std::move(records), Installed().localise(kRewardLabel), type);
  }
  TestKillPoint::Reach(kClaimGrantedKillPoint);

  missions.ResetMission(type);
  const BeaconLevelProgress before = missions.GetProgress(type);
  if (std::max(before.MissionProgressInLevel, 0) < figures.missionsNeeded) missions.IncMissionProgress(type);
  missions.SaveWithPlayerFile([] { TestKillPoint::Reach(kClaimSavedKillPoint); });
  missions.SendMissionEvent(type, "completed", mission, figures.entry, 0);
  const BeaconLevelProgress after = missions.GetProgress(type);
  platform::EngineLog::Log("Beacons: " + Name(type) + " mission claimed: " + std::to_string(made) + " x " +
                           reward.prefab + (home ? " dropped in an orb" : " sent home") + ", level " +
                           std::to_string(after.Level) + " missions " +
                           BeaconUpgradeRules::Fraction(after.MissionProgressInLevel, figures.missionsNeeded));
  return Outcome::Done;
}

BeaconMissionGrants::Outcome BeaconMissionGrants::Upgrade(BeaconMissionManager& missions, FeatureBeaconType type,
                                                          const FeatureBeaconExperiment& data) {
  UiAnalytics::SendUIEvent("BeaconUI", "upgrade_confirm");
  const BeaconLevelProgress progress = missions.GetProgress(type);
  if (!data.Levels || progress.Level < 0 || progress.Level >= static_cast<std::int32_t>(data.Levels->size()))
    return Outcome::Refused;
  const FeatureBeaconLevelExperiment& entry = (*data.Levels)[static_cast<std::size_t>(progress.Level)];
  const std::int32_t needed =
      BeaconMissionRules::MissionsNeededInLevel(*data.Levels, static_cast<std::size_t>(progress.Level));
  if (progress.MissionProgressInLevel < needed || Installed().campDragonPower() < entry.DpThreshold)
    return Outcome::Refused;

  BeaconLevelProgress& level = missions.GetProgress(type);
  level.Level += 1;
  level.MissionProgressInLevel = 0;
  if (type == FeatureBeaconType::GrindingEvent || type == FeatureBeaconType::Season ||
      type == FeatureBeaconType::CampEvent) {
    const char* beacon = type == FeatureBeaconType::GrindingEvent ? "live_event"
                         : type == FeatureBeaconType::Season      ? "season_beacon"
                                                                  : "camp_event";
    QVAnalyticsHelper::SendBeaconFunnelEvent(beacon, "upgrade", level.Level, entry.RewardPrefab, "");
  }
  std::vector<SaveData_DrawnObject> records = RecordsOf(entry.RewardPrefab, 1);
  const std::string label = Installed().localise(kRewardLabel);
  bool savePlayer = false;
  if (Installed().inAHomeArea()) {
    Installed().dropOrb(std::move(records), label, type, false);
  } else {
    Installed().bringHome(std::move(records), label, type);
    savePlayer = true;
  }
  missions.SaveWithPlayerFile();
  if (Installed().saveCurrentEventRewards()) savePlayer = true;
  if (savePlayer) Installed().savePlayerData();
  platform::EngineLog::Log("Beacons: " + Name(type) + " beacon upgraded to level " + std::to_string(level.Level));
  return Outcome::Done;
}

BeaconMissionGrants::Outcome BeaconMissionGrants::Skip(BeaconMissionManager& missions, FeatureBeaconType type,
                                                       const FeatureBeaconExperiment& data) {
  UiAnalytics::SendUIEvent("BeaconUI", "skip_confirmed");
  BeaconMission* current = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
  if (current == nullptr) return Outcome::Refused;
  if (BeaconMissionRules::Completed(*current)) {
    platform::EngineLog::LogError("mission completed");
    return Outcome::Refused;
  }
  const BeaconMission mission = *current;
  const std::int32_t price = std::max(mission.SkipPrice, 0);
  if (!Installed().canAffordGems(price)) {
    Installed().notEnoughGems();
    return Outcome::NotEnoughGems;
  }
  const BeaconLevelFigures figures = FiguresOf(missions, type, data);
  missions.SendMissionEvent(type, "skip", mission, figures.entry, price);
  if (price > 0 && !Installed().chargeGems(price)) {
    platform::EngineLog::LogError("Beacons: the skip of " + std::to_string(price) + " gems could not be charged");
    return Outcome::NotEnoughGems;
  }
  TestKillPoint::Reach(kSkipChargedKillPoint);
  missions.ResetMission(type);
  missions.SaveWithPlayerFile([] { TestKillPoint::Reach(kSkipSavedKillPoint); });
  platform::EngineLog::Log("Beacons: " + Name(type) + " mission skipped for " + std::to_string(price) + " gems");
  return Outcome::Done;
}

}  // namespace ashvale
