#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/BoardSceneUtils.h"
#include "board/DrawnObject.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaCallToActionSystem.h"
#include "features/arcadia/ArcadiaFeatureBeacon.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/Modal_ArcadiaEntry.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "game/LevelSaveFile.h"
#include "game/MasterObjectMover.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/CampView.h"
#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISpace.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "Arcadia";
constexpr const char* kEnterButton =
    "UIPanelManager/UI Canvas/UGUI_Modal/Modal_ArcadiaEntry(Clone)/Unlocked/EnterButtonStates/Loaded/EnterButton";
constexpr const char* kEntryClose = "UIPanelManager/UI Canvas/UGUI_Modal/Modal_ArcadiaEntry(Clone)/CloseBox";
constexpr const char* kBackToCamp = "InLevel_UI/Arcadia_HUD(Clone)/Contents/BackToCampButton";
// The board objects of the realm a tap opens for nothing: its arcane orbs and the loot orbs its
// rewards arrive in.
constexpr std::string_view kOrbPrefixes[] = {"Arcane_Orb_", "Loot_Orb_"};

// Game seconds the errand gives the beacon's dialog to come, the realm's content to load and each
// level to open, and the realm's effects to settle after the last orb before leaving.
constexpr double kDialogSeconds = 5.0;
constexpr double kLoadSeconds = 20.0;
constexpr double kSettleSeconds = 3.0;
constexpr double kAfterOrbSeconds = 1.0;
constexpr double kArrivalSeconds = 2.0;
constexpr int kMaxOrbTaps = 20;
constexpr int kMaxDrags = 8;  // pieces of the view's move: its lock, drags and waits

// Whether orbs free to tap wait in the realm: read from the realm's saved level once a run, then set
// by what each visit leaves there (an orb off the screen, say).
std::optional<bool> s_orbsWait;

double Now() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().time() : 0.0;
}

const Level* CurrentLevel() {
  const Game* game = Game::Instance();
  return game ? game->CurrentLevel() : nullptr;
}

bool Playing(bool arcadia) {
  const Level* level = CurrentLevel();
  if (!level || level->State() != LevelStateID::Playing) return false;
  return arcadia ? ArcadiaUtils::IsArcadiaLevel(level->ID()) : level->IsHomeLevel();
}

// A board cell whose centre a finger presses to land on the realm's object: its own cell or one
// beside it, inside the part of the screen where a press selects, with no button of the interface
// and nothing else over the object there. None when no such cell is in reach.
std::optional<std::pair<int, int>> CellToPress(const DrawnObject& target) {
  const Level* level = CurrentLevel();
  const Board* board = GameBoardContext::CurrentBoard();
  platform::Engine* engine = platform::Engine::Current();
  const std::optional<std::pair<int, int>> own = errand::CellOf(target);
  if (!level || !board || !engine || !own) return std::nullopt;
  const platform::Rect screen = platform::UISpace::ScreenArea(*engine);
  constexpr float edge = MasterObjectMover::k_suppressSelectWithinPercentOfScreenEdge;
  static constexpr std::array<std::pair<int, int>, 9> kAround = {
      {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
  for (const auto& [dx, dy] : kAround) {
    const int x = own->first + dx;
    const int y = own->second + dy;
    const std::optional<platform::Vector2> point = level->ScreenPointOfCell(x, y);
    if (!point) continue;
    const float fx = (point->x - screen.x) / screen.width;
    const float fy = (point->y - screen.y) / screen.height;
    if (fx < edge || fx > 1.0f - edge || fy < edge || fy > 1.0f - edge) continue;
    std::vector<platform::RaycastResult> ui;
    platform::EventSystem::RaycastAll(*engine, *point, ui);
    if (!ui.empty()) continue;
    if (BoardSceneUtils::GetObjectUnderScreenPoint(board, point->x, point->y) == &target) return std::pair{x, y};
  }
  return std::nullopt;
}

bool IsOrb(std::string_view prefabName) {
  for (const std::string_view prefix : kOrbPrefixes)
    if (prefabName.starts_with(prefix)) return true;
  return false;
}

bool OrbsWait() {
  if (!s_orbsWait) {
    // A realm never saved still holds the orbs of its map; one whose save does not read is left alone.
    const LevelSaveFile::ReadResult read = LevelSaveFile::Read(ArcadiaUtils::k_arcadiaLevelId);
    s_orbsWait = read.status == LevelSaveFile::ReadStatus::None;
    if (read.status == LevelSaveFile::ReadStatus::Ok && read.record)
      for (const SaveData_DrawnObject& object : read.record->m_drawnObjectsData)
        if (object.m_prefabName && IsOrb(*object.m_prefabName)) s_orbsWait = true;
  }
  return *s_orbsWait;
}

bool FreeToTap(const DrawnObject& object) {
  return IsOrb(object.PrefabName()) && object.IsInASelectableState() && object.InTappableState() &&
         errand::CellOf(object);
}

bool OnBoard(std::uint64_t guid) {
  for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects())
    if (const DrawnObject* object = handle.Get(); object && object->GUID() == guid && !object->Dead()) return true;
  return false;
}

bool DialogShowing() {
  if (IModalDialog* dialog = PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) return true;
  return PopupManager::QueuedCount() > 0 || ModalDialogCounter::AreAnyPopupsShowing();
}

// The realm's beacon in the camp; none when it is not there to be tapped.
const DrawnObject* Beacon() {
  for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects())
    if (const DrawnObject* object = handle.Get();
        object && object->PrefabName() == ArcadiaFeatureBeacon::k_templateName && object->InTappableState())
      return object;
  return nullptr;
}

// Enters the realm from its beacon's dialog, taps the orbs free to tap there one at a time, reads the
// tips that come up, and goes back to the camp with the realm's back-to-camp button. Each piece is
// chosen from what the screen shows when the last one has been played; an empty piece waits a frame.
class ArcadiaErrand final : public CampErrand {
 public:
  std::optional<std::string> NextTouches() override {
    const double now = Now();
    switch (m_step) {
      case Step::TapBeacon:
        return TapBeacon(now);
      case Step::EntryDialog:
        return EntryDialog(now);
      case Step::ClosingEntry:
        // The dialog is gone, or its close button did not answer: either way the errand is over.
        return Restore(true);
      case Step::Restoring:
        return m_view.Back(m_restoreDrag);
      case Step::Arriving:
        if (Playing(true)) {
          m_entered = true;
          m_step = Step::Orbs;
          m_since = now;
          // The realm's introduction tip comes a moment after the entry.
          m_nextTapAt = now + kArrivalSeconds;
          return std::string();
        }
        if (now - m_since > kLoadSeconds) return std::nullopt;
        return std::string();
      case Step::Orbs:
        return Orbs(now);
      case Step::Leaving:
        if (!Playing(true)) {
          m_step = Step::Returning;
          m_since = now;
          return std::string();
        }
        if (now - m_since > kDialogSeconds) return std::nullopt;
        return std::string();
      case Step::Returning:
        if (Playing(false)) {
          m_back = true;
          return Restore(false);
        }
        if (now - m_since > kLoadSeconds) return std::nullopt;
        return std::string();
    }
    return std::nullopt;
  }

  std::string Outcome() const override {
    if (!m_entered) return m_loadFailed ? "its entry dialog said the realm did not load; closed it" : std::string();
    std::string told =
        "entered Arcadia, tapped " + std::to_string(m_orbsTapped) + " orb" + (m_orbsTapped == 1 ? "" : "s");
    if (const auto* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>())
      told += " (arcane level " + std::to_string(save->CurrentArcaneLevel()) + ")";
    told += m_back ? ", back in the camp" : ", still in Arcadia";
    return told;
  }

 private:
  enum class Step { TapBeacon, EntryDialog, ClosingEntry, Arriving, Orbs, Leaving, Returning, Restoring };

  // The beacon is tapped where a finger reaches it; a beacon out of the view is brought nearer its
  // middle first, a drag of the camp's view at a time.
  std::optional<std::string> TapBeacon(double now) {
    const DrawnObject* beacon = Beacon();
    if (!beacon || !errand::InTheCamp()) return std::nullopt;
    if (const std::optional<std::pair<int, int>> cell = errand::CellToTap(beacon->gameObject())) {
      m_step = Step::EntryDialog;
      m_since = now;
      return errand::TapCell(cell->first, cell->second, 0.0);
    }
    // The view's lock is opened and the view dragged nearer, a piece at a time; when nothing brings
    // the beacon within reach, the view goes back and the errand is over.
    if (m_drags < kMaxDrags) {
      if (std::optional<std::string> piece = m_view.Toward(beacon->gameObject())) {
        ++m_drags;
        return piece;
      }
    }
    return Restore(true);
  }

  // The view back where it stood (dragged back unless the camp was loaded again) and its lock closed;
  // none once it is.
  std::optional<std::string> Restore(bool drag) {
    m_step = Step::Restoring;
    m_restoreDrag = drag;
    return m_view.Back(drag);
  }

  std::optional<std::string> EntryDialog(double now) {
    auto* dialog = dynamic_cast<Modal_ArcadiaEntry*>(PopupManager::CurrentDialog());
    if (!dialog || !dialog->IsShowing()) {
      // The tap opened nothing.
      if (now - m_since > kDialogSeconds) return std::nullopt;
      return std::string();
    }
    if (dialog->EnterButtonState() == Modal_ArcadiaEntry::k_stateLoaded && errand::Shown(kEnterButton)) {
      m_step = Step::Arriving;
      m_since = now;
      return errand::AwaitAndTap(kEnterButton, 0.0);
    }
    if (dialog->EnterButtonState() == Modal_ArcadiaEntry::k_stateFailed || now - m_since > kLoadSeconds) {
      m_loadFailed = true;
      m_step = Step::ClosingEntry;
      return errand::AwaitAndTap(kEntryClose, 0.0);
    }
    return std::string();
  }

  std::optional<std::string> Orbs(double now) {
    if (!Playing(true)) return std::nullopt;
    if (m_lastOrb && !OnBoard(*m_lastOrb)) ++m_orbsTapped;
    m_lastOrb.reset();
    // A tip the realm brings up (its introduction, a fog tip after an orb's flight) is read first.
    if (const std::optional<std::string_view> tip = errand::ShownTip()) {
      m_since = now;
      return errand::Tap(*tip, 0.5);
    }
    if (DialogShowing() || now < m_nextTapAt) {
      m_since = now;
      return std::string();
    }
    if (m_tapped.size() < static_cast<std::size_t>(kMaxOrbTaps)) {
      for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects()) {
        DrawnObject* object = handle.Get();
        if (!object || !FreeToTap(*object) || m_tapped.contains(object->GUID())) continue;
        const auto cell = CellToPress(*object);
        if (!cell) continue;
        m_tapped.insert(object->GUID());
        m_lastOrb = object->GUID();
        m_since = now;
        m_nextTapAt = now + kAfterOrbSeconds;
        return errand::TapCell(cell->first, cell->second, 0.0);
      }
    }
    // Nothing left to tap here: once the realm's effects of the last tap have settled (a tip may
    // still come), the player goes back to the camp.
    if (now - m_since < kSettleSeconds) return std::string();
    s_orbsWait = false;
    for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects())
      if (const DrawnObject* object = handle.Get(); object && FreeToTap(*object)) s_orbsWait = true;
    m_step = Step::Leaving;
    m_since = now;
    return errand::AwaitAndTap(kBackToCamp, 0.0);
  }

  Step m_step = Step::TapBeacon;
  double m_since = 0.0;
  double m_nextTapAt = 0.0;
  int m_drags = 0;
  errand::ViewMover m_view;
  bool m_restoreDrag = true;
  std::set<std::uint64_t> m_tapped;
  std::optional<std::uint64_t> m_lastOrb;
  int m_orbsTapped = 0;
  bool m_entered = false;
  bool m_back = false;
  bool m_loadFailed = false;
};

// Why the realm is worth a visit now; empty when nothing waits there.
std::string SomethingToDo() {
  if (const auto* rewards = QuorHandler::GetSystem<ArcadiaCallToActionSystem>();
      rewards && rewards->NotificationCount() > 0)
    return "enter Arcadia and tap the " + std::to_string(rewards->NotificationCount()) + " reward(s) waiting there";
  if (!OrbsWait()) return {};
  const auto* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  return save && !save->HasTappedBeacon() ? "enter Arcadia for the first time and tap its orbs"
                                          : "enter Arcadia and tap the orbs waiting there";
}

}  // namespace

CampFeatureOffer ArcadiaProbe() {
  if (!ArcadiaUtils::IsArcadiaEnabledAndUnlocked()) return CampFeatureOffer::Skipped(kFeature, "locked");
  const DrawnObject* beacon = Beacon();
  if (!beacon) return CampFeatureOffer::Skipped(kFeature, "its beacon is not on the board");
  const std::string action = SomethingToDo();
  if (action.empty()) return CampFeatureOffer::Skipped(kFeature, "nothing waits in Arcadia");
  // A beacon out of the view is reached by dragging the view nearer it first.
  const bool tappable = errand::CellToTap(beacon->gameObject()).has_value();
  const std::optional<platform::Vector2> middle = errand::HitBoxMiddle(beacon->gameObject());
  if (!tappable && !(middle && errand::PanTowards(*middle)))
    return CampFeatureOffer::Skipped(kFeature, "its beacon is out of a finger's reach");
  return CampFeatureOffer::Errand(kFeature, action, std::make_unique<ArcadiaErrand>(), 120.0);
}

}  // namespace ashvale::host
