#include <cstdint>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "economy/Currencies.h"
#include "features/beacons/FeatureBeacon.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/DragonMissionsFeature.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapManager.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMap_Island.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MissionCard.h"
#include "game/Game.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/CampView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"

namespace ashvale::host {
namespace {

using FTUE = SaveData_DragonMissionFTUE::DragonMissionFTUEState;

constexpr const char* kFeature = "dragon mission";

// The missions map's overlay: its back button loads the camp, its cards of the running missions.
constexpr const char* kMapBack = "DragonMissionsWorldMapHUD/BT_Back";
std::string ReadyCardClaim(int card) {
  return "DragonMissionsWorldMapHUD/ActiveMissionsStateSwitch/HasActiveMissions/ActiveMission" + std::to_string(card) +
         "/StateSwitch/Ready/BT_Claim";
}
constexpr const char* kIslands = "DragonMissionsCanvas/IslandsScrollRect/Content";

// A world's hub: one card per mission, the full-queue notice, the close button.
constexpr const char* kHubCards =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissions/StateSwitch/Missions/MissionsScrollView/Content";
constexpr const char* kHubClose =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissions/StateSwitch/Missions/BT_Close";
constexpr const char* kHubQueueFull =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissions/MaxActiveMissionsPopupContainer/BT_Dismiss";
constexpr const char* kCardStart = "/StatusStateSwitch/Available/StartButtonStateSwitch/Active/BT_SelectMission";

// A mission's prep: the dragon slots, the pane of own dragons with its add button, the autofill and
// the mission card's start (only its free look, never the one that charges for hired dragons).
constexpr const char* kPrep = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep";
constexpr const char* kPrepBack = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/BT_Back";
constexpr const char* kPrepAutofill = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/BT_Autofill";
constexpr const char* kPrepAutofillActive =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/BT_Autofill/AutofillButtonStateSwitch/Active";
constexpr const char* kPrepCards =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/DetailsPaneStateSwitch/DragonSelect/"
    "DragonSelectStateSwitch/Filled/DragonListScrollView/Content";
constexpr const char* kPrepAdd =
    "UIPanelManager/UI "
    "Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/DetailsPaneStateSwitch/DragonSelect/BT_AddDragon";
constexpr const char* kPrepAddActive =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/DetailsPaneStateSwitch/DragonSelect/"
    "BT_AddDragon/AddDragonButtonStateSwitch/Active";
constexpr const char* kPrepStart =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionPrep/DetailsPaneStateSwitch/MissionInfo/"
    "MissionInfoCard/StatusStateSwitch/Available/StartButtonStateSwitch/Active/BT_SelectMission";
constexpr int kTopRowSlots = 3;
constexpr int kSlotViews = 5;
std::string EmptySlot(int slot) {
  return std::string(kPrep) + "/DragonSlots/" + (slot < kTopRowSlots ? "TopRow" : "BottomRow") + "/DragonSlot" +
         std::to_string(slot) + "/SlotStateSwitch/Empty/BT_AddDragon";
}

// The complete screen of a mission back: the cards that reveal its free rewards, the claim, the
// celebration of its grand prize and the badge panel. Its premium cards, bought for gems, are never
// tapped.
constexpr const char* kComplete = "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionComplete";
constexpr const char* kCompleteClaim =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionComplete/ClaimButton/Claim/BT_Claim";
constexpr const char* kCompleteCelebration =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionComplete/ModalChallengeVictory_UGUI(Clone)/"
    "ContinueButton";
constexpr const char* kCompleteBadge =
    "UIPanelManager/UI Canvas/UGUI_DragonMissions/ModalDragonMissionComplete/MasteryBadgeEarnedContainer/BT_Dismiss";
constexpr int kRewardCards = 6;
std::string HiddenCard(int card) {
  return std::string(kComplete) + "/Cards/Card" + std::to_string(card) + "/StateSwitch/Hidden/BT_TapToReveal";
}

// The beacon's taps the errand makes, each given that many seconds to load the map.
constexpr int kMostTaps = 3;
constexpr int kSecondsForTheMap = 4;
// The seconds the errand waits in the camp for it to be at rest, and the dialogs of something else
// it closes on its way.
constexpr int kMostWaits = 6;
constexpr int kMostCloses = 3;
// How long the errand may take, and how many pieces it plays before it makes its way back.
constexpr double kErrandSeconds = 240.0;
constexpr int kPiecesBeforeLeaving = 50;
constexpr int kMostPieces = 70;


DragonMissionsManager* Manager() {
  return DragonMissionsFeature::Of(Game::Instance());
}

// The missions beacon standing in the camp; none otherwise.
FeatureBeacon* Beacon() {
  FeatureBeacon* beacon = nullptr;
  return FeatureBeaconReference::Get(DragonMissionsBeacon::k_templateName, beacon) ? beacon : nullptr;
}

// The camp is loaded and played (no map, no loading in between).
bool CampPlayed() {
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  return GameRoot::GameState() == GameStateID::InLevel && level && level->IsHomeLevel() &&
         level->State() == LevelStateID::Playing;
}

bool OnTheMap() {
  return GameRoot::GameState() == GameStateID::InDragonMissionsWorldMap && DragonMissionsWorldMapManager::IsOpen;
}

// The first-time steps in which the map takes no island tap: the first mission runs, then is claimed.
bool FlowAwaitsItsMission(const DragonMissionsManager& missions) {
  if (!missions.IsFTUEActive()) return false;
  const FTUE step = missions.GetActiveFTUEStep();
  return step >= FTUE::SkipMissionTimer && step <= FTUE::CompleteMission;
}

// The first slot of the level the player's own dragons leave empty (a free dragon of each slot's
// attribute, each dragon in one slot): its attribute; none when they fill every slot.
std::optional<DragonMissionDragonAttribute> SlotLeftEmpty(const DragonMissionsManager& missions,
                                                          const DragonMissionMasteryLevelConfig& level) {
  const OwnedMonsterManager* owned = missions.OwnedMonsters();
  std::set<std::uint64_t> taken;
  for (const DragonMissionDragonSlot& slot : level.DragonSlots) {
    std::vector<SaveData_DrawnObject> dragons;
    if (owned) owned->GetDragonsByAttribute(&dragons, slot.DragonAttribute, nullptr, 50, true);
    bool filled = false;
    for (const SaveData_DrawnObject& dragon : dragons) {
      if (taken.contains(dragon.m_guid) || !missions.IsDragonAvailable(&dragon)) continue;
      taken.insert(dragon.m_guid);
      filled = true;
      break;
    }
    if (!filled) return slot.DragonAttribute;
  }
  return std::nullopt;
}

// A mission the player can send dragons on now (in an open world, not running, its energy in the
// wallet, own dragons free for its slots); none, with the reason, when there is none.
struct Sending {
  std::string missionId;
  std::string worldId;
};
std::optional<Sending> MissionToSend(DragonMissionsManager& missions, std::string* why = nullptr) {
  const auto say = [why](std::string reason) {
    if (why && why->empty()) *why = std::move(reason);
  };
  if (FlowAwaitsItsMission(missions)) {
    say("the first mission is under way");
    return std::nullopt;
  }
  if (missions.AtMaxActiveMissions()) {
    say("every mission slot is taken");
    return std::nullopt;
  }
  for (const std::string& worldId : missions.GetAllWorldIds()) {
    const DragonMissionWorld* world = missions.GetWorldById(worldId);
    if (!world || !missions.IsWorldUnlocked(worldId)) continue;
    for (const std::string& missionId : world->Missions) {
      const DragonMission* mission = missions.GetMissionById(missionId);
      if (!mission || missions.GetActiveMission(missionId)) continue;
      if (Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy) < mission->EnergyCost) {
        say("too little mission energy");
        continue;
      }
      const DragonMissionMasteryLevelConfig* level = missions.GetCurrentMasteryMissionConfig(missionId);
      if (!level) continue;
      if (const std::optional<DragonMissionDragonAttribute> empty = SlotLeftEmpty(missions, *level)) {
        say("no free dragon of the " + std::string(ToString(*empty)) + " slot of " + missionId +
            " (a hire costs gems)");
        continue;
      }
      return Sending{missionId, worldId};
    }
  }
  if (missions.HasActiveMission()) {
    const std::int64_t minutes = (missions.GetSecondsToClosestMissionComplete() + 59) / 60;
    say("the missions are under way (the first back in " + std::to_string(minutes) + " min)");
  }
  say("no mission to send dragons on");
  return std::nullopt;
}

// The running missions, each by its mission and start: a claim takes one away, a start adds one.
using Runs = std::set<std::pair<std::string, std::int64_t>>;
Runs RunsNow(DragonMissionsManager& missions) {
  Runs runs;
  for (const SaveData_DragonMissionInstance& instance : missions.GetActiveMissions())
    runs.emplace(instance.MissionId.value_or(""), instance.StartTimeSeconds);
  return runs;
}

// The UI path of the n-th child (from 1) of that name, as the touch scripts name it.
std::string Nth(const std::string& parent, const std::string& name, int n) {
  return parent + "/" + name + (n > 1 ? "[" + std::to_string(n) + "]" : "");
}

// The hub's card of the mission, by its path; none when it is not listed.
std::optional<std::string> HubCardOf(const std::string& missionId) {
  platform::Engine* engine = platform::Engine::Current();
  platform::GameObject* content = engine ? platform::UIDump::FindObject(*engine, kHubCards) : nullptr;
  if (!content) return std::nullopt;
  std::vector<std::string> seen;
  for (const platform::Transform* child : content->transform().children()) {
    const std::string& name = child->gameObject().Name();
    int n = 1;
    for (const std::string& earlier : seen) n += earlier == name ? 1 : 0;
    seen.push_back(name);
    const auto* card = child->gameObject().GetComponent<ModalDragonMissions_MissionCard>();
    const DragonMission* mission = card ? card->Mission() : nullptr;
    if (mission && mission->MissionId == missionId) return Nth(kHubCards, name, n);
  }
  return std::nullopt;
}

// The map's island of the world, by the path of its button; none when the map shows none.
std::optional<std::string> IslandOf(const std::string& worldId) {
  const DragonMissionsWorldMapManager* map = DragonMissionsWorldMapManager::TryGetInstance();
  if (!map) return std::nullopt;
  for (const DragonMissionsWorldMap_Island* island : map->Islands())
    if (island->WorldId() == worldId)
      return std::string(kIslands) + "/" + island->gameObject().Name() + "/Content/IslandButton";
  return std::nullopt;
}

// Taps the missions beacon, which loads the missions map, and there claims each mission that is
// back (the map's card of it, then the complete screen's cards of its free rewards and its claim)
// and sends dragons on a mission that can go (an island, the hub's card of the mission, the prep's
// autofill or, in the first-time walk, a slot, a dragon card and the add button, then the start);
// the first-time flow's tips are read on the way. Then the map's back button loads the camp again,
// and the errand ends once the camp is played. No skip or purchase is ever tapped.
class DragonMissionErrand final : public CampErrand {
 public:
  explicit DragonMissionErrand(DragonMissionsManager& missions) : m_missions(missions), m_before(RunsNow(missions)) {}

  std::optional<std::string> NextTouches() override {
    // Past its pieces the errand only makes its way back: it never ends on the map.
    if (++m_pieces > kMostPieces && (!OnTheMap() || m_pieces > kMostPieces + 10)) return std::nullopt;
    if (CampPlayed()) return AtTheCamp();
    if (!OnTheMap()) return errand::Wait(1.0);
    m_reachedMap = true;
    if (std::optional<std::string> tip = errand::ReadATip()) return tip;
    // A dialog the camp queued may come up over the map's screens (a feature's promotion): closed.
    if (std::optional<std::string> close = CloseADialogInTheWay()) return close;
    if (errand::Shown(kCompleteClaim) || platform::UIDump::FindObject(*platform::Engine::Current(), kComplete))
      return OnTheCompleteScreen();
    if (platform::UIDump::FindObject(*platform::Engine::Current(), kPrep)) return InThePrep();
    if (errand::Shown(kHubClose)) return InTheHub();
    if (errand::Shown(kMapBack)) return OnTheMapItself();
    // Something moves in between (a screen opening or closing).
    return errand::Wait(1.0);
  }

  std::string Outcome() const override {
    const Runs now = RunsNow(m_missions);
    std::vector<std::string> claimed, sent;
    for (const auto& run : m_before)
      if (!now.contains(run)) claimed.push_back(run.first);
    for (const auto& run : now)
      if (!m_before.contains(run)) sent.push_back(run.first);
    std::string told;
    for (const std::string& mission : claimed) told += (told.empty() ? "" : ", ") + ("claimed " + mission);
    for (const std::string& mission : sent) told += (told.empty() ? "" : ", ") + ("sent dragons on " + mission);
    return told;
  }

 private:
  bool Sent() const {
    for (const auto& run : RunsNow(m_missions))
      if (!m_before.contains(run)) return true;
    return false;
  }
  bool Leaving() const { return m_pieces > kPiecesBeforeLeaving; }

  std::string TapAndLook(const std::string& path, double look = 1.5) { return errand::Tap(path, 0.0) + errand::Wait(look); }

  std::optional<std::string> CloseADialogInTheWay() {
    if (m_closes >= kMostCloses) return std::nullopt;
    const std::optional<std::string> close = errand::CloseOfTheDialogInTheWay();
    if (!close) return std::nullopt;
    ++m_closes;
    return errand::Tap(*close, 0.0) + errand::Wait(1.0);
  }

  // Before the map: the beacon's tap (the view dragged to the beacon first when it is out of sight),
  // tried again when the map does not come. After it: the camp loaded again, which placed the view
  // anew; only the HUD's lock of the view is put back once the camp is at rest.
  std::optional<std::string> AtTheCamp() {
    if (m_reachedMap) {
      // The camp's load brings up its dialogs: the session's to read once the errand is over.
      if (!errand::InTheCamp()) return ++m_waits < kMostWaits ? std::optional(errand::Wait(1.0)) : std::nullopt;
      return m_view.Back(false);
    }
    // A tip or a dialog of something else in the way of the beacon's tap is read or closed, or
    // waited for a while.
    if (std::optional<std::string> tip = errand::ReadATip()) return tip;
    if (!errand::InTheCamp()) {
      if (std::optional<std::string> close = CloseADialogInTheWay()) return close;
      if (++m_waits < kMostWaits) return errand::Wait(1.0);
      return m_view.Back();
    }
    if (m_taps > 0 && m_sinceTap++ < kSecondsForTheMap) return errand::Wait(1.0);
    FeatureBeacon* beacon = Beacon();
    if (!beacon || m_taps >= kMostTaps) return m_view.Back();
    if (const std::optional<std::pair<int, int>> cell = errand::CellToTap(beacon->gameObject())) {
      ++m_taps;
      m_sinceTap = 0;
      return errand::TapCell(cell->first, cell->second, 0.0) + errand::Wait(1.0);
    }
    if (std::optional<std::string> drag = m_view.Toward(beacon->gameObject())) return drag;
    return m_view.Back();
  }

  std::string OnTheCompleteScreen() {
    if (errand::Shown(kCompleteCelebration)) return TapAndLook(kCompleteCelebration, 2.0);
    if (errand::Shown(kCompleteBadge)) return TapAndLook(kCompleteBadge);
    if (errand::Shown(kCompleteClaim)) return TapAndLook(kCompleteClaim, 2.0);
    // The claim shows once every free reward is revealed; each card's reveal plays for a moment.
    for (int card = 0; card < kRewardCards; ++card)
      if (errand::Shown(HiddenCard(card))) return TapAndLook(HiddenCard(card), 2.5);
    return errand::Wait(1.0);
  }

  std::string InThePrep() {
    if (++m_prepPieces > 16 || Sent() || Leaving()) return Back(kPrepBack);
    if (errand::Shown(kPrepAutofillActive)) return TapAndLook(kPrepAutofill);
    if (errand::Shown(kPrepAddActive)) return TapAndLook(kPrepAdd);
    if (errand::Shown(kPrepStart)) return TapAndLook(kPrepStart, 2.0);
    // The pane of own dragons is open: the first card not tried yet in this pane.
    const std::string firstCard = Nth(kPrepCards, "DragonMissionsDragonCard(Clone)", 1) + "/BT_Card";
    if (errand::Shown(firstCard)) {
      for (int n = 1 + m_cardsTried; n <= 8; ++n) {
        const std::string card = Nth(kPrepCards, "DragonMissionsDragonCard(Clone)", n) + "/BT_Card";
        if (!errand::Shown(card)) continue;
        m_cardsTried = n;
        return TapAndLook(card);
      }
      return Back(kPrepBack);
    }
    for (int slot = 0; slot < kSlotViews; ++slot) {
      if (!errand::Shown(EmptySlot(slot))) continue;
      m_cardsTried = 0;
      return TapAndLook(EmptySlot(slot));
    }
    // Nothing to fill and no start: a step of the screen is still under way, or the mission cannot go.
    if (m_prepPieces > 8) return Back(kPrepBack);
    return errand::Wait(1.0);
  }

  std::string InTheHub() {
    if (errand::Shown(kHubQueueFull)) return TapAndLook(kHubQueueFull);
    if (!Sent() && !Leaving() && m_hubTries < 2) {
      if (const std::optional<Sending> sending = MissionToSend(m_missions)) {
        if (const std::optional<std::string> card = HubCardOf(sending->missionId);
            card && errand::Shown(*card + kCardStart)) {
          ++m_hubTries;
          m_prepPieces = 0;
          m_cardsTried = 0;
          return TapAndLook(*card + kCardStart, 2.0);
        }
      }
    }
    return Back(kHubClose);
  }

  std::string OnTheMapItself() {
    if (!Leaving()) {
      for (int card = 0; card < 3; ++card) {
        if (!errand::Shown(ReadyCardClaim(card)) || m_claimTries >= 3) continue;
        ++m_claimTries;
        return TapAndLook(ReadyCardClaim(card), 2.5);
      }
      if (!Sent() && m_islandTries < 2) {
        if (const std::optional<Sending> sending = MissionToSend(m_missions)) {
          if (const std::optional<std::string> island = IslandOf(sending->worldId); island && errand::Shown(*island)) {
            ++m_islandTries;
            return TapAndLook(*island, 2.0);
          }
        }
      }
    }
    return errand::Tap(kMapBack, 0.0) + errand::Wait(3.0);
  }

  std::string Back(const char* path) { return TapAndLook(path, 1.5); }

  DragonMissionsManager& m_missions;
  Runs m_before;
  int m_pieces = 0;
  errand::ViewMover m_view;
  int m_prepPieces = 0;
  int m_cardsTried = 0;
  int m_hubTries = 0;
  int m_islandTries = 0;
  int m_claimTries = 0;
  int m_taps = 0;
  int m_sinceTap = 0;
  int m_waits = 0;
  int m_closes = 0;
  bool m_reachedMap = false;
};

}  // namespace

CampFeatureOffer DragonMissionProbe() {
  DragonMissionsManager* missions = Manager();
  if (!missions || !missions->IsFeatureUnlocked()) return CampFeatureOffer::Skipped(kFeature, "locked");
  std::string why;
  const bool firstTap = missions->IsFTUEStepActive(FTUE::TapBeacon);
  const bool claim = missions->HasReadyToClaimMission();
  const bool send = MissionToSend(*missions, &why).has_value();
  if (!firstTap && !claim && !send) return CampFeatureOffer::Skipped(kFeature, why);
  FeatureBeacon* beacon = Beacon();
  if (!beacon || !errand::HitBoxMiddle(beacon->gameObject()))
    return CampFeatureOffer::Skipped(kFeature, "its beacon is not in the camp");
  const std::string action = claim && send ? "claim the mission that is back and send dragons on one"
                             : claim       ? "claim the mission that is back"
                                           : "send dragons on a mission";
  return CampFeatureOffer::Errand(kFeature, action, std::make_unique<DragonMissionErrand>(*missions), kErrandSeconds);
}

}  // namespace ashvale::host
