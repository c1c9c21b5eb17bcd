/*
 * Gets sound and music ready during loading and ties them to the game. ProtectedRun registers the
 * player template, gives MusicManager a query for the player's place, installs the managers and
 * last applies the saved switches. Control then runs both ways: the level starts and fades music
 * through the LevelHooks callbacks, and the music reads the level through GameMusicPlace.
 */
#include "game/AudioManagerLoadModule.h"

#include <memory>
#include <string>

#include "assets/audio/AudioManager.h"
#include "assets/audio/AudioTables.h"
#include "assets/audio/MusicManager.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/PendingLoadModules.h"
#include "game/creatures/Monster.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

MusicPlace AudioManagerLoadModule::GameMusicPlace(const GameRoot* game) {
  MusicPlace place;
  place.gameState = static_cast<std::int32_t>(GameRoot::GameState());
  if (const LevelData* data = GamePlace(game).CurrentLevelData()) {
    place.level = MusicPlace::Level{data->LevelID, data->IsAHomeArea, data->MusicTrackIndex};
  }
  place.anyActiveDragon = !Monster::ActiveMonsters().empty();
  return place;
}

platform::Promise AudioManagerLoadModule::ProtectedRun() {
  if (platform::Engine* engine = platform::Engine::Current()) AudioManager::RegisterPlayerTemplate(*engine);
  // The query captures a link to the root and not this module, so it can be asked after the module
  // has gone.
  MusicManager::SetPlaceQuery([root = m_game ? m_game->Link() : GameRootLink()] { return GameMusicPlace(root.Get()); });
  InstallSceneManagers(m_game);

  std::optional<SaveData_Settings> settings;
  // A source that returns nothing does not fall back to the save; the switches then stay as they
  // are.
  if (s_settingsSource) {
    settings = s_settingsSource();
  } else if (const std::shared_ptr<SaveData_Settings> saved =
                 QVSaveLoad::Load<SaveData_Settings>(SaveData_Settings::ID)) {
    settings = *saved;
  }
  if (settings) {
    AudioManager::ToggleSound(settings->m_soundOn);
    MusicManager::ToggleMusic(settings->m_musicOn);
  }
  return platform::Promise::Resolved();
}

void AudioManagerLoadModule::InstallSceneManagers(GameRoot* game) {
  platform::Engine* engine = platform::Engine::Current();
  if (game == nullptr || engine == nullptr) return;
  AudioTables tables;
  // A failed load is only logged: the managers are still added, with whatever the tables hold.
  if (const AudioTables::Result loaded = tables.Load(engine->resources()); !loaded.Ok())
    platform::EngineLog::LogError("[AudioManager] The sound tables did not load: " + loaded.message);
  // The managers live on the game root, which survives every scene change.
  platform::GameObject& root = game->RootObject();
  if (root.GetComponent<AudioManager>() == nullptr)
    root.AddComponent<AudioManager>()->SetSoundTables(tables.soundClips, tables.soundClipBundles);
  if (root.GetComponent<MusicManager>() == nullptr) root.AddComponent<MusicManager>()->SetTracks(tables.musicTracks);
  // Starts from the hooks already installed, so those set elsewhere survive and just these two are
  // replaced.
  LevelHooks hooks = LevelHooks::Installed();
  hooks.startMusic = [](std::int32_t) {
    // The track chosen here goes only into the log line.
    const MusicTrackId track = MusicManager::ChooseTrack(MusicManager::CurrentPlace());
    platform::EngineLog::Log("Music: track " + std::to_string(static_cast<std::int32_t>(track)) + " for the level");
    MusicManager::OnLevelStarted();
  };
  hooks.fadeOutMusic = [](float seconds) { MusicManager::FadeOut(seconds, 0.0f); };
  LevelHooks::Install(std::move(hooks));
}

}  // namespace ashvale
