/*
 * Fills the set of callbacks through which the level table reaches saved records, scenarios,
 * audio, the shop and friends. Defaults sets a working callback in each slot, and WithDefaults
 * takes a partly filled set and patches just the empty slots. An empty std::function throws when
 * called, so a set that went through here can be called without testing its slots first.
 */
#include "game/LevelDataHooks.h"

#include <algorithm>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "assets/audio/AudioManager.h"
#include "economy/Currencies.h"
#include "app/ServiceLocator.h"
#include "game/LevelSaveFile.h"
#include "game/creatures/EnemyScenarioDefinition.h"

namespace ashvale {
namespace {

// A callable already installed wins; the fallback is moved from only when the slot is empty.
template <class F>
void KeepOrDefault(F& member, F& fallback) {
  if (!member) member = std::move(fallback);
}

}  // namespace

LevelDataHooks LevelDataHooks::Defaults() {
  LevelDataHooks hooks;
  hooks.loadLevelStats = [](const std::string& levelId) { return LevelSaveFile::ReadStats(levelId); };
  hooks.loadHomeStats = [] { return LevelSaveFile::ReadHomeStats(); };
  // No level is played until the game root installs its own view.
  hooks.currentLevel = []() -> const LevelData* { return nullptr; };
  hooks.findEnemyScenario = [](const std::string& scenarioId) { return EnemyScenarioDefinition::Find(scenarioId); };
  hooks.updateShopPips = [] { Currencies::UpdateShopPips(); };
  // The number is clamped, then used as an offset from the first clip: 3 plays first + 2, 0 plays
  // clip 1 and 9 plays clip 5. The five clips must therefore stay consecutive in SoundClipId.
  hooks.playLevelCompleteSound = [](int clipNumber) {
    const int first = static_cast<int>(SoundClipId::SFX_LevelComplete_1);
    AudioManager::Play(static_cast<SoundClipId>(first + std::clamp(clipNumber, 1, 5) - 1));
  };
  hooks.raiseSystemEvent = [](SystemEventType) {};
  // Looked up on each call, so a service registered later is still found.
  hooks.friendService = []() -> ISocialModuleFriendService* {
    if (!ServiceLocator::Instance().HasService<ISocialModuleFriendService>()) return nullptr;
    return &QVServices::GetFriendService();
  };
  return hooks;
}

LevelDataHooks LevelDataHooks::WithDefaults(LevelDataHooks hooks) {
  LevelDataHooks defaults = Defaults();
  KeepOrDefault(hooks.loadLevelStats, defaults.loadLevelStats);
  KeepOrDefault(hooks.loadHomeStats, defaults.loadHomeStats);
  KeepOrDefault(hooks.currentLevel, defaults.currentLevel);
  KeepOrDefault(hooks.findEnemyScenario, defaults.findEnemyScenario);
  KeepOrDefault(hooks.updateShopPips, defaults.updateShopPips);
  KeepOrDefault(hooks.playLevelCompleteSound, defaults.playLevelCompleteSound);
  KeepOrDefault(hooks.raiseSystemEvent, defaults.raiseSystemEvent);
  KeepOrDefault(hooks.friendService, defaults.friendService);
  return hooks;
}

}  // namespace ashvale
