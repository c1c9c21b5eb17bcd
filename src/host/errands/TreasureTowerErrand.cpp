#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/TreasureTowerSceneManager.h"
#include "features/treasure_tower/game/TreasureTowerFeature.h"
#include "game/Game.h"
#include "game/GameRoot.h"
#include "game/GameStateID.h"
#include "game/Level.h"
#include "host/errands/CampFeatures.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIDump.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "tower";
constexpr const char* kHudButton = "InLevel_UI/TreasureTowerHudButton(Clone)/Content";
const std::string kModal = "UIPanelManager/UI Canvas/UGUI_Modal/";
const std::string kEntry = kModal + "ModalTreasureTower_Entry(Clone)";
const std::string kFreePlay = kEntry + "/ButtonStateSwitch/FreePlay/BT_FreePlay";
const std::string kEntryClose = kEntry + "/CloseBox";
const std::string kFirstTimeNote = kModal + "ModalTreasureTower_FTUE(Clone)/Button";
const std::string kCongratulation = kModal + "ModalCongratulationRewardRarity_UGUI(Clone)/OkayButton";
const std::string kLeave = kModal + "ModalTreasureTower_ConfirmLeave(Clone)/StateSwitch/";
const std::string kLeaveWithRewards = kLeave + "LeaveWithRewards/BT_ConfirmLeaveWithRewards";
const std::string kLeaveWithoutRewards = kLeave + "LeaveWithoutRewards/BT_ConfirmLeaveWithoutRewards";
const std::string kCollect = kModal + "ModalTreasureTower_CollectRewards(Clone)/BT_Continue";
const std::string kHud = "UIPanelManager/UI Canvas/UGUI_HUD/TreasureTowerHUD(Clone)";
const std::string kBack = kHud + "/TopTweenAnchor/BT_Back";
const std::string kContinueRoom = kHud + "/StateSwitch/WaitingForJackpotInteraction/BT_ContinueJackpotFloor";
const std::string kTopFloor = kHud + "/StateSwitch/TopFloorInteraction/TreasureTowerTopFloorPopup(Clone)";
const std::string kCage = kTopFloor + "/Content/CageContainer";
const std::string kClaim = kTopFloor + "/StateSwitch/ReadyToClaim/BT_ClaimTopFloorRewards";
constexpr int kJarSlots = 4;

// A tap lands and the tower answers it (a dialog closes, the state moves on) within this while; the
// screen is looked at again only after it, so that no tap is made twice on the same sight.
constexpr double kSettleSeconds = 1.0;
// The free play loads the tower's bundles and scene; a start that has not reached the tower by
// then failed, and its entry dialog is closed.
constexpr double kStartSeconds = 30.0;
// The taps on the HUD button, and on the free play, before the start is given up.
constexpr int kMostTaps = 3;

TreasureTowerManager* Manager() {
  return TreasureTowerFeature::Of(Game::Instance());
}

double Now() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().unscaledTime() : 0.0;
}

void Note(const std::string& text) {
  platform::EngineLog::Log("Session: tower: " + text);
}

std::string JarPath(int slot) {
  const std::string index = std::to_string(slot);
  return kHud + "/JarSetView/JarSlot_" + index + "/Jar_" + index;
}

// The first jar a finger can pick: on screen, on top and closed (its look one of the closed jars of
// a floor or a treasure room); -1 when none is.
int JarToPick() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return -1;
  for (int slot = 0; slot < kJarSlots; ++slot) {
    const std::string jar = JarPath(slot);
    if (!errand::Shown(jar)) continue;
    for (const char* look : {"Default", "Jackpot", "SuperJackpot"})
      if (platform::UIDump::FindObject(*engine, jar + "/StateSwitch/" + look)) return slot;
  }
  return -1;
}

// A dialog is showing or queued to show.
bool DialogUp() {
  if (IModalDialog* dialog = PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) return true;
  return PopupManager::QueuedCount() > 0 || ModalDialogCounter::AreAnyPopupsShowing();
}

// Plays the day's free run: the camp HUD's button and the entry dialog's free play enter the tower;
// then, looking at the screen between taps, it closes first-time notes and congratulations, picks a
// jar on each floor, goes on from a treasure room without its bonus draw, opens the top floor's
// cage and claims its prizes, and leaves through the collect dialog. A zomblin ends the run: its
// paid continue is never taken, the run is left without its rewards.
class TowerErrand final : public CampErrand {
 public:
  std::optional<std::string> NextTouches() override {
    const double now = Now();
    if (!m_started) {
      m_started = true;
      m_startedAt = now;
    }
    if (now < m_quietUntil) return std::string();
    const GameStateID game = GameRoot::GameState();
    const bool towerState = game == GameStateID::LoadingTreasureTowerScene || game == GameStateID::InTreasureTowerScene;
    const TreasureTowerSceneManager* scene = TreasureTowerSceneManager::TryGetInstance();
    if (scene || towerState) m_inTower = true;
    if (!m_inTower) return Starting(now);
    if (!scene) {
      // On the way out: over once the camp is played again.
      const Level* level = Game::Instance() ? Game::Instance()->CurrentLevel() : nullptr;
      if (!towerState && level && level->IsHomeLevel() && level->State() == LevelStateID::Playing) {
        if (m_end.empty()) m_end = "left the tower";
        return std::nullopt;
      }
      return std::string();
    }
    return InTheTower(*scene, now);
  }

  std::string Outcome() const override {
    if (!m_inTower) return {};
    std::string told = "played its free run: " + std::to_string(m_floors) + (m_floors == 1 ? " floor" : " floors");
    if (m_rooms > 0)
      told += " (" + std::to_string(m_rooms) + " treasure room" + (m_rooms == 1 ? "" : "s") +
              " left without the bonus draw)";
    return told + ", " + m_end;
  }

 private:
  // The piece that taps the object at the path once it shows, then a pause before the next look.
  std::string Tap(const std::string& path, double now) {
    m_quietUntil = now + 0.5 + kSettleSeconds;
    return errand::AwaitAndTap(path, 0.0, 0.5);
  }

  // In the camp still: the entry dialog's free play once it shows (the dialog the HUD button opened,
  // or the one the camp's merges surfaced), else the HUD button once the camp is at rest. Another
  // dialog that comes up first (a celebration, a tip) is the session's to answer: the errand gives
  // way to it.
  std::optional<std::string> Starting(double now) {
    const TreasureTowerManager* manager = Manager();
    if (manager && manager->IsLoadingAssetBundle()) return std::string();
    if (errand::Shown(kFreePlay) && m_freePlayTaps < kMostTaps && now - m_startedAt < kStartSeconds) {
      ++m_freePlayTaps;
      Note("the entry dialog's free play");
      return Tap(kFreePlay, now);
    }
    platform::Engine* engine = platform::Engine::Current();
    const bool entryUp = engine && platform::UIDump::FindObject(*engine, kEntry);
    if (!entryUp && !errand::InTheCamp()) {
      Note("another dialog came up before the tower opened; the errand gives way to it");
      return std::nullopt;
    }
    if (now - m_startedAt >= kStartSeconds) {
      // The free play did not take the player into the tower: its dialog is closed as the player
      // would, once.
      if (m_closedTheEntry || !errand::Shown(kEntryClose)) return std::nullopt;
      Note("the free play did not open the tower; the entry dialog is closed");
      m_closedTheEntry = true;
      return Tap(kEntryClose, now);
    }
    if (!entryUp && errand::Shown(kHudButton) && m_buttonTaps < kMostTaps) {
      ++m_buttonTaps;
      Note("tapped the HUD button");
      return Tap(kHudButton, now);
    }
    return std::string();
  }

  std::string InTheTower(const TreasureTowerSceneManager& scene, double now) {
    TreasureTowerManager* manager = Manager();
    const int floor = manager ? manager->GetIndexOfCurrentFloor() + 1 : 0;
    const bool room = manager && manager->IsJackpotFloor();
    const std::string where = "floor " + std::to_string(floor) + (room ? " (a treasure room)" : "");
    // The dialogs over the tower first: each holds the screen until it is closed.
    if (errand::Shown(kCollect)) {
      Note("the collect dialog's continue goes back to the camp");
      if (m_end.empty()) m_end = "left with the rewards";
      return Tap(kCollect, now);
    }
    if (errand::Shown(kLeaveWithoutRewards)) {
      Note("left without the rewards");
      return Tap(kLeaveWithoutRewards, now);
    }
    if (errand::Shown(kLeaveWithRewards)) {
      Note("left with the rewards");
      return Tap(kLeaveWithRewards, now);
    }
    if (errand::Shown(kCongratulation)) {
      Note(where + ": the congratulation is closed");
      return Tap(kCongratulation, now);
    }
    if (errand::Shown(kFirstTimeNote)) {
      Note(where + ": the first-time note is closed");
      return Tap(kFirstTimeNote, now);
    }
    // Another dialog on its way or up (a first-time note about to show): its turn comes first.
    if (DialogUp()) return std::string();
    using View = TreasureTowerViewState;
    const View state = scene.State();
    if (state != m_lastState || floor != m_lastFloor) {
      // A new sight settles before it is answered: the notes a floor shows come up meanwhile.
      m_lastState = state;
      m_lastFloor = floor;
      m_quietUntil = now + kSettleSeconds;
      return std::string();
    }
    switch (state) {
      case View::WaitingForInput:
        if (const int jar = JarToPick(); jar >= 0) {
          // A floor counts once, however many looks its pick took.
          if (floor != m_lastPickedFloor) {
            m_lastPickedFloor = floor;
            ++m_floors;
            if (room) ++m_rooms;
          }
          Note(where + ": tapped jar " + std::to_string(jar + 1));
          return Tap(JarPath(jar), now);
        }
        break;
      case View::WaitingForZomblinResponse:
        // Going on would cost gems: the run ends here, through the leave dialog.
        if (errand::Shown(kBack)) {
          Note(where + ": a zomblin came out of the jar; the run is left without paying to go on");
          m_end = "a zomblin on floor " + std::to_string(floor) + " ended it without the rewards";
          return Tap(kBack, now);
        }
        break;
      case View::WaitingForJackpotInteraction:
        if (errand::Shown(kContinueRoom)) {
          Note(where + ": on without the bonus draw");
          return Tap(kContinueRoom, now);
        }
        break;
      case View::WaitingForTopFloorAction:
        if (errand::Shown(kCage)) {
          ++m_cageTaps;
          Note("the top floor: tapped the cage (" + std::to_string(scene.TopFloorTapsLeft() - 1) + " more to open it)");
          return Tap(kCage, now);
        }
        break;
      case View::WaitingForClaimTopFloorRewards:
        if (errand::Shown(kClaim)) {
          Note("the top floor: claimed the prizes");
          m_end = "opened the top floor's cage with " + std::to_string(m_cageTaps) + " taps and took its prizes home";
          return Tap(kClaim, now);
        }
        break;
      default:
        break;
    }
    // The tower is between sights (an intro, a reveal, a floor change): looked at again next frame.
    return std::string();
  }

  bool m_started = false;
  bool m_closedTheEntry = false;
  int m_buttonTaps = 0;
  int m_freePlayTaps = 0;
  bool m_inTower = false;
  double m_startedAt = 0.0;
  double m_quietUntil = 0.0;
  int m_floors = 0;
  int m_lastPickedFloor = 0;
  int m_rooms = 0;
  int m_cageTaps = 0;
  TreasureTowerViewState m_lastState = TreasureTowerViewState::Idle;
  int m_lastFloor = 0;
  std::string m_end;
};

}  // namespace

CampFeatureOffer TreasureTowerProbe() {
  const TreasureTowerManager* manager = Manager();
  if (!manager || !manager->IsFeatureEnabled()) return CampFeatureOffer::Skipped(kFeature, "off");
  if (!manager->IsFeatureUnlocked()) return CampFeatureOffer::Skipped(kFeature, "locked");
  if (!manager->HasFreePlayAvailable()) return CampFeatureOffer::Skipped(kFeature, "no free run today");
  if (!manager->IsStateReady()) return CampFeatureOffer::Skipped(kFeature, "not ready");
  if (!errand::Shown(kHudButton)) return CampFeatureOffer::Skipped(kFeature, "its button is not on the screen");
  // A whole climb takes about a minute of taps and animations; the load in and out on top of it.
  return CampFeatureOffer::Errand(kFeature, "play the free run", std::make_unique<TowerErrand>(), 240.0);
}

}  // namespace ashvale::host
