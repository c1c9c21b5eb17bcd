#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardSite.h"
#include "board/LootTableDrop.h"
#include "board/data/CategoryID.h"
#include "board/data/SaveData_LootBundle.h"

namespace ashvale {

class DrawnObject;
class LootListDefinition;
class LootTable;
class MatchObjectDefinition;
class SaveData_DrawnObject;
struct ItemSource;

// The loot one board object carries (a chest's contents, the treasures of a loot orb, rewards waiting
// to be handed out): template names of objects that do not exist yet, and objects kept whole as
// their saved records (with their state), or made so for templates that may not travel as a bare
// name. Opening the carrier drops the names first, then the kept objects, each in the order added,
// one at a time and only while the board has room. A bundle has no size limit. Main thread only.
class LootBundle {
 public:
  using InstanceList = SaveData_LootBundle::InstanceList;
  using DefinitionPtr = std::shared_ptr<const MatchObjectDefinition>;

  LootBundle() = default;
  // A bundle of the site: its names are looked up in the site's definitions, and what it makes is
  // made there.
  explicit LootBundle(BoardSite site) : m_site(std::move(site)) {}
  // The bundle of a saved record: its names are added again (untracked), copies of its kept objects
  // follow.
  explicit LootBundle(const SaveData_LootBundle& saveData, BoardSite site = {});
  const BoardSite& Site() const { return m_site; }
  void SetSite(BoardSite site) { m_site = std::move(site); }

  // Template names and kept objects, in the order they were added (a kept object may be shared with
  // the bundle it was copied from).
  std::vector<std::string> PrefabLoot;
  InstanceList InstanceLoot;
  // Marks of the features that fill the bundle; not saved (the carrier restores the reward marks
  // from its label).
  bool IsLevelReward = false;
  bool IsSeasonReward = false;
  bool IsMayhemReward = false;

  int Count() const { return static_cast<int>(PrefabLoot.size() + InstanceLoot.size()); }
  bool HasPrefabLoot() const { return !PrefabLoot.empty(); }
  bool HasInstanceLoot() const { return !InstanceLoot.empty(); }
  bool HasLoot() const { return HasPrefabLoot() || HasInstanceLoot(); }

  // One template name. A definition that may not be carried as a name is kept as the record of a new
  // object of it (nothing is added when none can be made) and its own template name is answered;
  // any other name, known or not, is appended as it is and answered.
  std::string AddLoot(std::string_view prefabName, const ItemSource& source);
  // The name count times; the answered names.
  std::vector<std::string> AddLoot(std::string_view prefabName, int count, const ItemSource& source);
  // One object kept whole; a record given by pointer (none is ignored); several (appended in order).
  // Every form copies the record, down to the objects it carries, so no two bundles share one.
  void AddLoot(const SaveData_DrawnObject& record);
  void AddLoot(const std::shared_ptr<SaveData_DrawnObject>& record);
  void AddLoot(const InstanceList& records);
  // The other bundle's names (each added as one name) and copies of its kept objects; the other
  // bundle is left as it is. The answered names.
  std::vector<std::string> AddLoot(const LootBundle& other, const ItemSource& source);
  // Each item of the list with a non-empty id, its count times.
  std::vector<std::string> AddLoot(const LootListDefinition& list, const ItemSource& source);
  // That many rolls of the table (an empty roll adds nothing); the rolled names.
  std::vector<std::string> AddLoot(LootTable& table, int numberOfDrops, const ItemSource& source);

  // Every template name, then the template names of the kept objects; nothing is removed.
  std::vector<std::string> PeekAllPrefabIds() const;
  // The name at a position of names-then-kept-objects; a position out of range reads position 0.
  // None for an empty bundle.
  std::optional<std::string> GetPrefabAtIndex(int index) const;
  // Item levels, and sell values (a coin's value is its strength cut to a whole number), of every
  // content with a definition.
  int GetItemLevelSumOfLoot() const;
  int GetSellValueOfLoot() const;
  // The definition of the first name with the category, else of the first kept object with it.
  DefinitionPtr CheckContentsFor_Category_AndGetDef(CategoryID category) const;
  bool CheckContentsFor_Category(CategoryID category) const;
  // The same for a nest of item level 6.
  DefinitionPtr CheckContentsFor_Tier2Nest_AndGetDef() const;
  bool CheckContentsFor_Tier2Nest() const;

  // Drops the next content when the board has room for it: the first name (created with the source),
  // else the first kept object (rebuilt from its record). A content with an empty name or a name
  // without definition can never become an object: it is reported and taken out, and the next one is
  // tried (when none is left, the result says why the last one was taken out). A board too full, or
  // an object that could not be made, leaves the content first in the bundle; an empty bundle answers
  // UnknownError. The object is made, not placed.
  LootTableDrop::Outcome TryDrop_CheckFreeCells(const ItemSource& source);
  // Creates the first name without any room check; empty names are reported and taken out first;
  // none (and the name stays) when nothing could be made. Kept objects are never dropped here.
  DrawnObject* DropPrefabLoot(const ItemSource& source);
  void Clear();

  // The record: a copy of the names and of the list of kept objects.
  SaveData_LootBundle GetSaveDataObject() const;
  std::vector<std::string> GetLootListPrefabNames() const { return PrefabLoot; }

 private:
  DefinitionPtr FindDefinition(std::string_view prefabName) const;
  // The definitions of the contents in drop order, none where a content has none.
  std::vector<DefinitionPtr> ContentDefinitions() const;
  DefinitionPtr FirstContentWhere(bool (*test)(const MatchObjectDefinition&, CategoryID), CategoryID category) const;

  BoardSite m_site;
};

}  // namespace ashvale
