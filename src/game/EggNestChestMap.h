#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "assets/PrefabDB.h"
#include "core/UberDictionary.h"

namespace ashvale {

class ExcelTextDataObject;
class MatchObjectDefinition;

// The columns of "_Data_EggNestChestMap".
enum class _Data_EggNestChestMap : std::int32_t { Egg = 0, Nest = 1, Chest = 2, Vault = 3 };

// A reward egg and its larger relatives: its nest, its egg chest and its nest vault (each may be
// missing), with their templates looked up when first asked for.
class EggNestChestSet {
 public:
  EggNestChestSet(std::string egg, std::string nest, std::string chest, std::string vault);

  std::string EggPrefabName;
  std::string NestPrefabName;
  std::string EggChestPrefabName;
  std::string NestVaultPrefabName;

  std::shared_ptr<const Prefab> EggPrefab() { return _eggPrefabRef.Prefab(); }
  std::shared_ptr<const Prefab> NestPrefab() { return _nestPrefabRef ? _nestPrefabRef->Prefab() : nullptr; }
  std::shared_ptr<const Prefab> EggChestPrefab() { return _eggChestPrefabRef ? _eggChestPrefabRef->Prefab() : nullptr; }
  std::shared_ptr<const Prefab> NestVaultPrefab() {
    return _nestVaultPrefabRef ? _nestVaultPrefabRef->Prefab() : nullptr;
  }
  // The set has no relative of that kind, or its template cannot be found.
  bool NullNest() { return NestPrefab() == nullptr; }
  bool NullChest() { return EggChestPrefab() == nullptr; }
  bool NullVault() { return NestVaultPrefab() == nullptr; }

 private:
  PrefabRef _eggPrefabRef;
  std::optional<PrefabRef> _nestPrefabRef;
  std::optional<PrefabRef> _eggChestPrefabRef;
  std::optional<PrefabRef> _nestVaultPrefabRef;
};

struct EggNestChestMapLoadResult {
  bool ok = true;
  std::string message;
  int setsLoaded = 0;
};

// The egg-nest map of the static sheet "_Data_EggNestChestMap", keyed by the egg's template name;
// loaded once by the game-data load and kept for the process.
class EggNestChestMap {
 public:
  static constexpr std::string_view k_DataResourceFileName = "_Data_EggNestChestMap";

  static UberDictionary<std::string, std::shared_ptr<EggNestChestSet>>& Map();

  // Every row with an egg becomes a set (replacing what an earlier load read); a missing sheet or an
  // egg named twice fails the load.
  [[nodiscard]] static EggNestChestMapLoadResult Load();
  [[nodiscard]] static EggNestChestMapLoadResult Load(const ExcelTextDataObject& sheet);

  // The object definition of the egg's chest (vault); none when the egg has no set, the set no such
  // relative or its template is missing, or there is no definition of that name.
  static std::shared_ptr<const MatchObjectDefinition> TryGetChestDefinition(std::string_view forEgg);
  static std::shared_ptr<const MatchObjectDefinition> TryGetVaultDefinition(std::string_view forEgg);
};

}  // namespace ashvale
