/*
 * Carries the dragons' questions and requests to the game's managers, static helpers and
 * configuration switches. Calls that depend on the running game first ask Root(), which may give
 * null, and then fall back to a default or skip the step. The owned-dragon calls also need the
 * register to have loaded, and share one helper for that test. The class adds no state beyond its
 * link to the root, so an answer is worked out at the time of the call and can change between two
 * calls.
 */
#include "game/GameMonsterServices.h"

#include <cstdint>
#include <string>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "app/IAdsService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/MusicManager.h"
#include "assets/audio/NamedSound.h"
#include "board/DrawnObject.h"
#include "board/QVAlarmClockManager.h"
#include "game/GameMergeServices.h"
#include "game/GamePlace.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelUtils.h"
#include "game/WindLoot.h"
#include "game/creatures/Monster.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "game/effects/FloatingText.h"
#include "game/hud/InLevelSmallDialogs.h"
#include "game/tips/table/TomeTipManager.h"
#include "save/records/QVPlayer.h"
#include "services/QVAnalyticsHelper.h"
#include "services/Track.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

bool GameMonsterServices::CampAutonomyOn() const {
  return GameRoot::CampAutonomyOn;
}

bool GameMonsterServices::InAnEventArea_Type1_ResourceCollection() const {
  return GamePlace(Root()).InAnEventArea_Type1_ResourceCollection();
}

bool GameMonsterServices::InLevelOrHome() const {
  return GamePlace(Root()).InLevelOrHome();
}

std::string GameMonsterServices::CurrentLevelID() const {
  return GamePlace(Root()).CurrentLevelId();
}

void GameMonsterServices::SpendGems_SpeedUpSleep(std::int32_t gems) { Track::SpendGems_SpeedUpSleep(gems); }

// An empty result means that the camp has no level data or no home statistics; it is kept apart
// from a camp that has earned zero stars.
std::optional<std::int32_t> GameMonsterServices::CampStarsEarned() const {
  const LevelData* camp = LevelDataManager::Item(std::string(Level::k_homeLevelId));
  if (camp == nullptr || !camp->HomeStats) return std::nullopt;
  return camp->HomeStats->m_starsEarned;
}

std::int32_t GameMonsterServices::NumLevelsWon() const {
  return LevelDataManager::GetNumLevelsWon();
}

bool GameMonsterServices::DragonPauseEnabled() const {
  return AshvaleAppConfig::DRAGON_PAUSE_ENABLED();
}

bool GameMonsterServices::ManualWakeSleepEnabled() const {
  return AshvaleAppConfig::MANUAL_WAKE_SLEEP_ENABLED();
}

std::string GameMonsterServices::LocalisedTerm(std::string_view term) const {
  return ScriptLocalization::Get(term);
}

void GameMonsterServices::ShowRedInfoText(DrawnObject& over, std::string_view text) {
  FloatingText::CreateInfoText(text, InfoTextColorID::Red, over);
}

void GameMonsterServices::ShowInfoText(DrawnObject& over, std::string_view text, std::string_view colour) {
  // The colour by its name ("green", "Green"); any other is the neutral blue.
  InfoTextColorID color = InfoTextColorID::Blue;
  // The match is exact on the two spellings, so "GREEN" stays blue.
  if (colour == "green" || colour == "Green") color = InfoTextColorID::Green;
  if (colour == "red" || colour == "Red") color = InfoTextColorID::Red;
  FloatingText::CreateInfoText(text, color, over);
}

std::int32_t GameMonsterServices::AlarmClockSleepReductionPercent() const {
  return QVAlarmClockManager::GetSleepReduction();
}

bool GameMonsterServices::RewardedVideoEnabled() const {
  return AshvaleAppConfig::REWARDED_VIDEO_ENABLED();
}

// The service is looked for first: && stops there when none is registered, and GetAdsService is
// not called.
bool GameMonsterServices::CanShowRewardedVideo() const {
  return ServiceLocator::Instance().HasService<IAdsService>() && QVServices::GetAdsService().CanShowRewardedVideo();
}

// Without an ads service this returns quietly and onReward is not called, so a caller must not
// count on hearing back.
void GameMonsterServices::ShowRewardedVideo(std::string_view placement,
                                            std::function<void(const std::string& placement)> onReward) {
  if (!ServiceLocator::Instance().HasService<IAdsService>()) return;
  QVServices::GetAdsService().ShowRewardedVideo(
      std::string(placement), BoxedValue(),
      [onReward = std::move(onReward)](const std::string& tag, const BoxedValue&) {
        // The callback was moved into the lambda because the reward can arrive after this method
        // has returned. Calling an empty std::function throws, hence the test.
        if (onReward) onReward(tag);
      });
}

// Without a root or a player record the watch count is taken as 0, which leaves the full
// threshold. With a threshold of 3 and 1 watch the answer is 2; with 4 watches it is -1, so "none
// left" is zero or below.
std::int32_t GameMonsterServices::RvDragonSleepWatchesLeft() const {
  GameRoot* game = Root();
  const QVPlayer* player = game != nullptr ? game->Player() : nullptr;
  return AshvaleAppConfig::RV_DRAGON_SLEEP_DAILY_THRESHOLD() - (player != nullptr ? player->rvDragonSleepWatchCount : 0);
}

void GameMonsterServices::ShowWakeDragonDialog(Monster& monster, std::function<void()> onConfirm,
                                               std::function<void()> onClose) {
  auto definition = std::make_shared<ModalWakeDragonDefinition>(monster);
  // The callbacks go in before Show, since the move there leaves the local pointer empty.
  definition->SetCallbacks(std::move(onConfirm), std::move(onClose));
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

void GameMonsterServices::IncrementRvDragonSleepCount() {
  if (GameRoot* game = Root())
    if (QVPlayer* player = game->Player()) player->IncrementRvDragonSleepCount();
}

void GameMonsterServices::SendRewardedFunnelEvent(std::string_view type, std::string_view step) {
  QVAnalyticsHelper::SendRewardedFunnelEvent(std::string(type), std::string(step), -1, true, false, false);
}

void GameMonsterServices::SendManualWakeEvent(std::int32_t woken, std::int32_t elapsedSeconds) {
  QVAnalyticsHelper::SendManualWakeEvent(woken, static_cast<float>(elapsedSeconds));
}

void GameMonsterServices::SendManualSleepEvent(std::int32_t sent) { QVAnalyticsHelper::SendManualSleepEvent(sent); }

void GameMonsterServices::ShowGreenInfoText(DrawnObject& over, std::string_view text) {
  FloatingText::CreateInfoText(text, InfoTextColorID::Green, over);
}

namespace {

// Folds three cases into one null: no root, no register, and a register that has not loaded yet.
// Callers then need a single test before they touch the register.
OwnedMonsterManager* LoadedOwnedMonsters(GameRoot* game) {
  OwnedMonsterManager* owned = game != nullptr ? game->OwnedMonsters() : nullptr;
  return owned != nullptr && owned->IsLoaded() ? owned : nullptr;
}

}  // namespace

bool GameMonsterServices::ShouldSaveMonsterToNormalLevelFile(const Monster& monster) const {
  // The base class is named explicitly; a plain virtual call would come straight back to this
  // override and recurse.
  if (LoadedOwnedMonsters(Root()) == nullptr) return MonsterServices::ShouldSaveMonsterToNormalLevelFile(monster);
  return OwnedMonsterManager::ShouldSaveMonsterToNormalLevelFile(monster);
}

// A call made before the register has loaded is dropped and not queued here, so the dragon's data
// reaches the register only through a later call.
void GameMonsterServices::UpdateMonsterData(Monster& monster) {
  if (OwnedMonsterManager* owned = LoadedOwnedMonsters(Root())) owned->UpdateMonsterData(monster);
}

void GameMonsterServices::TryRemoveMonster(Monster& monster) {
  if (OwnedMonsterManager* owned = LoadedOwnedMonsters(Root())) owned->TryRemoveMonster(monster);
}

void GameMonsterServices::ZomblinKilled() {
  GoalManager::ZomblinKilled();
}

void GameMonsterServices::PlaySoundAt(std::string_view clip, const platform::Vector3& position) {
  NamedSound::PlayAt(clip, nullptr, position);
}

void GameMonsterServices::TryStartOrContinueMusic() {
  MusicManager::TryStartOrContinueTrack();
}

// The three effects do not depend on each other: the headline needs a HUD, the wind loot needs a
// root, a level, its data and its loot record, and the music fades out whichever of these are
// there.
void GameMonsterServices::AllDragonsAsleep() {
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->ShowAllDragonsAsleepHeadline();
  MusicManager::FadeOutAndPause(k_allAsleepMusicFadeSeconds);
  GameRoot* game = Root();
  Level* level = game != nullptr ? game->CurrentLevel() : nullptr;
  LevelData* data = level != nullptr ? level->Data() : nullptr;
  if (data != nullptr && data->WindLootData) data->WindLootData->AllCampMonstersAsleep();
}

// Only Autonomous counts as an automatic harvest; any other value of the enum is booked as ordered
// by the player.
void GameMonsterServices::OnHarvest(std::string_view itemId, AutonomyLevelID autonomy) {
  if (autonomy == AutonomyLevelID::Autonomous) {
    LevelUtils::Stats().OnHarvestAuto(std::string(itemId));
  } else {
    LevelUtils::Stats().OnHarvestUser(std::string(itemId));
  }
}

void GameMonsterServices::CountOrder() {
  // Taken by reference, so that the increment lands in the level's own statistics and not in a
  // copy.
  LevelStats& stats = LevelUtils::Stats();
  // The count stops at INT32_MAX, because incrementing a signed integer past its maximum is
  // undefined behaviour.
  if (stats.orderCount < INT32_MAX) ++stats.orderCount;
}

bool GameMonsterServices::TryShowGameTip(std::string_view tip) { return TomeTipManager::ShowGameTip(tip); }

}  // namespace ashvale
