#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/BundleData.h"

namespace ashvale {

struct BoardContext;
class DrawnObject;
enum class DeathReasonID;
enum class PortalDragonType;

// The creation, destruction and neighbour hooks the object, dragon and enemy sheets name (the
// closed CustomCallTable), and the helpers they share with the custom tap calls. Storage buildings
// bind their own pair (CurrencyStorageCalls). Features outside the board answer through
// CustomCallServices. Stateless; main thread only.
class CustomCalls {
 public:
  static constexpr std::string_view k_goldChestBundle = "starter_pack_goldchest_bundle";
  static constexpr std::string_view k_starterPackTimer = "starter_pack_bundle";
  static constexpr std::string_view k_progressMeterTemplate = "NGUI_InWorld_TimedownMeter";

  // Binds every hook below to its name in CustomCallTable (before the definitions load; again is
  // harmless).
  static void Bind();

  // Creation.
  static void Created_DragonPortal_Random(DrawnObject& portal);
  static void Created_DragonPortal_Harvester(DrawnObject& portal);
  static void Created_DragonPortal_Trophy(DrawnObject& portal);
  static void Created_DragonPortal_Defender(DrawnObject& portal);
  static void Created_DragonPortal_Zoomer(DrawnObject& portal);
  static void Created_PlayFireworks_1(DrawnObject& object);
  static void Created_GoldChest_SetCustomLootContents(DrawnObject& chest);
  static void Created_TimeBundleChest(DrawnObject& chest);
  static void Created_GoldVault_SetCustomLootContents(DrawnObject& chest);
  static void Created_DragonGrass_1_Root(DrawnObject& object);
  static void Created_ProgressionDupe_Case(DrawnObject& object);
  static void Created_ProgressionDupe_Case_Purchased(DrawnObject& object);
  static void Created_Home(DrawnObject& object);
  static void DH_Rigged_Item_Create(DrawnObject& item);
  static void DH_Gacha_Create(DrawnObject& box);
  // Neighbour healed, and the healer's tap (called by the tap call of the same name).
  static void NeighborHealerActivate(DrawnObject& healer);
  static void NeighborHealerActivate_Tapped(DrawnObject& healer);

  // A camp dragon of the type comes out of a portal made by a merge while the level plays; a type
  // with no camp dragon falls back to any type (the backup, which shows no text).
  static void SummonDragonFromPortal(DrawnObject& portalCreated, PortalDragonType monsterType, bool isBackupSummon,
                                     PortalDragonType backupForType);

  // Shared with the tap calls: the bundle of that id from the bundle service (none without one); a
  // chest's custom loot made from a bundle's board items; lower-case ASCII.
  static std::optional<BundleData> FindBundle(const BoardContext& context, const std::string& id);
  static void CreateLootContentsFromBundle(const BundleData& bundle, DrawnObject& chest);
  static std::string LowerCase(std::string_view text);

 private:
  static void CreatedTimedBundle(const std::string& timerId, const std::string& chestId, DrawnObject& chest);
  static void AttachProgressMeterTimer(DrawnObject& chest, const std::string& timerId, bool withTimer);
  static void LogInfo(const std::string& message);
  static void LogError(const std::string& message);
};

}  // namespace ashvale
