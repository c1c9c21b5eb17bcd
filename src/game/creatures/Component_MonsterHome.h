#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardServices.h"
#include "board/DeathReasonID.h"
#include "board/IMonsterHomeComponent.h"
#include "core/TimeStamp.h"
#include "core/Timer.h"
#include "game/creatures/MonsterServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class AMonsterBailiff;
class Component_DragonSleepControl;
class Component_SleepingBar;
class DrawnObject;
class Monster;

// A dragon home: the component on a house's scene object. Dragons with no work capacity left sleep
// in it, one at a time for SleepSeconds, the others queued behind; dragons the board has no room for
// relax in it. The home keeps the two lists, the appointment of the current sleeper and the sleep
// meter; who leaves, who enters and where a dragon goes is decided by its bailiff (the strategy the
// home manager hands out). Appointments are wall-clock times of the creatures' clock
// (MonsterServices::NowUnixSeconds), so sleeps go on while the game is closed and are caught up on
// the home's first frame after a load.
class Component_MonsterHome : public platform::Component, public IMonsterHomeComponent {
 public:
  using ExitHomeMovementTypeID = HomeExitMovementID;

  // An ordered list of dragons; dragons that went away are skipped.
  class MonsterCollection {
   public:
    std::vector<Monster*> Snapshot() const;
    bool Contains(const Monster& monster) const;
    void Add(Monster& monster);
    bool Remove(const Monster& monster);
    void Clear() { m_list.clear(); }
    std::size_t Count() const;
    bool Empty() const { return Count() == 0; }
    // The first dragon, in list order, that is not a placeholder.
    bool TryGetFirstNonPlaceholder(Monster*& monster) const;

   private:
    std::vector<platform::Handle<Monster>> m_list;
  };

  static constexpr std::string_view k_ellipses[] = {"", ".", "..", "..."};
  static constexpr std::int32_t k_BONUS_WORK_CAPACITY_WHEN_PAYING_TO_WAKE = 100;
  static constexpr std::int32_t k_BONUS_WORK_CAPACITY_CAP_PER_DRAGON = 15;
  static constexpr std::int32_t k_NEW_PLAYER_BONUS_OVERALL_WORK_CAPACITY = 35;
  static constexpr std::int32_t k_NEW_PLAYER_BONUS_ENDS_AT_DRAGON_POWER = 10;
  static constexpr std::int32_t MaxExitCountOnWake = 5;
  static constexpr float k_ellipsisSeconds = 1.4f;
  static constexpr std::string_view k_sleepMeterTemplate = "NGUI_InWorld_ProgressMeter_Sleep";
  static constexpr std::string_view k_termSleeping = "Script/Sleeping";
  static constexpr std::string_view k_termWakeAllTitle = "Script/Dialog_WakeAll_Title";
  static constexpr std::string_view k_termWakeAllBody = "Script/Dialog_WakeAll_Body";

  MonsterCollection Sleepers;
  MonsterCollection Relaxers;

  Component_MonsterHome();
  ~Component_MonsterHome() override;

  DrawnObject* HomeObject() const { return m_drawnObject.Get(); }
  // The creature services of the home's board.
  MonsterServices& Creatures() const { return MonsterServices::For(HomeObject()); }
  std::uint64_t GUID() const;
  bool IsIcon() const;
  AMonsterBailiff& Bailiff();

  // --- Sleep length and the appointment ---
  // One sleep in this home: the definition's minutes x 60, less the season's speed boost, less the
  // alarm clocks' percentage (kept to the millisecond).
  double SleepSeconds() const;
  // SleepSeconds in whole seconds, cut toward zero.
  std::int64_t SleepSecondsWhole() const;
  std::int64_t Now() const;
  bool HasAppointment() const { return m_sleepAppointmentFinishTime.has_value(); }
  // Whole seconds until the appointment (0 without one).
  std::int64_t AppointmentSecondsLeft() const;
  Monster* CurrentSleeper() const { return m_currentSleeper.Get(); }
  void SetCurrentSleeper(Monster* monster);
  float GetSleepSecondsLeftForAllOccupants() const;
  std::int32_t SoftCapacity() const;
  bool HasSleepSpace() const { return static_cast<std::int32_t>(Sleepers.Count()) < SoftCapacity(); }

  // --- Entering and leaving ---
  void EnterHome(Monster& monster, HomeEnterReasonID reason, bool loadedFromSave);
  void ExitHome(Monster& monster, ExitHomeMovementTypeID exitMovement, bool setToWander);
  std::vector<Monster*> Wake_N_Sleepers(std::int32_t numToWake, std::int32_t bonusEnergy);
  Monster* EjectARelaxer(bool tryShout, bool forceEject);
  void ForceDragonOutOfHome(Monster& monster, ExitHomeMovementTypeID exitMovement, bool setToWander,
                            bool ignoreBoardLimit);
  std::int32_t WakeAllSleepers();
  void WakeDragonAfterVideoReward(Monster& monster);
  void Update_Relaxers();
  void DEBUG_EjectAllMonstersWithoutRest();
  // A tap on the home lets one relaxer out.
  void Tapped() override;
  // The dragon a watched video would wake, or none.
  Monster* GetBestMonster() const;

  // --- Used by the bailiffs ---
  std::int32_t CalculateBonusWorkCapacityPerDragonForPurchaseWakeAll(std::int32_t forNumDragons) const;
  std::int32_t GetNewPlayerBonusEnergyForSingleDragon() const;
  void TrySetNextSleeper();
  void UpdateProgressMeterPresence();
  void ShowSleepGameTips();
  bool PlayedEnterExitSoundThisFrame() const { return m_playedEnterExitSoundThisFrame; }
  void SetPlayedEnterExitSoundThisFrame(bool played) { m_playedEnterExitSoundThisFrame = played; }
  // Plays a home sound at the home unless one already played this frame.
  void PlayEnterExitSound(std::string_view clip);
  // An info text over the home.
  void ShowInfoText(std::string_view term, std::string_view colour, std::string_view nameArgument = {});

  // --- After a load or a resume ---
  void CheckForAppointmentProgress();
  void UnSuspended() { CheckForAppointmentProgress(); }

  // --- Locators ---
  // Template fields: where dragons come out and the sleep particles sit, and where the smoke sits.
  // Without them the dragons come out at the home's root and the particles sit at its centre.
  platform::Handle<platform::GameObject> m_doorLocator;
  platform::Handle<platform::GameObject> m_chimneyLocator;
  static constexpr const char* k_doorLocatorName = "DoorLocator";
  static constexpr const char* k_chimneyLocatorName = "ChimneyLocator";
  // Adds the two locators under a home template's root (the door low in front, the chimney high).
  static void AddLocators(Component_MonsterHome& home);

  // --- Speed-up ---
  std::int32_t GetSpeedUpCost() const;
  std::int32_t AgreedUponSpeedUpCost() const { return m_agreedUponSpeedUpCost; }
  bool SpedUp() const { return m_spedUp; }
  void SetSpedUp(bool spedUp) { m_spedUp = spedUp; }
  void Event_SpeedUpClicked();
  void Event_SpeedUpConfirmed();

  // --- The meter ---
  bool HasProgressMeter() const { return m_progressMeter != nullptr; }
  IProgressMeter* ProgressMeter() const { return m_progressMeter.get(); }
  float ProgressMeterValue() const;
  const std::string& ProgressBar_Header() const { return m_headerText; }
  const std::string& ProgressBar_Time() const { return m_timeText; }
  std::int32_t EllipsisCount() const { return m_ellipsisCount; }
  // The meter's sleeping bar (its video button), while the meter is shown.
  Component_SleepingBar* SleepingBar() const;
  // The manual sleep control, when the switch made one.
  Component_DragonSleepControl* SleepControl() const;

  // --- Save ---
  SaveData_MonsterHome GetSaveDataObject() const override;
  void InitFromSaveData(const SaveData_MonsterHome& data) override;

  // The object's destruction call: the home leaves the manager by the death reason.
  static void Destroyed_MonsterHome(DrawnObject& home, DeathReasonID reason);
  // Binds the destruction call by its sheet name; before the definitions load.
  static void BindDestroyedCall();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateSleepers();
  void UpdateParticles();
  void UpdateProgressMeterText();
  void UpdateSleepControlVisibility();
  void SetAppointmentFromNow(std::int64_t seconds);
  BoardServices& Services() const;
  // The world position of a locator, else the given point.
  platform::Vector3 LocatorPosition(const platform::Handle<platform::GameObject>& locator,
                                    const platform::Vector3& otherwise) const;

  platform::Handle<DrawnObject> m_drawnObject;
  platform::Handle<Monster> m_currentSleeper;
  Timer m_ellipsisTimer{k_ellipsisSeconds};
  std::int32_t m_ellipsisCount = 0;
  std::optional<TimeStamp> m_sleepAppointmentFinishTime;
  std::unique_ptr<IProgressMeter> m_progressMeter;
  std::string m_headerText;
  std::string m_timeText;
  bool m_spedUp = false;
  float m_speedUpCostPerMinute = 0.5f;
  std::int32_t m_agreedUponSpeedUpCost = 1;
  bool m_zzzPlaying = false;
  bool m_smokePlaying = false;
  bool m_playedEnterExitSoundThisFrame = false;
  std::shared_ptr<AMonsterBailiff> m_bailiff;
  platform::Handle<Component_SleepingBar> m_sleepingBar;
  platform::Handle<Component_DragonSleepControl> m_sleepControl;
};

}  // namespace ashvale
