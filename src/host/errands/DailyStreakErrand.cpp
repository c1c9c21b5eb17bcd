#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "features/daily/DailyStreakFeature.h"
#include "features/daily/DailyStreakManager.h"
#include "features/daily/ui/DailyStreakPlinth.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/Level.h"
#include "host/errands/CampFeatures.h"
#include "platform/engine/Transform.h"

namespace ashvale::host {
namespace {

using State = DailyStreakManager::State;

constexpr const char* kFeature = "daily streak";
constexpr const char* kCalendarOkay = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyStreak(Clone)/OkayButton";
constexpr const char* kLoseIt = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDailyStreakLost(Clone)/LoseItButton";

DailyStreakManager* Streak() { return DailyStreakFeature::Of(Game::Instance()); }

// The board cell under the plinth (it stands over a cell without taking it), none without a plinth
// or a board.
std::optional<std::pair<int, int>> PlinthCell(const DailyStreakManager& streak) {
  DailyStreakPlinth* plinth = streak.Plinth();
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const Board* board = level ? level->GetBoard() : nullptr;
  if (!plinth || !board) return std::nullopt;
  const platform::Vector3 at = plinth->gameObject().transform().position();
  const Cell* cell = board->GetCell(at.x, at.y);
  if (!cell) return std::nullopt;
  return std::pair<int, int>{cell->XIndex(), cell->YIndex()};
}

// The time of the last day collected, as the streak keeps it (a collect sets it to now).
std::int64_t LastCollect(const DailyStreakManager* streak) {
  return streak && streak->SaveData ? streak->SaveData->LastLoginTime : -1;
}

// The calendar's number of the day to collect (from 1); 0 without one.
int DayNumber(DailyStreakManager& streak) {
  const auto day = streak.GetActiveDay();
  return day ? streak.GetDayIndexInMilestone(day.get()) + 1 : 0;
}

// Taps the plinth, which opens the calendar (unlocking the streak first when it is still locked);
// a streak with a missed day asks first whether to keep it for gems, which is declined (the free
// answer starts the milestone again). The calendar's main button then closes it, which collects the
// day's reward into an orb at the plinth.
class DailyStreakErrand final : public CampErrand {
 public:
  explicit DailyStreakErrand(std::pair<int, int> cell) : m_cell(cell), m_lastCollectBefore(LastCollect(Streak())) {}

  std::optional<std::string> NextTouches() override {
    DailyStreakManager* streak = Streak();
    switch (m_step++) {
      case 0:
        return errand::TapCell(m_cell.first, m_cell.second, 0.0);
      case 1:
        // The tap has been read: an expired streak now waits on the keep-or-lose question.
        if (streak && streak->CurrentState() == State::Expired) return errand::AwaitAndTap(kLoseIt, 0.0, 1.0);
        ++m_step;
        [[fallthrough]];
      case 2:
        if (streak) m_day = DayNumber(*streak);
        // The calendar's pages fade in before its button answers.
        return errand::AwaitAndTap(kCalendarOkay, 0.0, 1.0);
      default:
        return std::nullopt;
    }
  }

  std::string Outcome() const override {
    // A collect stamps the streak and starts the wait for the next day.
    const DailyStreakManager* streak = Streak();
    if (!streak || streak->CurrentState() != State::Cooldown || LastCollect(streak) == m_lastCollectBefore || m_day == 0)
      return {};
    return "collected day " + std::to_string(m_day);
  }

 private:
  std::pair<int, int> m_cell;
  std::int64_t m_lastCollectBefore = -1;
  int m_step = 0;
  int m_day = 0;
};

}  // namespace

CampFeatureOffer DailyStreakProbe() {
  DailyStreakManager* streak = Streak();
  if (!streak || !streak->IsFeatureEnabled()) return CampFeatureOffer::Skipped(kFeature, "off");
  const State state = streak->CurrentState();
  if (state == State::Cooldown) return CampFeatureOffer::Skipped(kFeature, "collected today");
  if (state == State::Locked && DrawnObject::GetCampDragonPower(GameBoardContext::CurrentBoardContext()) <
                                    streak->GetDPUnlockThreshold())
    return CampFeatureOffer::Skipped(kFeature, "locked");
  if (state != State::Locked && state != State::ReadyToCollect && state != State::Expired)
    return CampFeatureOffer::Skipped(kFeature, "no reward to collect");
  const std::optional<std::pair<int, int>> cell = PlinthCell(*streak);
  if (!cell) return CampFeatureOffer::Skipped(kFeature, "its plinth is not in the camp");
  return CampFeatureOffer::Errand(kFeature, "collect the day's reward at the plinth",
                                  std::make_unique<DailyStreakErrand>(*cell), 30.0);
}

}  // namespace ashvale::host
