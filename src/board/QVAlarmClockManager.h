#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

class Board;
class Component_AlarmBonus;
class DrawnObject;
class SaveData_PlayerData;

// One alarm clock sold as a premium pack: the template of its bonus object, the reduction shown in
// its offer, how long a bonus bound to it lasts and the offer's discount badge.
struct QVAlarmClock {
  QVAlarmClock(std::string id_, std::string iapId_, std::string prefabName_, int sleepReduction_, int timeout_,
               int discount_)
      : id(std::move(id_)),
        iapId(std::move(iapId_)),
        prefabName(std::move(prefabName_)),
        sleepReduction(sleepReduction_),
        timeout(timeout_),
        discount(discount_) {}

  std::string id;
  std::string iapId;
  std::string prefabName;
  int sleepReduction = 0;
  int timeout = 0;
  int discount = 0;
  // The GUID text of the bonus object bound to it last (analytics).
  std::string attachedDrawnObjectGuid;
};

// What the alarm clocks ask of the game: the feature switch, the camp, the camp's stars, the save
// after a purchase or a merge, the funnel analytics and the offer's success dialog. The game installs
// them at start-up; until then the feature is off, nothing is saved, sent or shown.
struct AlarmClockHooks {
  // The board the bonuses are on (the camp being played); unset or none: no bonus is on a board and
  // none is made.
  std::function<Board*()> board;
  std::function<bool()> isEnabled;
  std::function<bool()> isInHome;
  std::function<int()> starCount;
  // Saves what is being played and the player data now, through the game's save path.
  std::function<void()> saveAfterChange;
  std::function<void(std::string_view type, std::string_view alarmId, std::string_view guid)> sendAlarmFunnelEvent;
  std::function<void(const QVAlarmClock& clock)> showPurchaseSuccess;

  // Installs the hooks on the manager in use.
  static void Install(AlarmClockHooks hooks);
};

// The alarm clocks: star goals of the camp make bonus objects appear, each bound to a clock not yet
// bought and lasting that clock's timeout; buying a clock shortens every dragon sleep by 15 percent
// per bought clock, and a merged alarm object fixes the reduction at 50 percent. What was bought
// and spawned and the reduction (saved in the player data record) and the installed hooks are per
// instance: the static calls reach the instance of the game context in use, else the process one
// (ContextSlot). Main thread only.
class QVAlarmClockManager {
 public:
  explicit QVAlarmClockManager(AlarmClockHooks hooks = {});
  QVAlarmClockManager(const QVAlarmClockManager&) = delete;
  QVAlarmClockManager& operator=(const QVAlarmClockManager&) = delete;
  static QVAlarmClockManager& Current();

  static constexpr std::string_view k_bonusPrefab = "Alarm_Bonus_0";
  static constexpr std::string_view k_boughtPrefab = "Alarm_Bonus_1";
  static constexpr std::string_view k_mergedPrefab = "Alarm_Bonus_2";
  static constexpr std::string_view k_impactParticles = "ParticleRoot_EarthImpact";
  static constexpr int k_sleepReductionPerClock = 15;
  static constexpr int k_mergedSleepReduction = 50;
  static constexpr int k_maxBonusesOut = 3;

  // The clocks on sale, one table for the process: bonus objects point at its entries.
  static std::vector<QVAlarmClock>& alarmClocks();
  static const std::vector<int>& starGoals();
  static std::set<std::string>& purchasedAlarmIds() { return Current().m_purchasedAlarmIds; }
  static std::set<int>& spawnedStarGoals() { return Current().m_spawnedStarGoals; }
  static int& totalSleepReduction() { return Current().m_totalSleepReduction; }

  static bool IsEnabled();
  static bool IsInHome();
  static int GetStarCount();
  static QVAlarmClock* GetAlarmClockWithId(std::string_view id);
  static QVAlarmClock* GetAlarmClockWithStoreId(std::string_view storeId);
  // Reports a step of a clock's bonus (its type, the clock and the bonus object's GUID) through the
  // installed hooks; nothing without one.
  static void SendAlarmFunnelEvent(std::string_view type, std::string_view alarmId, std::string_view guid);
  // The board the hooks name, or none. The bonus objects standing on cells; the loot orbs that carry
  // one. The walks of the bonuses themselves are defined beside Component_AlarmBonus.
  static Board* CurrentBoard();
  static std::vector<Component_AlarmBonus*> GetAlarmBonusesOnBoard();
  static std::vector<DrawnObject*> GetAlarmBonusesInsideOrbs();
  static int GetAlarmBonusCountOnBoard();
  static bool HasRemainingAlarms();
  static bool HasRemainingStarGoals();
  static bool CanSpawnAlarm();
  // The first clock, in table order, neither bought nor bound to a bonus on the board.
  static QVAlarmClock* GetNextAlarmClock();
  static Component_AlarmBonus* GetInGameAlarmBonusWithId(std::string_view alarmId);
  // The bonus bound to the clock is removed from the board (none: nothing happens).
  static void RemoveBonusBoundTo(std::string_view alarmId);
  static int GetSleepReduction() { return totalSleepReduction(); }
  // The star goals at most the star count, not yet used, that award a bonus now (as many as clocks
  // remain free of bonuses and purchases).
  static std::vector<int> GetAwardingStarGoals(int starCount);

  // A star goal of the camp was completed or skipped.
  static void OnStarCountUpdated();
  // The camp finished loading.
  static void OnEnterHome();
  // The store granted the premium pack of an alarm clock.
  static void OnPurchaseAlarm(std::string_view storeId);
  // A merged alarm object was created.
  static void OnAlarmsMerge();

  // The player data record in and out.
  static void OnLoad(const SaveData_PlayerData& record);
  static void OnSave(SaveData_PlayerData& record);
  // Makes the manager the owner of its part of the player data.
  static void InstallPlayerDataHook();

 private:
  friend struct AlarmClockHooks;
  static void SpawnFor(int starGoal);
  static DrawnObject* CreateBonusObject(std::string_view prefabName);
  static const AlarmClockHooks& Hooks() { return Current().m_hooks; }

  AlarmClockHooks m_hooks;
  std::set<std::string> m_purchasedAlarmIds;
  std::set<int> m_spawnedStarGoals;
  int m_totalSleepReduction = 0;
};

}  // namespace ashvale
