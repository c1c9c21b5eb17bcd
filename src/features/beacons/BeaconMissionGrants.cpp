/*
 * Carries out the beacon steps that spend gems, hand out rewards or drop a mission. Mission and
 * level state lives in the BeaconMissionManager passed in, while wallet, board, video and tutorial
 * access goes through a replaceable set of services. The gem flows share one order: check that the
 * price is affordable, charge it, change the mission, then save mission and player file together.
 * Finishing for gems ends in the ordinary claim and hurrying a discard ends in ProcessDiscard, so
 * those two methods do the saving for both paths. Callers must read figures and copy the mission
 * before it is reset, because the reset drops what they describe.
 */
#include "features/beacons/BeaconMissionGrants.h"

#include <algorithm>
#include <utility>

#include "core/ContextSlot.h"
#include "core/FillEmptyMembers.h"
#include "core/ErrorReporting.h"
#include "core/TestKillPoint.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "game/AttributionEvents.h"
#include "platform/engine/EngineLog.h"
#include "net/UiAnalytics.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Gives every member a callable, so the flows can invoke services without testing them; calling an
// empty std::function would throw. With these defaults the gem flows end in NotEnoughGems even at
// price 0, since canAffordGems answers false before any charge is tried.
BeaconGrantServices DefaultServices() {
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
  defaults.chargeGemsToComplete = [](std::int32_t) { return false; };
  defaults.notEnoughGems = [] {};
  defaults.w2eAvailable = [](W2EFeature, std::int32_t) { return false; };
  defaults.playW2E = [](W2EFeature, std::int32_t, std::function<void()>) { return false; };
  defaults.localise = [](std::string_view term) { return std::string(term); };
  defaults.saveCurrentEventRewards = [] { return false; };
  defaults.savePlayerData = [] {};
  defaults.setRewardTutorialFinished = [](FeatureBeaconType) {};
  defaults.setUpgradeTutorialFinished = [](FeatureBeaconType) {};
  defaults.setUnlockTutorialFinished = [](FeatureBeaconType) {};
  defaults.updateClaimArrow = [](platform::GameObject*) {};
  defaults.updateUpgradeArrow = [](platform::GameObject*) {};
  return defaults;
}

// Calls apply on each pair of the two sets' same member.
template <class F>
void EachMember(BeaconGrantServices& a, BeaconGrantServices& b, F apply) {
  // A member added to BeaconGrantServices needs a line here and in DefaultServices. Without the
  // line here InstallServices would silently ignore it, and it would get no default either.
  apply(a.campDragonPower, b.campDragonPower);
  apply(a.makeRecords, b.makeRecords);
  apply(a.inAHomeArea, b.inAHomeArea);
  apply(a.dropOrb, b.dropOrb);
  apply(a.bringHome, b.bringHome);
  apply(a.canAffordGems, b.canAffordGems);
  apply(a.chargeGems, b.chargeGems);
  apply(a.chargeGemsToComplete, b.chargeGemsToComplete);
  apply(a.notEnoughGems, b.notEnoughGems);
  apply(a.w2eAvailable, b.w2eAvailable);
  apply(a.playW2E, b.playW2E);
  apply(a.localise, b.localise);
  apply(a.saveCurrentEventRewards, b.saveCurrentEventRewards);
  apply(a.savePlayerData, b.savePlayerData);
  apply(a.setRewardTutorialFinished, b.setRewardTutorialFinished);
  apply(a.setUpgradeTutorialFinished, b.setUpgradeTutorialFinished);
  apply(a.setUnlockTutorialFinished, b.setUnlockTutorialFinished);
  apply(a.updateClaimArrow, b.updateClaimArrow);
  apply(a.updateUpgradeArrow, b.updateUpgradeArrow);
}

// The set in use (the game context's, else the process one); an empty member takes its default at
// the first read.
BeaconGrantServices& Installed() {
  // EachMember is wrapped in a lambda because a function template cannot itself be passed as an
  // argument.
  return FillEmptyMembers(
      ContextSlot<BeaconGrantServices>::Current(), [](auto& a, auto& b, auto apply) { EachMember(a, b, apply); }, DefaultServices);
}

// The records of the template, or none reported as a missing definition.
std::vector<SaveData_DrawnObject> RecordsOf(const std::string& templateName, std::int32_t count) {
  // An empty optional means the template is unknown, which differs from a known template that
  // yields no objects. Only the first is reported, and the caller then carries on with an empty
  // list.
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
  // Only filled members replace what is installed, so a partial set can be laid over an earlier
  // one. It also means that passing an empty member does not restore its default.
  EachMember(Installed(), services, [](auto& into, auto& from) {
    if (from) into = std::move(from);
  });
}

const BeaconGrantServices& BeaconMissionGrants::Services() {
  return Installed();
}

// The figures depend on the level, the mission count and the dragon power at the moment of the
// call, so callers take them before changing progress. A beacon without level data is figured
// against an empty list.
BeaconLevelFigures BeaconMissionGrants::FiguresOf(BeaconMissionManager& missions, FeatureBeaconType type,
                                                  const FeatureBeaconExperiment& data) {
  static const std::vector<FeatureBeaconLevelExperiment> kNone;
  return BeaconUpgradeRules::Figures(data.Levels ? *data.Levels : kNone, missions.GetProgress(type),
                                     Installed().campDragonPower());
}

BeaconMissionGrants::Outcome BeaconMissionGrants::GiveMissionReward(BeaconMissionManager& missions,
                                                                    FeatureBeaconType type,
                                                                    const FeatureBeaconExperiment& data) {
  return GiveMissionReward(missions, type, data, RewardGrantOptions{});
}

BeaconMissionGrants::Outcome BeaconMissionGrants::GiveMissionReward(BeaconMissionManager& missions,
                                                                    FeatureBeaconType type,
                                                                    const FeatureBeaconExperiment& data,
                                                                    const RewardGrantOptions& options) {
  // HasMission is asked first because GetMission draws a new mission when there is none; a claim
  // must not create the mission it is about to pay for.
  BeaconMission* current = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
  if (current == nullptr || (options.requireComplete && !BeaconMissionRules::Completed(*current))) {
    platform::EngineLog::LogError("!mission.Completed");
    return Outcome::Refused;
  }
  // A copy, because ResetMission below drops the mission that current points to, while the closing
  // event still has to describe it.
  const BeaconMission mission = *current;
  const BeaconLevelFigures figures = FiguresOf(missions, type, data);
  // With this option the "completed" event goes out twice: here and again after the save.
  if (options.completedEventBefore) missions.SendMissionEvent(type, "completed", mission, figures.entry, 0);
  // The reward is worked out from the claims made before this one. With 4 claimed so far,
  // CappedReward sees 4 and the counter then moves to 5.
  const BeaconReward reward = BeaconUpgradeRules::CappedReward(mission, missions.RewardsClaimed(), figures);
  missions.SetRewardsClaimed(missions.RewardsClaimed() + 1);

  std::vector<SaveData_DrawnObject> records = RecordsOf(reward.prefab, reward.amount);
  // Counted now, because the records are moved into the orb below and the log line still needs the
  // number.
  const std::size_t made = records.size();
  const bool home = Installed().inAHomeArea();
  const FeatureBeaconType orbSource = options.orbSource == FeatureBeaconType::None ? type : options.orbSource;
  if (home) {
    Installed().dropOrb(std::move(records), kMissionOrbLabel, orbSource, true);
  } else {
    Installed().bringHome(std::move(records), Installed().localise(kRewardLabel), orbSource);
  }
  TestKillPoint::Reach(kClaimGrantedKillPoint);

  missions.ResetMission(type);
  const BeaconLevelProgress before = missions.GetProgress(type);
  // The count stops at the level's need. With 5 missions needed, a claim at 4 moves it to 5 and a
  // claim at 5 leaves it there, though the reward is still given. A negative stored count is
  // treated as 0 in the comparison.
  if (std::max(before.MissionProgressInLevel, 0) < figures.missionsNeeded) missions.IncMissionProgress(type);
  // savedKillPoint is a string_view, so the callback takes its own std::string and does not depend
  // on the caller's characters if it runs later.
  missions.SaveWithPlayerFile([killPoint = std::string(options.savedKillPoint)] { TestKillPoint::Reach(killPoint); });
  if (options.setsRewardTutorial) Installed().setRewardTutorialFinished(type);
  missions.SendMissionEvent(type, "completed", mission, figures.entry, 0);
  const BeaconLevelProgress after = missions.GetProgress(type);
  platform::EngineLog::Log("Beacons: " + Name(type) + " mission claimed: " + std::to_string(made) + " x " +
                           reward.prefab + (home ? " dropped in an orb" : " sent home") + ", level " +
                           std::to_string(after.Level) + " missions " +
                           BeaconUpgradeRules::Fraction(after.MissionProgressInLevel, figures.missionsNeeded));
  return Outcome::Done;
}

// Charges the complete price and then hands over to GiveMissionReward, whose outcome is returned.
// Of the options passed in, requireComplete and savedKillPoint are overwritten here; the others
// reach the claim unchanged.
BeaconMissionGrants::Outcome BeaconMissionGrants::CompleteForGems(BeaconMissionManager& missions,
                                                                  FeatureBeaconType type,
                                                                  const FeatureBeaconExperiment& data,
                                                                  FinishStyle style, RewardGrantOptions options) {
  BeaconMission* current = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
  if (current == nullptr) return Outcome::Refused;
  if (BeaconMissionRules::Completed(*current)) {
    platform::EngineLog::LogError("mission completed");
    return Outcome::Refused;
  }
  const BeaconMission mission = *current;
  const std::int32_t price = BeaconUpgradeRules::CompletePrice(mission);
  // Checked before any event, charge or mission change, so a player short of gems leaves the
  // mission exactly as it was.
  if (!Installed().canAffordGems(price)) {
    Installed().notEnoughGems();
    return Outcome::NotEnoughGems;
  }
  const BeaconLevelFigures figures = FiguresOf(missions, type, data);
  missions.SendMissionEvent(type, "gem_complete", mission, figures.entry, price);
  // A price of 0 skips the charge and goes straight on to the claim, though it has passed the
  // affordability check like any other price.
  if (price > 0 && !Installed().chargeGemsToComplete(price)) {
    platform::EngineLog::LogError("Beacons: the finish of " + std::to_string(price) + " gems could not be charged");
    return Outcome::NotEnoughGems;
  }
  platform::EngineLog::Log("Beacons: " + Name(type) + " mission finished for " + std::to_string(price) + " gems");
  TestKillPoint::Reach(kFinishChargedKillPoint);
  // MarkComplete lets the mission pass the claim's own completeness check. GrantAsItStands leaves
  // it unfinished, so that check has to be switched off for the claim.
  if (style == FinishStyle::MarkComplete) missions.CompleteMission(type);
  // The charge is in the wallet only: the claim's one save set writes it with the mission.
  options.requireComplete = style == FinishStyle::MarkComplete;
  options.savedKillPoint = kFinishSavedKillPoint;
  return GiveMissionReward(missions, type, data, options);
}

void BeaconMissionGrants::ChooseDiscard(BeaconMissionManager& missions, FeatureBeaconType type,
                                        const FeatureBeaconExperiment& data) {
  BeaconMission* current = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
  if (current != nullptr) missions.SendMissionEvent(type, "skip", *current, FiguresOf(missions, type, data).entry, 0);
  // Marks the skip as pending until ProcessDiscard clears it. Despite its name, the flag is set
  // for whichever beacon type is passed in.
  missions.SkippingGrindingBeaconMission = true;
  missions.SetMissionBeaconDiscardUseTimer(type);
  // No gems are spent at this step, so the missions are saved without the player file.
  missions.Save();
  platform::EngineLog::Log("Beacons: " + Name(type) + " skip chosen, the mission is discarded in " +
                           std::to_string(BeaconMissionManager::WAIT_FOR_SKIP_TO_PROCESS_SECONDS) + " s");
}

// The price comes from the time the discard was chosen and the current time, so two calls can give
// different answers. A panel that has shown a price should pass that number to the HurryDiscard
// overload that takes one.
std::int32_t BeaconMissionGrants::HurryPrice(const BeaconMissionManager& missions) {
  return BeaconUpgradeRules::DiscardHurryPrice(missions.LastTimeDiscardChosen, missions.NowSeconds());
}

BeaconMissionGrants::Outcome BeaconMissionGrants::HurryDiscard(BeaconMissionManager& missions, FeatureBeaconType type,
                                                               const FeatureBeaconExperiment& data) {
  return HurryDiscard(missions, type, data, HurryPrice(missions));
}

BeaconMissionGrants::Outcome BeaconMissionGrants::HurryDiscard(BeaconMissionManager& missions, FeatureBeaconType type,
                                                               const FeatureBeaconExperiment& data,
                                                               std::int32_t price) {
  // A negative price counts as 0: nothing is charged, but the affordability check still runs and
  // the discard then goes through.
  price = std::max(price, 0);
  if (!Installed().canAffordGems(price)) {
    Installed().notEnoughGems();
    return Outcome::NotEnoughGems;
  }
  if (price > 0 && !Installed().chargeGems(price)) {
    platform::EngineLog::LogError("Beacons: the hurry of " + std::to_string(price) + " gems could not be charged");
    return Outcome::NotEnoughGems;
  }
  platform::EngineLog::Log("Beacons: " + Name(type) + " skip hurried for " + std::to_string(price) + " gems");
  TestKillPoint::Reach(kHurryChargedKillPoint);
  // There is no save in this method; ProcessDiscard makes it, and the Gems source tells it to
  // include the player file that holds the charge.
  ProcessDiscard(missions, type, data, DiscardSource::Gems);
  return Outcome::Done;
}

void BeaconMissionGrants::ProcessDiscard(BeaconMissionManager& missions, FeatureBeaconType type,
                                         const FeatureBeaconExperiment& data, DiscardSource source) {
  // Used only in the closing log line; the choice of event and of save depends on source itself.
  const char* how = "";
  switch (source) {
    case DiscardSource::W2e: {
      how = "a watched video";
      // The event has to be sent while the mission still exists, ahead of the reset below. The
      // other two sources send no mission event here.
      BeaconMission* current = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
      if (current != nullptr)
        missions.SendMissionEvent(type, "skip_rewarded_video", *current, FiguresOf(missions, type, data).entry, 0);
      break;
    }
    case DiscardSource::Gems:
      how = "gems";
      break;
    case DiscardSource::Waited:
      how = "the wait";
      break;
    default:
      ErrorReporting::RecordException("ArgumentOutOfRangeException",
                                      "Unknown discard source " + std::to_string(static_cast<int>(source)));
      // An unknown source leaves before anything is touched: the mission stays, the skip remains
      // pending and the daily lock does not start.
      return;
  }
  // The lock, the reset and the cleared flag all come before the single save, so they are written
  // together.
  missions.SetMissionBeaconDiscardUsedAndProcessedTimer(type);
  missions.ResetMission(type);
  missions.SkippingGrindingBeaconMission = false;
  // The gem path's charge is in the wallet: it is written with the discard.
  if (source == DiscardSource::Gems)
    missions.SaveWithPlayerFile([] { TestKillPoint::Reach(kHurrySavedKillPoint); });
  else
    missions.Save();
  platform::EngineLog::Log("Beacons: " + Name(type) + " skip processed after " + how +
                           "; the daily skip is locked for " +
                           std::to_string(BeaconMissionManager::WAIT_SKIP_REGEN_SECONDS) + " s");
}

BeaconMissionGrants::Outcome BeaconMissionGrants::Upgrade(BeaconMissionManager& missions, FeatureBeaconType type,
                                                          const FeatureBeaconExperiment& data) {
  return Upgrade(missions, type, data, UpgradeOptions{});
}

// Raises the beacon by one level when it has enough missions and the camp enough dragon power,
// then pays out the reward of the level being left. The checks use a copy of the progress; the
// change goes through a reference into the manager.
BeaconMissionGrants::Outcome BeaconMissionGrants::Upgrade(BeaconMissionManager& missions, FeatureBeaconType type,
                                                          const FeatureBeaconExperiment& data,
                                                          const UpgradeOptions& options) {
  // The UI event and the tutorial flag come ahead of the checks, so they happen even when the
  // upgrade is refused.
  UiAnalytics::SendUIEvent(options.uiScreen, "upgrade_confirm");
  if (options.setsUpgradeTutorial) Installed().setUpgradeTutorialFinished(type);
  const BeaconLevelProgress progress = missions.GetProgress(type);
  // The level is used as an index into Levels, so the number of entries is also the top level.
  // With 3 entries, levels 0 to 2 can be upgraded and level 3 is refused.
  if (!data.Levels || progress.Level < 0 || progress.Level >= static_cast<std::int32_t>(data.Levels->size()))
    return Outcome::Refused;
  // The entry belongs to the level before the upgrade and stays bound to it after Level is raised.
  // Going from level 1 to 2 tests and pays entry 1.
  const FeatureBeaconLevelExperiment& entry = (*data.Levels)[static_cast<std::size_t>(progress.Level)];
  const std::int32_t needed =
      BeaconMissionRules::MissionsNeededInLevel(*data.Levels, static_cast<std::size_t>(progress.Level));
  if (progress.MissionProgressInLevel < needed || Installed().campDragonPower() < entry.DpThreshold)
    return Outcome::Refused;

  // A reference this time: the new level and the cleared count are written straight into the
  // manager's progress, which the save below stores.
  BeaconLevelProgress& level = missions.GetProgress(type);
  level.Level += 1;
  // The grinding beacon's level milestones; another beacon's level would claim the grinding
  // beacon's names in the once-only set.
  if (type == FeatureBeaconType::GrindingEvent) AppsFlyerEvents::OnGrindingEventBeaconIncrease(level.Level);
  level.MissionProgressInLevel = 0;
  if (type == FeatureBeaconType::GrindingEvent || type == FeatureBeaconType::Season ||
      type == FeatureBeaconType::CampEvent) {
    // The last branch stands for CampEvent only because the condition above lets just three types
    // in. A type added there needs its own name here, or it would be reported as "camp_event".
    const char* beacon = type == FeatureBeaconType::GrindingEvent ? "live_event"
                         : type == FeatureBeaconType::Season      ? "season_beacon"
                                                                  : "camp_event";
    QVAnalyticsHelper::SendBeaconFunnelEvent(beacon, "upgrade", level.Level,
                                             options.funnelReward ? entry.RewardPrefab : std::string(), "");
  }
  std::vector<SaveData_DrawnObject> records = RecordsOf(entry.RewardPrefab, 1);
  const std::string label = Installed().localise(kRewardLabel);
  const FeatureBeaconType orbSource = options.orbSource == FeatureBeaconType::None ? type : options.orbSource;
  // Collects two separate reasons to save the player data, a reward sent home and the live event's
  // rewards, so that savePlayerData runs at most once.
  bool savePlayer = false;
  if (Installed().inAHomeArea()) {
    Installed().dropOrb(std::move(records), label, orbSource, false);
  } else {
    Installed().bringHome(std::move(records), label, orbSource);
    savePlayer = true;
  }
  // Saved after the orb has been handed over and the level raised, so the new level is not written
  // ahead of its reward.
  missions.SaveWithPlayerFile();
  if (Installed().saveCurrentEventRewards()) savePlayer = true;
  if (savePlayer) Installed().savePlayerData();
  platform::EngineLog::Log("Beacons: " + Name(type) + " beacon upgraded to level " + std::to_string(level.Level));
  return Outcome::Done;
}

// Replaces the mission at once for gems. Unlike the discard, it has no wait, does not touch the
// daily skip's timers and leaves the pending flag alone.
BeaconMissionGrants::Outcome BeaconMissionGrants::Skip(BeaconMissionManager& missions, FeatureBeaconType type,
                                                       const FeatureBeaconExperiment& data) {
  UiAnalytics::SendUIEvent("BeaconUI", "skip_confirmed");
  BeaconMission* current = missions.HasMission(type) ? missions.GetMission(type) : nullptr;
  if (current == nullptr) return Outcome::Refused;
  // A finished mission is refused, so a reward that is ready to claim cannot be thrown away for
  // gems.
  if (BeaconMissionRules::Completed(*current)) {
    platform::EngineLog::LogError("mission completed");
    return Outcome::Refused;
  }
  const BeaconMission mission = *current;
  // A negative SkipPrice counts as 0, which makes the skip free instead of passing a negative
  // amount to the wallet.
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
  // The reset only drops the mission; its replacement is drawn by the next GetMission. It must
  // come before the save, so that the charge and the dropped mission are written together.
  missions.ResetMission(type);
  missions.SaveWithPlayerFile([] { TestKillPoint::Reach(kSkipSavedKillPoint); });
  platform::EngineLog::Log("Beacons: " + Name(type) + " mission skipped for " + std::to_string(price) + " gems");
  return Outcome::Done;
}

}  // namespace ashvale
