/*
 * Adds the saved arcane level, the chest's prefab name and the analytics form of the source to a
 * chest event, then hands it to the analytics helper.
 */
#include "features/arcadia/ArcadiaChestAnalytics.h"

#include <cstdint>

#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "game/GameBoardAnalytics.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

void SendArcaneChestEvent(const std::string& type, const MatchObjectDefinition* chest, const ItemSource& source,
                          const std::vector<std::string>* droppedLoots) {
  const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  const std::int32_t level = save ? save->CurrentArcaneLevel() : 0;
  // A null chest sends an empty name, since there is no definition to read one from; droppedLoots
  // goes on as the pointer received.
  QVAnalyticsHelper::SendArcadiaChestEvent(type, chest ? std::string(chest->PrefabName) : std::string(), level,
                                           GameBoardAnalytics::SourceOf(source), droppedLoots);
}

}  // namespace ashvale
