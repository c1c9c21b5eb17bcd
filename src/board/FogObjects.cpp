// The fog object made for each fogged cell, joined to its group's fog area: a fog piece (a few of
// them animated), or in the dragon house a cell of dead ground.

#include <cstdint>
#include <string>
#include <string_view>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/Cell.h"
#include "board/Component_BaseAnimTween.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Dragon-house fog shows its land dead at this level, without simulating it.
constexpr std::int32_t k_dragonHouseFogDeadLevel = 7;

}  // namespace

void FogMap::CreateFogObject(std::int32_t x, std::int32_t y, bool animate) {
  const FogGroupID group = GetFogGroupId(x, y);
  if (Context().Game().InADragonHouseArea()) {
    const TiledTile* ground = m_map.Ground.At(x, y);
    if (!ground) {
      platform::EngineLog::LogError(TextFormat::Format(
          "Level data has fog at [{0},{1}] but no ground tile! This is unsupported in DragonHome levels.",
          {std::to_string(x), std::to_string(y)}));
      return;
    }
    platform::GameObject* object = BoardPrefabs::CreateFromPrefab(ground->PrefabName);
    if (!object) return;
    if (Cell* cell = object->GetComponent<Cell>()) {
      cell->Initialize(*m_board, x, y, *ground, CellDecor::FromTile);
      cell->FakeDead(k_dragonHouseFogDeadLevel);
    }
    JoinFogArea(x, y, *object, nullptr);
    return;
  }

  const FogGoalKind kind = GetFogGoalId(group);
  const std::string_view templateName = FogObjectTemplate(kind);
  if (templateName.empty()) {
    // The map and the level's goals belong together; a group without a fitting goal is reported once
    // and keeps its land closed.
    if (m_reportedGroups.insert(group).second)
      platform::EngineLog::LogWarning("Level map '" + m_map.m_mapName + "': the fog group " + FogGroupIDName(group) +
                                      " has no fog goal of a fog kind; its cells stay fogged.");
    return;
  }
  DrawnObject* fog = DrawnObject::Create(*m_board->Whole(), templateName, ItemSource::Untracked);
  if (!fog) return;
  if (auto definition = Context().Definitions()[std::string(templateName)]) definition->IsFog = true;
  fog->SetRootPosition(Board::MapGridToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
  // Fog templates carry their idle switched off; the animated few get it back.
  if (animate)
    for (Component_BaseAnimTween* idle :
         fog->Root().GetComponentsInChildren<Component_BaseAnimTween>(platform::IncludeInactive::Yes))
      idle->EnableAnim();
  JoinFogArea(x, y, fog->Root(), fog);
}

}  // namespace ashvale
