/*
 * Turns a saved camp into a still scene with a few wandering dragons. LoadCamp reads the fog and
 * dead land out of the save, lays the tiles, links the cells, then adds fog markers, objects and
 * dragons and sets the camera. Objects are built from their full templates and then stripped of
 * behaviour, so they only draw. The grid in ground has to be complete before cells are linked, and
 * visibleIndices before dragons ask for a destination. The save records are used through plain
 * pointers, so friendCampData and _monsterData must outlive each pass.
 */
#include "features/friendcamp/QVCamp.h"

#include <algorithm>
#include <utility>

#include "app/QVUserModel.h"
#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "board/Cell.h"
#include "board/Component_FilledWithDeath.h"
#include "board/Component_ObjectContainer.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_Monster.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "core/Rarity.h"
#include "features/friendcamp/QVFriendCamp.h"
#include "game/CameraManager.h"
#include "game/Goal.h"
#include "game/InputManager.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/SaveData_Camera.h"
#include "game/SaveData_Level.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// First level of the high group: level 4 still counts as low, level 5 as high.
constexpr std::int32_t kHighItemLevel = 5;

// What draws stays on a still picture (its renderers and its dead look); every behaviour goes.
bool IsPicturePart(const platform::Component& component) {
  return dynamic_cast<const platform::Renderer*>(&component) != nullptr ||
         dynamic_cast<const Component_FilledWithDeath*>(&component) != nullptr;
}

// Calls use with the first sprite of a copy of the template (none without one); the copy goes at once.
void WithTemplateSprite(platform::Engine& engine, const std::string& templateName,
                        const std::function<void(const platform::SpriteRenderer*)>& use) {
  // The holder is inactive, so the copy beneath it isn't shown. Destroying the holder takes the
  // copy along, which makes the sprite passed to use valid only during that call.
  platform::GameObject* holder = engine.CreateGameObject("FriendCampSpriteSource");
  holder->SetActive(false);
  platform::GameObject* copy = PrefabDB::Instantiate(templateName, &holder->transform());
  use(copy ? copy->GetComponentInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes) : nullptr);
  engine.DestroyImmediate(holder);
}

template <class T>
void Shuffle(std::vector<T>& list, std::mt19937& rng) {
  // Fisher-Yates from the last element down.
  for (std::size_t i = list.size(); i > 1; --i) {
    // Both ends are included, so an element may stay in place. With four elements the first pick
    // is from 0 to 3 and the swap is with index 3; lists of zero or one element skip the loop.
    std::uniform_int_distribution<std::size_t> pick(0, i - 1);
    std::swap(list[i - 1], list[pick(rng)]);
  }
}

}  // namespace

// Maps the goal kind of a fog area to its marker template. The three premium kinds share one
// template, and a kind that isn't listed gets no marker.
const std::map<GameActionTypeID, std::string>& QVCamp::FogMarkerTemplates() {
  static const std::map<GameActionTypeID, std::string> table{
      {GameActionTypeID::PremiumLand, "Fog_Gold"},
      {GameActionTypeID::PremiumLand2, "Fog_Gold"},
      {GameActionTypeID::PremiumLand3, "Fog_Gold"},
      {GameActionTypeID::DragonPower, "Fog_Purple"},
  };
  return table;
}

QVCamp::QVCamp() : Component(platform::Ticks::None) { s_instance = this; }

// The instance is cleared here and in OnDestroy, whichever comes first, and only if it is still
// this one, so an old camp can't unregister a newer one.
QVCamp::~QVCamp() {
  if (s_instance == this) s_instance = nullptr;
}

void QVCamp::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

// Loads a visit in a fixed order: fog and death grids, tiles, links, markers, objects, dragons,
// camera. Without a map or a level it logs an error and skips the land, but still places dragons,
// sets the camera, enables itself and reports the visit.
void QVCamp::LoadCamp(std::shared_ptr<QVUserModel> visitedUser, std::shared_ptr<QVFriendCamp> campData,
                      InputManager& input) {
  user = std::move(visitedUser);
  friendCampData = std::move(campData);
  m_counts = {};
  visibleIndices.clear();
  foggedIndices.clear();
  const MapData* map = friendCampData ? friendCampData->map.get() : nullptr;
  const SaveData_Level* level = friendCampData ? friendCampData->level.get() : nullptr;
  _monsterData = friendCampData ? friendCampData->monsters : nullptr;
  if (!map || !level) {
    platform::EngineLog::LogError("Friend camp: the camp has no map or no level file; nothing is shown");
  } else {
    const QVIndex dimensions{map->m_widthInCells, map->m_heightInCells};
    // The owner's fog: an index is fogged where the saved fog map holds a group there.
    QVGrid<std::int32_t> fogGroups(dimensions);
    // Null when the save has no fog map; the whole camp is then clear.
    const SaveData_FogMap* savedFog =
        level->m_boardData.m_fogMapData ? &*level->m_boardData.m_fogMapData : nullptr;
    // The saved table goes by column first, then by row, and may be smaller than the map. Indices
    // outside it count as group 0, which means no fog: with 38 saved columns on a map 40 wide,
    // columns 38 and 39 are clear.
    fogGroups.Init([savedFog](QVIndex index) {
      if (!savedFog) return 0;
      const auto& columns = savedFog->m_fogGroupIDMap;
      if (index.x < 0 || static_cast<std::size_t>(index.x) >= columns.size()) return 0;
      const auto& column = columns[static_cast<std::size_t>(index.x)];
      if (index.y < 0 || static_cast<std::size_t>(index.y) >= column.size()) return 0;
      return static_cast<std::int32_t>(column[static_cast<std::size_t>(index.y)]);
    });
    QVGrid<bool> fogged(dimensions);
    fogged.Init([&fogGroups](QVIndex index) { return fogGroups.Get(index) != 0; });
    // The owner's dead land.
    QVGrid<bool> dead(dimensions);
    QVGrid<const SaveData_DeathComponent*> deathRecords(dimensions);
    for (const SaveData_Cell& cell : level->m_boardData.m_cellsData) {
      // The flag and the record are set as a pair, so a dead index also has its record. The
      // pointers lead into the level's cells, which stay alive through friendCampData.
      if (!cell.m_exists_deathComponent) continue;
      dead.Set(QVIndex{cell.m_xIndex, cell.m_yIndex}, true);
      deathRecords.Set(QVIndex{cell.m_xIndex, cell.m_yIndex}, &cell.m_deathSaveData);
    }
    // All tiles are laid before the pass below, because SetConnections looks up neighbours in
    // ground; linking while laying would miss the cells still to come.
    LoadTiles(dimensions, fogged);
    ground.Enumerate([&](QVIndex index, Cell* cell) {
      // Null where the map has no tile, where fog covers it, or where the template made no cell.
      if (!cell) return;
      cell->Initialize(index.x, index.y);
      SetConnections(*cell, index);
      cell->InitWallsAndTufts();
      if (dead.Get(index)) {
        Component_FilledWithDeath* death = cell->AddDeathOverlay();
        if (const SaveData_DeathComponent* record = deathRecords.Get(index)) death->InitFromSave(*record, cell->gameObject());
      }
      // Only cells that exist and are clear get in, so dragons are never sent to fogged or empty
      // land.
      visibleIndices.push_back(index);
    });
    LoadFogMarkers(fogged, fogGroups);
    LoadObjects();
  }
  // Outside the branch above: a camp without land can still have dragons, whose destinations then
  // fall back to the camp's own position.
  SpawnHeadlessDragons();

  // The camera over the camp: no dragging of objects, the camp's own start and zoom limits.
  input.allowDrag = false;
  if (CameraManager* camera = CameraManager::Instance()) {
    SaveData_Camera record;
    record.m_position = kCameraPosition;
    record.m_orthographicSize = kCameraSize;
    camera->InitFromSaveData(record);
    camera->zoomMin = 1.0f;
    camera->zoomMax = 12.0f;
    camera->LockedToHorizontal = false;
    camera->isLocked = false;
    // Set before the zoom and bounds checks below, which would otherwise work with the previous
    // limits. Without a map the camera keeps the bounds it had.
    if (map) camera->bounds = GetBounds(QVIndex{map->m_widthInCells, map->m_heightInCells});
    camera->CheckForZoom();
    camera->StayInBounds();
  }
  // The scene builder adds this component disabled; from here on it is on.
  SetEnabled(true);
  platform::EngineLog::Log("Friend camp: " + std::to_string(m_counts.tiles) + " tiles, " +
                           std::to_string(m_counts.markers) + " fog markers, " + std::to_string(m_counts.objects) +
                           " objects (" + std::to_string(m_counts.skippedObjects) + " skipped), " +
                           std::to_string(m_counts.dragons) + " dragons");
  AudioManager::Play(SoundClipId::SFX_Moon_RewardObtained);
  // Sent without a user too, with both texts empty.
  QVAnalyticsHelper::SendFriendsEvent("visit", user ? user->NimbrelId : std::string(),
                                      user ? user->Tag : std::string());
}

// The half step moves from a cell's corner to its middle before the projection: index (3, 4) is
// projected from (3.5, 4.5).
platform::Vector3 QVCamp::GetCenterPosition(QVIndex index) const {
  return iso.GetPosition3D(platform::Vector2{static_cast<float>(index.x) + 0.5f, static_cast<float>(index.y) + 0.5f});
}

// Makes a cell for each tile that is not fogged and leaves null elsewhere. The table is ordered by
// row first, [y][x], the reverse of the saved fog map's [x][y]; swapping the two would mirror the
// camp or run past the end on a map that isn't square.
void QVCamp::LoadTiles(QVIndex dimensions, const QVGrid<bool>& fogged) {
  const MapData& map = *friendCampData->map;
  QVGrid<Cell*>::Table table(static_cast<std::size_t>(dimensions.y),
                             std::vector<Cell*>(static_cast<std::size_t>(dimensions.x), nullptr));
  for (std::int32_t x = 0; x < dimensions.x; ++x) {
    for (std::int32_t y = 0; y < dimensions.y; ++y) {
      const TiledTile* tile = map.Ground.At(x, y);
      if (!tile || fogged.Get(QVIndex{x, y})) continue;
      if (Cell* cell = LoadTile(tile->PrefabName, QVIndex{x, y}))
        table[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = cell;
    }
  }
  ground = QVGrid<Cell*>(std::move(table));
}

// Returns the placed cell, or null with a warning when the template is missing or has no Cell on
// its root object. In the second case the object already made is destroyed, so no stray tile
// remains.
Cell* QVCamp::LoadTile(const std::string& templateName, QVIndex index) {
  platform::GameObject* object = PrefabDB::Instantiate(templateName);
  Cell* cell = object ? object->GetComponent<Cell>() : nullptr;
  if (!cell) {
    if (object) engine().Destroy(object);
    platform::EngineLog::LogWarning("Friend camp: the tile template '" + templateName + "' makes no cell at " +
                                    index.ToString());
    return nullptr;
  }
  // Positioned in the world first and then attached with that position kept, so the camp's own
  // transform doesn't shift the tile.
  object->transform().SetPosition(GetCenterPosition(index));
  object->transform().SetParent(&transform(), platform::Transform::Keep::WorldPosition);
  ++m_counts.tiles;
  return cell;
}

// The order of the arguments is the contract: x + 1, x - 1, y - 1, y + 1. The cell at (3, 4) gets
// (4, 4), (2, 4), (3, 3) and (3, 5).
void QVCamp::SetConnections(Cell& cell, QVIndex index) const {
  cell.SetConnections(ground.Get(index + QVIndex{1, 0}), ground.Get(index - QVIndex{1, 0}),
                      ground.Get(index - QVIndex{0, 1}), ground.Get(index + QVIndex{0, 1}));
}

// Finds the marker through a chain: the index's fog group, that group's goal in the home level,
// and the template for the goal's kind. A break in the chain leaves the index without a marker, so
// foggedIndices lists the marked indices and not all the fogged ones.
void QVCamp::LoadFogMarkers(const QVGrid<bool>& fogged, const QVGrid<std::int32_t>& fogGroups) {
  const LevelData* home = LevelDataManager::Item("Level_Home");
  fogged.Enumerate([&](QVIndex index, bool isFogged) {
    if (!isFogged) return;
    const auto* goal = home ? home->FogGoals.Find(static_cast<FogGroupID>(fogGroups.Get(index))) : nullptr;
    if (!goal || !*goal) return;
    const auto found = FogMarkerTemplates().find((*goal)->GoalType);
    // A fog area of another kind has no marker.
    if (found == FogMarkerTemplates().end()) return;
    platform::GameObject* marker = PrefabDB::Instantiate(found->second);
    if (!marker) return;
    marker->transform().SetPosition(GetCenterPosition(index));
    marker->transform().SetParent(&transform(), platform::Transform::Keep::WorldPosition);
    // The marker only has to be seen, so its DrawnObject goes, as it does in LoadObject.
    if (DrawnObject* drawn = marker->GetComponentInChildren<DrawnObject>()) drawn->DestroyComponent();
    foggedIndices.push_back(index);
    ++m_counts.markers;
  });
}

void QVCamp::LoadObjects() {
  const std::vector<SaveData_DrawnObject>& records = friendCampData->level->m_drawnObjectsData;
  for (const SaveData_DrawnObject& record : records) {
    // Past the limit the loop still runs, so that shown and skipped objects add up to the number
    // of records in the final log line.
    if (m_counts.objects >= kMaxObjects) {
      ++m_counts.skippedObjects;
      continue;
    }
    if (LoadObject(record)) {
      ++m_counts.objects;
    } else {
      ++m_counts.skippedObjects;
    }
  }
  if (m_counts.objects >= kMaxObjects)
    platform::EngineLog::LogWarning("Friend camp: the camp holds more than " + std::to_string(kMaxObjects) +
                                    " objects; the rest are not shown");
}

// Builds one saved object and reduces it to a picture. False means nothing was kept: no name, the
// skipped template, an unknown or unloaded template, or a loot orb without usable loot. Behaviour
// is removed last, because some of it is needed to set the look.
bool QVCamp::LoadObject(const SaveData_DrawnObject& record) {
  const std::string name = record.m_prefabName.value_or(std::string());
  if (name.empty() || name == kSkippedTemplate || !PrefabDB::PrefabExists(name)) return false;
  // A template of a bundle that is not loaded comes back empty.
  if (!PrefabDB::GetPrefab(name)) return false;
  platform::GameObject* instance = PrefabDB::Instantiate(name);
  if (!instance) return false;
  DrawnObject* drawn = instance->GetComponentInChildren<DrawnObject>();
  // The DrawnObject may sit below the root of its object, so position, parent and cleanup go to
  // the root it names; without one the instance itself is the root.
  platform::GameObject* root = drawn ? &drawn->RootObject() : instance;
  if (name.starts_with(kLootOrbPrefix)) {
    const std::vector<std::string>* loot =
        record.m_customLootData && record.m_customLootData->m_lootPrefabNames ? &*record.m_customLootData->m_lootPrefabNames
                                                                              : nullptr;
    // An orb shows the first entry of its saved loot. If that is absent or unknown, the orb made
    // above is destroyed and the record counts as skipped.
    const std::string first = loot && !loot->empty() ? loot->front() : std::string();
    if (first.empty() || !PrefabDB::PrefabExists(first)) {
      engine().DestroyImmediate(root);
      return false;
    }
    if (LootOrb* orb = instance->GetComponentInChildren<LootOrb>())
      WithTemplateSprite(engine(), first, [orb](const platform::SpriteRenderer* sprite) { orb->SetTreasureSprite(sprite); });
  }
  root->transform().SetPosition(record.m_position);
  root->transform().SetParent(&transform(), platform::Transform::Keep::WorldPosition);
  if (drawn) drawn->DestroyComponent();
  // Added before the cleanup below and kept by it, since IsPicturePart accepts this component.
  if (record.m_wasDeadWhenSaved)
    root->AddComponent<Component_FilledWithDeath>()->InitDeadLevel(1, *root, RevivalScore::None);
  // Must run before the cleanup, which destroys these components as they are no picture parts.
  for (LockedChestTestGraphicSwap* swap : root->GetComponentsInChildren<LockedChestTestGraphicSwap>(platform::IncludeInactive::Yes))
    swap->Init();
  // Leaves the picture parts and destroys the rest. DrawnObjects are passed over, the first
  // because DestroyComponent has already dealt with it. Inactive children are included, so hidden
  // parts lose their behaviour as well.
  for (platform::Component* component : root->GetComponentsInChildren<platform::Component>(platform::IncludeInactive::Yes)) {
    if (component == drawn || dynamic_cast<DrawnObject*>(component) != nullptr || IsPicturePart(*component)) continue;
    engine().Destroy(component);
  }
  m_objects.emplace_back(root);
  return true;
}

// Percentage rounded up in whole numbers: 5 percent of 30 is 150, and (150 + 99) / 100 gives 2. A
// share above zero of a total above zero is therefore at least 1.
std::size_t QVCamp::GetDragonCount(std::int32_t percent, std::size_t total) {
  const std::size_t scaled = static_cast<std::size_t>(percent) * total;
  return (scaled + 99) / 100;
}

// Stores the address of the record, not a copy, so the collection must stay unchanged while the
// group is in use.
void QVCamp::AddToGroup(DragonGroup& group, const SaveData_DrawnObject& dragon, std::int32_t itemLevel) {
  (itemLevel < kHighItemLevel ? group.lowLevels : group.highLevels).push_back(&dragon);
}

// Sorts the dragons that are at home into three rarity groups, each split by level. Entries
// without monster data, a known template or a valid definition are left out.
QVCamp::DragonCatalog QVCamp::CreateCatalog(const SaveData_OwnedMonsters& monsters) {
  DragonCatalog catalog;
  for (const auto& [guid, dragon] : monsters.OwnedMonsters) {
    (void)guid;
    if (!dragon.m_monsterData) continue;
    if (!SaveData_Monster(*dragon.m_monsterData).IsAtHome()) continue;
    const std::string name = dragon.m_prefabName.value_or(std::string());
    if (name.empty() || !PrefabDB::PrefabExists(name)) continue;
    const std::shared_ptr<const MatchObjectDefinition> definition = dragon.GetDefIfValid();
    if (!definition) continue;
    // A definition without a rarity counts as NONE and lands in the others, along with all kinds
    // except Event and Common.
    const RarityID rarity = definition->Rarity ? definition->Rarity->Rareness : RarityID::NONE;
    DragonGroup& group = rarity == RarityID::Event    ? catalog.highRarity
                         : rarity == RarityID::Common ? catalog.lowRarity
                                                      : catalog.others;
    AddToGroup(group, dragon, definition->ItemLevel);
  }
  return catalog;
}

// Picks the records to show. A collection up to the threshold gives its first kMaxDragons in its
// own order, with no filter and no chance involved; a larger one is sorted, shuffled and drawn by
// shares. The pointers lead into monsters and are valid as long as it is.
std::vector<const SaveData_DrawnObject*> QVCamp::ChooseDragons(const SaveData_OwnedMonsters& monsters,
                                                              std::mt19937& rng) {
  std::vector<const SaveData_DrawnObject*> all;
  for (const auto& [guid, dragon] : monsters.OwnedMonsters) {
    (void)guid;
    all.push_back(&dragon);
  }
  std::vector<const SaveData_DrawnObject*> chosen;
  if (all.size() <= kDragonCatalogThreshold) {
    chosen.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(kMaxDragons, all.size())));
    return chosen;
  }
  DragonCatalog catalog = CreateCatalog(monsters);
  // Shuffled because the shares are taken from the front of each list; without this the same
  // dragons would come at each visit.
  Shuffle(catalog.highRarity.highLevels, rng);
  Shuffle(catalog.highRarity.lowLevels, rng);
  Shuffle(catalog.lowRarity.highLevels, rng);
  Shuffle(catalog.lowRarity.lowLevels, rng);
  Shuffle(catalog.others.highLevels, rng);
  Shuffle(catalog.others.lowLevels, rng);
  // The percentages add up to 100: 60 for the Event group, 10 for the Common group and 30 for the
  // others.
  const std::pair<const std::vector<const SaveData_DrawnObject*>*, std::int32_t> shares[] = {
      {&catalog.highRarity.highLevels, 30}, {&catalog.highRarity.lowLevels, 30}, {&catalog.lowRarity.highLevels, 5},
      {&catalog.lowRarity.lowLevels, 5},    {&catalog.others.highLevels, 20},    {&catalog.others.lowLevels, 10},
  };
  // A short list gives what it has. As each share is rounded up, full lists can pass the limit:
  // with a limit of 30 they give 9, 9, 2, 2, 6 and 3, 31 in all. The inner min in the line after
  // the loop keeps the unsigned subtraction from wrapping then.
  for (const auto& [list, percent] : shares) {
    const std::size_t take = std::min(GetDragonCount(percent, kMaxDragons), list->size());
    chosen.insert(chosen.end(), list->begin(), list->begin() + static_cast<std::ptrdiff_t>(take));
  }
  // Topped up with the first of the collection, whether or not they were taken already.
  const std::size_t missing = kMaxDragons - std::min(kMaxDragons, chosen.size());
  chosen.insert(chosen.end(), all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(missing, all.size())));
  return chosen;
}

// Replaces the dragons of an earlier load. Handles whose dragon is already gone resolve to null
// and are skipped. Without monster data it returns before touching anything.
void QVCamp::SpawnHeadlessDragons() {
  if (!_monsterData) return;
  for (auto it = _monsters.rbegin(); it != _monsters.rend(); ++it)
    if (platform::GameObject* dragon = it->Get()) engine().Destroy(dragon);
  _monsters.clear();
  for (const SaveData_DrawnObject* dragon : ChooseDragons(*_monsterData, m_random)) {
    // Each dragon gets a callback that holds this camp by plain pointer and asks it for places to
    // go, so a dragon must not call it after the camp is gone; being a child of the camp's
    // transform ties the two together.
    platform::GameObject* spawned =
        SpawnHeadlessDragon(dragon->m_prefabName.value_or(std::string()), dragon->m_position, &transform(),
                            [this](int zoneId) { return GetDragonDestination(zoneId); }, 0);
    if (!spawned) continue;
    _monsters.emplace_back(spawned);
    ++m_counts.dragons;
  }
}

QVDestination QVCamp::GetDragonDestination(int zoneId) {
  (void)zoneId;
  // Needed before the draw: with an empty list, size() - 1 would wrap to a huge index.
  if (visibleIndices.empty()) return QVDestination{transform().position()};
  std::uniform_int_distribution<std::size_t> pick(0, visibleIndices.size() - 1);
  return QVDestination{iso.GetPosition3D(visibleIndices[pick(m_random)].ToVector2())};
}

// Encloses the projected map. In this projection the corners of the grid are the extremes: (0, h)
// on the left, (w, 0) on the right, (0, 0) at the bottom and (w, h) at the top.
platform::Bounds QVCamp::GetBounds(QVIndex dimensions) const {
  const auto at = [this](float u, float v) { return iso.GetPosition2D(platform::Vector2{u, v}); };
  const float w = static_cast<float>(dimensions.x);
  const float h = static_cast<float>(dimensions.y);
  const float left = at(0.0f, h).x;
  const float right = at(w, 0.0f).x;
  const float bottom = at(0.0f, 0.0f).y;
  const float top = at(w, h).y;
  // Takes a centre and a size, hence the midpoints: left -10 and right 30 give centre 10 and width
  // 40. The huge depth keeps z from limiting the camera.
  return platform::Bounds({left + (right - left) * 0.5f, bottom + (top - bottom) * 0.5f, 0.0f},
                          {right - left, top - bottom, 999999.0f});
}

}  // namespace ashvale
