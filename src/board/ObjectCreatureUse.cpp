/*
 * Decides whether a board object counts towards the dragon house's mood, keeps that count
 * balanced, reports moves between its zones and plays the harvest and build effects. The flag
 * m_moodPointsCounted on the object ties adding and reducing together, so points go in once and
 * come out once. The functions take the object as a parameter and reach one another through
 * DrawnObject's members, which forward back here at the end of the file.
 */
#include "board/ObjectCreatureUse.h"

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

bool ObjectCreatureUse::ShouldCountMoodPoints(const DrawnObject& self) {
  // Icons and draw-only objects are pictures, not items in the house. The definition is tested
  // before it is used, so an object without one simply does not count.
  return self._matchState != MatchStateID::Icon && self._matchState != MatchStateID::DrawOnly && self.m_definition &&
         self.m_definition->HasMoodPoints() && self.Context().Game().InADragonHouseArea();
}

void ObjectCreatureUse::AddMoodPoints(DrawnObject& self) {
  // The flag makes repeated calls harmless: a second call before a reduction adds nothing.
  if (self.m_moodPointsCounted || !self.ShouldCountMoodPoints()) return;
  self.m_moodPointsCounted = true;
  self.Context().Services().AddMoodPoints(self);
}

void ObjectCreatureUse::ReduceMoodPoints(DrawnObject& self) {
  // Only the flag is asked, not ShouldCountMoodPoints: the object's state may have changed since
  // its points were added, and they must still be taken back.
  if (!self.m_moodPointsCounted) return;
  self.m_moodPointsCounted = false;
  self.Context().Services().ReduceMoodPoints(self);
}

std::optional<std::string> ObjectCreatureUse::GetDragonHomesZone(const Board* board, float worldX, float worldY) {
  const Cell* cell = board != nullptr ? board->GetCell(worldX, worldY) : nullptr;
  if (cell == nullptr) return std::nullopt;
  // Zone 3 gives "room3".
  return "room" + std::to_string(board->GetZoneIdFromCellCoordinates(cell->XIndex(), cell->YIndex()));
}

void ObjectCreatureUse::HandleMoodPointsChangeAnalytics(DrawnObject& self, const MetaCell* oldMetaCell,
                                                        const MetaCell* newMetaCell) {
  // A missing rectangle on either side means the object was placed or taken away rather than
  // moved, so there is no change of room to report.
  if (oldMetaCell == nullptr || newMetaCell == nullptr || !self.ShouldCountMoodPoints()) return;
  BoardServices& services = self.Context().Services();
  if (!services.GameStateIsInLevel()) return;
  const std::optional<std::string> previous =
      DrawnObject::GetDragonHomesZone(self.GetBoard(), oldMetaCell->Center().x, oldMetaCell->Center().y);
  const std::optional<std::string> current =
      DrawnObject::GetDragonHomesZone(self.GetBoard(), newMetaCell->Center().x, newMetaCell->Center().y);
  // Two positions without a zone compare equal and are not reported. If only one has a zone, the
  // event goes out with an empty string for the other.
  if (previous == current) return;
  services.SendMoodPointsChange("move_item", self.PrefabName(), previous.value_or(std::string()),
                                current.value_or(std::string()));
}

// ---------------------------------------------------------------------------------------------
// Creature activity effects

namespace {

constexpr float k_activityParticlesZPush = 0.5f;

void PlayActivity(DrawnObject& object, const char* particles, SoundBundleId swoop) {
  // Smaller z counts as nearer in GetDropTargetUnder too, so the particles sit just in front: an
  // object at z 10 gets them at 9.5.
  BoardPrefabs::CreateFromPrefabAt(particles, {object.X(), object.Y(), object.Z() - k_activityParticlesZPush});
  platform::GameObject& root = object.Root();
  AudioManager::PlayAt(swoop, SoundBundleMode::Random, &root, root.transform().position(), 0);
}

}  // namespace

void ObjectCreatureUse::ActivateHarvestVFX(DrawnObject& self) {
  PlayActivity(self, DrawnObject::k_harvestActivityParticles, SoundBundleId::SFX_Bundle_HarvestSwoop);
}

void ObjectCreatureUse::ActivateBuildVFX(DrawnObject& self) {
  PlayActivity(self, DrawnObject::k_buildActivityParticles, SoundBundleId::SFX_Bundle_BuildSwoop);
}

// DrawnObject's calls, kept under their names.

bool DrawnObject::ShouldCountMoodPoints() const {
  return ObjectCreatureUse::ShouldCountMoodPoints(*this);
}

void DrawnObject::AddMoodPoints() {
  ObjectCreatureUse::AddMoodPoints(*this);
}

void DrawnObject::ReduceMoodPoints() {
  ObjectCreatureUse::ReduceMoodPoints(*this);
}

std::optional<std::string> DrawnObject::GetDragonHomesZone(const Board* board, float worldX, float worldY) {
  return ObjectCreatureUse::GetDragonHomesZone(board, worldX, worldY);
}

void DrawnObject::HandleMoodPointsChangeAnalytics(const MetaCell* oldMetaCell, const MetaCell* newMetaCell) {
  ObjectCreatureUse::HandleMoodPointsChangeAnalytics(*this, oldMetaCell, newMetaCell);
}

void DrawnObject::ActivateHarvestVFX() {
  ObjectCreatureUse::ActivateHarvestVFX(*this);
}

void DrawnObject::ActivateBuildVFX() {
  ObjectCreatureUse::ActivateBuildVFX(*this);
}

}  // namespace ashvale
