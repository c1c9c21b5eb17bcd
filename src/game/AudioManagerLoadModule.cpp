#include "game/AudioManagerLoadModule.h"

#include "assets/audio/AudioManager.h"
#include "game/Game.h"
#include "game/LevelData.h"
#include "game/LevelDataHooks.h"
#include "game/PendingLoadModules.h"
#include "platform/engine/Engine.h"

namespace ashvale {

MusicPlace AudioManagerLoadModule::GameMusicPlace() {
  MusicPlace place;
  place.gameState = static_cast<std::int32_t>(Game::GameState());
  if (const auto& currentLevel = LevelDataHooks::Current().currentLevel) {
    if (const LevelData* data = currentLevel()) {
      place.level = MusicPlace::Level{data->LevelID, data->IsAHomeArea, data->MusicTrackIndex};
    }
  }
  place.anyActiveDragon = false;  // no active dragons until creatures are in the build
  return place;
}

platform::Promise AudioManagerLoadModule::ProtectedRun() {
  if (platform::Engine* engine = platform::Engine::Current()) AudioManager::RegisterPlayerTemplate(*engine);
  MusicManager::SetPlaceQuery(&AudioManagerLoadModule::GameMusicPlace);

  std::optional<SaveData_Settings> settings;
  if (s_settingsSource) {
    settings = s_settingsSource();
  } else {
    LogNotInThisBuild(ModuleName(), "loading the saved settings record (local save engine)");
  }
  if (settings) {
    AudioManager::ToggleSound(settings->m_soundOn);
    MusicManager::ToggleMusic(settings->m_musicOn);
  }
  return platform::Promise::Resolved();
}

}  // namespace ashvale
