/*
 * Books a drawn object's mood points with the board services, reports its moves between
 * dragon-house zones, and starts the particles and sound of harvesting and building. A flag on the
 * object pairs each booking with one withdrawal, so repeated calls change nothing. The zone report
 * turns the centres of the old and new meta cells into room names and sends them only when they
 * differ.
 */
#include <optional>
#include <string>

#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// Dragon-house mood points

bool DrawnObject::ShouldCountMoodPoints() const {
  return _matchState != MatchStateID::Icon && _matchState != MatchStateID::DrawOnly && m_definition &&
         m_definition->HasMoodPoints() && Context().Game().InADragonHouseArea();
}

void DrawnObject::AddMoodPoints() {
  if (m_moodPointsCounted || !ShouldCountMoodPoints()) return;
  // Set before the service call, so a second call, even one made from inside the service, stops at
  // the guard above.
  m_moodPointsCounted = true;
  Context().Services().AddMoodPoints(*this);
}

void DrawnObject::ReduceMoodPoints() {
  // Tests only the flag, not ShouldCountMoodPoints: an object that has since become DrawOnly must
  // still give back what it added.
  if (!m_moodPointsCounted) return;
  m_moodPointsCounted = false;
  Context().Services().ReduceMoodPoints(*this);
}

std::optional<std::string> DrawnObject::GetDragonHomesZone(const Board* board, float worldX, float worldY) {
  const Cell* cell = board != nullptr ? board->GetCell(worldX, worldY) : nullptr;
  if (cell == nullptr) return std::nullopt;
  return "room" + std::to_string(board->GetZoneIdFromCellCoordinates(cell->XIndex(), cell->YIndex()));
}

void DrawnObject::HandleMoodPointsChangeAnalytics(const MetaCell* oldMetaCell, const MetaCell* newMetaCell) {
  if (oldMetaCell == nullptr || newMetaCell == nullptr || !ShouldCountMoodPoints()) return;
  BoardServices& services = Context().Services();
  if (!services.GameStateIsInLevel()) return;
  const std::optional<std::string> previous = GetDragonHomesZone(GetBoard(), oldMetaCell->Center().x, oldMetaCell->Center().y);
  const std::optional<std::string> current = GetDragonHomesZone(GetBoard(), newMetaCell->Center().x, newMetaCell->Center().y);
  // Two points without a cell compare equal and send nothing; a move from "room3" to no cell is
  // sent with an empty string as the new zone.
  if (previous == current) return;
  services.SendMoodPointsChange("move_item", PrefabName(), previous.value_or(std::string()),
                                current.value_or(std::string()));
}

// ---------------------------------------------------------------------------------------------
// Creature activity effects

namespace {

constexpr float k_activityParticlesZPush = 0.5f;

void PlayActivity(DrawnObject& object, const char* particles, SoundBundleId swoop) {
  // An object at depth 2 gets its particles at 1.5.
  BoardPrefabs::CreateFromPrefabAt(particles, {object.X(), object.Y(), object.Z() - k_activityParticlesZPush});
  platform::GameObject& root = object.Root();
  AudioManager::PlayAt(swoop, SoundBundleMode::Random, &root, root.transform().position(), 0);
}

}  // namespace

void DrawnObject::ActivateHarvestVFX() {
  PlayActivity(*this, k_harvestActivityParticles, SoundBundleId::SFX_Bundle_HarvestSwoop);
}

void DrawnObject::ActivateBuildVFX() {
  PlayActivity(*this, k_buildActivityParticles, SoundBundleId::SFX_Bundle_BuildSwoop);
}

}  // namespace ashvale
