#pragma once

#include <string>
#include <string_view>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "save/records/SaveData_Settings.h"

namespace ashvale {

class ILoadingGameRoot;

// Module 37: the player's settings. Loads the settings record "_Settings" and applies it (the
// battery mode among it), forces camp autonomy on when the app has no dragon pause, and once per
// installation stores that the performance reset is done and puts the mode to battery saving;
// then applies the mode's frame rate, so a new installation starts at 30 frames per second. From
// then on every essential save writes the live settings.
class SettingsDataLoadModule final : public APromiseScriptLoadModule {
 public:
  static constexpr std::string_view k_performanceResetDoneKey = "PerformanceResetDone";

  explicit SettingsDataLoadModule(const LoadGameDataParameters& p)
      : APromiseScriptLoadModule(p.StepLabel), m_game(p.Game) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Settings"; }
  int ScriptNumber() const override { return 26; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadSettings; }
  float LoadScriptWeight() const override { return 0.2f; }

  // A new settings record filled from the running game: the sound and music switches, the game's
  // settings, the performance value and the rewarded-video counters of the game's player (zeros
  // when the game or its player is none).
  static SaveData_Settings GetSaveDataObject(ILoadingGameRoot* game);
  // Applies a loaded record: the game's settings, the battery mode and, when the game has a
  // player, its counters, each followed by the reset check of its window. The sound and music
  // switches are the audio step's.
  static void InitSettingsFromSaveData(const SaveData_Settings& settings, ILoadingGameRoot* game);

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ILoadingGameRoot* m_game = nullptr;
};

}  // namespace ashvale
