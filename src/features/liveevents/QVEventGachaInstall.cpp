/*
 * Fills the gacha manager's service hooks with functions that act on the running game and installs
 * them. A spin's container is created on the board and noted in two function statics: a pending
 * set that the spin's save collects, and a handle used to remove the object again. The save and
 * take-back hooks receive no container and find it only through this shared state, so either one
 * must run after the placement it concerns.
 */
#include "features/liveevents/QVEventGachaInstall.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/IPurchaseLimitService.h"
#include "app/RegisteredServices.h"
#include "assets/audio/AudioManager.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/QVTaskExtensions.h"
#include "features/liveevents/QVEventGacha.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/effects/FloatingText.h"
#include "game/widgets/LootInfo.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {
namespace {

// The container placed by the spin under way, waiting for the spin's save set.
PendingLevelObjects& PlacedContainers() {
  static PendingLevelObjects containers;
  return containers;
}

// The container placed last, for taking it back when its spin's charge is refused.
platform::Handle<DrawnObject>& LastPlaced() {
  static platform::Handle<DrawnObject> placed;
  return placed;
}

std::optional<QVGachaManager::PlacedContainer> PlaceContainer(const PlayedBoard& board, const std::string& prefabName,
                                                              const std::vector<std::string>& loot) {
  // Returns before anything is created or recorded, so a failed placement leaves the pending set
  // and the last handle as they were.
  if (!board.Played()) return std::nullopt;
  DrawnObject* created = DrawnObject::CreateInFreeCell(
      board.Site(), prefabName, ItemSource::Untracked, QVGachaManager::kImpactParticles, DrawnObject::ShakeCamera::Yes,
      DrawnObject::AllowLootOrb::Yes, platform::Vector3{0.0f, 0.0f, 0.0f}, QVGachaManager::kImpactDepthPush,
      DrawnObject::ForceLootOrb::No);
  if (!created) return std::nullopt;
  // With an empty list the object's custom loot bundle is not touched at all.
  if (!loot.empty()) {
    LootBundle& bundle = created->CustomLootBundle();
    for (const std::string& name : loot) bundle.AddLoot(name, ItemSource::Custom(ItemSource::CustomSourceGacha));
  }
  // Without a definition the prefab name stands in for both the shown name and the returned prefab
  // name.
  const MatchObjectDefinition* definition = created->Definition();
  const std::string name = definition ? definition->Name() : prefabName;
  FloatingText::CreateInfoText("+" + name + "!", InfoTextColorID::Green, *created, TextAppearLocationID::Right);
  AudioManager::Play(SoundClipId::SFX_Moon_GachaHit);
  CameraManager::SetFollowTarget(created, true, false);
  // Recorded only once the object exists and holds its loot. The handle is checked again on
  // take-back, since the object may be gone by then.
  PlacedContainers().Add(*created);
  LastPlaced() = platform::Handle<DrawnObject>(created);
  platform::EngineLog::Log("Gacha: placed " + prefabName + " with " + std::to_string(loot.size()) + " objects");
  return QVGachaManager::PlacedContainer{name, definition ? definition->PrefabName : prefabName,
                                         static_cast<std::int64_t>(created->GUID())};
}

// Dropping the pending entry keeps a later save from writing a container that is being destroyed
// here.
void TakeBackContainer() {
  (void)PlacedContainers().Take();
  // An object that is already gone or dying is left alone, so its destruction is not started
  // twice.
  if (DrawnObject* placed = LastPlaced().Get(); placed && !placed->IsDying())
    placed->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
  LastPlaced() = {};
}

// The wallet, the event's record and the board with the new container, in one save set.
void SaveSpin() {
  // The pending set is emptied even though nothing is written; otherwise this container would
  // still be waiting when a later spin is saved.
  if (QVSaveLoad::SAVE_DISABLED()) {
    (void)PlacedContainers().Take();
    return;
  }
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  PlacedContainers().AddLevelFilesTo(set, level);
  // Nothing waits for the write, so this returns without knowing whether the save succeeded.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

}  // namespace

void QVEventGachaInstall::Install(PlayedBoard board) {
  QVGachaManager::Services services;
  services.purchaseLimits = &RegisteredPurchaseLimitService;
  services.playerId = &SignedInPlayerId;
  // A definition without categories still goes through the check with an empty name list, because
  // the loot test is passed along with it.
  services.restrictedCategory = [](const MatchObjectDefinition& definition) {
    std::vector<std::string_view> names;
    if (const auto& categories = definition.TryGetAllCategories())
      for (const CategoryID category : *categories) names.push_back(CategoryIDName(category));
    return Globals::GetRestrictedCategory(names, [&definition] { return !LootInfo::GetObjectLootInfo(definition).empty(); });
  };
  // The board is moved into the closure, so the installed hook owns it after Install has returned.
  services.placeContainer = [board = std::move(board)](const std::string& prefabName,
                                                       const std::vector<std::string>& loot) {
    return PlaceContainer(board, prefabName, loot);
  };
  services.takeBackContainer = TakeBackContainer;
  services.saveSpin = SaveSpin;
  QVGachaManager::InstallServices(std::move(services));
}

}  // namespace ashvale
