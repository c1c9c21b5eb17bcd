#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/beacons/EventBeacons.h"
#include "features/beacons/FeatureBeacon.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/CampView.h"
#include "platform/engine/GameObject.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "beacon mission";
constexpr FeatureBeaconType kType = FeatureBeaconType::GrindingEvent;

// One look of the beacon's mission screen: its claim of a finished mission, its free level upgrade
// and its close button. The skips and finishes for gems on the same screens are never tapped.
struct MissionScreen {
  const char* claim;
  const char* upgrade;
  const char* close;
};
constexpr std::array<MissionScreen, 3> kScreens = {{
    {"UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/ModalBeaconUpgradeVariant_Holdout/"
     "MainContainer/CompleteContainer/CompleteButton",
     "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/ModalBeaconUpgradeVariant_Holdout/"
     "MainContainer/UpgradeContainer/UpgradeButton",
     "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/CloseBox"},
    {"UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/ModalBeaconUpgradeVariant_ProgressOptions/"
     "MainContainer/ActiveQuestContainer/CompleteContainer/CompleteButton",
     "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/ModalBeaconUpgradeVariant_ProgressOptions/"
     "MainContainer/UpgradeContainer/UpgradeButton",
     "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/CloseBox"},
    {"UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_EventPortalUpgrade(Clone)/MissionsPanel/"
     "Panel_ClaimRewardContainer/ClaimButton",
     "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_EventPortalUpgrade(Clone)/UpgradeContainer/Upgrade_Button",
     "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_EventPortalUpgrade(Clone)/CloseBox"},
}};

// The opens of the screen one errand makes: a claim, an upgrade it made ready, and a spare.
constexpr int kMostOpens = 3;
// The pieces of touches one errand plays at most.
constexpr int kMostPieces = 40;
// The seconds the errand waits for the camp to be at rest again (a dialog of something else open),
// and the dialogs of something else it closes.
constexpr int kMostWaits = 10;
constexpr int kMostCloses = 3;


// The live-event beacon standing in the camp, unlocked; none otherwise.
FeatureBeacon* Beacon() {
  FeatureBeacon* beacon = nullptr;
  if (!FeatureBeaconReference::Get(GrindingEventBeacon::k_templateName, beacon) || !beacon) return nullptr;
  return beacon->IsFeatureUnlocked() ? beacon : nullptr;
}

// The beacon's current mission is finished and waits for its claim.
bool MissionFinished(const BeaconMissionManager& missions) {
  const auto& current = missions.CurrentMissions();
  const auto found = current.find(kType);
  return found != current.end() && BeaconMissionRules::Completed(found->second);
}

// The beacon has no mission since the last claim: the next is chosen as its screen opens.
bool NextMissionWaits(BeaconMissionManager& missions) {
  return !missions.HasMission(kType) && missions.MissionsLoaded();
}

// The beacon's level may go up now (its missions and the camp's dragon power are there).
bool UpgradeReady(BeaconMissionManager& missions) {
  if (!missions.BeaconLevels().contains(kType)) return false;
  const std::optional<FeatureBeaconExperiment> data = missions.BeaconDataOf(kType);
  return data && BeaconMissionGrants::FiguresOf(missions, kType, *data).upgradeReady;
}

// The beacon's level and today's claims of its missions.
struct Standing {
  std::int32_t level = 0;
  std::int32_t claimsToday = 0;
};

Standing StandingNow(BeaconMissionManager& missions) {
  return {missions.PeekLevel(kType), missions.RewardsClaimed()};
}

// Opens the beacon's mission screen from its badge, claims the finished mission, upgrades the
// beacon when its level may go up (the screen closes after each), reopening it for what the last
// step made possible and, after a claim, for the next mission (which counts the camp's merges only
// once it is chosen), and closes the screen when nothing is left to tap on it. The view, dragged to
// the badge when it is out of sight, goes back to where it was.
class BeaconMissionErrand final : public CampErrand {
 public:
  explicit BeaconMissionErrand(BeaconMissionManager& missions)
      : m_missions(missions), m_before(StandingNow(missions)) {}

  std::optional<std::string> NextTouches() override {
    if (++m_pieces > kMostPieces) return std::nullopt;
    // A tip a claim or an upgrade brings up (the beacon tutorial's) is read first.
    if (std::optional<std::string> tip = errand::ReadATip()) return tip;
    bool open = false;
    for (const MissionScreen& screen : kScreens) open = open || errand::Shown(screen.close);
    if (open) {
      // The screen shows its buttons a moment after it opens.
      if (!m_looked) {
        m_looked = true;
        return errand::Wait(1.0);
      }
      for (const MissionScreen& screen : kScreens)
        if (errand::Shown(screen.claim) && MissionFinished(m_missions)) return TapThenLook(screen.claim);
      for (const MissionScreen& screen : kScreens)
        if (errand::Shown(screen.upgrade) && UpgradeReady(m_missions)) return TapThenLook(screen.upgrade);
      for (const MissionScreen& screen : kScreens)
        if (errand::Shown(screen.close)) return TapThenLook(screen.close);
    }
    // The screen is closed: it opens again while something waits on it and the camp is at rest. A
    // dialog of something else that came up meanwhile is closed, or waited for a while.
    if (!errand::InTheCamp()) {
      if (const std::optional<std::string> close =
              m_closes < kMostCloses ? errand::CloseOfTheDialogInTheWay() : std::nullopt) {
        ++m_closes;
        return errand::Tap(*close, 0.0) + errand::Wait(1.0);
      }
      return ++m_waits > kMostWaits ? std::nullopt : std::optional(errand::Wait(1.0));
    }
    m_waits = 0;
    if (m_opens < kMostOpens &&
        (MissionFinished(m_missions) || UpgradeReady(m_missions) || NextMissionWaits(m_missions))) {
      FeatureBeacon* beacon = Beacon();
      platform::GameObject* badge = beacon ? beacon->_indicator.Get() : nullptr;
      if (const std::optional<std::pair<int, int>> cell = badge ? errand::CellToTap(*badge) : std::nullopt) {
        ++m_opens;
        m_openedForNext = m_openedForNext || NextMissionWaits(m_missions);
        m_looked = false;
        return errand::TapCell(cell->first, cell->second, 0.0) + errand::Wait(1.0);
      }
      // The beacon stands at the camp's edge, often out of the view: the view is dragged to it.
      if (std::optional<std::string> drag = badge ? m_view.Toward(*badge) : std::nullopt) return drag;
    }
    // The view goes back to where the errand found it.
    if (std::optional<std::string> back = m_view.Back()) return back;
    return std::nullopt;
  }

  std::string Outcome() const override {
    const Standing now = StandingNow(m_missions);
    std::string told;
    const std::int32_t claims = now.claimsToday - m_before.claimsToday;
    if (claims > 0)
      told = "claimed " + std::string(claims == 1 ? "the mission" : std::to_string(claims) + " missions") +
             " of the live-event beacon";
    if (now.level > m_before.level)
      told += (told.empty() ? "" : ", ") + std::string("upgraded the live-event beacon to level ") +
              std::to_string(now.level);
    // The screen opened where the beacon had no mission chose the next.
    if (m_openedForNext && m_missions.HasMission(kType))
      told += (told.empty() ? "took the live-event beacon's next mission" : ", took its next mission");
    return told;
  }

 private:
  std::string TapThenLook(const char* path) {
    m_looked = true;
    return errand::Tap(path, 0.0) + errand::Wait(1.5);
  }

  BeaconMissionManager& m_missions;
  Standing m_before;
  int m_pieces = 0;
  errand::ViewMover m_view;
  int m_opens = 0;
  int m_waits = 0;
  int m_closes = 0;
  bool m_looked = false;
  bool m_openedForNext = false;
};

}  // namespace

CampFeatureOffer BeaconMissionProbe() {
  BeaconMissionManager* missions = BeaconMissionManager::IfCreated();
  FeatureBeacon* beacon = missions ? Beacon() : nullptr;
  if (!beacon) return CampFeatureOffer::Skipped(kFeature, "the live-event beacon is locked or not in the camp");
  const bool finished = MissionFinished(*missions);
  const bool upgrade = UpgradeReady(*missions);
  const bool next = NextMissionWaits(*missions);
  if (!finished && !upgrade && !next) return CampFeatureOffer::Skipped(kFeature, "its mission is under way");
  platform::GameObject* badge = beacon->_indicator.Get();
  if (!badge || !errand::HitBoxMiddle(*badge))
    return CampFeatureOffer::Skipped(kFeature, "the beacon shows no mission badge");
  return CampFeatureOffer::Errand(kFeature,
                                  finished  ? "claim the live-event beacon's finished mission"
                                  : upgrade ? "upgrade the live-event beacon"
                                            : "take the live-event beacon's next mission",
                                  std::make_unique<BeaconMissionErrand>(*missions), 60.0);
}

}  // namespace ashvale::host
