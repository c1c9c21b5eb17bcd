#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/BoardSceneUtils.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "features/daily/Component_DailyQuest_Ship.h"
#include "features/daily/DailyQuestFeature.h"
#include "features/daily/DailyQuestManager.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "game/MasterObjectMover.h"
#include "host/errands/CampFeatures.h"
#include "host/errands/CampView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISpace.h"

namespace ashvale::host {
namespace {

constexpr const char* kFeature = "merchant's quest";
constexpr const char* kDialog = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyQuest_UGUI(Clone)";
// A pause of the errand, after which it looks at the screen again.
constexpr const char* kPause = "0.50 wait\n";
// Pauses while the objects given fly to the ship (0.5 s, then 1 s flights) or the ship is out of
// a finger's reach (a dragon walks over it), and while the dialog a tap asked for comes up.
constexpr int kMostPauses = 20;
constexpr int kMostDialogPauses = 8;
// From a tap that lets go of the ship to the one that opens its dialog: more than the double-tap time.
constexpr double kLetGoSeconds = 1.0;
// Pieces of the camp view's move that bring the ship into it: its lock, drags and waits.
constexpr int kMostDrags = 8;
// Taps that open the dialog in one errand: one to give, one to collect, and two more.
constexpr int kMostOpens = 4;

std::string DialogPart(const char* part) { return std::string(kDialog) + "/" + part; }

DailyQuestManager* Quest() { return DailyQuestFeature::Of(Game::Instance()); }

DrawnObject* Ship() {
  for (const auto& handle : GameBoardContext::CurrentRegistries().GetAllDrawnObjects()) {
    DrawnObject* object = handle.Get();
    if (object && !object->Dead() && object->PrefabName() == Component_DailyQuest_Ship::k_templateName) return object;
  }
  return nullptr;
}

// A board cell whose centre a finger presses to land on the ship (its hit box is smaller than a
// cell and lies off the grid): the ship's own cell or one beside it, inside the part of the screen
// where a press selects, with nothing over the ship there.
std::optional<std::pair<int, int>> ShipCell(const DrawnObject& ship) {
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const Board* board = GameBoardContext::CurrentBoard();
  platform::Engine* engine = platform::Engine::Current();
  if (!level || !board || !engine) return std::nullopt;
  const platform::Vector3 at = ship.gameObject().transform().position();
  const Cell* own = board->GetCell(at.x, at.y);
  if (!own) return std::nullopt;
  const platform::Rect screen = platform::UISpace::ScreenArea(*engine);
  constexpr float edge = MasterObjectMover::k_suppressSelectWithinPercentOfScreenEdge;
  static constexpr std::array<std::pair<int, int>, 9> kAround = {
      {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
  for (const auto& [dx, dy] : kAround) {
    const int x = own->XIndex() + dx;
    const int y = own->YIndex() + dy;
    const std::optional<platform::Vector2> point = level->ScreenPointOfCell(x, y);
    if (!point || screen.width <= 0.0f || screen.height <= 0.0f) continue;
    const float fx = (point->x - screen.x) / screen.width;
    const float fy = (point->y - screen.y) / screen.height;
    if (fx < edge || fx > 1.0f - edge || fy < edge || fy > 1.0f - edge) continue;
    if (BoardSceneUtils::GetObjectUnderScreenPoint(board, point->x, point->y) != &ship) continue;
    // No button or panel of the interface over it either.
    std::vector<platform::RaycastResult> hits;
    platform::EventSystem::RaycastAll(*engine, *point, hits);
    if (hits.empty()) return std::pair{x, y};
  }
  return std::nullopt;
}

// The camp's view does not follow a finger's drag (the HUD's scroll lock is on).
bool ViewLocked() {
  const CameraManager* camera = CameraManager::Instance();
  return camera && camera->ScrollLocked();
}

// Touches of a drag of the camp's view that brings the ship nearer its middle; none when no drag
// does (the ship is near the middle already).
std::optional<std::string> DragTowards(const DrawnObject& ship) {
  const std::optional<platform::Vector2> middle = errand::HitBoxMiddle(ship.gameObject());
  return middle ? errand::PanTowards(*middle) : std::nullopt;
}

// Where the quest stands.
struct QuestMark {
  std::int32_t completed = 0;  // quests collected
  std::int32_t collected = 0;  // objects handed over to the open quest
  std::int32_t requestedCount = 0;
  std::string requested;
  std::string reward;
  std::int32_t rewardCount = 0;

  static QuestMark Now() {
    QuestMark mark;
    if (const DailyQuestManager* quest = Quest()) {
      mark.completed = quest->GetNumOfHelp();
      mark.collected = quest->GetCollectedItemCount();
      mark.requestedCount = quest->GetRequestItemCount();
      mark.requested = quest->GetRequestedItemId();
      mark.reward = quest->GetRewardItemId();
      mark.rewardCount = quest->GetRewardItemCount();
    }
    return mark;
  }
};

// Taps the ship, which opens Vavu's dialog; its give button hands the camp's objects over (the
// dialog closes), and once they have reached the ship another tap opens the dialog, now with its
// collect button when the quest is complete, which pays the rucksack out. A dialog with neither
// button is closed.
class VavuQuestErrand final : public CampErrand {
 public:
  explicit VavuQuestErrand(std::int32_t handOver) : m_before(QuestMark::Now()), m_handOver(handOver) {}

  std::optional<std::string> NextTouches() override {
    std::optional<std::string> touches;
    switch (m_step) {
      case Step::Open: touches = Open(); break;
      case Step::AwaitDialog: touches = AwaitDialog(); break;
      case Step::InDialog: touches = InDialog(); break;
      case Step::Over:
      case Step::Finishing: break;
    }
    return touches ? touches : Finish();
  }

  std::string Outcome() const override {
    const QuestMark now = QuestMark::Now();
    const std::string asked = " " + m_before.requested;
    if (now.completed > m_before.completed) {
      const std::string collected =
          "collected Vavu's rucksack of " + std::to_string(m_before.rewardCount) + " " + m_before.reward;
      if (m_handOver == 0) return collected;
      const std::int32_t handed = m_before.requestedCount - m_before.collected;
      return "delivered " + (m_before.collected > 0 ? "the last " + std::to_string(handed) + " of " : std::string()) +
             std::to_string(m_before.requestedCount) + asked + " and " + collected;
    }
    if (now.requested == m_before.requested && now.collected > m_before.collected)
      return "handed over " + std::to_string(now.collected - m_before.collected) + asked + " (" +
             std::to_string(now.collected) + " of " + std::to_string(now.requestedCount) + ")";
    return {};
  }

 private:
  enum class Step { Open, AwaitDialog, InDialog, Over, Finishing };

  // The objects given have all reached the ship (the quest counts them).
  bool HandedOver() const {
    const DailyQuestManager* quest = Quest();
    return !quest || !quest->HasQuest() || quest->IsCompleted() ||
           quest->GetCollectedItemCount() >= m_before.collected + m_handOver;
  }

  std::optional<std::string> Pause() {
    if (++m_pauses > kMostPauses) return std::nullopt;
    return std::string(kPause);
  }

  std::optional<std::string> Open() {
    if (m_opens >= kMostOpens) return std::nullopt;
    if (m_gave && !HandedOver()) return Pause();
    DrawnObject* ship = Ship();
    if (!ship) return std::nullopt;
    const std::optional<std::pair<int, int>> cell = ShipCell(*ship);
    if (!cell) {
      // A ship out of the view is brought nearer its middle, a drag of the camp's view at a time;
      // one in the view waits for what came over it to go.
      if (m_drags < kMostDrags)
        if (std::optional<std::string> piece = m_view.Toward(ship->gameObject())) {
          ++m_drags;
          return piece;
        }
      return Pause();
    }
    ++m_opens;
    m_step = Step::AwaitDialog;
    m_dialogPauses = 0;
    // A tap on the ship while it is selected (as it stays after the dialog's give button) only
    // lets go of it: then a first tap lets go and the next one, past the double-tap time, selects
    // it and opens the dialog.
    if (MasterObjectMover::Instance().ActiveObject() == ship)
      return errand::TapCell(cell->first, cell->second, 0.0) + errand::TapCell(cell->first, cell->second, kLetGoSeconds);
    return errand::TapCell(cell->first, cell->second, 0.0);
  }

  // The view goes back where it stood, its lock as the player had it, once the dialog has gone.
  std::optional<std::string> Finish() {
    m_step = Step::Finishing;
    return m_view.Back();
  }

  std::optional<std::string> AwaitDialog() {
    if (errand::Shown(DialogPart("CloseBox"))) {
      m_step = Step::InDialog;
      return std::string(kPause);
    }
    // A tap that opened nothing (something came over the ship) is made again.
    if (++m_dialogPauses > kMostDialogPauses) {
      m_step = Step::Open;
      return Open();
    }
    return std::string(kPause);
  }

  std::optional<std::string> InDialog() {
    const std::string collect = DialogPart("_collectRewardButton");
    const std::string give = DialogPart("Requested/_giveNowButton");
    if (errand::Shown(collect)) {
      m_step = Step::Over;
      return errand::Tap(collect, 0.0);
    }
    if (!m_gave && errand::Shown(give)) {
      m_gave = true;
      m_step = Step::Open;
      return errand::Tap(give, 0.0);
    }
    m_step = Step::Over;
    return errand::Tap(DialogPart("CloseBox"), 0.0);
  }

  QuestMark m_before;
  std::int32_t m_handOver;  // objects the camp held to give; 0 when only the rucksack waits
  Step m_step = Step::Open;
  int m_opens = 0;
  int m_drags = 0;
  int m_pauses = 0;
  int m_dialogPauses = 0;
  bool m_gave = false;
  errand::ViewMover m_view;
};

}  // namespace

CampFeatureOffer VavuQuestProbe() {
  DailyQuestManager* quest = Quest();
  if (!quest || !quest->IsEnabled()) return CampFeatureOffer::Skipped(kFeature, "not in the camp yet");
  if (!quest->HasQuest()) return CampFeatureOffer::Skipped(kFeature, "no quest open");
  if (!quest->IsUnlockedByDP())
    return CampFeatureOffer::Skipped(kFeature, "locked until dragon power " + std::to_string(quest->GetDPThreshold()));
  // The give button hands over what the camp holds of what is asked for, however few: the camp's
  // merging seldom leaves three alike standing, so the quest fills over visits.
  std::int32_t handOver = 0;
  const std::int32_t remaining = quest->GetRemainingItemCount();
  if (!quest->IsCompleted()) {
    handOver = quest->GetCountOfRequestedItemAvailableInCamp();
    if (handOver <= 0)
      return CampFeatureOffer::Skipped(kFeature, "does not hold the objects asked for: " + std::to_string(remaining) +
                                                     " " + quest->GetRequestedItemId() + " (" +
                                                     std::to_string(quest->GetCollectedItemCount()) + " of " +
                                                     std::to_string(quest->GetRequestItemCount()) + " given)");
  }
  DrawnObject* ship = Ship();
  if (!ship) return CampFeatureOffer::Skipped(kFeature, "its ship is not in the camp");
  // A ship out of the view is reached by dragging the view nearer it first.
  if (!ShipCell(*ship) && !(DragTowards(*ship) && (!ViewLocked() || errand::Shown(errand::kViewLock))))
    return CampFeatureOffer::Skipped(kFeature, "its ship is out of a finger's reach");
  const std::string asked = " " + quest->GetRequestedItemId();
  const std::string action =
      handOver == 0          ? std::string("collect the rucksack")
      : handOver < remaining ? "hand over " + std::to_string(handOver) + " of the " + std::to_string(remaining) + asked +
                                   " asked for"
                             : "deliver " + std::to_string(handOver) + asked;
  return CampFeatureOffer::Errand(kFeature, action, std::make_unique<VavuQuestErrand>(handOver), 45.0);
}

}  // namespace ashvale::host
