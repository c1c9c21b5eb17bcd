#pragma once

#include <cstdint>

#include "game/GameRoot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class SaveData_PlayerData;

// The countdown of a challenge level: started when the level's HUD is ready, paused whenever the
// level does not simulate, it shows the shop tutorial once when time runs low, the time-up banner
// and the buy-time dialog when time runs out, sells extra time and hands the time left and the
// purchases made to the level's save. One per level scene (its instance); main thread only.
class QVChallengeLevelController final : public platform::Component {
 public:
  enum class LevelState : std::int32_t { Intro = 0, Running = 1, Paused = 2, Finished = 3, Disabled = 4 };
  enum class TutorialState : std::int32_t { ShowingGameTip = 0, ShowShopButton = 1, ShopIsOpen = 2, Disabled = 3 };

  // Below this many seconds left the time is up.
  static constexpr float k_timeUpSeconds = 0.2f;
  // The shop tutorial is tried once the time left is at most this share of the total.
  static constexpr float k_shopTutorialShare = 0.3f;
  static constexpr float k_timeUpBannerSeconds = 1.0f;
  static constexpr std::int32_t k_baseTimeBoostCost = 50;
  static constexpr std::int32_t k_maxTimeBoostDoublings = 2;
  static constexpr const char* k_introDialogId = "ModalChallengeIntro";
  static constexpr const char* k_shopTutorialDialogId = "ModalChallengeLevelsShopTutorial";

  // The player has used the one free time boost (kept in the player record).
  static inline bool hasReceivedFreeTimeBoost = false;

  QVChallengeLevelController();
  ~QVChallengeLevelController() override;

  static QVChallengeLevelController* Instance() { return s_instance.Get(); }
  // What the game installs once: the player record's part, and the dialogs as a pause source of the
  // level.
  static void InstallGameHooks();
  // The game root whose level the countdown runs in (set when the level scene is built).
  GameRootLink Root;

  TutorialState ShopTutorialState = TutorialState::Disabled;

  void Init(float totalTimeInSeconds);
  // The time left and purchases of the level's save, before Init.
  void SetSavedData(float timeLeftInSeconds, std::int32_t numPurchases);
  void SetAsDisabled();
  // The level was won: the timer goes.
  void Deactivate();
  void StartTimer() { levelState = LevelState::Running; }
  void SetPaused(bool isPaused);
  bool IsTimeUp() const { return timeLeftInSeconds < k_timeUpSeconds; }
  void AwardMoreTime(float seconds);
  std::int32_t GetTimeBoostCost() const;
  float GetTimeAwarded() const;
  // The buy-time dialog's confirm and close actions.
  void OnExtraTimePurchased();
  void OnExtraTimeCancelled();
  void SetFreeTimeBoostUsed();

  float TimeLeftInSeconds() const { return timeLeftInSeconds; }
  float TotalTimeInSeconds() const { return totalTimeInSeconds; }
  std::int32_t NumPurchasesMade() const { return numPurchasesMade; }
  float TotalTimeTaken() const { return totalTimeInSeconds - timeLeftInSeconds; }
  LevelState State() const { return levelState; }

  // The player record's load and save.
  static void OnLoad(const SaveData_PlayerData& record);
  static void OnSave(SaveData_PlayerData& record);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void ShowShopTutorial();
  void UpdateShopTutorial();
  platform::Routine TimeUpRoutine();

  static inline platform::Handle<QVChallengeLevelController> s_instance;
  LevelState levelState = LevelState::Intro;
  float totalTimeInSeconds = 0.0f;
  // -1: not restored from a save.
  float timeLeftInSeconds = -1.0f;
  std::int32_t numPurchasesMade = 0;
};

const char* ToString(QVChallengeLevelController::LevelState state);

}  // namespace ashvale
