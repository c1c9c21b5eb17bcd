/*
 * Holds the state of one board square and keeps its objects, the board and the scene in step as it
 * is occupied, vacated, killed and revived. SetOccupant and ClearOccupant change the occupant
 * together with the object's record of its cells and the board's copy. Deadening progress adds up
 * until MakeDead puts a death component on the cell; when that component reports revival,
 * CellReturnedToLife updates the board and the objects above. Dead() is read from the component,
 * so there is no separate flag to maintain. Neighbour links have to be set before walls and tufts
 * are built.
 */
#include "board/Cell.h"

#include <algorithm>
#include <cmath>

#include "board/BoardContext.h"
#include "board/BoardGrid.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeadLevel.h"
#include "board/OccupantCalls.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

constexpr const char* kRedHighlightTemplate = "Highlight_Red1x1";
constexpr const char* kKeyholePendingEffect = "ParticleRoot_KeyholePendingMatch";
constexpr const char* kTileDeadenedEffect = "ParticleRoot_TileDeadened";
constexpr const char* kDeadeningInProgressEffect = "ParticleRoot_TileDeadeningInProgress";
constexpr const char* kDeadeningMeterTemplate = "NGUI_InWorld_ProgressMeter_DeadeningTile";
constexpr const char* kAllLandHealedBanner = "Script/Banner_AllLandHealed";
constexpr float kDeadeningMeterHeight = 0.4f;

// The tolerance is 1e-6 up to magnitude 1 and grows with the values above that, so two values near
// zero still compare as equal.
bool Approximately(float a, float b) {
  return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

void DestroyObject(platform::Handle<platform::GameObject>& handle) {
  if (platform::GameObject* object = handle.Get()) object->engine().Destroy(object);
  handle.Reset();
}

// Makes an instance of the template under the attach point, at its local origin.
platform::Handle<platform::GameObject> CreateAttached(std::string_view templateName, platform::GameObject& locator) {
  platform::GameObject* created = BoardPrefabs::CreateFromPrefab(templateName);
  if (!created) return {};
  created->transform().SetParent(&locator.transform(), platform::Transform::Keep::LocalPosition);
  created->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  return created;
}

}  // namespace

// Ticks start off: Update has work only while a deadening meter is shown, so ShowDeadeningMeter
// and RemoveDeadeningMeter switch them on and off.
Cell::Cell() : Component(platform::Ticks::None) {}

Cell::~Cell() {
  if (m_occupant) occupant_calls::ForgetHoldingCell(*m_occupant, *this);
}

// ---------------------------------------------------------------------------------------------
// Set-up

void Cell::Initialize(BoardGrid& board, std::int32_t x, std::int32_t y, const TiledTile& tile, CellDecor forceDecor) {
  m_board = &board;
  m_xIndex = x;
  m_yIndex = y;
  // The half steps aim at the middle of the square: cell (2, 3) sits at grid point (2.5, 3.5).
  // World y is used for z as well, so depth follows it.
  const platform::Vector2 world = BoardGrid::MapGridToWorld(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
  transform().SetPosition({world.x, world.y, world.y});
  transform().SetParent(&board.transform(), platform::Transform::Keep::WorldPosition);
  IsDecor = tile.IsDecor || forceDecor == CellDecor::Force;
}

// Sets the indices alone. Without a board, Context() falls back to the defaults, occupancy is not
// mirrored and MakeDead logs an error and does nothing.
void Cell::Initialize(std::int32_t x, std::int32_t y) {
  m_xIndex = x;
  m_yIndex = y;
}

Component_FilledWithDeath* Cell::AddDeathOverlay() {
  if (Component_FilledWithDeath* death = m_deathComponent.Get()) return death;
  auto* death = gameObject().AddComponent<Component_FilledWithDeath>();
  m_deathComponent = death;
  return death;
}

void Cell::Start() {
  if (auto* death = gameObject().GetComponent<Component_FilledWithDeath>()) SubscribeToRevival(*death);
  // A meter can be up before Start runs; without ticks it would never time out.
  SetTicks(_mDeadeningMeter ? platform::Ticks::Update : platform::Ticks::None);
}

void Cell::OnDestroy() {
  // The callback is bound to this cell, so it must be taken off before the cell is gone.
  if (Component_FilledWithDeath* death = m_deathComponent.Get())
    death->RemoveRevivedListener(Component_FilledWithDeath::RevivedCallback::Bind<&Cell::CellReturnedToLife>(this));
  if (BoardGrid* board = m_board.Get()) board->ForgetCell(*this);
  if (_mDeadeningMeter) _mDeadeningMeter->DetachProgressBar();
  _mDeadeningMeter.reset();
}

void Cell::SubscribeToRevival(Component_FilledWithDeath& death) {
  // The listener list keeps a callback once, so a cell subscribed both at its start and when it dies
  // is told of its revival once.
  death.AddRevivedListener(Component_FilledWithDeath::RevivedCallback::Bind<&Cell::CellReturnedToLife>(this));
}

// ---------------------------------------------------------------------------------------------
// Walls and tufts

void Cell::InitWallsAndTufts() {
  // Both results are stored first so that a changed wall does not keep the tufts from being built.
  // Added or removed pieces change the set of renderers on the cell, hence the update when it is
  // dead.
  const bool wallsChanged = InitWalls();
  const bool tuftsChanged = InitTufts();
  if ((wallsChanged || tuftsChanged) && Dead()) DeathComponent()->UpdateRendererSetAndAlignVisuals();
}

// The result tells whether the wall changed, not whether there is one: a repeat call with the same
// neighbours returns false.
bool Cell::InitWalls() {
  platform::GameObject* locator = VerticalFaceLocator.Get();
  if (!locator) return false;
  // The left and down sides are the front edges of the skewed grid: the wall is the cliff face.
  if (!m_left || !m_down) {
    if (m_wall) return false;
    m_wall = CreateAttached(VerticalFacePrefabOverride ? *VerticalFacePrefabOverride : k_defaultWallTemplate, *locator);
    return static_cast<bool>(m_wall);
  }
  if (!m_wall) return false;
  DestroyObject(m_wall);
  return true;
}

bool Cell::InitTufts() {
  if (TuftLocators.size() != 4 || TuftPrefabs.size() != 4) return false;
  // This order has to match TuftLocators, TuftPrefabs and the side numbers of Tuft: 0 up, 1 right,
  // 2 down, 3 left.
  const std::array<const Cell*, 4> sides{m_up, m_right, m_down, m_left};
  bool changed = false;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const bool open = sides[i] == nullptr;
    if (open && !m_tufts[i]) {
      if (platform::GameObject* locator = TuftLocators[i].Get()) {
        m_tufts[i] = CreateAttached(TuftPrefabs[i], *locator);
        changed = changed || static_cast<bool>(m_tufts[i]);
      }
    } else if (!open && m_tufts[i]) {
      DestroyObject(m_tufts[i]);
      changed = true;
    }
  }
  return changed;
}

platform::GameObject* Cell::Tuft(int side) const {
  if (side < 0 || side >= static_cast<int>(m_tufts.size())) return nullptr;
  return m_tufts[static_cast<std::size_t>(side)].Get();
}

// ---------------------------------------------------------------------------------------------
// Occupancy tests

bool Cell::RefusesEntryOf(const DrawnObject& object) const {
  return IsDecor || Dead() || (IsLockedKeyhole() && !FitsKeyhole(object));
}

bool Cell::CanBeOccupiedBy(const DrawnObject& object) const {
  if (RefusesEntryOf(object)) return false;
  const DrawnObject* occupant = Occupant();
  return !occupant || occupant == &object;
}

bool Cell::CanBeOverlapOccupiedBy(const DrawnObject& object) const {
  if (RefusesEntryOf(object)) return false;
  if (const DrawnObject* occupant = Occupant()) {
    if (!occupant_calls::MayOverlap(*occupant, object)) return false;
  }
  const DrawnObject* overlap = OverlapOccupant();
  return !overlap || overlap == &object;
}

bool Cell::OccupantsCanBePushedOutAndOccupiedBy(const DrawnObject& pusher) const {
  // Stricter than CanBeOccupiedBy: a locked keyhole refuses here even an object that fits it.
  if (IsDecor || Dead() || IsLockedKeyhole()) return false;
  const DrawnObject* occupant = Occupant();
  if (!occupant || occupant == &pusher) return true;
  const BoardServices& services = Context().Services();
  if (services.IsDragonHome(occupant_calls::GUIDOf(*occupant)) && services.DragonHomeCount() == 1) return false;
  return occupant_calls::IsInADraggableState(*occupant);
}

bool Cell::OccupantsCanConsume(DrawnObject& pusher) const {
  DrawnObject* occupant = Occupant();
  return occupant && Context().Services().CanThrowIntoOccupantsWishingWell(*occupant, pusher);
}

bool Cell::TryOccupantConsume(DrawnObject& pusher) {
  DrawnObject* occupant = Occupant();
  if (!occupant) return false;
  BoardServices& services = Context().Services();
  return services.CanThrowIntoOccupantsWishingWell(*occupant, pusher) &&
         services.TryThrowIntoOccupantsWishingWell(*occupant, pusher);
}

// ---------------------------------------------------------------------------------------------
// Occupying and vacating

bool Cell::SetOccupant(DrawnObject& object) {
  // Fails without changing anything when the cell is taken, even by the same object; callers have
  // to clear the cell first.
  if (m_occupant) return false;
  m_occupant = &object;
  // The cell and the board's copy are updated before the calls out below, so code run by them
  // already finds the object here.
  MirrorOccupant();
  occupant_calls::AddHoldingCell(object, *this);
  // The effect's handle doubles as the mark that the pending unlock was announced, so the
  // silhouette is not told again while the effect lives.
  if (IsLockedKeyhole() && FitsKeyhole(object) && !m_pendingPlacementParticles) {
    m_pendingPlacementParticles = BoardPrefabs::CreateFromPrefabAt(kKeyholePendingEffect, {X(), Y(), 0.0f});
    SilhouetteUnlockPending();
  }
  if (BoardGrid* board = m_board.Get()) board->CellOccupied(*this);
  occupant_calls::TryAddDeathComponents(object);
  return true;
}

// The overlap slot is a separate one: the object gets no holding cell, the board is not told and
// the occupant grid is not changed.
bool Cell::SetOverlapOccupant(DrawnObject& object) {
  if (m_overlapOccupant) return false;
  m_overlapOccupant = occupant_calls::HandleTo(&object);
  return true;
}

void Cell::ClearOccupant() {
  // A handle instead of the plain pointer, in case the calls below destroy the object before
  // MatchOnDeadLand needs it.
  const platform::Handle<DrawnObject> previous = occupant_calls::HandleTo(m_occupant);
  if (m_occupant) occupant_calls::ForgetHoldingCell(*m_occupant, *this);
  m_occupant = nullptr;
  MirrorOccupant();
  // Read once before the board is told and the land heals, since InstantHeal can bring the cell to
  // life and change the answer.
  const bool dead = Dead();
  if (BoardGrid* board = m_board.Get()) board->CellVacated(*this, dead);
  if (dead) {
    DeathComponent()->InstantHeal(k_pointMultiplierForHealingDeadTileByPullingObjectFromIt);
    if (DrawnObject* old = previous.Get()) Context().Services().MatchOnDeadLand(*old);
  }
  TryRemovePendingKeyholeParticles();
}

void Cell::ClearOverlapOccupant() {
  m_overlapOccupant.Reset();
  TryRemovePendingKeyholeParticles();
}

void Cell::TryRemovePendingKeyholeParticles() {
  DestroyObject(m_pendingPlacementParticles);
  SilhouetteUnlockPendingEnded();
}

// ---------------------------------------------------------------------------------------------
// Red highlight

void Cell::HighlightRed() {
  if (!m_redHighlight) {
    m_redHighlight = BoardPrefabs::CreateFromPrefabAt(kRedHighlightTemplate, transform().position());
    if (!m_redHighlight) return;
  }
  if (!m_redHighlight->activeSelf()) m_redHighlight->SetActive(true);
}

void Cell::Unhighlight() {
  if (m_redHighlight && m_redHighlight->activeSelf()) m_redHighlight->SetActive(false);
}

bool Cell::HighlightedRed() const {
  return m_redHighlight && m_redHighlight->activeSelf();
}

// ---------------------------------------------------------------------------------------------
// Deadening

void Cell::AddDeadeningProgress(float percentTowardDead, std::int32_t maxPossibleDeadLevel) {
  if (Dead()) return;
  // The progress is never reset: a revived cell that an enemy killed dies at the next addition.
  m_deadeningProgressPercent += percentTowardDead;
  // Two additions of 0.5 reach 1.0 and kill the cell; after the first one the meter is shown for
  // 0.5.
  if (m_deadeningProgressPercent >= 1.0f) {
    MakeDead(Globals::RandomInt(1, maxPossibleDeadLevel));
  } else {
    ShowDeadeningMeter();
  }
}

void Cell::ShowDeadeningMeter() {
  // Restarted on each call, also when the meter is already up, so the meter times out only after a
  // pause of this length between additions.
  m_deadeningMeterTimeOutTimer = k_deadingMeterTimout;
  if (_mDeadeningMeter) return;
  _mDeadeningMeter = Context().Services().AttachProgressMeter(gameObject(), kDeadeningMeterTemplate,
                                                                  kDeadeningMeterHeight, LabelSearch::On);
  // Without a meter the ticks stay off and no particles are added, since RemoveDeadeningMeter
  // would return early and never take them away.
  if (!_mDeadeningMeter) return;
  SetTicks(platform::Ticks::Update);
  Context().Services().AddLoopedParticlesTo(kDeadeningInProgressEffect, gameObject(), UniqueCellID());
}

void Cell::Update() {
  if (!_mDeadeningMeter) return;
  if (!Approximately(_mDeadeningMeter->Value(), m_deadeningProgressPercent))
    _mDeadeningMeter->SetValue(m_deadeningProgressPercent);
  if (m_deadeningMeterTimeOutTimer) {
    *m_deadeningMeterTimeOutTimer -= engine().clock().deltaTime();
    if (*m_deadeningMeterTimeOutTimer <= 0.0f) RemoveDeadeningMeter();
  }
}

void Cell::RemoveDeadeningMeter() {
  // MakeDead calls this whether or not a meter is up. The progress itself is left as it is.
  if (!_mDeadeningMeter) return;
  _mDeadeningMeter->DetachProgressBar();
  _mDeadeningMeter.reset();
  SetTicks(platform::Ticks::None);
  m_deadeningMeterTimeOutTimer.reset();
  Context().Services().RemoveLoopedParticlesFrom(kDeadeningInProgressEffect, gameObject(), UniqueCellID());
}

// ---------------------------------------------------------------------------------------------
// Death and revival

void Cell::MakeDead(std::int32_t deadLevel) {
  // A cell carries one dead land at a time; killing it again would stack a second one on it.
  if (Dead()) return;
  BoardGrid* board = m_board.Get();
  if (!board) {
    platform::EngineLog::LogError(UniqueCellID() + " cannot die: it belongs to no board.");
    return;
  }
  // Adding the death component also subscribes this cell to its revival.
  Component_FilledWithDeath* death = board->AddDeathComponentToCell(*this);
  death->InitDeadLevel(std::min(deadLevel, DeadLevel::s_MaxDeadLevel), gameObject(), RevivalScore::Give);

  if (DrawnObject* occupant = Occupant()) occupant_calls::TryAddDeathComponents(*occupant);
  for (DrawnObject* object : GetOffGridObjectsAboveMe()) occupant_calls::TryAddDeathComponents(*object);

  BoardServices& services = Context().Services();
  services.PlaySoundAt(BoardSoundId::SFX_TileKilled, &gameObject(), transform().position());
  services.ShakeCameraLandKilled();
  BoardPrefabs::CreateFromPrefabAt(kTileDeadenedEffect, transform().position());

  RemoveDeadeningMeter();
  board->TryAddLevelDyingVFX();

  if (IsLockedKeyhole()) SilhouetteLandDied();
  // Asked last, when this cell already counts as dead, so that the death of the last living cell
  // is reported as defeat.
  if (board->NoLivingCellLeft()) services.Defeated();
}

// Gives the cell the look of dead land without the board, the sounds or the defeat test. IsDecor
// then keeps objects out and keeps this death out of the save record.
void Cell::FakeDead(std::int32_t deadLevel) {
  Component_FilledWithDeath* death = DeathComponent();
  if (!death || death->Destroyed()) death = gameObject().AddComponent<Component_FilledWithDeath>();
  m_deathComponent = death;
  death->FakeDeath(deadLevel, gameObject());
  IsDecor = true;
}

void Cell::TryInstantHeal() {
  if (Dead()) DeathComponent()->InstantHeal(1.0f);
}

bool Cell::TryInfiniteHeal() {
  if (!Dead()) return false;
  DeathComponent()->HitByInfiniteHeal();
  return true;
}

bool Cell::TryInfiniteHealNeighbors() {
  bool hit = false;
  // No early exit: each dead neighbour is hit. A null link marks a side without a neighbour.
  for (Cell* neighbour : {m_left, m_right, m_up, m_down})
    if (neighbour && neighbour->TryInfiniteHeal()) hit = true;
  return hit;
}

// Missing neighbours do not count as living, so a corner cell whose two neighbours are dead gives
// false.
bool Cell::HasAnyLivingNeighbors() const {
  for (const Cell* neighbour : {m_left, m_right, m_up, m_down})
    if (neighbour && !neighbour->Dead()) return true;
  return false;
}

void Cell::CellReturnedToLife() {
  BoardGrid* board = m_board.Get();
  BoardServices& services = Context().Services();
  // Comes before the test for remaining dead cells, so that the board can take this one off its
  // books first.
  if (board) board->CellRevived(*this);
  m_deathComponent.Reset();

  // Dead land still under fog holds back the all-healed message. Outside a running level the
  // services are told, but no banner or sound is played.
  if (board && !board->HasDeadCells() && !AnyFoggedCellDead(*board->Whole())) {
    services.AllLandHealed();
    if (services.IsLevelPlaying()) {
      services.ShowBanner(kAllLandHealedBanner);
      services.PlaySound(BoardSoundId::SFX_AllLandHealed);
    }
  }

  DrawnObject* occupant = Occupant();
  if (occupant) {
    occupant_calls::TryRemoveDeathComponents(*occupant);
  } else if (board) {
    board->CellRevivedEmpty(*this);
  }

  if (IsLockedKeyhole()) SilhouetteLandRevived();
  for (DrawnObject* object : GetOffGridObjectsAboveMe()) occupant_calls::TryRemoveDeathComponents(*object);

  services.PlaySoundAt(BoardSoundId::SFX_ReviveDeadLand, nullptr, transform().position());
  services.HealLandCell();

  for (Cell* neighbour : {m_left, m_right, m_up, m_down}) {
    if (!neighbour) continue;
    DrawnObject* other = neighbour->Occupant();
    // An object spread over several cells can also lie on a neighbour; it was dealt with above as
    // the occupant and is not told again.
    if (other && other != occupant) occupant_calls::NeighborCellJustRevived(*other, *this);
  }
}

// Can return a component that is already destroyed, when there is no other; callers that need dead
// land in force ask Dead() first. Among several, the first one not destroyed wins: of {destroyed,
// alive} it picks the second. The pick is cached, and looked up afresh once it is destroyed.
Component_FilledWithDeath* Cell::DeathComponent() const {
  if (Component_FilledWithDeath* cached = m_deathComponent.Get(); cached && !cached->Destroyed()) return cached;
  // Dead land that has just returned to life stays on the scene object until the end of the frame;
  // land put down again in the same frame is the one that counts.
  Component_FilledWithDeath* found = nullptr;
  for (Component_FilledWithDeath* death : gameObject().GetComponents<Component_FilledWithDeath>()) {
    found = death;
    if (!death->Destroyed()) break;
  }
  m_deathComponent = found;
  return found;
}

bool Cell::Dead() const {
  const Component_FilledWithDeath* death = DeathComponent();
  return death && !death->Destroyed();
}

// ---------------------------------------------------------------------------------------------
// Objects over the cell

bool Cell::ContainsPoint(const platform::Vector3& worldPoint) const {
  const platform::Vector2 grid = BoardGrid::MapWorldToGrid(worldPoint.x, worldPoint.y);
  // The casts cut toward zero, so without this test a grid x of -0.5 would count as column 0.
  if (grid.x < 0.0f || grid.y < 0.0f) return false;
  return static_cast<std::int32_t>(grid.x) == m_xIndex && static_cast<std::int32_t>(grid.y) == m_yIndex;
}

// Walks the entire list of off-grid objects on each call. The result is a separate vector, so
// callers can loop over it while the registry changes.
std::vector<DrawnObject*> Cell::GetOffGridObjectsAboveMe() const {
  std::vector<DrawnObject*> above;
  for (const auto& handle : Context().Registries().OffGridObjects()) {
    DrawnObject* object = handle.Get();
    if (object && ContainsPoint(occupant_calls::RootPosition(*object))) above.push_back(object);
  }
  return above;
}

// ---------------------------------------------------------------------------------------------
// Saving and loading

SaveData_Cell Cell::GetSaveDataObject() const {
  SaveData_Cell record;
  record.m_xIndex = m_xIndex;
  record.m_yIndex = m_yIndex;
  // Decor cells are never saved as dead, which leaves out the land FakeDead made. The occupant is
  // not part of the record.
  if (!IsDecor) {
    if (const Component_FilledWithDeath* death = DeathComponent(); death && death->DeadEnoughToSave()) {
      record.m_exists_deathComponent = true;
      record.m_deathSaveData = death->GetSaveDataObject();
    }
  }
  if (IsKeyhole) {
    record.m_isKeyhole = true;
    record.m_isUnlocked = IsUnlocked;
    record.m_keyedFogGroupIdName = FogGroupIDName(KeyedFogGroupId);
    if (KeyObjectDefinition) record.m_keyObjectPrefabName = KeyObjectDefinition->PrefabName;
  }
  return record;
}

void Cell::InitFromLoadedData(const SaveData_Cell& record) {
  if (record.m_exists_deathComponent) {
    if (BoardGrid* board = m_board.Get()) {
      board->AddDeathComponentToCell(*this)->InitFromSave(record.m_deathSaveData, gameObject());
    } else {
      platform::EngineLog::LogError(UniqueCellID() + " cannot load its dead land: it belongs to no board.");
    }
  }
  // A record without a keyhole leaves the cell's keyhole fields untouched; it does not turn a
  // keyhole off.
  if (record.m_isKeyhole) {
    IsKeyhole = true;
    IsUnlocked = record.m_isUnlocked;
    KeyedFogGroupId = record.m_keyedFogGroupIdName ? ParseFogGroupID(*record.m_keyedFogGroupIdName) : FogGroupID::NONE;
    // A name that names no definition leaves the keyhole without a key: no object fits it.
    KeyObjectDefinition.reset();
    if (record.m_keyObjectPrefabName)
      KeyObjectDefinition = Context().Definitions()[*record.m_keyObjectPrefabName];
  }
}

// ---------------------------------------------------------------------------------------------
// Properties

float Cell::X() const {
  return transform().position().x;
}
float Cell::Y() const {
  return transform().position().y;
}

// Also the key of the looped particles, so the indices must not change while a deadening meter is
// up, or the removal would ask for another key.
std::string Cell::UniqueCellID() const {
  return "Cell[" + std::to_string(m_xIndex) + "," + std::to_string(m_yIndex) + "]";
}

std::string Cell::ToString() const {
  std::string text = "Cell: [" + std::to_string(m_xIndex) + ", " + std::to_string(m_yIndex) + "] (";
  if (const DrawnObject* occupant = Occupant()) {
    text += occupant_calls::Describe(*occupant) + ")";
  } else {
    text += "empty)";
  }
  return text;
}

// The order right, left, down, up differs from that of the tufts. Walls and tufts are not rebuilt
// here; InitWallsAndTufts has to run afterwards to follow the new links.
void Cell::SetConnections(Cell* right, Cell* left, Cell* down, Cell* up) {
  m_right = right;
  m_left = left;
  m_down = down;
  m_up = up;
  if (BoardGrid* board = m_board.Get()) board->MirrorLinks(m_xIndex, m_yIndex);
}

// Has to follow each change of m_occupant, or the board's occupant grid goes stale. The overlap
// occupant is not mirrored.
void Cell::MirrorOccupant() const {
  if (BoardGrid* board = m_board.Get()) board->m_occupantGrid.SetOccupant(*this, m_xIndex, m_yIndex, m_occupant);
}

Board* Cell::OwnerBoard() const {
  const BoardGrid* board = m_board.Get();
  return board ? board->Whole() : nullptr;
}

const BoardContext& Cell::Context() const {
  const BoardGrid* board = m_board.Get();
  return board ? board->Context() : BoardContext::Defaults();
}

FogGroupID Cell::FogGroup() const {
  const BoardGrid* board = m_board.Get();
  return board ? board->FogGroupAt(m_xIndex, m_yIndex) : FogGroupID::NONE;
}

}  // namespace ashvale
