// The dragon house's basket and inventory: house items moving between the board of the house
// level, the inventory and the basket, and the basket emptied onto the board.

#include <algorithm>
#include <stdexcept>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/SystemEventType.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "net/Logger.h"

namespace ashvale {

namespace {

// Created on the first call and kept for all later ones.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouseManager");
  return logger;
}

bool Contains(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

// With no event bus the event is dropped; the change it tells of has already been made and stands.
void Raise(SystemEventType type) {
  if (auto* bus = DragonHouseManager::Services().EventBus()) bus->RaiseEvent(type);
}

template <class T>
void Raise(SystemEventType type, T data) {
  if (auto* bus = DragonHouseManager::Services().EventBus()) bus->RaiseEvent(type, std::move(data));
}

bool InHouse() { return DragonHouseManager::Services().InADragonHouseArea(); }

// The house item made on a free cell near the screen centre, with the shop's impact effect; no orb.
DrawnObject* CreateNearScreenCentre(Board& board, const MatchObjectDefinition& definition) {
  // May come back null, so callers take the item out of its store only after checking the result.
  DrawnObject* created =
      DrawnObject::CreateInFreeCell(BoardSite(board), definition.PrefabName, ItemSource::Untracked,
                                    "ParticleRoot_ShopBuyImpact", DrawnObject::ShakeCamera::Yes,
                                    DrawnObject::AllowLootOrb::No, std::nullopt, 0.5f, DrawnObject::ForceLootOrb::No);
  if (created) created->CreatedFromInventory = true;
  return created;
}

}  // namespace

// Without a config the limit falls back to 42, so the inventory stays bounded.
std::int32_t DragonHouseManager::TotalInventoryLimit() {
  const DragonHouseConfig* config = Config();
  return config ? config->TotalItemLimit() : 42;
}

// The figure held against the limit: the inventory plus the basket's count, which is asked for
// with the gacha and dust ids. With 30 in the inventory and 5 counted in the basket it is 35,
// which leaves 7 places under the fallback limit of 42.
std::int64_t DragonHouseManager::TotalInventoryCount() {
  const SaveData_DragonHouse& save = SaveData();
  return save.InventoryData.GetTotalItemCount() +
         save.Basket.GetTotalItemCount({std::string(DH_GACHA_ID), std::string(DH_DUST_ID)});
}

// Passes no ids to the count, unlike the total above, so the two basket figures can differ.
std::int64_t DragonHouseManager::GetBasketItemCount() { return SaveData().Basket.GetTotalItemCount(); }

// Adds one whatever the inventory limit, and raises no event itself.
void DragonHouseManager::AddItemToBasket(const MatchObjectDefinition& definition) {
  SaveData().Basket.AddItemAmount(definition.PrefabName, 1);
}

// Every test comes before the first write, so a refusal leaves the save as it was and raises
// nothing. A count equal to the limit is already full.
DropLootResult DragonHouseManager::TryAddItemToInventory(const MatchObjectDefinition* definition, std::int32_t amount) {
  if (!definition || !definition->CanBePlacedInDHInventory()) return DropLootResult::InvalidItem;
  if (TotalInventoryCount() >= TotalInventoryLimit()) return DropLootResult::InventoryFull;
  SaveData().InventoryData.AddItemAmount(definition->PrefabName, amount);
  Raise(SystemEventType::DragonHouseInventoryUpdated);
  return DropLootResult::Success;
}

// A null object and one whose definition cannot be found are refused alike as InvalidItem, as is
// anything outside the house items.
DropLootResult DragonHouseManager::TryAddItemToBringHomeRewards(const SaveData_DrawnObject* object) {
  const auto definition = object ? object->Definition() : nullptr;
  if (!definition || !definition->HasCategory(CategoryID::HouseItems)) return DropLootResult::InvalidItem;
  // A reward that could not be stored stays with the caller rather than being lost.
  if (!Services().AddBringHomeReward(GetDefaultHouseLevelId(), *object)) return DropLootResult::UnknownError;
  return DropLootResult::Success;
}

DropLootResult DragonHouseManager::TryMoveItemFromInventoryToLevel(const MatchObjectDefinition* definition,
                                                                   DrawnObject** created) {
  // Cleared before any test, so the caller finds null after every failure and never a stale
  // pointer.
  if (created) *created = nullptr;
  if (!InHouse()) return DropLootResult::UnknownError;
  if (!definition) {
    Log().Error("itemDefinition is null");
    return DropLootResult::UnknownError;
  }
  SaveData_DragonHouse_Inventory& inventory = SaveData().InventoryData;
  // Keeps the stored amount from going below zero when one is taken off further down.
  if (inventory.GetItemAmount(definition->PrefabName) < 1) return DropLootResult::LootUndefined;
  Board* board = Services().CurrentBoard();
  // A missing board is reported as a full one. Room is asked for this definition, so a full answer
  // for one item says nothing of another.
  if (!board || board->BoardTooFullFor(*definition)) return DropLootResult::BoardTooFull;
  DrawnObject* object = CreateNearScreenCentre(*board, *definition);
  if (!object) {
    Log().Error("Unknown error instancing drawnObject");
    return DropLootResult::UnknownError;
  }
  if (created) *created = object;
  // Taken off only once the object exists: a failed creation costs the player nothing, and the
  // event goes out when board and inventory agree.
  inventory.AddItemAmount(definition->PrefabName, -1);
  Raise(SystemEventType::DragonHouseInventoryUpdated);
  return DropLootResult::Success;
}

// Works on the save alone and needs no board, though it is still refused outside the house. Both
// amounts change before either event, so listeners see the finished move; the second event carries
// the item's name.
DropLootResult DragonHouseManager::TryMoveItemFromInventoryToBasket(const MatchObjectDefinition* definition) {
  if (!InHouse()) return DropLootResult::UnknownError;
  if (!definition) {
    Log().Error("TryMoveItemFromInventoryToBasket: itemDefinition is null");
    return DropLootResult::UnknownError;
  }
  SaveData_DragonHouse& save = SaveData();
  if (save.InventoryData.GetItemAmount(definition->PrefabName) < 1) return DropLootResult::LootUndefined;
  save.InventoryData.AddItemAmount(definition->PrefabName, -1);
  save.Basket.AddItemAmount(definition->PrefabName, 1);
  Raise(SystemEventType::DragonHouseInventoryUpdated);
  Raise(SystemEventType::DragonHouseBasketItemInserted, definition->PrefabName);
  return DropLootResult::Success;
}

DropLootResult DragonHouseManager::TryMoveItemFromLevelToInventory(DrawnObject* object) {
  if (!InHouse()) return DropLootResult::UnknownError;
  // Tested before the object is destroyed, so a full inventory leaves it standing on the board.
  if (TotalInventoryCount() >= TotalInventoryLimit()) return DropLootResult::InventoryFull;
  if (!object || !object->Definition()) return DropLootResult::UnknownError;
  // The name and the room are read while the object still exists; the save and the event below
  // need them after it has been destroyed.
  const std::string prefab = object->Definition()->PrefabName;
  const std::string room = Services().RoomNameAt(object->DrawnObjectPosition());
  object->DestroyDrawnObject(DeathReasonID::MoveToInventory);
  SaveData().InventoryData.AddItemAmount(prefab, 1);
  Raise(SystemEventType::DragonHouseInventoryUpdated);
  Services().SendInventoryEvent("send_item_to_inventory", prefab, room);
  Services().SendRoomStateEvent();
  return DropLootResult::Success;
}

// Does the same as the move to the inventory but without a limit test, and reports the room state
// without an inventory event.
DropLootResult DragonHouseManager::TryMoveItemFromLevelToBasket(DrawnObject* object) {
  if (!InHouse()) return DropLootResult::UnknownError;
  if (!object || !object->Definition()) {
    Log().Error("TryMoveItemFromLevelToBasket: drawnObject is null");
    return DropLootResult::UnknownError;
  }
  // Copied out before the object goes, since the basket, the log and the event use the name
  // afterwards.
  const std::string prefab = object->Definition()->PrefabName;
  object->DestroyDrawnObject(DeathReasonID::MoveToInventory);
  SaveData().Basket.AddItemAmount(prefab, 1);
  Log().Debug("moved " + prefab + " from level to basket");
  Raise(SystemEventType::DragonHouseBasketItemInserted, prefab);
  Services().SendRoomStateEvent();
  return DropLootResult::Success;
}

// Makes no house check of its own; FlushBasket does that before calling it. UnknownError here
// means a null definition or a creation that failed, and FlushBasket reports it on that footing.
DropLootResult DragonHouseManager::TryMoveItemFromBasketToLevel(const MatchObjectDefinition* definition) {
  if (!definition) return DropLootResult::UnknownError;
  SaveData_DragonHouse_Inventory& basket = SaveData().Basket;
  if (basket.GetItemAmount(definition->PrefabName) < 1) return DropLootResult::LootUndefined;
  Board* board = Services().CurrentBoard();
  if (!board || board->BoardTooFullFor(*definition)) return DropLootResult::BoardTooFull;
  // A board that reported room but made nothing keeps the item in the basket.
  if (!CreateNearScreenCentre(*board, *definition)) return DropLootResult::UnknownError;
  basket.AddItemAmount(definition->PrefabName, -1);
  Raise(SystemEventType::DragonHouseBasketItemRemoved);
  return DropLootResult::Success;
}

// Moves between two stores of the save, so it needs neither the house nor a board. Both stores
// have changed by the time the two events go out.
DropLootResult DragonHouseManager::TryMoveItemFromBasketToInventory(const MatchObjectDefinition* definition) {
  if (!definition || !definition->CanBePlacedInDHInventory()) return DropLootResult::InvalidItem;
  SaveData_DragonHouse& save = SaveData();
  if (save.Basket.GetItemAmount(definition->PrefabName) < 1) return DropLootResult::LootUndefined;
  save.Basket.AddItemAmount(definition->PrefabName, -1);
  save.InventoryData.AddItemAmount(definition->PrefabName, 1);
  Raise(SystemEventType::DragonHouseBasketItemRemoved);
  Raise(SystemEventType::DragonHouseInventoryUpdated);
  return DropLootResult::Success;
}

// Puts dust first, then gacha items, then the rest, by name within each group. Two plain items "b"
// and "a" with one gacha and one dust name come out as dust, gacha, "a", "b". A name holding both
// ids counts as dust, which is tested first.
std::vector<std::string> DragonHouseManager::FlushOrder(std::vector<std::string> names) {
  const auto group = [](const std::string& name) {
    if (Contains(name, DH_DUST_ID)) return 0;
    if (Contains(name, DH_GACHA_ID)) return 1;
    return 2;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const int ga = group(a), gb = group(b);
    return ga != gb ? ga < gb : a < b;
  });
  return names;
}

// Tries to place every item of the basket, in FlushOrder, and leaves in it what finds no place.
// One failure does not stop the rest.
DropLootResult DragonHouseManager::FlushBasket() {
  if (!InHouse()) {
    Log().Error("Tried to flush the basket while not in a DH level!");
    return DropLootResult::UnknownError;
  }
  SaveData_DragonHouse_Inventory& basket = SaveData().Basket;
  // The names are copied first because each successful move changes the basket, which must not
  // happen while its items are being walked.
  std::vector<std::string> names;
  for (const auto& [name, count] : basket.Items()) names.push_back(name);
  // An empty basket is a success and skips the level save.
  if (names.empty()) return DropLootResult::Success;
  names = FlushOrder(std::move(names));
  Board* board = Services().CurrentBoard();
  bool boardFull = false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // A name without a definition stays in the basket, and the flush goes on with the next name.
    const auto* found = board ? board->Context().Definitions().Find(name) : nullptr;
    const std::shared_ptr<MatchObjectDefinition> definition = found ? *found : nullptr;
    if (!definition) {
      Log().Error("Found unknown item in the player's basket: " + name);
      continue;
    }
    // Read once, since each move lowers the amount. Were it read again in the loop condition, 3
    // items would stop after 2 moves, with n at 2 and the amount at 1.
    const std::int32_t count = basket.GetItemAmount(name);
    for (std::int32_t n = 0; n < count; ++n) {
      const DropLootResult result = TryMoveItemFromBasketToLevel(definition.get());
      // Noted without leaving the loop, because room is judged per definition and a later item may
      // still fit.
      if (result == DropLootResult::BoardTooFull) boardFull = true;
      if (result != DropLootResult::UnknownError) continue;
      std::string rest;
      // Lists this name and those after it: at i = 1 of "a", "b", "c" the report says "b,c".
      for (std::size_t j = i; j < names.size(); ++j) rest += (j > i ? "," : "") + names[j];
      ErrorReporting::RecordException("TryMoveItemFromBasketToLevel", "the board made no " + name,
                                      ErrorKeys{{"dh_item", name + ":" + std::to_string(count)}, {"dh_basket", rest}});
    }
  }
  // Saved even after a partial flush, as the items placed so far have already left the basket.
  Services().SaveLevel();
  // A full board takes precedence over the other failures; without it, anything left in the basket
  // gives UnknownError.
  if (boardFull) return DropLootResult::BoardTooFull;
  return basket.Items().Count() == 0 ? DropLootResult::Success : DropLootResult::UnknownError;
}

}  // namespace ashvale
