/*
 * Maps fixed names to function pointers that code binds at run time. Each name list has an array
 * of calls of the same length beside it, and a name's index in the list is its slot in the array.
 * Bind fills a slot, the Find methods read it and UnbindAll empties them all, so an operation has
 * to be bound before a look-up can return it.
 */
#include "board/data/CustomCallTable.h"

#include <array>
#include <cstddef>
#include <optional>

namespace ashvale {
namespace {

// The size is written out: a name too many does not compile, while a lower count of names leaves
// blank ones at the end. Change both together.
constexpr std::array<std::string_view, 24> kObjectCallNames{
    "Created_CurrencyStorage",
    "Created_EnemyNexus_Zomblin1",
    "Created_EnemyNexus_Zomblin2",
    "Created_EnemyNexus_Zomblin3",
    "Created_EnemyNexus_Zomblin4",
    "Created_EnemyNexus_Zomblin5",
    "Created_EnemyNexus_ZomblinCow",
    "Created_DragonPortal_Random",
    "Created_DragonPortal_Harvester",
    "Created_DragonPortal_Trophy",
    "Created_DragonPortal_Defender",
    "Created_DragonPortal_Zoomer",
    "Created_PlayFireworks_1",
    "Created_GoldChest_SetCustomLootContents",
    "Created_TimeBundleChest",
    "Created_GoldVault_SetCustomLootContents",
    "Created_DragonGrass_1_Root",
    "Created_ProgressionDupe_Case",
    "Created_ProgressionDupe_Case_Purchased",
    "Created_Home",
    "DH_Rigged_Item_Create",
    "DH_Gacha_Create",
    "NeighborHealerActivate",
    "NeighborHealerActivate_Tapped",
};

constexpr std::array<std::string_view, 2> kDestroyedCallNames{
    "Destroyed_CurrencyStorage",
    "Destroyed_MonsterHome",
};

// A function static is built on first use, so binding works even during the static initialisation
// of another source file. The slots start out null.
std::array<CustomCallTable::ObjectCall, kObjectCallNames.size()>& ObjectCalls() {
  static std::array<CustomCallTable::ObjectCall, kObjectCallNames.size()> calls{};
  return calls;
}

std::array<CustomCallTable::DestroyedCall, kDestroyedCallNames.size()>& DestroyedCalls() {
  static std::array<CustomCallTable::DestroyedCall, kDestroyedCallNames.size()> calls{};
  return calls;
}

template <std::size_t N>
std::optional<std::size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return i;
  }
  return std::nullopt;
}

}  // namespace

std::span<const std::string_view> CustomCallTable::ObjectCallNames() {
  return kObjectCallNames;
}

std::span<const std::string_view> CustomCallTable::DestroyedCallNames() {
  return kDestroyedCallNames;
}

// The type of the call picks the table: a destruction operation given under a creation name
// returns false. Binding a name again replaces its operation.
bool CustomCallTable::Bind(std::string_view name, ObjectCall call) {
  const auto index = IndexOf(kObjectCallNames, name);
  if (!index) return false;
  ObjectCalls()[*index] = call;
  return true;
}

bool CustomCallTable::Bind(std::string_view name, DestroyedCall call) {
  const auto index = IndexOf(kDestroyedCallNames, name);
  if (!index) return false;
  DestroyedCalls()[*index] = call;
  return true;
}

CustomCallTable::ObjectCall CustomCallTable::FindObjectCall(std::string_view name) {
  const auto index = IndexOf(kObjectCallNames, name);
  // An unknown name and an unbound one both give nullptr; the caller cannot tell them apart.
  return index ? ObjectCalls()[*index] : nullptr;
}

CustomCallTable::DestroyedCall CustomCallTable::FindDestroyedCall(std::string_view name) {
  const auto index = IndexOf(kDestroyedCallNames, name);
  return index ? DestroyedCalls()[*index] : nullptr;
}

void CustomCallTable::UnbindAll() {
  ObjectCalls().fill(nullptr);
  DestroyedCalls().fill(nullptr);
}

}  // namespace ashvale
