#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/data/LootOrbSourceID.h"
#include "platform/engine/Object.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

class Board;
class DrawnObject;
class GameRoot;
class MatchObjectDefinition;
struct ItemSource;

// The board's analytics as the game reports them: what the events read of a definition, an
// object's source, the level and the creatures, and the events the board's services send.
namespace GameBoardAnalytics {

AnalyticsItemDefinition ItemOf(const MatchObjectDefinition& definition);
AnalyticsItemSource SourceOf(const ItemSource& source);
// The objects on the board's cells (each once, a placeholder by its original's template name) and
// the templates inside the off-grid loot orbs, counted by template name; without a board only the
// orbs. A missing template name or definition goes to the error reporter and is not counted.
using ItemCounts = std::map<std::string, std::int32_t>;
void BoardStatistics(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList,
                     ItemCounts& items, ItemCounts& bubbles);
// "dh_item_list" of the house's board.
void SendDragonHouseItemList(const Board& board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList);
// The definition of a template name as the item fields read it; none for an unknown name.
std::optional<AnalyticsItemDefinition> ItemNamed(const std::string& prefabName);
// The level a merge or use of the object counts under: the current level's id, inside the dragon
// house followed by "_" and the room at the object's position.
std::string LevelZone(const GameRoot* root, const DrawnObject& object);
std::string LevelZoneOf(const std::string& levelId, bool inDragonHouse, const Board* board, const DrawnObject& object);
// The rooms of the board for the room-state event: each living object once (a large object counts
// in the zone of its first cell met), by its template name (a placeholder's by the original's),
// rooms in the order first met, each with its mood points. An object without a template name is
// reported to the error reporter and left out.
std::vector<QVAnalyticsHelper::RoomState> CollectRoomStates(const Board& board,
                                                            const std::function<std::int32_t(std::int32_t)>& moodPoints);
// The creatures' work capacity now, in a home area only; none elsewhere.
std::optional<AnalyticsStamina> HomeLevelStamina(const GameRoot* root);
AnalyticsStamina CurrentStamina();

// A merge: the batched "merge_v2" entry and the legacy "merge".
void SendMergeEvents(const GameRoot* root, DrawnObject& leader, int numberOfInputs, int chainReactionDepth);
// A use: the batched "use_v2" entry and the legacy "use".
void SendUseEvents(const GameRoot* root, DrawnObject& object);
void SendDestroyItemEvent(const GameRoot* root, DrawnObject& object);
void SendDiscoverEvent(const GameRoot* root, DrawnObject& object);
// "chest" with the step ("unlock", "get", "sell", "destroy").
void SendChestEvent(const GameRoot* root, std::string_view action, DrawnObject& chest);
void SendBubbleFunnelEvent(std::string_view type, const std::vector<std::string>& contents, LootOrbSourceID source);
// "cloud_unlock" with the current level and live event.
void SendCloudDungeonUnlockEvent(const GameRoot* root, std::string_view groupName, std::string_view keyPrefabName,
                                 std::uint64_t keyGuid);

}  // namespace GameBoardAnalytics

}  // namespace ashvale
