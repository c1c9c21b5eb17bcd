#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/SaveData_LootBundle.h"
#include "board/data/SaveData_ObjectLabelComponent.h"
#include "core/SaveData_Timer.h"
#include "platform/engine/Math.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class MatchObjectDefinition;

// Key numbers of the object record's sync object.
class SyncData_DrawnObject : public QVSyncObject {
 public:
  enum Keys : int {
    Guid = 0,
    PrefabName = 1,
    Position = 2,
    TapsLeft = 3,
    StartingTaps = 4,
    TapCostPaid = 5,
    TapRechargeTimer = 6,
    HarvestChargesLeft = 7,
    StartingHarvestCharges = 8,
    DeathTimer = 9,
    ConstructibleData = 10,
    CustomLootData = 11,
    SpawnChargesLeft = 12,
    DynamicStrength = 13,
    ObjectLabel = 14,
    MonsterData = 15,
    EnemyNexus = 16,
    MonsterHome = 17,
    Hitpoints = 18,
    IsBeingCarried = 19,
    WasDeadWhenSaved = 20,
    AlarmBonusID = 21,
    AlarmBonusStartTime = 22,
    WidthInTiles = 23,
    HeightInTiles = 24,
    RequiresCellPlacement = 25,
    IsOriginalObjectInitialized = 26,
    Version = 27,
    ItemSourceType = 28,
    ItemSourceId = 29,
    ItemSourceMerged = 30,
    LootLeftToDrop = 31,
    LootOrbSource = 32,
    SpriteFlipped = 33,
    NewItemFromLootOrb = 34,
    HasBeenTapped = 35,
  };

  SyncData_DrawnObject() = default;
  SyncData_DrawnObject(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)
};

// The saved form of one board object, in level files and wherever objects wait off the board. Each
// optional part has an existence flag and is written only when set. The carried loot and the label
// are records of their own; parts whose components are kept elsewhere (build site, creature, enemy
// nexus, dragon home) travel as their records' sync objects, untouched, so a load and a save keep
// them as they were (SaveData_Constructible, SaveData_Monster, SaveData_EnemyNexus and
// SaveData_MonsterHome read them).
class SaveData_DrawnObject : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 7;
  // The fewest bytes one record takes in the legacy binary form (every flag clear, empty name).
  static constexpr std::size_t k_minBinarySize = 33;
  // How deep records may nest in one another in the legacy binary form (loot in loot, a dragon's
  // carried object): far beyond any saved game, and low enough that a crafted file cannot exhaust
  // the stack.
  static constexpr int k_maxBinaryNesting = 64;

  SaveData_DrawnObject() = default;
  explicit SaveData_DrawnObject(const QVSyncObject& syncData) { SaveData_DrawnObject::Import(syncData); }
  explicit SaveData_DrawnObject(QVBinaryReader& r) { SaveData_DrawnObject::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Keys in the order 0, 1, 2, 3, 4, 6, 5, 35, 7, 8, 9, 10, 11, 12, 14, 15, 16, 18, 13, 17, 19, 20,
  // 21, 22, 23, 24, 25, 27, 26, 28, 29, 30, 32, 31, 33, 34; the GUID and the alarm start as decimal
  // text; a position component that is no finite number is written as 0.
  QVSyncObject Export() const override;
  // Absent keys take their defaults; a GUID that does not parse is logged and reads 0. The definition
  // is looked up (and cached) from the template name.
  void Import(const QVSyncObject& syncData) override;
  // The legacy binary form, version 7: every field the reader reads, in its order, with a position
  // component that is no finite number written as 0.
  void Write(QVBinaryWriter& w) const override;
  // The legacy binary form of versions 0 to 7; fields a version lacks keep their defaults. Records
  // nested deeper than k_maxBinaryNesting fail with TooDeep.
  void Read(QVBinaryReader& r) override;

  // The cached definition; looked up by template name when none is cached (a miss is logged and
  // gives none).
  std::shared_ptr<const MatchObjectDefinition> Definition() const;
  void SetDefinition(std::shared_ptr<const MatchObjectDefinition> definition) { _definition = std::move(definition); }
  std::shared_ptr<const MatchObjectDefinition> GetDefIfValid() const { return Definition(); }
  // The template name is a known definition.
  bool IsValid() const;
  // Caches the definition when the template name is known; otherwise leaves the cache alone.
  void SetDefFromLoadedPrefabNameIfValid();
  // True for an empty object, else when key 0 parses as an unsigned 64-bit decimal number.
  static bool ValidateDrawnObjectGuid(const QVSyncObject& syncData);
  // The key of a record in an object keyed by GUID, as stored files have it: the GUID's low 32 bits
  // read as a signed number, in decimal.
  static std::string LowGuidKey(std::uint64_t guid);
  // The keys for records with these GUIDs, in order, all different: the low-32-bit key, except that
  // every record whose low bits another shares is keyed by its whole GUID instead (and a repeated
  // GUID also by its position), so that no record overwrites another. Readers ignore the keys.
  static std::vector<std::string> SaveKeysByGuid(std::span<const std::uint64_t> guids);

  mutable std::shared_ptr<const MatchObjectDefinition> _definition;
  std::uint64_t m_guid = 0;
  std::optional<std::string> m_prefabName;
  bool m_exists_position = false;
  platform::Vector3 m_position;
  bool m_exists_tapsLeft = false;
  std::int32_t m_tapsLeft = 0;
  std::int32_t m_startingTaps = 0;
  bool m_onTapCostPaid = false;
  bool m_exists_hasBeenTapped = false;
  bool m_hasBeenTapped = false;
  bool m_exists_tapRechargeTimer = false;
  std::optional<SaveData_Timer> m_tapRechargeTimer;
  bool m_exists_harvestCharges = false;
  std::int32_t m_harvestChargesLeft = 0;
  std::int32_t m_startingHarvestCharges = 0;
  bool m_exists_deathTimer = false;
  std::optional<SaveData_Timer> m_deathTimerData;
  bool m_exists_constructible = false;
  std::optional<QVSyncObject> m_constructibleData;
  bool m_exists_customLootBundle = false;
  std::optional<SaveData_LootBundle> m_customLootData;
  bool m_exists_spawnChargesLeft = false;
  std::int32_t m_spawnChargesLeft = 0;
  // Read from an older binary record without charges: the charges are the definition's full count
  // (never exported; the flag above stays unset).
  bool m_spawnChargesFromDefinition = false;
  bool m_exists_dynamicStrength = false;
  float m_dynamicStrength = 0.0f;
  bool m_exists_objectLabelComponent = false;
  std::optional<SaveData_ObjectLabelComponent> m_objectLabelComponent;
  bool m_exists_monsterData = false;
  std::optional<QVSyncObject> m_monsterData;
  bool m_exists_enemyNexus = false;
  std::optional<QVSyncObject> m_enemyNexus;
  bool m_exists_monsterHome = false;
  std::optional<QVSyncObject> m_monsterHomeComponent;
  float m_hp = 0.0f;
  bool m_isBeingCarried = false;
  bool m_wasDeadWhenSaved = false;
  bool m_exists_alarmBonus = false;
  std::optional<std::string> m_alarmBonusId;
  std::int64_t m_alarmBonusStartingTime = 0;
  std::int32_t m_widthInTiles = 0;
  std::int32_t m_heightInTiles = 0;
  bool m_requiresCellPlacement = false;
  bool m_isOriginalObjectInitialized = false;
  ItemSource m_itemSource;
  std::int32_t m_lootLeftToDrop = 0;
  LootOrbSourceID m_lootOrbSource = LootOrbSourceID::Unknown;
  bool m_isFlipped = false;
  bool m_newItemFromLootOrb = false;
};

}  // namespace ashvale
