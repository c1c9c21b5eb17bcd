#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "assets/audio/MusicManager.h"
#include "game/GameRoot.h"
#include "save/records/SaveData_Settings.h"

namespace ashvale {

// Module 42: the sound and music switches follow the saved settings. Loads the settings record
// "_Settings" and, when there is one, sets the sound switch from its sound flag and the music switch
// from its music flag; without one the switches keep their values. It also makes the effect player
// template known to the engine and tells the music where the player is (the game state and the
// level or camp being played). Resolves at once.
class AudioManagerLoadModule final : public APromiseScriptLoadModule {
 public:
  // Reads the saved settings record; none when there is none. Without one set, the record comes
  // from the save.
  using SettingsSource = std::function<std::optional<SaveData_Settings>()>;

  explicit AudioManagerLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_game(GameRoot::Of(p.Game)) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Audio Manager"; }
  int ScriptNumber() const override { return 31; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadAudioManager; }
  float LoadScriptWeight() const override { return 0.2f; }

  // Where the settings record comes from. Unset: the save facade, which is not in this build yet
  // (written at Info), so no record is found.
  static void SetSettingsSource(SettingsSource source) { s_settingsSource = std::move(source); }
  // The place the music chooses its track for: the game state, the root's current level's data and
  // the active dragons.
  static MusicPlace GameMusicPlace(const GameRoot* game);
  // Puts the sound and music managers with the content's tables on the game root (once) and lets
  // the level start and fade its music through them; nothing without a root.
  static void InstallSceneManagers(GameRoot* game);

 protected:
  platform::Promise ProtectedRun() override;

 private:
  static inline SettingsSource s_settingsSource;
  GameRoot* m_game;
};

}  // namespace ashvale
