#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/DrawnObject.h"
#include "core/LazySingleton.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunny.h"
#include "save/records/SaveData_DustBunnies.h"

namespace ashvale {

class DragonHouse_TapsLeft_Visualizer;

// Hides batches of dust bunnies in the board's ordinary objects, marks each holder with a taps-left
// marker, lets the bunnies out when the holder is tapped, merged or destroyed, and keeps the level's
// bunny record (the dragon-house manager's) in step. In the dragon house a batch follows the dust
// tuning of the house's mood points; in the camp a mayhem batch is a fixed number of bunnies. A new
// batch comes once the waiting time since the last one has passed. Scene singleton, main thread.
class DustBunnySpawnHandler : public LazySingleton<DustBunnySpawnHandler>, public IDustBunnyRemover {
 public:
  enum class InitFrom : std::int32_t { NOT_SET = 0, NO_EXPERIMENT_DATA = 1, LOADED = 2, UPDATE = 3 };

  DustBunnySpawnHandler();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Initialises, then puts the saved bunnies of this level into their objects.
  void Init();
  bool IsInitialized() const { return m_initialized; }
  InitFrom InitState() const { return m_initState; }

  bool HasBunnies(std::uint64_t guid) const { return m_bunniesInGUID.contains(guid); }
  std::int32_t BunniesIn(std::uint64_t guid) const;
  // Lets every bunny of the object out; true when at least one came out (the tap then does
  // nothing else).
  bool DoesReleaseBunnyOnTap(DrawnObject& object);
  // Every assignment and marker goes; the level's record keeps no items.
  void RemoveAllBunnies() override;
  // Hides one named bunny in the object; false for an unknown bunny or an object not on the board.
  bool AddBunnyForced(DrawnObject& object, std::string_view bunny, bool hidden);
  // The first mood-point range of the configuration holding the house's mood points.
  std::optional<std::pair<std::string, DragonHouseMPRangeEntryR0>> GetCurrentMPRange() const;

  // A new batch: the dust amount (-1 draws it from the tuning), the hidden count (-1 draws it) and,
  // for the camp, the number of bunnies (0: filled from the dust). False when no object can hold a
  // bunny or a hidden count is asked of an empty list.
  bool SpawnNewBunnies(std::int32_t dustAmount, std::int32_t hiddenAmount, std::int32_t campAmount);
  bool SpawnHouseBunnies(std::int32_t dust, std::int32_t hidden);
  void SpawnMayhemBunnies();
  // The bunnies whose dust adds up to the amount, largest fitting first as the configured order
  // goes; a bunny worth nothing is passed over, so the walk always ends.
  std::vector<std::string> GetBunniesFromDust(std::int32_t dust) const;
  static bool ObjectIsValidForBunny(const DrawnObject& object);
  // A bunny's dust value: its definition's strength, truncated; none for an unknown name.
  static std::optional<std::int32_t> DustValueOf(std::string_view bunny) { return DustBunny::DustValueOf(bunny); }

 private:
  bool Initialize();
  void LoadSavedDataIntoItems();
  bool AddBunny(const SaveData_DustBunnyItem& item);
  void RefreshMarker(std::uint64_t guid);
  void ReleaseBunny(DrawnObject& holder, const SaveData_DustBunnyItem& item);
  void HandleMergeStart(DrawnObject& object);
  // The next object of the batch: a random one not used since the last time all were used.
  DrawnObject* NextSuitableObject();
  const std::vector<std::string>& UsedBunnies() const;

  std::map<std::uint64_t, std::int32_t> m_bunniesInGUID;
  std::map<std::uint64_t, platform::Handle<DragonHouse_TapsLeft_Visualizer>> m_visualizersByGuid;
  InitFrom m_initState = InitFrom::NOT_SET;
  std::optional<DragonHouseDustEntryR0> m_dustConfig;
  bool m_initialized = false;
  std::map<std::string, std::int32_t> m_dustByBunny;
  std::vector<int> m_idxCache;
  DrawnObject::ObjectList m_suitableDrawnObjects;
  bool m_subscribed = false;
  // The bunny object made by the last release (the data of the all-found event).
  platform::Handle<DrawnObject> m_lastReleased;
};

}  // namespace ashvale
