/*
 * Answers the board's questions about the running game and passes the board's news on to the
 * game's systems. Many calls start from the game root, fetched afresh through the link, and go on
 * to its current level; where either is missing the answer is false, null, zero or empty, or
 * nothing happens. Other calls go straight to static managers for goals, sounds, homes and texts
 * and don't use the link. In the other direction, InstallGoalLevelHooks gives the goal manager
 * callbacks that look up the same root and level at the moment they run.
 */
#include "game/GameDailyFeatures.h"
#include "game/GameLevelBoardServices.h"

#include <utility>

#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "backend/dens/QVDenUtils.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/Tween.h"
#include "game/CameraManager.h"
#include "game/CloudIsleHooks.h"
#include "game/FlyByShopsHooks.h"
#include "game/GameBoardAnalytics.h"
#include "game/AttributionEvents.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GoalManager.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/LevelUtils.h"
#include "game/LiveEventHooks.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/MonsterHomeManager.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "game/effects/Flasher.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextManager.h"
#include "game/hud/Component_ObjectInfoBar.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "game/shop/ShopSaveManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/Track.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/ProgressBarPool.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Folds "no root" and "no level" into one null, so callers need a single check. The pointer is
// looked up for each call and not stored, because the level can change between calls.
Level* CurrentLevel(GameRoot* root) {
  return root ? root->CurrentLevel() : nullptr;
}

}  // namespace

// Three listeners get three different numbers: the offers get the old and new totals, the dens get
// the camp's own power, and attribution gets the new total.
void GameLevelBoardServices::OnDragonPowerChanged(int previous, int total) {
  QVCRMOfferHelper::OnDragonPowerChanged(previous, total);
  // The dens unlock on the camp's power: in a level away from the camp the board's tally is the
  // level's own, so the saved camp's counts there.
  const Level* level = CurrentLevel(Root());
  const Board* board = level ? level->GetBoard() : nullptr;
  // Without a level or a board the dens are still told, with a power of 0.
  QVDenUtils::OnDragonPowerChanged(board ? DrawnObject::GetCampDragonPower(board->Context()) : 0);
  // Only a rise is reported: 120 to 150 sends 150, while 150 to 120 or an unchanged total sends
  // nothing.
  if (total > previous) AttributionEvents::OnDragonPowerIncrease(total);
}

void GameLevelBoardServices::SpendGems_SpeedUpBuild(std::int32_t gems) { Track::SpendGems_SpeedUpBuild(gems); }

void GameLevelBoardServices::DailyFeaturesDragonPowerChanged(int total) {
  // Only the new total arrives here, so the moment passed on is PowerAdded whatever the total was
  // before.
  DailyFeaturesDragonPower(Root(), total, DailyPowerMoment::PowerAdded);
}

bool GameLevelBoardServices::ShrineBlocksSparksFor(std::string_view lootTableName) const {
  // Root() can be null here and is passed on unchecked, so FeaturesOf has to cope with null.
  const auto& blocks = GameContext::FeaturesOf(Root()).dragonShrine.blocksSparksFor;
  // The hook is tested before it is called; while it is unset, no loot table is blocked.
  return blocks && blocks(lootTableName);
}

bool GameLevelBoardServices::GameExists() const { return Root() != nullptr; }
bool GameLevelBoardServices::HasCurrentLevel() const { return CurrentLevel(Root()) != nullptr; }

bool GameLevelBoardServices::CurrentLevelLoadComplete() const {
  const Level* level = CurrentLevel(Root());
  return level && level->LoadComplete();
}

bool GameLevelBoardServices::IsLevelPlaying() const {
  const Level* level = CurrentLevel(Root());
  // Playing is the one state that counts, so a level that has reached Complete or Defeat answers
  // false although it is still the current level.
  return level && level->State() == LevelStateID::Playing;
}

void GameLevelBoardServices::SendDiscoverAnalyticsEvent(DrawnObject& object) {
  GameBoardAnalytics::SendDiscoverEvent(Root(), object);
}

void GameLevelBoardServices::SendGemLockedChestGetEvent(DrawnObject& chest) {
  GameBoardAnalytics::SendChestEvent(Root(), "get", chest);
}

void GameLevelBoardServices::TryItemDiscovered(DrawnObject& object) {
  // Outside the Playing state the find is dropped, not queued, so this call won't report it later.
  if (IsLevelPlaying()) Menu_ItemsDiscovered::TryItemDiscovered(object);
}

void GameLevelBoardServices::ShowObjectInfoBar(DrawnObject& object) {
  if (Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance()) bar->ShowFor(object);
}

void GameLevelBoardServices::ObjectInfoBarDeselected() {
  if (Component_ObjectInfoBar* bar = Component_ObjectInfoBar::Instance()) bar->ObjectDeselected();
}

void GameLevelBoardServices::ShowBanner(std::string_view localisedTermKey) {
  // The term is looked up only when there is a HUD to show it; otherwise the banner is skipped.
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance())
    hud->ShowBanner(ScriptLocalization::Get(localisedTermKey));
}

bool GameLevelBoardServices::IsDragonHome(std::uint64_t guid) const {
  // The answer comes from the registry by guid, so a home counts only while it is registered
  // there.
  return MonsterHomeManager::FindHome(guid) != nullptr;
}

int GameLevelBoardServices::DragonHomeCount() const {
  return static_cast<int>(MonsterHomeManager::HomeCount());
}

void GameLevelBoardServices::SetFocusedHome(DrawnObject& home) {
  // An object without the home component leaves the present focus as it was.
  if (auto* component = home.gameObject().GetComponent<Component_MonsterHome>()) MonsterHomeManager::SetFocused(component);
}

bool GameLevelBoardServices::IsSimulationPaused() const { return GamePlace(Root()).IsSimulationPaused(); }
// This flag and the shutdown flag are static members of GameRoot, so they can be read even when
// the link no longer leads to a root.
bool GameLevelBoardServices::IsChangingScenes() const { return GameRoot::IsChangingScenes; }
bool GameLevelBoardServices::IsShuttingDown() const { return GameRoot::IsShuttingDown; }

void GameLevelBoardServices::Defeated() {
  Level* level = CurrentLevel(Root());
  // The first ending stands: a defeat that arrives after a win can't overturn it, and a second
  // defeat doesn't enter the Defeat state again.
  if (!level || level->State() == LevelStateID::Complete || level->State() == LevelStateID::Defeat) return;
  level->SetState(LevelStateID::Defeat);
}

void GameLevelBoardServices::UpdatePointsCount(int delta, bool isBonusPoints) {
  if (Level* level = CurrentLevel(Root())) level->UpdatePointsCount(delta, isBonusPoints);
}

void GameLevelBoardServices::RegisterGameAction(BoardActionID action, DrawnObject& object, int count) {
  if (action == BoardActionID::Match) {
    const Level* level = CurrentLevel(Root());
    // The "?" is built as a std::string so that the whole conditional is a string and can be
    // joined to the literal before it. Without a level the line starts with "Level ?: ".
    platform::EngineLog::Log("Level " + (level ? level->ID() : std::string("?")) + ": " + object.PrefabName() +
                             " merged");
  }
  // The log line is only an addition for merges. The base class has to be called for every action,
  // Match included, or its own handling would be lost.
  BoardServices::RegisterGameAction(action, object, count);
}

void GameLevelBoardServices::RaiseSystemEvent(SystemEventType type, BoxedValue data) {
  // Without a root the event is dropped; nothing holds it back for a root that appears later.
  if (GameRoot* game = Root()) game->SystemEventManager().RaiseEvent(type, std::move(data));
}

void GameLevelBoardServices::SubscribeSystemEvent(SystemEventType type, BoardSystemEventListener listener) {
  // A subscription made while there is no root is lost without notice, so callers need to
  // subscribe once the root exists.
  if (GameRoot* game = Root()) game->SystemEventManager().Subscribe(type, std::move(listener));
}

void GameLevelBoardServices::UnsubscribeSystemEvent(SystemEventType type, const BoardSystemEventListener& listener) {
  if (GameRoot* game = Root()) game->SystemEventManager().Unsubscribe(type, listener);
}

void GameLevelBoardServices::CountMove() {
  // This must stay a reference: counting on a copy would leave the shared statistics unchanged.
  LevelStats& stats = LevelUtils::Stats();
  // The count stops at INT32_MAX, 2147483647. The test comes before the increment because
  // overflowing a signed integer is undefined behaviour.
  if (stats.movesCount < INT32_MAX) ++stats.movesCount;
}

bool GameLevelBoardServices::IsCloudIsleFeatureEnabled() const {
  const GameRoot* game = Root();
  const ICloudIsleManager* cloudIsle = game ? game->CloudIsle() : nullptr;
  return cloudIsle && cloudIsle->IsFeatureEnabled();
}

// The goal forwards don't check for a level themselves; the goal manager has the hooks from
// InstallGoalLevelHooks for that.
void GameLevelBoardServices::MatchOnDeadLand(DrawnObject& object) { GoalManager::MatchOnDeadLand(object); }
void GameLevelBoardServices::HealLandCell() { GoalManager::HealLandCell(); }
void GameLevelBoardServices::AllLandHealed() { GoalManager::AllLandHealed(); }
void GameLevelBoardServices::HaveObjects(DrawnObject& object) { GoalManager::HaveObjects(object); }
void GameLevelBoardServices::TryToSatisfyRelicFogGoal(std::string_view prefabName) {
  GoalManager::TryToSatisfyRelicFogGoal(prefabName);
}
void GameLevelBoardServices::GoalsDragonPowerChanged() { GoalManager::DragonPowerChanged(); }

bool GameLevelBoardServices::IsLoadingLevel() const { return GameRoot::GameState() == GameStateID::LoadingLevel; }

// An empty optional means that no camp statistics are at hand, which callers can tell apart from a
// camp whose saved power is 0.
std::optional<int> GameLevelBoardServices::SavedCampDragonPower() const {
  const LevelData* camp = LevelDataManager::Item(std::string(Level::k_homeLevelId));
  if (camp == nullptr || !camp->HomeStats) return std::nullopt;
  return camp->HomeStats->m_dragonPower;
}

bool GameLevelBoardServices::CampSaveFileExists() const {
  // This asks about the file itself, whereas SavedCampDragonPower reads the level data manager's
  // entry, so one answer can't stand in for the other.
  return Level::LevelSaveFileExists(std::string(Level::k_homeLevelId));
}

std::string GameLevelBoardServices::LevelCompletionPrefabName() const {
  const Level* level = CurrentLevel(Root());
  // The && binds tighter than the ?:, so both a missing level and a level without data give the
  // empty string.
  return level && level->Data() ? level->Data()->LevelCompletion_PrefabName : std::string();
}

void GameLevelBoardServices::CheckForLevelCompletion(const std::vector<platform::Handle<DrawnObject>>& objects) {
  GoalManager::CheckForLevelCompletion(objects);
}

bool GameLevelBoardServices::EventHidesMergePoints() const {
  const GameRoot* game = Root();
  // The hook is optional: with no root or an unset hook, the merge points stay visible.
  return game && game->LiveEvents().eventHidesMergePoints && game->LiveEvents().eventHidesMergePoints();
}

bool GameLevelBoardServices::EventReducesSellValues() const {
  const GameRoot* game = Root();
  // An unset hook means sell values aren't reduced.
  return game && game->LiveEvents().eventReducesSellValues && game->LiveEvents().eventReducesSellValues();
}

// Each callback captures its own copy of the link, not a root or level pointer. It therefore
// follows level changes after installation and finds null once the root is gone.
void GameLevelBoardServices::InstallGoalLevelHooks(const GameRootLink& root) {
  GoalLevelHooks hooks;
  hooks.currentLevelData = [root]() -> LevelData* {
    const Level* level = CurrentLevel(root.Get());
    return level ? level->Data() : nullptr;
  };
  // The same test as IsLevelPlaying, repeated here because this static method has no instance to
  // ask.
  hooks.isPlaying = [root] {
    const Level* level = CurrentLevel(root.Get());
    return level && level->State() == LevelStateID::Playing;
  };
  hooks.allowGoalProgress = [root] {
    const Level* level = CurrentLevel(root.Get());
    return level && level->AllowGoalProgress();
  };
  // Zero also stands for "no level", so the goals can't tell that from a level with no points yet.
  hooks.points = [root]() -> std::int32_t {
    const Level* level = CurrentLevel(root.Get());
    return level ? level->Points : 0;
  };
  // The win sequence runs from the Complete state.
  hooks.levelCompleted = [root] {
    if (Level* level = CurrentLevel(root.Get())) level->SetState(LevelStateID::Complete);
  };
  // Goal events are raised on the root's queue.
  hooks.eventBus = [root]() -> SystemEventManager<SystemEventType>* {
    GameRoot* game = root.Get();
    return game ? &game->SystemEventManager() : nullptr;
  };
  hooks.currentEventName = [root]() -> std::optional<std::string> {
    const GameRoot* game = root.Get();
    // There are two ways to have no event name: the hook is unset, or it is set but returns no
    // event.
    if (!game || !game->LiveEvents().currentEvent) return std::nullopt;
    const std::optional<LiveEventInfo> event = game->LiveEvents().currentEvent();
    // The name is copied out because the event is a local that ends with the callback.
    return event ? std::optional<std::string>(event->EventName) : std::nullopt;
  };
  // Unlike the callbacks, BoardInPlay() is called once, at installation. Without a root the field
  // keeps its default.
  if (GameRoot* game = root.Get()) hooks.board = game->Context().BoardInPlay();
  // The hooks are moved away here, so any further field has to be set above this line.
  GoalManager::InstallLevelHooks(std::move(hooks));
}

void GameLevelBoardServices::ClearCameraFollowTarget() {
  CameraManager::ClearFollowTarget();
}

float GameLevelBoardServices::ScreenWidthHeightFactorInWorldCoords() const {
  if (const CameraManager* camera = CameraManager::Instance()) return camera->ScreenWidthHeightFactorInWorldCoords();
  // With no camera manager the base class's factor is used, so callers still get a number to work
  // with.
  return BoardServices::ScreenWidthHeightFactorInWorldCoords();
}

bool GameLevelBoardServices::HasDustBunnies(std::uint64_t guid) const {
  const DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::TryGetInstance();
  // Without a spawner no object counts as hiding bunnies.
  return spawner != nullptr && spawner->HasBunnies(guid);
}
void GameLevelBoardServices::ShakeCameraLandKilled() { Tween::ShakeCamera_LandKilled(); }

// The board's sound ids are the game's clip ids.
void GameLevelBoardServices::PlaySound(BoardSoundId sound) {
  // The number is carried over with no lookup table, so both enums must stay numbered alike: the
  // sound with value 7 plays the clip with value 7. Inserting an entry in just one of them would
  // shift the sounds after it.
  AudioManager::Play(static_cast<SoundClipId>(static_cast<std::int32_t>(sound)));
}

void GameLevelBoardServices::PlaySoundAt(BoardSoundId sound, platform::GameObject* source,
                                         const platform::Vector3& position) {
  AudioManager::PlayAt(static_cast<SoundClipId>(static_cast<std::int32_t>(sound)), source, position);
}

// ---------------------------------------------------------------------------------------------
// Dead land

bool GameLevelBoardServices::InLevelInterfaceExists() const { return InLevel_UIEventHandler::Exists(); }

platform::GameObject* GameLevelBoardServices::TakeHealMeterBar() {
  InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  // Null comes back when the HUD or its pool is missing, so callers must check. A bar that was
  // taken is meant to go back through ReturnHealMeterBar.
  return hud && hud->HealMeterBars ? hud->HealMeterBars->Take() : nullptr;
}

void GameLevelBoardServices::ReturnHealMeterBar(platform::GameObject& bar) {
  InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
  // If the HUD or its pool has gone in the meantime, the bar is left untouched.
  if (hud && hud->HealMeterBars) hud->HealMeterBars->Return(bar);
}

// This is the game-wide state, separate from the level's own State() that IsLevelPlaying reads.
bool GameLevelBoardServices::GameStateIsInLevel() const { return GameRoot::GameState() == GameStateID::InLevel; }

void GameLevelBoardServices::CountTileHealedByHearts() {
  LevelStats& stats = LevelUtils::Stats();
  // Capped at INT32_MAX in the same way as the move count.
  if (stats.noOfTilesHealedByHearts < INT32_MAX) ++stats.noOfTilesHealedByHearts;
}

DrawnObject* GameLevelBoardServices::EnemyWithLeastLife() { return Enemy::GetEnemyWithLeastLife(); }

void GameLevelBoardServices::PlayLifeParticleHitSound(const platform::Vector3& position) {
  AudioManager::PlayAt(SoundBundleId::SFX_Bundle_LifeParticleHit, SoundBundleMode::Random, nullptr, position, 0);
}

void GameLevelBoardServices::PlayNeighborHealerSound(DrawnObject& healer, bool healedDeadLand) {
  // The healer's root object serves as both source and position, so the sound starts where the
  // healer stands. The flag only chooses the clip; the woosh is for a healer that healed no dead
  // land.
  AudioManager::PlayAt(
      healedDeadLand ? SoundClipId::SFX_ActivateNeighborHealer : SoundClipId::SFX_ActivateNeighborHealerWoosh,
      &healer.Root(), healer.Root().transform().position());
}

void GameLevelBoardServices::AddMoodPoints(DrawnObject& object) { DragonHouseManager::AddMoodPoints(object); }

void GameLevelBoardServices::SendMoodPointsChange(std::string_view reason, std::string_view itemId,
                                                  std::string_view previousRoom, std::string_view currentRoom) {
  // A string_view doesn't convert to std::string by itself, so each argument is copied explicitly.
  QVAnalyticsHelper::SendMoodPointsChange(std::string(reason), std::string(itemId), std::string(previousRoom),
                                          std::string(currentRoom));
}

void GameLevelBoardServices::ReduceMoodPoints(DrawnObject& object) { DragonHouseManager::ReduceMoodPoints(object); }

std::string GameLevelBoardServices::LocalisedTerm(std::string_view term) const { return ScriptLocalization::Get(term); }

namespace {

// Returns shared ownership. Callers take get() from the temporary, which lives until the end of
// the full expression and so keeps the prefab alive throughout the create call.
std::shared_ptr<const Prefab> PointsPrefab() {
  FloatingTextManager* manager = FloatingTextManager::Instance();
  return manager != nullptr ? manager->PointsPrefab() : nullptr;
}

}  // namespace

void GameLevelBoardServices::ShowMergePointsText(DrawnObject& object, int points) {
  // With no text manager the prefab passed here is null, as in the two methods below.
  FloatingText::CreateObjectMatchedPointsText(points, PointsPrefab().get(), object);
}

void GameLevelBoardServices::ShowDeathHealedPointsText(int points, const platform::Vector3& position) {
  FloatingText::CreateDeathHealedPointsText(points, PointsPrefab().get(), position);
}

void GameLevelBoardServices::ShowPointsTextAt(int points, const platform::Vector3& position) {
  // Uses the same builder as a merge's text, but anchored to a fixed point instead of an object.
  FloatingText::CreateObjectMatchedPointsText(points, PointsPrefab().get(), position);
}

void GameLevelBoardServices::NudgeHue(DrawnObject& object, float step) {
  // A step of 0 only flips the hue; any other also brightens the flash.
  if (Flasher::HasTintedSprite(object.gameObject())) Flasher::NudgeHue(&object, step != 0.0f);
}

void GameLevelBoardServices::ShowTomeTipDialog(std::string_view dialogId) {
  (void)TomeTipManager::ShowDialog(dialogId);
}

void GameLevelBoardServices::ShowGameTip(std::string_view tipName) { (void)TomeTipManager::ShowGameTip(tipName); }

bool GameLevelBoardServices::AnyFlyByShopEnabled() const {
  GameRoot* root = Root();
  const IFlyByShopsManager* shops = root ? root->FlyByShops() : nullptr;
  // No root or no shops manager counts as no shop being enabled.
  return shops && shops->AnyFlyByShopEnabled();
}

bool GameLevelBoardServices::IsFlyByEligible(const MatchObjectDefinition& definition) const {
  GameRoot* root = Root();
  const IFlyByShopsManager* shops = root ? root->FlyByShops() : nullptr;
  return shops && shops->IsFlyByEligible(definition);
}

bool GameLevelBoardServices::CanThrowIntoOccupantsWishingWell(DrawnObject& occupant, DrawnObject& item) {
  const auto& canThrow = GameContext::FeaturesOf(Root()).wishingWell.canThrow;
  // Asking and throwing are separate hooks, so each is tested for itself; an unset one answers
  // false.
  return canThrow && canThrow(occupant, item);
}

bool GameLevelBoardServices::TryThrowIntoOccupantsWishingWell(DrawnObject& occupant, DrawnObject& item) {
  const auto& tryThrow = GameContext::FeaturesOf(Root()).wishingWell.tryThrow;
  // False also covers an unset hook, so the caller can treat the item as not thrown.
  return tryThrow && tryThrow(occupant, item);
}

bool GameLevelBoardServices::DidPurchaseStarterPack() const {
  return ShopSaveManager::Current().DidPurchaseStarterPack;
}

bool GameLevelBoardServices::IsTimedBundleChestPurchased(std::string_view lowerCaseName) const {
  // The name is looked up exactly as given. Lower-casing is the caller's job: "Chest" would be
  // searched for as "Chest", not "chest".
  return ShopSaveManager::HasPurchasedTimedBundleChest(std::string(lowerCaseName));
}

}  // namespace ashvale
