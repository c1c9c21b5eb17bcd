/*
 * Keeps a currency's cap in step with the storages on the board. Bind registers the two hooks by
 * name; the creation hook adds a storage's size to the cap, and the destruction hook takes the
 * same size off and turns any excess of two currencies into an overflow object.
 */
#include "game/CurrencyStorageCalls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/CustomCallServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectPlacement.h"
#include "board/data/CustomCallTable.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/Currencies.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The storage size: the strength as a whole number, cut towards zero.
Currencies::Amount StorageSize(const DrawnObject& storage) {
  const float strength = storage.Strength();
  // Converting a non-finite or out-of-range float to an integer is undefined, hence this test and
  // the clamp below. A strength of 12.7 gives 12, and 0.9 gives 0, which the creation hook
  // ignores.
  if (!std::isfinite(strength)) return 0;
  return static_cast<Currencies::Amount>(std::clamp(strength, -2.0e9f, 2.0e9f));
}

}  // namespace

void CurrencyStorageCalls::Bind() {
  // The second hook is bound only if the first succeeded.
  if (!CustomCallTable::Bind("Created_CurrencyStorage", &Created_CurrencyStorage) ||
      !CustomCallTable::Bind("Destroyed_CurrencyStorage", &Destroyed_CurrencyStorage)) {
    platform::EngineLog::LogError("CurrencyStorageCalls: the storage hooks could not be bound");
  }
}

void CurrencyStorageCalls::Created_CurrencyStorage(DrawnObject& storage) {
  const MatchObjectDefinition* definition = storage.Definition();
  const Currencies::Amount size = StorageSize(storage);
  if (definition == nullptr || size == 0 || storage.IsIcon) return;
  // A storage restored from the save is already counted in the saved cap.
  if (storage.LoadedFromSave && !storage.DroppedFromInstanceLoot) return;
  // A storage made by a merge or just built says what it stores.
  if (storage.CreatedByMatch || storage.JustBuilt()) {
    storage.Context().CustomCalls().CreateCurrencyFloatingText(
        storage.DrawnObjectPosition(), definition->Text2(), definition->CurrencyTypeStored, definition->ItemLevel);
  }
  Currencies::UpdateCurrencyCap(definition->CurrencyTypeStored, size);
}

void CurrencyStorageCalls::Destroyed_CurrencyStorage(DrawnObject& storage, DeathReasonID /*reason*/) {
  const MatchObjectDefinition* definition = storage.Definition();
  if (definition == nullptr || storage.IsIcon) return;
  const CurrencyID currency = definition->CurrencyTypeStored;
  // Storages loaded from a save are lowered too, since the saved cap includes them. A strength of
  // 500 passes -500; if the call answers 120, the overflow object is made for 120.
  const Currencies::Amount removed = Currencies::UpdateCurrencyCap(currency, -StorageSize(storage));
  if (removed <= 0) return;
  std::string_view prefab;
  if (currency == CurrencyID::Emblems) prefab = ObjectPlacement::k_emblemsOverflowPrefab;
  if (currency == CurrencyID::Stone) prefab = ObjectPlacement::k_stoneOverflowPrefab;
  // For other currencies the cap still drops, but no object is made.
  if (prefab.empty()) return;
  // Limited before the cast so that a large amount cannot overflow int.
  const int amount = static_cast<int>(std::min<Currencies::Amount>(removed, std::numeric_limits<int>::max()));
  ObjectPlacement::HandleCurrencyRemainderCreation(storage.Site(), prefab, storage.DrawnObjectPosition(), amount,
                                                   OnlyDropInCamp::No);
}

}  // namespace ashvale
