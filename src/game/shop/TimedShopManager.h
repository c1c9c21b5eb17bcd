#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContextSlot.h"
#include "core/UberDictionary.h"
#include "game/shop/TimedShopMenu_ItemDefinition.h"

namespace ashvale {

class ExcelRowData;
class ExcelTextDataObject;
class Logger;
class SaveData_TimedShopEntry;

// The timed shop's offers by tier and shop tag ("home" for the camp, "dh" for the dragon house's
// daily deals), the weighted pick of a slot's offer and the restore of a saved slot. Filled once at
// start-up from "_Data_TimedShop" and by the dragon house each time it loads; lives for the process.
// A member of the game context (its calls reach the context in use); main thread only.
class TimedShopManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static TimedShopManager& Current() { return ContextSlot<TimedShopManager>::Current(); }
  TimedShopManager() = default;
  TimedShopManager(const TimedShopManager&) = delete;
  TimedShopManager& operator=(const TimedShopManager&) = delete;
  using PriceTier = TimedShopPriceTier;
  using Definition = TimedShopMenu_ItemDefinition;
  using DefinitionList = std::vector<std::shared_ptr<Definition>>;
  using TagMap = UberDictionary<std::string, DefinitionList>;

  static constexpr std::string_view k_DataResourceFileName = "_Data_TimedShop";
  static constexpr const char* DefaultShopTag = "home";
  static constexpr const char* DragonHouseShopTag = "dh";
  static constexpr std::string_view k_duplicateIdError = "Found multiple definitions with the same TimedShopID: ";
  static constexpr std::string_view k_noTagsError =
      "Tried to load a TimedShop definition without tags. This is not supported!";
  static constexpr std::string_view k_dragonHomesNotLoaded = "Dragon Homes not loaded";

  TagMap Slot1MenuItemDefinitions{"Slot1MenuItemDefinitions", "TimedShopManager"};
  TagMap Slot2MenuItemDefinitions{"Slot2MenuItemDefinitions", "TimedShopManager"};
  TagMap Slot3MenuItemDefinitions{"Slot3MenuItemDefinitions", "TimedShopManager"};
  TagMap SlotMysteryMenuItemDefinitions{"SlotMysteryMenuItemDefinitions", "TimedShopManager"};

  struct LoadResult {
    bool sheetFound = false;
    std::int32_t registered = 0;
    std::int32_t skipped = 0;  // duplicate ids and rows without tags
  };
  // Reads the sheet from the named assets; a missing sheet is logged as an error and adds nothing.
  static LoadResult Init_LoadDefinitions();
  static LoadResult Init_LoadDefinitions(const ExcelTextDataObject& sheet);
  // One row of the sheet as a definition (not registered).
  static std::shared_ptr<Definition> FromRow(const ExcelRowData& row);

  // The dragon house's daily deals under "dh", replacing the ones registered before. A deal the
  // dragon house could build no definition for is given as none and skipped. Nothing but the error
  // line when the dragon house is not loaded.
  static LoadResult Init_DH_LoadDefinitions(bool dragonHouseLoaded,
                                            const std::vector<std::shared_ptr<Definition>>& deals);

  // The list of a tier and tag; none (with the logged error) when the tier or the tag has none.
  static const DefinitionList* GetItemDefinitions(PriceTier tier, const std::string& tag);
  static std::shared_ptr<Definition> FindItemDefinition(PriceTier tier, const std::string& tag,
                                                        const std::string& timedShopId);
  // The weighted pick among the tier and tag's definitions whose required object is not
  // undiscovered, with r drawn from 0 to the sum of their weights (both ends included).
  static std::shared_ptr<Definition> GetRandomlyChosenItem(PriceTier tier, const std::string& tag);
  // The same with r given.
  static std::shared_ptr<Definition> GetRandomlyChosenItem(PriceTier tier, const std::string& tag, float r);
  // The candidate whose running weight total first exceeds r; none when no total does.
  static std::shared_ptr<Definition> ChooseByWeight(const DefinitionList& candidates, float r);
  // The saved slot's definition with its object, template and sale limit set from the entry; none
  // for no entry or an id the list does not hold.
  static std::shared_ptr<Definition> LoadItemFromSave(PriceTier tier, const std::string& tag,
                                                      const SaveData_TimedShopEntry* entry);

  // Every map emptied (tests, a new process).
  static void Clear();
  // The camp's offers were loaded (the start-up step ran).
  static bool IsLoaded() { return Current().m_loaded; }
  static Logger& _log();

 private:
  static TagMap* MapOf(PriceTier tier);
  // Steps 2 to 5 of registering: a duplicate or untagged definition is logged and skipped.
  static bool Register(const std::shared_ptr<Definition>& definition, std::vector<std::string>& registeredIds);
  bool m_loaded = false;
};

}  // namespace ashvale
