/*
 * Runs a lost level's ending as a small state machine: Begin picks the entry state, then Update
 * runs at most one handler per call, chosen by the level's m_defeatedState. State and countdown
 * live in the Level; this object keeps the record of effects, the headline handle and the leaving
 * flag. Begin has to come before the first Update, since it sets the state and countdown the
 * handlers rely on.
 */
#include "game/LevelDefeatSequence.h"

#include <memory>

#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "core/QVTaskExtensions.h"
#include "game/EnemyDirector.h"
#include "game/GameRoot.h"
#include "board/Tween.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelUtils.h"
#include "game/creatures/Enemy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_LevelStats.h"

namespace ashvale {

// The result stays within 2 to 12, even when more enemies than ring cells make n negative. With 30
// cells and 7 enemies n is 23 and the result 11; at 26 plain halving would give 13, so the cap
// takes over.
std::int32_t LevelDefeatSequence::OnslaughtCount(std::int32_t outerRingCells, std::int32_t enemiesOnBoard) {
  const std::int32_t n = outerRingCells - enemiesOnBoard;
  if (n >= 26) return k_maxOnslaught;
  if (n >= 4) return n / 2;
  return 2;
}

void LevelDefeatSequence::Begin(Level& level) {
  level.m_stateDelay = Timer(1.0f);
  // A level without a board takes the onslaught branch too. That step does not wait for the 1 s
  // delay but replaces it on the first Update.
  if (level.m_board && level.m_board->LivingCells().empty()) {
    level.m_defeatedState = LevelDefeatedStateID::ShowDefeatHeadline;
    level.m_stateDelay.Set(k_defeat_pauseBeforeDefeatBanner);
  } else {
    level.m_defeatedState = LevelDefeatedStateID::SummonOnslaught;
  }
}

void LevelDefeatSequence::Update(Level& level) {
  switch (level.m_defeatedState) {
    case LevelDefeatedStateID::SummonOnslaught: Update_Defeat_SummonOnslaught(level); break;
    case LevelDefeatedStateID::ShowDefeatHeadline: Update_Defeat_ShowDefeatHeadline(level); break;
    case LevelDefeatedStateID::CameraFade: Update_Defeat_CameraFade(level); break;
    case LevelDefeatedStateID::ReturnToWorldMap: Update_Defeat_ReturnToWorldMap(level); break;
    case LevelDefeatedStateID::NONE: break;
  }
}

void LevelDefeatSequence::Update_Defeat_SummonOnslaught(Level& level) {
  // Pause and next state are set before the early return below, so a level without an enemy
  // scenario still reaches the headline after 6 s, with the music fade but no rumble.
  level.m_stateDelay.Set(k_defeat_pauseBeforeDefeatBanner);
  level.m_defeatedState = LevelDefeatedStateID::ShowDefeatHeadline;
  if (const LevelHooks& hooks = level.Hooks(); hooks.fadeOutMusic) hooks.fadeOutMusic(k_defaultMusicFade);
  m_presentation.emplace_back("music fade");
  if (!level.m_data || !level.m_data->HasEnemyScenario()) return;
  const std::int32_t ring = level.m_board ? static_cast<std::int32_t>(level.m_board->OutterRingCells().size()) : 0;
  const std::int32_t count = OnslaughtCount(ring, static_cast<std::int32_t>(Enemy::Enemies().size()));
  for (std::int32_t i = 0; i < count; ++i) level.m_director->ForceAnEnemy();
  m_enemiesForced = count;
  m_presentation.emplace_back("rumble");
  Tween::ShakeCamera_Defeated();
  AudioManager::Play(SoundClipId::SFX_Defeated_CameraRumble);
  platform::EngineLog::Log("Level " + level.ID() + ": the last onslaught brings " + std::to_string(count) + " enemies");
}

void LevelDefeatSequence::Update_Defeat_ShowDefeatHeadline(Level& level) {
  if (level.m_stateDelay.Going()) return;
  // Looked up by name before it is created, so an existing object is reused; without an engine the
  // sequence goes on with no headline.
  if (!m_headline.Get()) {
    if (platform::Engine* engine = platform::Engine::Current()) {
      platform::GameObject* headline = engine->Find(kHeadline);
      if (headline == nullptr) headline = engine->CreateGameObject(kHeadline);
      m_headline = headline;
    }
  }
  if (platform::GameObject* headline = m_headline.Get()) headline->SetActive(true);
  m_presentation.emplace_back("headline");
  AudioManager::Play(SoundClipId::SFX_Defeated_BannerAppears);
  level.m_stateDelay.Set(k_defeat_pauseBeforeCameraFade);
  level.m_defeatedState = LevelDefeatedStateID::CameraFade;
  // Every camp dragon goes home at once.
  (void)level.Update_Instant_UnSummonAll();
  platform::EngineLog::Log("Level " + level.ID() + ": the defeat headline is shown");
}

void LevelDefeatSequence::Update_Defeat_CameraFade(Level& level) {
  if (level.m_stateDelay.Going()) return;
  m_presentation.emplace_back("fade");
  Tween::FadeCameraOut(k_defeat_cameraFade);
  // The pause equals the fade time, so the world map is not requested before the fade has had its
  // 5 s.
  level.m_stateDelay.Set(k_defeat_cameraFade);
  level.m_defeatedState = LevelDefeatedStateID::ReturnToWorldMap;
}

void LevelDefeatSequence::Update_Defeat_ReturnToWorldMap(Level& level) {
  // The state does not change after this step, so without m_leaving a later frame would count the
  // loss and save again.
  if (level.m_stateDelay.Going() || m_leaving) return;
  m_leaving = true;
  if (LevelData* data = level.m_data) {
    if (data->TimesLost < INT32_MAX) ++data->TimesLost;
    LevelUtils::EndLevel(&level, EnumLevelEndStatus::LOSE);
    // Cleared before GetSaveDataObject below, so the saved statistics hold this zero along with
    // the new loss count.
    data->TimesExitedWithoutEnd = 0;
    SaveSet set;
    set.Add(QVSaveLoad::GetLevelStatsFileName(level.ID()), std::make_shared<SaveData_LevelStats>(data->GetSaveDataObject()));
    platform::EngineLog::Log("Level " + level.ID() + ": lost (" + std::to_string(data->TimesLost) +
                             " times); the level statistics are saved");
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  }
  if (GameRoot* game = level.Root()) {
    game->DeleteCurrentLevel = true;
    if (const LevelHooks& hooks = level.Hooks(); hooks.levelJustWonOrLost) hooks.levelJustWonOrLost(level.ID());
    game->Request_LoadWorldMap();
  }
}

}  // namespace ashvale
