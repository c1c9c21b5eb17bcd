#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backend/QVGrid.h"
#include "backend/QVIndex.h"
#include "backend/QVIsometric.h"
#include "board/data/SaveData_DeathComponent.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/GameActionTypeID.h"
#include "game/creatures/HeadlessDragon.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Cell;
class InputManager;
class QVFriendCamp;
class QVUserModel;
class SaveData_OwnedMonsters;

// The scene component of a friend's camp: builds a read-only picture of the owner's camp (the
// opened land, markers on the fogged land, every object as a still picture, up to 20 of the owner's
// dragons wandering on their own) and sets the camera up over it. It writes nothing of the player's
// save. Disabled until LoadCamp has built the camp.
class QVCamp final : public platform::Component {
 public:
  static constexpr std::size_t kMaxDragons = 20;
  // Up to this many owned dragons the first 20 are shown; above it the catalogue picks them.
  static constexpr std::size_t kDragonCatalogThreshold = 40;
  // The most saved objects a visit shows: a camp far beyond any played one, so that a crafted file
  // cannot make the scene create without bound.
  static constexpr std::size_t kMaxObjects = 5000;
  static constexpr const char* kSkippedTemplate = "Vavu_Ship";
  static constexpr const char* kLootOrbPrefix = "Loot_Orb";
  static constexpr float kCameraSize = 8.104266f;
  static constexpr platform::Vector3 kCameraPosition{7.10374f, 12.29979f, -10.0f};

  // A fog area's goal type to the template of its marker.
  static const std::map<GameActionTypeID, std::string>& FogMarkerTemplates();

  struct DragonGroup {
    std::vector<const SaveData_DrawnObject*> lowLevels;
    std::vector<const SaveData_DrawnObject*> highLevels;
  };
  struct DragonCatalog {
    DragonGroup highRarity;
    DragonGroup lowRarity;
    DragonGroup others;
  };

  // What one build showed and left out, for the log and tests.
  struct BuildCounts {
    std::size_t tiles = 0;
    std::size_t markers = 0;
    std::size_t objects = 0;
    std::size_t skippedObjects = 0;
    std::size_t dragons = 0;
  };

  QVCamp();
  ~QVCamp() override;

  static QVCamp* Instance() { return s_instance; }

  // Builds the whole camp under this component's object, then enables the component; objects are
  // not dragged on the input given while the camp is shown.
  void LoadCamp(std::shared_ptr<QVUserModel> visitedUser, std::shared_ptr<QVFriendCamp> campData, InputManager& input);

  // The owned dragons shown: with at most 40 the first 20 in the collection's order; with more the
  // catalogue's shares topped up with the first dragons of the collection. rng shuffles the lists.
  static std::vector<const SaveData_DrawnObject*> ChooseDragons(const SaveData_OwnedMonsters& monsters,
                                                                std::mt19937& rng);
  static DragonCatalog CreateCatalog(const SaveData_OwnedMonsters& monsters);
  static void AddToGroup(DragonGroup& group, const SaveData_DrawnObject& dragon, std::int32_t itemLevel);
  // Ceiling of percent × total / 100.
  static std::size_t GetDragonCount(std::int32_t percent, std::size_t total);
  // The camera bounds of a w × h camp.
  platform::Bounds GetBounds(QVIndex dimensions) const;
  platform::Vector3 GetCenterPosition(QVIndex index) const;
  QVDestination GetDragonDestination(int zoneId);

  std::shared_ptr<QVUserModel> user;
  std::shared_ptr<QVFriendCamp> friendCampData;
  const QVIsometric iso{1.202107f, -0.49975f, 0.261094f, 0.60745f};
  QVGrid<Cell*> ground;
  std::vector<QVIndex> visibleIndices;
  std::vector<QVIndex> foggedIndices;
  const BuildCounts& Counts() const { return m_counts; }
  const std::vector<platform::Handle<platform::GameObject>>& Monsters() const { return _monsters; }
  const std::vector<platform::Handle<platform::GameObject>>& Objects() const { return m_objects; }

 protected:
  void OnDestroy() override;

 private:
  void LoadTiles(QVIndex dimensions, const QVGrid<bool>& fogged);
  Cell* LoadTile(const std::string& templateName, QVIndex index);
  void SetConnections(Cell& cell, QVIndex index) const;
  void LoadFogMarkers(const QVGrid<bool>& fogged, const QVGrid<std::int32_t>& fogGroups);
  void LoadObjects();
  bool LoadObject(const SaveData_DrawnObject& record);
  void SpawnHeadlessDragons();

  static inline QVCamp* s_instance = nullptr;
  std::shared_ptr<const SaveData_OwnedMonsters> _monsterData;
  std::vector<platform::Handle<platform::GameObject>> _monsters;
  std::vector<platform::Handle<platform::GameObject>> m_objects;
  BuildCounts m_counts;
  std::mt19937 m_random{std::random_device{}()};
};

}  // namespace ashvale
