/*
 * Moves the player's settings between the save record and the live statics and player counters.
 * The load step applies a stored record first, then the camp autonomy override and the one-time
 * performance reset, and sets the frame rate from the result. Last it registers the accessor that
 * builds a fresh record for later saves.
 */
#include "game/SettingsDataLoadModule.h"

#include <memory>

#include "app/AshvaleAppConfig.h"
#include "app/ILoadingGameRoot.h"
#include "app/QVServices.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "game/GameRoot.h"
#include "game/settings/Modal_Battery.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/QVPlayer.h"

namespace ashvale {

// A setting added here needs its counterpart in InitSettingsFromSaveData, or it is saved but not
// restored.
SaveData_Settings SettingsDataLoadModule::GetSaveDataObject(ILoadingGameRoot* game) {
  SaveData_Settings record;
  record.m_soundOn = AudioManager::IsSoundOn;
  record.m_musicOn = MusicManager::IsMusicOn;
  record.m_tutorialOn = GameRoot::TutorialOn;
  record.m_noPurchaseModeOn = GameRoot::NoPurchaseModeOn;
  record.m_performanceVsBatteryRatio = Modal_Battery::GetPerformanceAsFloat();
  record.m_tapConfirmOn = GameRoot::TapConfirmSettingOn;
  record.m_campAutonomyOn = GameRoot::CampAutonomyOn;
  if (const QVPlayer* player = game ? game->Player() : nullptr) {
    record.m_rvChaliceWatchCount = player->rvChaliceWatchCount;
    record.m_rvChaliceWatchTime = player->rvChaliceWatchTime;
    record.m_rvDragonSleepWatchCount = player->rvDragonSleepWatchCount;
    record.m_rvDragonSleepWatchTime = player->rvDragonSleepWatchTime;
  }
  record.m_preferDragonMerge = GameRoot::PreferDragonMerge5;
  return record;
}

void SettingsDataLoadModule::InitSettingsFromSaveData(const SaveData_Settings& settings, ILoadingGameRoot* game) {
  GameRoot::TutorialOn = settings.m_tutorialOn;
  GameRoot::NoPurchaseModeOn = settings.m_noPurchaseModeOn;
  Modal_Battery::InitPerformanceWithFloat(settings.m_performanceVsBatteryRatio);
  GameRoot::TapConfirmSettingOn = settings.m_tapConfirmOn;
  GameRoot::CampAutonomyOn = settings.m_campAutonomyOn;
  if (QVPlayer* player = game ? game->Player() : nullptr) {
    // Counts and start times first, then the reset check, so a window that ran out while the game
    // was closed starts empty and one still open keeps its count.
    player->rvChaliceWatchCount = settings.m_rvChaliceWatchCount;
    player->rvChaliceWatchTime = settings.m_rvChaliceWatchTime;
    player->rvDragonSleepWatchCount = settings.m_rvDragonSleepWatchCount;
    player->rvDragonSleepWatchTime = settings.m_rvDragonSleepWatchTime;
    player->ResetRvChaliceCount();
    player->ResetRvDragonSleepCount();
  }
  GameRoot::PreferDragonMerge5 = settings.m_preferDragonMerge;
}

platform::Promise SettingsDataLoadModule::ProtectedRun() {
  // Without a stored record the live settings and counters keep the values they already have.
  if (const std::shared_ptr<SaveData_Settings> saved = QVSaveLoad::Load<SaveData_Settings>(SaveData_Settings::ID)) {
    InitSettingsFromSaveData(*saved, m_game);
  }
  // Comes after the record, so a stored false is overridden; the forced true is then what later
  // saves write.
  if (!AshvaleAppConfig::DRAGON_PAUSE_ENABLED()) GameRoot::CampAutonomyOn = true;

  IPersistencyService& preferences = QVServices::GetDB();
  // The flag lives in the preferences, apart from the settings record. On the first run a stored
  // ratio of 1.0 is replaced by 0.0; on later runs the flag reads true and the stored ratio stays.
  if (!preferences.GetBool(k_performanceResetDoneKey, false)) {
    preferences.SetBool(k_performanceResetDoneKey, true, PreferenceFlush::Now);
    Modal_Battery::InitPerformanceWithFloat(0.0f);
  }
  // Must follow both the record and the reset, since either can change the mode.
  Modal_Battery::SetApplicationFrameRate();

  // The accessor captures the pointer, not the module, so it may outlive this step but not the
  // game. The player is looked up anew at each save.
  ILoadingGameRoot* game = m_game;
  QVSaveLoad::SetSaveAccessor(SaveData_Settings::ID, [game]() -> QVSaveLoad::Record {
    return std::make_shared<SaveData_Settings>(GetSaveDataObject(game));
  });
  return platform::Promise::Resolved();
}

}  // namespace ashvale
