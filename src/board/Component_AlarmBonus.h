#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class IProgressMeter;
class SaveData_DrawnObject;
struct QVAlarmClock;

// The bonus object of an alarm clock: when it first runs on a cell it binds to the next free clock
// and counts that clock's timeout down on the UTC clock (also while the game is closed), showing a
// bar; when the time is up its object goes. Its object's record keeps the clock and the start time,
// and loading the object binds it again.
class Component_AlarmBonus : public platform::Component {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = Component_AlarmBonus;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<Component_AlarmBonus>(); }
  static constexpr std::string_view k_meterTemplate = "NGUI_InWorld_ProgressMeter_AlarmBonus";
  static constexpr float k_meterOffset = -0.15f;

  Component_AlarmBonus();
  ~Component_AlarmBonus() override;

  // The UTC time now in date-time ticks (100 ns since 0001-01-01).
  static std::int64_t UtcNowTicks();

  // Binds to the clock (none: stays unbound) from now.
  void Init(QVAlarmClock* clock);
  // Binds to the saved clock with the saved start time.
  void InitFromSave(const SaveData_DrawnObject& record);
  // Writes the binding into the object's record (nothing while unbound).
  void WriteTo(SaveData_DrawnObject& record) const;
  // The object's record names a clock: its bonus component (added when the template has none) is
  // bound from it.
  static void RestoreFrom(DrawnObject& object, const SaveData_DrawnObject& record);

  DrawnObject* Owner() const;
  const QVAlarmClock* AlarmClock() const { return alarmClock; }
  std::int64_t StartingTime() const { return startingTime; }
  bool IsOnCell() const;
  // Seconds left of the clock's timeout (0 when unbound or over).
  float RemainingSeconds() const;
  // The bar's value as last shown (the board's in-world bars carry no label).
  float MeterValue() const;
  bool HasMeter() const { return _meter != nullptr; }

  platform::Handle<DrawnObject> drawnObject;

 protected:
  void Start() override;
  void Update() override;

 private:
  void AttachMeter();
  void UpdateMeterProgress(float remaining);

  std::int64_t startingTime = 0;
  QVAlarmClock* alarmClock = nullptr;
  std::unique_ptr<IProgressMeter> _meter;
  float _previousTimeRemaining = -1.0f;
};

// Marks a merged alarm object: its creation fixes the sleep reduction at the merged value.
class Component_AlarmBonus_Merged : public platform::Component {
 public:
  Component_AlarmBonus_Merged() : Component(platform::Ticks::None) {}

 protected:
  void Start() override;
};

}  // namespace ashvale
