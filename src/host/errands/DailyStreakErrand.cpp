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
// day's reward into an orb at the plinth. The first tap on an object that stays put may bring up the
// tip about such objects in place of what the tap does: it is read, and the plinth tapped again
// (the first tap after the tip lets go of the plinth, the next one uses it).
class DailyStreakErrand final : public CampErrand {
 public:
  explicit DailyStreakErrand(std::pair<int, int> cell) : m_cell(cell), m_lastCollectBefore(LastCollect(Streak())) {}

  std::optional<std::string> NextTouches() override {
    if (m_collected || ++m_pieces > kMostPieces) return std::nullopt;
    // A tip a tap on the plinth brings up is read; the tap it stood in for did nothing more.
    if (std::optional<std::string> tip = errand::ReadATip()) {
      m_sinceTap = kSecondsForTheCalendar;
      return tip;
    }
    // An expired streak waits on the keep-or-lose question before the calendar opens.
    if (errand::Shown(kLoseIt)) return errand::AwaitAndTap(kLoseIt, 0.0, 1.0) + errand::Wait(1.0);
    if (errand::Shown(kCalendarOkay)) {
      if (DailyStreakManager* streak = Streak()) m_day = DayNumber(*streak);
      m_collected = true;
      // The calendar's pages fade in before its button answers.
      return errand::AwaitAndTap(kCalendarOkay, 0.0, 1.0);
    }
    // Nothing the tap brings up shows yet: it is waited for a while, then the plinth tapped again.
    if (m_taps > 0 && m_sinceTap < kSecondsForTheCalendar) {
      ++m_sinceTap;
      return errand::Wait(1.0);
    }
    if (m_taps >= kMostTaps) return std::nullopt;
    // Something else on screen (a dialog going away) is waited out before the plinth is tapped.
    if (!errand::InTheCamp()) return errand::Wait(1.0);
    ++m_taps;
    m_sinceTap = 0;
    return errand::TapCell(m_cell.first, m_cell.second, 0.0) + errand::Wait(1.0);
  }

  std::string Outcome() const override {
    // A collect stamps the streak and starts the wait for the next day.
    const DailyStreakManager* streak = Streak();
    if (!streak || streak->CurrentState() != State::Cooldown || LastCollect(streak) == m_lastCollectBefore || m_day == 0)
      return {};
    return "collected day " + std::to_string(m_day);
  }

 private:
  // The taps on the plinth one errand makes at most (the tip's, the one that lets go, the one that
  // opens the calendar, and a spare), the seconds each waits for what it brings up, and the pieces
  // of touches it plays at most.
  static constexpr int kMostTaps = 4;
  static constexpr int kSecondsForTheCalendar = 3;
  static constexpr int kMostPieces = 24;

  std::pair<int, int> m_cell;
  std::int64_t m_lastCollectBefore = -1;
  int m_pieces = 0;
  int m_taps = 0;
  int m_sinceTap = 0;
  bool m_collected = false;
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
