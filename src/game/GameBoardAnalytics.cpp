/*
 * Turns board objects, definitions and the current level into the plain values that
 * QVAnalyticsHelper's events take, and sends them. BoardStatistics and CollectRoomStates walk the
 * board's cells and use the GUID to take an object once, however many cells it occupies. The
 * per-object senders read the definition first, build the item with ItemOf and add the level.
 * Merge, use, destroy and discover send nothing without a definition, while the chest and cloud
 * events go out with a null item. Nothing is kept here between calls, so the values are those at
 * the moment of sending.
 */
#include "game/GameBoardAnalytics.h"

#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/MapData.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/ErrorReporting.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/LiveEventHooks.h"
#include "game/creatures/Monster.h"

namespace ashvale::GameBoardAnalytics {

AnalyticsItemDefinition ItemOf(const MatchObjectDefinition& definition) {
  AnalyticsItemDefinition item;
  item.englishName = definition.EnglishName();
  item.itemLevel = definition.ItemLevel;
  item.chainKey = definition.ChainLocID();
  item.prefabName = definition.PrefabName;
  item.chainPosition = definition.ChainPosition;
  // A definition without a tap behavior reports 0, the same as a tap behavior that costs no gems.
  item.onTapGemCost = definition.TapBehavior ? definition.TapBehavior->OnTapGemCost : 0;
  return item;
}

AnalyticsItemSource SourceOf(const ItemSource& source) {
  return AnalyticsItemSource{ToString(source.Type), source.Id, source.Merged};
}

namespace {

// Builds the exception and hands it over without throwing, so the caller's loop goes on with the
// next object.
void ReportMissing(const char* parameter) {
  ErrorReporting::RecordException(
      std::invalid_argument(std::string("Value cannot be null. Parameter name: ") + parameter));
}

// The definition an object counts as: a placeholder's original one, else its own.
const MatchObjectDefinition* CountedDefinition(const DrawnObject& object) {
  // A placeholder whose original is unknown falls through to its own definition, so it is still
  // counted.
  if (object.IsPlaceholder() && object.OriginalDefinition() != nullptr) return object.OriginalDefinition();
  return object.Definition();
}

}  // namespace

void BoardStatistics(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList,
                                 ItemCounts& items, ItemCounts& bubbles) {
  // Earlier counts in the caller's maps are dropped, not added to. With a null board, items stays
  // empty and bubbles is still filled.
  items.clear();
  bubbles.clear();
  if (board != nullptr) {
    std::set<std::uint64_t> counted;
    for (const Cell* cell : board->AllCells()) {
      const DrawnObject* object = cell != nullptr ? cell->Occupant() : nullptr;
      // An object covering four cells comes up four times; insert succeeds the first time and the
      // other three are skipped. The GUID is stored before the name check below, so an object
      // without a name is also reported once and not once per cell.
      if (object == nullptr || object->IsDying() || !counted.insert(object->GUID()).second) continue;
      const MatchObjectDefinition* definition = CountedDefinition(*object);
      if (definition == nullptr || definition->PrefabName.empty()) {
        ReportMissing("prefabName");
        continue;
      }
      ++items[definition->PrefabName];
    }
  }
  for (const auto& handle : offGridItemList) {
    const DrawnObject* object = handle.Get();
    if (object == nullptr || object->IsDying()) continue;
    const MatchObjectDefinition* definition = CountedDefinition(*object);
    // This comes before the category test, so a missing definition is reported for any live
    // off-grid object, not just for loot orbs.
    if (definition == nullptr) {
      ReportMissing("definition");
      continue;
    }
    const LootBundle* loot = object->CustomLootBundleIfMade();
    // An orb without a bundle of its own adds nothing and is not reported as an error.
    if (!definition->HasCategory(CategoryID::LootOrbs) || loot == nullptr) continue;
    // Contents count per entry: an orb listing a, a and b adds 2 to a and 1 to b. An empty id
    // skips that entry and keeps the rest of the orb.
    for (const std::string& id : loot->PeekAllPrefabIds()) {
      if (id.empty()) {
        ReportMissing("prefabName");
        continue;
      }
      ++bubbles[id];
    }
  }
}

void SendDragonHouseItemList(const Board& board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList) {
  ItemCounts items;
  ItemCounts bubbles;
  BoardStatistics(&board, offGridItemList, items, bubbles);
  QVAnalyticsHelper::SendDragonHouseItemList(items, bubbles, static_cast<std::int32_t>(board.AllCells().size()),
                                             static_cast<std::int32_t>(board.EmptyCells().size()),
                                             static_cast<std::int32_t>(board.LivingCells().size()),
                                             static_cast<std::int32_t>(board.DeadCells().size()));
}

std::optional<AnalyticsItemDefinition> ItemNamed(const std::string& prefabName) {
  const auto* definition = MatchObjectDefinition::Definitions.Find(prefabName);
  // Two checks, because the name may be absent from the table or its entry may hold no definition.
  if (!definition || !*definition) return std::nullopt;
  return ItemOf(**definition);
}

std::string LevelZone(const GameRoot* root, const DrawnObject& object) {
  const GamePlace place(root);
  return LevelZoneOf(place.CurrentLevelId(), place.InADragonHouseArea(), object.GetBoard(), object);
}

std::string LevelZoneOf(const std::string& levelId, bool inDragonHouse, const Board* board, const DrawnObject& object) {
  // Outside the dragon house neither the board nor the position is read, so the level id comes
  // back unchanged.
  if (!inDragonHouse) return levelId;
  const platform::Vector2 at = object.DrawnObjectPosition2D();
  return QVAnalyticsHelper::DragonHomesLevelZone(levelId, DrawnObject::GetDragonHomesZone(board, at.x, at.y));
}

std::vector<QVAnalyticsHelper::RoomState> CollectRoomStates(const Board& board,
                                                            const std::function<std::int32_t(std::int32_t)>& moodPoints) {
  std::vector<QVAnalyticsHelper::RoomState> rooms;
  // Maps a zone id to its place in rooms. An index stays valid when push_back moves the vector's
  // elements; a pointer would not.
  std::unordered_map<std::int32_t, std::size_t> roomIndex;
  std::unordered_set<std::uint64_t> seen;
  // The map's zones by cell, read once: the map answers one cell by a walk of every zone's cells.
  // The first zone listing a cell wins, as in the map's own answer; 0 outside every zone.
  std::unordered_map<std::int64_t, std::int32_t> zoneOfCell;
  const auto key = [](std::int32_t x, std::int32_t y) {
    // Packs x into the high and y into the low 32 bits. The unsigned cast stops a negative y from
    // spreading its sign over x: (1, -1) gives 8589934591, where plain sign extension would give
    // -1 for any x.
    return (static_cast<std::int64_t>(x) << 32) | static_cast<std::uint32_t>(y);
  };
  // Without a map or zones the table stays empty and all objects land in zone 0. try_emplace
  // leaves an existing entry alone, so a cell met under zone 2 and later under zone 5 stays in 2;
  // plain assignment would make the last zone win.
  if (const MapData* map = board.GetMapData(); map && map->Zones)
    for (const auto& [index, cells] : *map->Zones)
      for (const auto& cell : cells) zoneOfCell.try_emplace(key(cell.X, cell.Y), index);
  for (const Cell* cell : board.AllCells()) {
    const DrawnObject* object = cell ? cell->Occupant() : nullptr;
    // Dead objects are left out here, while BoardStatistics skips just the dying ones.
    if (!object || object->IsDying() || object->Dead() || !seen.insert(object->GUID()).second) continue;
    const MatchObjectDefinition* definition =
        object->IsPlaceholder() && object->OriginalDefinition() ? object->OriginalDefinition() : object->Definition();
    const std::string prefab = definition ? definition->PrefabName : std::string();
    if (prefab.empty()) {
      ErrorReporting::RecordException("ArgumentNullException", "Value cannot be null. (Parameter 'prefabName')",
                                      ErrorKeys{{"parameter", "prefabName"}});
      continue;
    }
    const auto zoneFound = zoneOfCell.find(key(cell->XIndex(), cell->YIndex()));
    const std::int32_t zone = zoneFound == zoneOfCell.end() ? 0 : zoneFound->second;
    // rooms.size() is the index the new room will get, so the push must follow before anything
    // else is added. Objects in zones 3, 0, 3 give rooms 3 and 0, and the third object joins index
    // 0.
    const auto [found, added] = roomIndex.try_emplace(zone, rooms.size());
    if (added) rooms.push_back(QVAnalyticsHelper::RoomState{zone, {}, 0});
    const platform::Vector2 at = object->DrawnObjectPosition2D();
    rooms[found->second].objects.push_back(QVAnalyticsHelper::RoomObjectData{at.x, at.y, prefab});
  }
  // Filled after the walk, so the callback runs once per room and not once per object. Rooms
  // without a counted object are absent, and without a callback the points are 0.
  for (QVAnalyticsHelper::RoomState& room : rooms) room.moodPoints = moodPoints ? moodPoints(room.zoneId) : 0;
  return rooms;
}

AnalyticsStamina CurrentStamina() {
  return AnalyticsStamina{Monster::GetTotalWorkCapacity(), Monster::GetTotalRemainingWorkCapacity()};
}

std::optional<AnalyticsStamina> HomeLevelStamina(const GameRoot* root) {
  // An empty result keeps "not in a home area" apart from a home whose capacity is 0.
  if (!GamePlace(root).InAHomeArea()) return std::nullopt;
  return CurrentStamina();
}

void SendMergeEvents(const GameRoot* root, DrawnObject& leader, int numberOfInputs, int chainReactionDepth) {
  const MatchObjectDefinition* definition = leader.Definition();
  if (!definition) return;
  // Item and level are worked out once, so both events describe the merge alike.
  const AnalyticsItemDefinition item = ItemOf(*definition);
  const std::string level = LevelZone(root, leader);
  QVAnalyticsHelper::SendMergeEvent(level, item, numberOfInputs, chainReactionDepth, false);
  QVAnalyticsHelper::SendMergeEvent_OLD(level, item, static_cast<std::int64_t>(leader.GUID()), numberOfInputs,
                                        chainReactionDepth, HomeLevelStamina(root));
}

void SendUseEvents(const GameRoot* root, DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  if (!definition) return;
  const AnalyticsItemDefinition item = ItemOf(*definition);
  const std::string level = LevelZone(root, object);
  QVAnalyticsHelper::SendUseEvent(level, item, false);
  QVAnalyticsHelper::SendUseEvent_OLD(level, item, static_cast<std::int64_t>(object.GUID()), HomeLevelStamina(root));
}

void SendDestroyItemEvent(const GameRoot* root, DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  if (!definition) return;
  // Uses the bare level id: unlike merges and uses, no room is appended inside the dragon house.
  QVAnalyticsHelper::SendDestroyItemEvent(GamePlace(root).CurrentLevelId(), ItemOf(*definition),
                                          static_cast<std::int64_t>(object.GUID()));
}

void SendDiscoverEvent(const GameRoot* root, DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  if (!definition) return;
  QVAnalyticsHelper::SendDiscoverEvent(GamePlace(root).CurrentLevelId(), ItemOf(*definition),
                                       static_cast<std::int64_t>(object.GUID()));
}

void SendChestEvent(const GameRoot* root, std::string_view action, DrawnObject& chest) {
  const MatchObjectDefinition* definition = chest.Definition();
  const std::optional<AnalyticsItemDefinition> item =
      definition ? std::optional<AnalyticsItemDefinition>(ItemOf(*definition)) : std::nullopt;
  // The helper gets a pointer into the local item, which therefore has to live until this call
  // returns.
  QVAnalyticsHelper::SendChestEvent(std::string(action), GamePlace(root).CurrentLevelId(), item ? &*item : nullptr,
                                    SourceOf(chest.Source()), static_cast<std::int64_t>(chest.GUID()));
}

void SendBubbleFunnelEvent(std::string_view type, const std::vector<std::string>& contents, LootOrbSourceID source) {
  // The level left empty reports the current level's id (or "" outside one).
  QVAnalyticsHelper::SendBubbleFunnelEvent(std::string(type), contents, static_cast<std::int32_t>(source), {});
}

void SendCloudDungeonUnlockEvent(const GameRoot* root, std::string_view groupName, std::string_view keyPrefabName,
                                 std::uint64_t keyGuid) {
  const Level* level = root ? root->CurrentLevel() : nullptr;
  std::optional<std::string> eventName;
  // The hook may be unset, and a set hook may answer with no event; either way the name stays
  // empty and the unlock is still sent.
  if (root && root->LiveEvents().currentEvent)
    if (const std::optional<LiveEventInfo> event = root->LiveEvents().currentEvent()) eventName = event->EventName;
  const auto* key = MatchObjectDefinition::Definitions.Find(std::string(keyPrefabName));
  // An unknown key name gives a null item, but keyGuid is sent all the same.
  const std::optional<AnalyticsItemDefinition> item =
      key && *key ? std::optional<AnalyticsItemDefinition>(ItemOf(**key)) : std::nullopt;
  QVAnalyticsHelper::SendCloudDungeonUnlockEvent(std::string(groupName), item ? &*item : nullptr,
                                                 static_cast<std::int64_t>(keyGuid),
                                                 level ? std::optional<std::string>(level->ID()) : std::nullopt,
                                                 eventName);
}

}  // namespace ashvale::GameBoardAnalytics
