/*
 * Fills, reads and empties a bundle made of two queues: bare template names and whole saved
 * records. The list, table and bundle forms of AddLoot all end in the one-name or the one-record
 * form, which picks the queue or makes the copy. Reading treats both queues as one sequence, names
 * first, so positions and searches follow the order of dropping. Dropping works on the front of a
 * queue and erases an entry only once an object was made from it or it proved impossible to make.
 */
#include "board/LootBundle.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "core/ErrorReporting.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Gives the member test the plain function signature that FirstContentWhere takes.
bool HasCategoryTest(const MatchObjectDefinition& definition, CategoryID category) {
  return definition.HasCategory(category);
}

// The category argument goes unread: the test is fixed to nests, and the level must be exactly 6,
// so a nest of level 5 or 7 does not match.
bool IsTier2NestTest(const MatchObjectDefinition& definition, CategoryID /*unused*/) {
  return definition.HasCategory(CategoryID::Nests) && definition.ItemLevel == 6;
}

// A record of its own, down to the objects kept inside a bundle the record carries, so that no two
// bundles ever hold the same record (a change to one would show in the other, and one record could
// be dropped twice).
std::shared_ptr<SaveData_DrawnObject> CopyRecord(const SaveData_DrawnObject& record) {
  // After this plain copy the kept objects inside are still the same records as in the original;
  // the loop below replaces each with its own copy.
  auto copy = std::make_shared<SaveData_DrawnObject>(record);
  if (copy->m_customLootData && copy->m_customLootData->m_instanceLoot) {
    // Taken by reference, so the copy's list itself gets the new records. The recursion follows a
    // bundle within a bundle to any depth; null entries keep their place.
    for (auto& kept : *copy->m_customLootData->m_instanceLoot)
      if (kept) kept = CopyRecord(*kept);
  }
  return copy;
}

// A content that can never become an object leaves the bundle instead of blocking what follows it.
void ReportSkipped(DropLootResult result, const std::string& prefabName) {
  const std::string name = prefabName.empty() ? std::string("null") : prefabName;
  platform::EngineLog::LogError("[LootBundle] Skipped loot that cannot be dropped (" + std::string(ToString(result)) +
                                "): " + name);
  ErrorReporting::RecordException("LootBundle", "Skipped loot that cannot be dropped",
                                  ErrorKeys{{"lootorb_error", std::string(ToString(result))}, {"lootorb_obj", name}});
}

// Tells lasting failures from passing ones: on these two results the drop loops take the content
// out, on any other it stays for a later try.
bool CannotEverDrop(DropLootResult result) {
  return result == DropLootResult::LootUndefined || result == DropLootResult::LootDefinitionNotFound;
}

}  // namespace

LootBundle::DefinitionPtr LootBundle::FindDefinition(std::string_view prefabName) const {
  if (prefabName.empty()) return nullptr;
  const auto& definitions = m_site.Context().Definitions();
  return definitions[std::string(prefabName)];
}

// The site is set before the body runs because AddLoot looks names up through it; a later SetSite
// does not repeat these look-ups. With saved names A and B, where B may no longer travel as a
// name, PrefabLoot becomes A and InstanceLoot starts with a new record of B.
LootBundle::LootBundle(const SaveData_LootBundle& saveData, BoardSite site) : m_site(std::move(site)) {
  if (saveData.m_lootPrefabNames)
    for (const std::string& name : *saveData.m_lootPrefabNames) AddLoot(name, ItemSource::Untracked);
  // Names that now have to travel as kept objects were made into records above; they stay, ahead of
  // the saved kept objects (copied from the record), so nothing of the save is dropped.
  if (saveData.m_instanceLoot) AddLoot(*saveData.m_instanceLoot);
}

// ---------------------------------------------------------------------------------------------
// Adding

std::string LootBundle::AddLoot(std::string_view prefabName, const ItemSource& source) {
  // A name without a definition passes this test and is appended; it is found out only when its
  // turn to drop comes.
  if (const DefinitionPtr definition = FindDefinition(prefabName); definition && definition->DisallowAsPrefabLoot) {
    std::shared_ptr<const MatchObjectDefinition> made = definition;
    if (std::optional<SaveData_DrawnObject> record = DrawnObject::Create_SaveData(m_site, made, source))
      InstanceLoot.push_back(std::make_shared<SaveData_DrawnObject>(std::move(*record)));
    // Answered whether or not a record was made, so the name alone does not prove that the bundle
    // grew.
    return definition->PrefabName;
  }
  PrefabLoot.emplace_back(prefabName);
  return PrefabLoot.back();
}

std::vector<std::string> LootBundle::AddLoot(std::string_view prefabName, int count, const ItemSource& source) {
  std::vector<std::string> added;
  // Each round makes its own record where one is needed, so no two entries share one. A count of
  // zero or less adds nothing.
  for (int i = 0; i < count; ++i) added.push_back(AddLoot(prefabName, source));
  return added;
}

void LootBundle::AddLoot(const SaveData_DrawnObject& record) {
  // The pointer and list forms end here too, so this one copy keeps their records unshared.
  InstanceLoot.push_back(CopyRecord(record));
}

void LootBundle::AddLoot(const std::shared_ptr<SaveData_DrawnObject>& record) {
  if (record) AddLoot(*record);
}

void LootBundle::AddLoot(const InstanceList& records) {
  // The list must not be this bundle's own InstanceLoot, which grows during the loop; the form
  // taking another bundle passes a local copy.
  for (const auto& record : records) AddLoot(record);
}

std::vector<std::string> LootBundle::AddLoot(const LootBundle& other, const ItemSource& source) {
  std::vector<std::string> added;
  // Copied first: the other bundle may be this one.
  const std::vector<std::string> names = other.PrefabLoot;
  // Copies only the list of pointers; the records themselves are copied when they are added below.
  // Adding a bundle with names A and B to itself gives A, B, A, B.
  const InstanceList kept = other.InstanceLoot;
  for (const std::string& name : names) added.push_back(AddLoot(name, source));
  AddLoot(kept);
  return added;
}

std::vector<std::string> LootBundle::AddLoot(const LootListDefinition& list, const ItemSource& source) {
  std::vector<std::string> added;
  for (const LootListDefinition::ItemAmountPair& item : list.Items) {
    if (item.ItemID.empty()) continue;
    for (int i = 0; i < item.Count; ++i) {
      AddLoot(item.ItemID, source);
      // Answers the id as the list spells it, not the name AddLoot answered.
      added.push_back(item.ItemID);
    }
  }
  return added;
}

std::vector<std::string> LootBundle::AddLoot(LootTable& table, int numberOfDrops, const ItemSource& source) {
  std::vector<std::string> rolled;
  for (int i = 0; i < numberOfDrops; ++i) {
    const std::optional<std::string> name = table.DropPrefab();
    // An empty roll still uses up its turn: 5 rolls with 2 empty ones add 3 names.
    if (!name || name->empty()) continue;
    AddLoot(*name, source);
    rolled.push_back(*name);
  }
  return rolled;
}

// ---------------------------------------------------------------------------------------------
// Reading the contents

std::vector<std::string> LootBundle::PeekAllPrefabIds() const {
  std::vector<std::string> names = PrefabLoot;
  // Null records are left out, so this list can be shorter than Count() and its positions can then
  // differ from those of GetPrefabAtIndex. A record without a name gives an empty string.
  for (const auto& record : InstanceLoot)
    if (record) names.push_back(record->m_prefabName.value_or(std::string()));
  return names;
}

std::optional<std::string> LootBundle::GetPrefabAtIndex(int index) const {
  if (!HasLoot()) return std::nullopt;
  if (index < 0 || index >= Count()) index = 0;
  // With 2 names and 3 kept objects, index 3 reads InstanceLoot[1], while index 5 is out of range
  // and reads the first name. Position 0 exists because HasLoot was checked above.
  const auto position = static_cast<std::size_t>(index);
  if (position < PrefabLoot.size()) return PrefabLoot[position];
  const auto& record = InstanceLoot[position - PrefabLoot.size()];
  if (!record) return std::nullopt;
  return record->m_prefabName;
}

// Keeps a null for each content without a definition, so that positions match the bundle; callers
// have to skip the nulls.
std::vector<LootBundle::DefinitionPtr> LootBundle::ContentDefinitions() const {
  std::vector<DefinitionPtr> definitions;
  definitions.reserve(static_cast<std::size_t>(Count()));
  for (const std::string& name : PrefabLoot) definitions.push_back(FindDefinition(name));
  for (const auto& record : InstanceLoot) {
    if (!record) {
      definitions.push_back(nullptr);
      continue;
    }
    // The record's own definition when it resolved one; a silent look-up otherwise.
    definitions.push_back(record->_definition ? record->_definition
                                              : FindDefinition(record->m_prefabName.value_or(std::string())));
  }
  return definitions;
}

// Counts each content separately: three items of level 2 give 6.
int LootBundle::GetItemLevelSumOfLoot() const {
  int sum = 0;
  for (const DefinitionPtr& definition : ContentDefinitions())
    if (definition) sum += definition->ItemLevel;
  return sum;
}

int LootBundle::GetSellValueOfLoot() const {
  int sum = 0;
  for (const DefinitionPtr& definition : ContentDefinitions()) {
    if (!definition) continue;
    // The cut happens for each coin before adding, so two coins of strength 2.5 count as 4, not 5.
    sum += definition->HasCategory(CategoryID::Coins) ? static_cast<int>(definition->Strength)
                                                      : definition->GetSellValue();
  }
  return sum;
}

// The test is a plain function pointer, so a lambda with captures cannot be passed. All
// definitions are gathered before the search starts, even when the first one matches.
LootBundle::DefinitionPtr LootBundle::FirstContentWhere(bool (*test)(const MatchObjectDefinition&, CategoryID),
                                                        CategoryID category) const {
  for (const DefinitionPtr& definition : ContentDefinitions())
    if (definition && test(*definition, category)) return definition;
  return nullptr;
}

LootBundle::DefinitionPtr LootBundle::CheckContentsFor_Category_AndGetDef(CategoryID category) const {
  return FirstContentWhere(&HasCategoryTest, category);
}

bool LootBundle::CheckContentsFor_Category(CategoryID category) const {
  return CheckContentsFor_Category_AndGetDef(category) != nullptr;
}

LootBundle::DefinitionPtr LootBundle::CheckContentsFor_Tier2Nest_AndGetDef() const {
  // The category only fills the parameter; the test does not read it.
  return FirstContentWhere(&IsTier2NestTest, CategoryID::Nests);
}

bool LootBundle::CheckContentsFor_Tier2Nest() const {
  return CheckContentsFor_Tier2Nest_AndGetDef() != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Dropping

LootTableDrop::Outcome LootBundle::TryDrop_CheckFreeCells(const ItemSource& source) {
  LootTableDrop::Outcome skipped;
  bool anySkipped = false;
  while (HasPrefabLoot()) {
    // Checks for room and creates in one call, so any outcome that is not a lasting failure ends
    // the whole method. Kept objects are therefore reached only when no name is left.
    LootTableDrop::Outcome outcome = LootTableDrop::TryCreate_CheckFreeCells(m_site, PrefabLoot.front(), source);
    if (CannotEverDrop(outcome.result)) {
      ReportSkipped(outcome.result, outcome.prefabName);
      PrefabLoot.erase(PrefabLoot.begin());
      // Moved only after the report has read the name from it.
      skipped = std::move(outcome);
      anySkipped = true;
      continue;
    }
    // Only a name that became an object leaves the bundle; one refused for room waits for the next try.
    if (outcome.dropped != nullptr) PrefabLoot.erase(PrefabLoot.begin());
    return outcome;
  }
  LootTableDrop::Outcome outcome;
  while (HasInstanceLoot()) {
    const std::shared_ptr<SaveData_DrawnObject> front = InstanceLoot.front();
    // A null record, or one without a name, is checked as an empty name and so leaves the bundle
    // like one.
    outcome = LootTableDrop::CheckRoomFor(m_site, front ? front->m_prefabName.value_or(std::string()) : std::string());
    // The outcome that ends the loop is judged below, so the front record is not checked twice.
    if (!CannotEverDrop(outcome.result)) break;
    ReportSkipped(outcome.result, outcome.prefabName);
    InstanceLoot.erase(InstanceLoot.begin());
    skipped = outcome;
    anySkipped = true;
  }
  if (!HasInstanceLoot()) {
    // Nothing left: what was skipped last tells why nothing dropped.
    if (anySkipped) return skipped;
    // Reached only when the bundle was already empty at the call, as every other way to this point
    // skipped something.
    outcome = LootTableDrop::Outcome{};
    outcome.result = DropLootResult::UnknownError;
    return outcome;
  }
  const std::shared_ptr<SaveData_DrawnObject> front = InstanceLoot.front();
  if (outcome.result != DropLootResult::Success) return outcome;
  // The load corrects the record it is given; the kept one stays as saved until it has left.
  SaveData_DrawnObject record = *front;
  outcome.dropped = DrawnObject::LoadFromSave_Entity(m_site, &record, DrawnObject::FromInstanceLoot::Yes);
  if (outcome.dropped == nullptr) {
    outcome.result = DropLootResult::FailedToLoadFromSave;
    return outcome;
  }
  InstanceLoot.erase(InstanceLoot.begin());
  return outcome;
}

DrawnObject* LootBundle::DropPrefabLoot(const ItemSource& source) {
  while (HasPrefabLoot() && PrefabLoot.front().empty()) {
    // Reported before the erase, because the argument refers to the entry itself.
    ReportSkipped(DropLootResult::LootUndefined, PrefabLoot.front());
    PrefabLoot.erase(PrefabLoot.begin());
  }
  if (!HasPrefabLoot()) return nullptr;
  // Only empty names were taken out above; any other name that makes no object stays in front and
  // is tried again at the next call.
  DrawnObject* created = DrawnObject::Create(m_site, PrefabLoot.front(), source);
  if (created != nullptr) PrefabLoot.erase(PrefabLoot.begin());
  return created;
}

// The site and the reward marks stay as they are.
void LootBundle::Clear() {
  PrefabLoot.clear();
  InstanceLoot.clear();
}

SaveData_LootBundle LootBundle::GetSaveDataObject() const {
  SaveData_LootBundle record;
  record.m_lootPrefabNames = PrefabLoot;
  // Copies pointers, so the saved record and the bundle share the kept objects until a new bundle
  // is built from the record.
  record.m_instanceLoot = InstanceLoot;
  return record;
}

}  // namespace ashvale
