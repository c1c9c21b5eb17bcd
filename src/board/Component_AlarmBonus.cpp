/*
 * Counts an alarm clock's timeout down on a board object and tells the alarm clock manager which
 * clocks are in use. A binding is a raw pointer to one of the manager's clocks plus a UTC start
 * tick, and the time left is worked out from these at each call, so no running counter is saved.
 * Start keeps a binding restored from the save or else takes the next free clock, then Update
 * moves the bar and destroys the object at zero. The manager finds taken clocks by searching the
 * bonuses that stand on a cell.
 */
#include "board/Component_AlarmBonus.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/QVAlarmClockManager.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/DateTimeUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Date-time ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::int64_t kTicksPerSecond = 10'000'000LL;

}  // namespace

Component_AlarmBonus::Component_AlarmBonus() : Component(platform::Ticks::Update) {}
Component_AlarmBonus::~Component_AlarmBonus() = default;

std::int64_t Component_AlarmBonus::UtcNowTicks() {
  // The count is added unscaled, so the device time has to tick in 100 ns units as well.
  return kUnixEpochTicks + DateTimeUtils::DeviceUtcNow().time_since_epoch().count();
}

DrawnObject* Component_AlarmBonus::Owner() const {
  if (DrawnObject* set = drawnObject.Get()) return set;
  return gameObject().GetComponent<DrawnObject>();
}

bool Component_AlarmBonus::IsOnCell() const {
  const DrawnObject* owner = Owner();
  return owner != nullptr && owner->GetMetaCell().has_value();
}

void Component_AlarmBonus::Init(QVAlarmClock* clock) {
  alarmClock = clock;
  // With no clock the old start time stays as it was, which does no harm because RemainingSeconds
  // gives 0 while unbound.
  if (clock == nullptr) return;
  const DrawnObject* owner = Owner();
  clock->attachedDrawnObjectGuid = owner ? owner->GUID_String() : std::string();
  startingTime = UtcNowTicks();
  QVAlarmClockManager::SendAlarmFunnelEvent("get", clock->id, clock->attachedDrawnObjectGuid);
}

void Component_AlarmBonus::InitFromSave(const SaveData_DrawnObject& record) {
  alarmClock = record.m_alarmBonusId ? QVAlarmClockManager::GetAlarmClockWithId(*record.m_alarmBonusId) : nullptr;
  if (alarmClock != nullptr) {
    const DrawnObject* owner = Owner();
    alarmClock->attachedDrawnObjectGuid = owner ? owner->GUID_String() : std::string();
  }
  // The saved start is kept rather than set to now, so time away counts: a 3600 s clock started
  // 600 s ago resumes with 3000 s left.
  startingTime = record.m_alarmBonusStartingTime;
}

void Component_AlarmBonus::WriteTo(SaveData_DrawnObject& record) const {
  if (alarmClock == nullptr) return;
  record.m_exists_alarmBonus = true;
  record.m_alarmBonusId = alarmClock->id;
  record.m_alarmBonusStartingTime = startingTime;
}

void Component_AlarmBonus::RestoreFrom(DrawnObject& object, const SaveData_DrawnObject& record) {
  if (!record.m_exists_alarmBonus || !record.m_alarmBonusId) return;
  platform::GameObject& holder = object.gameObject();
  Component_AlarmBonus* bonus = holder.GetComponent<Component_AlarmBonus>();
  if (bonus == nullptr) bonus = holder.AddComponent<Component_AlarmBonus>();
  if (bonus != nullptr) bonus->InitFromSave(record);
}

float Component_AlarmBonus::RemainingSeconds() const {
  if (alarmClock == nullptr) return 0.0f;
  // The ticks are subtracted as integers first, because a double cannot hold every value of their
  // size (about 6e17) exactly.
  const double elapsed = static_cast<double>(UtcNowTicks() - startingTime) / static_cast<double>(kTicksPerSecond);
  return static_cast<float>(std::max(static_cast<double>(alarmClock->timeout) - elapsed, 0.0));
}

float Component_AlarmBonus::MeterValue() const {
  return _meter ? _meter->Value() : 0.0f;
}

void Component_AlarmBonus::Start() {
  // Binding only when unbound keeps a restored clock and its start time. RestoreFrom has to run
  // before this, since the bar is attached nowhere else and Update does nothing without it.
  if (alarmClock == nullptr && IsOnCell()) Init(QVAlarmClockManager::GetNextAlarmClock());
  if (alarmClock == nullptr) return;
  AttachMeter();
  UpdateMeterProgress(RemainingSeconds());
}

void Component_AlarmBonus::AttachMeter() {
  DrawnObject* owner = Owner();
  if (owner == nullptr || _meter) return;
  _meter = BoardContextOf(*this).Services().AttachProgressMeter(owner->gameObject(), k_meterTemplate, k_meterOffset,
                                                                LabelSearch::Off);
}

void Component_AlarmBonus::UpdateMeterProgress(float remaining) {
  // The bar shows the fraction left, so 450 s of 600 s gives 0.75; a timeout of 0 would divide by
  // zero.
  if (_meter && alarmClock != nullptr && alarmClock->timeout > 0)
    _meter->SetValue(remaining / static_cast<float>(alarmClock->timeout));
}

void Component_AlarmBonus::Update() {
  if (alarmClock == nullptr || !_meter) return;
  const float remaining = RemainingSeconds();
  if (remaining <= 0.0f) {
    if (DrawnObject* owner = Owner(); owner != nullptr && !owner->IsDying()) owner->DestroyDrawnObject();
    // Unbinding makes later updates return at once while the object is still going away.
    alarmClock = nullptr;
    return;
  }
  // The bar is redrawn only after a change of more than a second. The previous value starts at -1,
  // so a first update with 0.5 s left differs by 1.5 and gets through.
  if (std::abs(remaining - _previousTimeRemaining) > 1.0f) {
    UpdateMeterProgress(remaining);
    _previousTimeRemaining = remaining;
  }
}

void Component_AlarmBonus_Merged::Start() {
  // A merged object restored from the save was counted when it was made.
  const DrawnObject* owner = gameObject().GetComponent<DrawnObject>();
  // A loaded object that was dropped from instance loot still counts, as does one with no drawn
  // object.
  if (owner != nullptr && owner->LoadedFromSave && !owner->DroppedFromInstanceLoot) return;
  QVAlarmClockManager::OnAlarmsMerge();
}

// ---------------------------------------------------------------------------------------------
// The alarm clock manager's view of the bonuses on the board

std::vector<Component_AlarmBonus*> QVAlarmClockManager::GetAlarmBonusesOnBoard() {
  std::vector<Component_AlarmBonus*> onBoard;
  // The bonuses live in the scene of the current board; without a board none is on one.
  const Board* board = CurrentBoard();
  if (board == nullptr) return onBoard;
  for (Component_AlarmBonus* bonus : board->engine().FindObjectsOfType<Component_AlarmBonus>()) {
    if (bonus->IsOnCell()) onBoard.push_back(bonus);
  }
  return onBoard;
}

QVAlarmClock* QVAlarmClockManager::GetNextAlarmClock() {
  const std::vector<Component_AlarmBonus*> onBoard = GetAlarmBonusesOnBoard();
  for (QVAlarmClock& clock : alarmClocks()) {
    if (purchasedAlarmIds().contains(clock.iapId)) continue;
    // Clocks are matched by address, and that address is what the bonus stores, so the manager's
    // list must not move its elements while any bonus is bound.
    const bool bound = std::any_of(onBoard.begin(), onBoard.end(),
                                   [&clock](const Component_AlarmBonus* bonus) { return bonus->AlarmClock() == &clock; });
    if (!bound) return &clock;
  }
  return nullptr;
}

Component_AlarmBonus* QVAlarmClockManager::GetInGameAlarmBonusWithId(std::string_view alarmId) {
  for (Component_AlarmBonus* bonus : GetAlarmBonusesOnBoard()) {
    if (bonus->AlarmClock() != nullptr && bonus->AlarmClock()->id == alarmId) return bonus;
  }
  return nullptr;
}

void QVAlarmClockManager::RemoveBonusBoundTo(std::string_view alarmId) {
  if (Component_AlarmBonus* bound = GetInGameAlarmBonusWithId(alarmId)) {
    if (DrawnObject* object = bound->Owner()) object->DestroyDrawnObject();
  }
}

}  // namespace ashvale
