/*
 * Keeps a list of item data for each shop tab and rebuilds it lazily: event handlers set dirty
 * flags, and HasVisibleItems and GetVisibleItems run the matching update, which refreshes, sorts
 * and recounts badges when the flag is set. Init loads the tab and variant sheets and the item
 * objects before it subscribes to the event bus. The lists hold raw pointers to objects the
 * manager owns and reuses across reloads. Timed-shop slots have no flag and are refreshed straight
 * from their events. Experiment settings, from the save or the experiment state, supply the
 * filters for the egg, treasure and build lists while the player is in camp.
 */
#include "game/shop/ShopV2Manager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "assets/PrefabDB.h"
#include "core/ErrorReporting.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "core/JsonRecord.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "net/Logger.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;

// The two tutorial states OpenShopV2 deals with: opening the shop in state 1 advances it to 2, and
// any other state is left alone.
constexpr std::int32_t kTutorialShowShopButton = 1;
constexpr std::int32_t kTutorialShopIsOpen = 2;

// Splits at commas, the parts as they stand.
std::vector<std::string> Split(const std::string& text) {
  // The result has at least one part: an empty text gives one empty part, "a,,b" gives "a", "" and
  // "b", and "a," ends with an empty part. Spaces are kept, so "a, b" yields " b".
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Clears the set; a non-empty text is split at commas and every part not yet a member added.
void ParseList(const std::optional<std::string>& text, StringSet& set) {
  // Cleared before the check, so an absent or empty text leaves an empty set and no members from
  // an earlier parse. Without the check, Split would add an empty string as a member.
  set.Clear();
  if (!text || text->empty()) return;
  for (const std::string& part : Split(*text)) set.Add(part);
}

// ExperimentFromJson fills just the comma-separated texts; the list updates read the sets, so this
// has to run before freshly parsed data is put to use.
void ParseLists(ShopV2ExperimentData& data) {
  ParseList(data.EggTab_Whitelist, data.EggTabWhitelist);
  ParseList(data.EggTab_Blacklist, data.EggTabBlacklist);
  ParseList(data.TreasureTab_Whitelist, data.TreasureTabWhitelist);
  ParseList(data.TreasureTab_Blacklist, data.TreasureTabBlacklist);
  ParseList(data.BuildTab_Blacklist, data.BuildTabBlacklist);
}

// The member of that name, matched without regard to case (the A/B service sends the record's field
// names, the assignment service the JSON names); none when absent or null.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* found = FindMemberIgnoringCase(object, name);
  return found && !found->is_null() ? found : nullptr;
}

// The shop's experiment settings from their JSON object, each member under its JSON name or its field
// name; flags also as the texts "true"/"false". Throws naming the member that does not fit.
std::shared_ptr<ShopV2ExperimentData> ExperimentFromJson(const nlohmann::json& value) {
  if (!value.is_object()) throw std::runtime_error("\"av_shop_v2\" is not a JSON object");
  auto data = std::make_shared<ShopV2ExperimentData>();
  // The JSON name wins. A null under it counts as absent, so the field name is still tried.
  const auto find = [&value](const char* jsonName, const char* fieldName) {
    const nlohmann::json* found = Member(value, jsonName);
    return found ? found : Member(value, fieldName);
  };
  const auto readBool = [&find](const char* jsonName, const char* fieldName, bool& out) {
    const nlohmann::json* found = find(jsonName, fieldName);
    // An absent member keeps the record's default and is not an error; a present one of the wrong
    // type throws.
    if (!found) return;
    if (found->is_boolean()) {
      out = found->get<bool>();
      return;
    }
    if (found->is_string()) {
      std::string text = found->get<std::string>();
      // The unsigned char parameter matters: std::tolower is undefined for negative values, which
      // a plain char can hold for non-ASCII bytes. Lower-casing lets "True" pass as true.
      std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (text == "true" || text == "false") {
        out = text == "true";
        return;
      }
    }
    // Reached by numbers and by texts such as "1" or "yes". The message gives the JSON name even
    // when the value was found under the field name.
    throw std::runtime_error(std::string("\"") + jsonName + "\" is not a boolean");
  };
  const auto readText = [&find](const char* jsonName, const char* fieldName, std::optional<std::string>& out) {
    const nlohmann::json* found = find(jsonName, fieldName);
    if (!found) return;
    if (!found->is_string()) throw std::runtime_error(std::string("\"") + jsonName + "\" is not a text");
    out = found->get<std::string>();
  };
  readBool("active", "Active", data->Active);
  readText("variant_name", "VariantName", data->VariantName);
  readText("egg_tab_whitelist", "EggTab_Whitelist", data->EggTab_Whitelist);
  readText("egg_tab_blacklist", "EggTab_Blacklist", data->EggTab_Blacklist);
  readText("treasure_tab_whitelist", "TreasureTab_Whitelist", data->TreasureTab_Whitelist);
  readText("treasure_tab_blacklist", "TreasureTab_Blacklist", data->TreasureTab_Blacklist);
  readText("build_tab_blacklist", "BuildTab_Blacklist", data->BuildTab_Blacklist);
  readBool("video_booth_disabled", "VideoBoothDisabled", data->VideoBoothDisabled);
  return data;
}

}  // namespace

std::optional<ShopV2_Tab_Behavior> ShopV2TabBehaviorFromName(std::string_view name) {
  // Compares against ToString with case, so "Egg" is found and "egg" is not. A new behaviour needs
  // its case in ToString before a sheet can name it.
  for (int i = 0; i <= static_cast<int>(ShopV2_Tab_Behavior::NUM_BEHAVIORS); ++i) {
    const auto behavior = static_cast<ShopV2_Tab_Behavior>(i);
    if (ToString(behavior) == name) return behavior;
  }
  return std::nullopt;
}

// The match is exact; LoadShopData drops a context that gives no value here and keeps the rest of
// the row.
std::optional<ShopV2_Context> ShopV2ContextFromName(std::string_view name) {
  if (name == "Camp") return ShopV2_Context::Camp;
  if (name == "Event") return ShopV2_Context::Event;
  if (name == "Level") return ShopV2_Context::Level;
  if (name == "WorldMap") return ShopV2_Context::WorldMap;
  return std::nullopt;
}

std::string_view ToString(ShopV2_Tab_Behavior behavior) {
  switch (behavior) {
    case ShopV2_Tab_Behavior::Egg: return "Egg";
    case ShopV2_Tab_Behavior::Treasure: return "Treasure";
    case ShopV2_Tab_Behavior::Gems: return "Gems";
    case ShopV2_Tab_Behavior::Build: return "Build";
    case ShopV2_Tab_Behavior::Vavu: return "Vavu";
    case ShopV2_Tab_Behavior::Boutique: return "Boutique";
    case ShopV2_Tab_Behavior::Level: return "Level";
    case ShopV2_Tab_Behavior::NUM_BEHAVIORS: return "NUM_BEHAVIORS";
  }
  // Reached by values without a case above. Leaving out a default label lets compilers with switch
  // warnings point at a forgotten enumerator.
  return "";
}

Logger& ShopV2Manager::_log() {
  static Logger& logger = Logger::Factory::Create<ShopV2Manager>();
  return logger;
}

ShopV2Manager::ShopV2Manager(ShopV2Services services) : m_services(std::move(services)) {
  // This just sets capacity aside; loading waits for Init. Growing past these sizes does no harm
  // to the tab lists, since they point at separately allocated item objects and not into the
  // owning containers.
  _baseEggItems.reserve(64);
  _baseTreasureItems.reserve(32);
  _boutiqueItems.reserve(8);
  _baseBuildCampItems.reserve(32);
  _baseBuildLevelItems.reserve(32);
  _basePremiumItems.reserve(16);
  _vavuItems.reserve(4);
  _shopItemDefToItemData.reserve(1280);
  m_permaIncrementItems.reserve(1280);
  _tmpShopItemsCoins.reserve(16);
  _tmpShopItemsGems.reserve(16);
}

ShopV2Manager::~ShopV2Manager() {
  // The bus holds listeners bound to this object and would otherwise call a destroyed manager. The
  // bus subscribed to must therefore still exist at this point.
  UnSubscribe();
}

void ShopV2Manager::SetServices(ShopV2Services services) {
  // Remembered first because UnSubscribe clears m_subscribedBus. A manager that was not subscribed
  // stays that way until Init, and one whose new services offer no bus ends up unsubscribed.
  const bool subscribed = m_subscribedBus != nullptr;
  UnSubscribe();
  m_services = std::move(services);
  if (subscribed) Subscribe();
}

// --- Life cycle and save

void ShopV2Manager::Init() {
  const auto tabs = PrefabDB::GetAsset<ExcelTextDataObject>(k_tabsSheet);
  const auto variants = PrefabDB::GetAsset<ExcelTextDataObject>(k_variantsSheet);
  // The sheets are needed only during this call, as the configs keep their own copies of the
  // texts. A null sheet leaves its table empty.
  Init(tabs.get(), variants.get());
}

void ShopV2Manager::Init(const ExcelTextDataObject* tabs, const ExcelTextDataObject* variants) {
  // Read before subscribing, so that the first PayerCheck from a purchase event compares with the
  // real starting state.
  _isPayer = m_services.isPayerUser && m_services.isPayerUser();
  LoadShopData(tabs);
  // InitExperimentData looks the variant up by name in this table; a lookup made before the table
  // is loaded finds nothing and leaves the shop without a variant.
  LoadVariantData(variants);
  LoadItems();
  Subscribe();
}

bool ShopV2Manager::IsEnabled() const {
  // False until a save is loaded, and false as well when that save has no experiment data.
  return m_saveData && m_saveData->ExperimentData && m_saveData->ExperimentData->Active;
}

void ShopV2Manager::OnLoad(const SaveData_PlayerData& record) {
  // The player record always carries a shop record; one without it starts empty.
  m_saveData = std::make_shared<SaveData_ShopV2>(record.ShopV2SaveData ? SaveData_ShopV2(*record.ShopV2SaveData)
                                                                        : SaveData_ShopV2(QVSyncObject()));
  // Must follow the assignment of m_saveData, since it returns early without one. If the
  // experiment state has no settings, those that came with the save stay in force.
  InitExperimentData();
}

void ShopV2Manager::OnSave(SaveData_PlayerData& record) {
  record.ShopV2SaveData = GetSaveDataObject().Export();
}

SaveData_ShopV2 ShopV2Manager::GetSaveDataObject() {
  // Saving before any load is allowed: an empty record is created and kept as the manager's own.
  if (!m_saveData) m_saveData = std::make_shared<SaveData_ShopV2>();
  SaveData_ShopV2 copy;
  copy.Baskets = m_saveData->Baskets;
  copy.PlayerSeenShopItems = m_saveData->PlayerSeenShopItems;
  // The settings sit behind a shared pointer, so they are cloned; plain assignment would let the
  // returned record and the manager share one object.
  if (m_saveData->ExperimentData) copy.ExperimentData = std::make_shared<ShopV2ExperimentData>(*m_saveData->ExperimentData);
  return copy;
}

const std::shared_ptr<ShopV2ExperimentData>& ShopV2Manager::ExperimentData() const {
  // Gives the function something to return by reference when no save is loaded. Callers must
  // expect a null pointer.
  static const std::shared_ptr<ShopV2ExperimentData> none;
  return m_saveData ? m_saveData->ExperimentData : none;
}

void ShopV2Manager::InitExperimentData() {
  InitExperimentData(QVExperimentState::Data().ShopV2ExperimentData);
}

void ShopV2Manager::InitExperimentData(const std::optional<nlohmann::json>& member) {
  // The variant is dropped on every call, even when no new settings arrive, whereas the experiment
  // data already in the save is kept.
  m_variantData.reset();
  if (!member || member->is_null() || !m_saveData) return;
  try {
    std::shared_ptr<ShopV2ExperimentData> data = ExperimentFromJson(*member);
    ParseLists(*data);
    // Stored only after parsing and list splitting have succeeded. If "active" were the number 5,
    // ExperimentFromJson would throw, the earlier settings would remain and the error would be
    // reported.
    m_saveData->ExperimentData = data;
    if (data->VariantName && !data->VariantName->empty()) {
      // The variant is copied, so reloading the variant sheet does not change or invalidate the
      // one in use. An unknown name leaves no variant, and the lists are then built without its
      // tags.
      if (const ShopV2VariantData* variant = _variantConfigs.Find(*data->VariantName)) m_variantData = *variant;
    }
  } catch (const std::exception& error) {
    ReportExperimentException(error.what());
  }
}

// Reports the failure and returns normally, so a bad setting does not stop the load or the event
// that brought it in.
void ShopV2Manager::ReportExperimentException(const std::string& message) {
  m_variantData.reset();
  const ErrorKeys keys{{"savedata", m_saveData ? "valid" : "null"}, {"expdata", "valid"}, {"shopv2_exception", message}};
  ErrorReporting::RecordException(k_exceptionName, message, keys);
}

void ShopV2Manager::LoadShopData(const ExcelTextDataObject* sheet) {
  using C = _Data_ShopV2_Tabs;
  _tabConfigs.Clear();
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    const ExcelRowReader<C> r(row);
    const std::string id = r.Text(C::Tab_ID);
    // The first accepted row with an ID wins. A row dropped further down has not claimed its ID,
    // so a later row with the same ID can still supply the tab.
    if (id.empty() || _tabConfigs.ContainsKey(id)) continue;
    ShopV2TabData tab;
    tab.Id = id;
    if (r.Set(C::Contexts))
      for (const std::string& part : Split(r.Text(C::Contexts)))
        if (const auto context = ShopV2ContextFromName(part)) tab.Contexts.push_back(*context);
    const auto behavior = ShopV2TabBehaviorFromName(r.Text(C::Behavior));
    // An unknown behaviour drops the whole row, as does a missing StatsName below, while an
    // unknown context above costs just that context.
    if (!behavior) continue;
    tab.Behavior = *behavior;
    tab.StatsName = r.Text(C::StatsName);
    if (tab.StatsName.empty()) continue;
    _tabConfigs.Set(id, std::move(tab));
  }
}

void ShopV2Manager::LoadVariantData(const ExcelTextDataObject* sheet) {
  using C = _Data_ShopV2_Variants;
  _variantConfigs.Clear();
  if (!sheet) return;
  for (const ExcelRowData& row : sheet->Rows) {
    const ExcelRowReader<C> r(row);
    const std::string name = r.Text(C::VariantName);
    // The first row of a variant name wins; later duplicates are ignored.
    if (name.empty() || _variantConfigs.ContainsKey(name)) continue;
    ShopV2VariantData variant;
    variant.Name = name;
    // Split returns at least one part, so without this test an empty cell would add an empty tag.
    if (r.Set(C::ShopItemTags))
      for (const std::string& tag : Split(r.Text(C::ShopItemTags))) variant.ShopItemTags.Add(tag);
    variant.ShopItemOrderColumn = r.Text(C::ShopItemOrderColumn);
    variant.BuildItemOrderColumn = r.Text(C::BuildItemOrderColumn);
    _variantConfigs.Set(name, std::move(variant));
  }
}

// May run again: shop items keep their objects and are refreshed, buildings and gem packs load
// once, and timed slots are rebound to the current offers.
void ShopV2Manager::LoadItems() {
  LoadShopItems();
  LoadBuildingItems();
  LoadPremiumItems();
  LoadVavuItems();
}

void ShopV2Manager::LoadShopItems() {
  // The catalogue is shared and taken by reference, so rows loaded by the fallback below are seen
  // by the loop.
  ShopMenu_ItemDefinition::Catalog& catalog = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag();
  if (catalog.Count() == 0) {
    _log().Error("ShopV2 was loaded before ShopV1!");
    (void)ShopMenu_ItemDefinition::Init_LoadDefinitions();
  }
  // The lists are rebuilt from the item data before their next read.
  _baseEggItems.clear();
  _baseTreasureItems.clear();
  _boutiqueItems.clear();
  // The catalogue is grouped by tag and can hold the same row under several; the set makes sure a
  // row listed under two tags is handled once.
  std::unordered_set<const ShopMenu_ItemDefinition*> seen;
  for (const auto& [tag, items] : catalog) {
    for (const auto& definition : items) {
      if (!definition || !seen.insert(definition.get()).second) continue;
      // A row already listed keeps its object: an open shop's list elements refer to it.
      std::unique_ptr<ShopV2_ShopItemData>& data = _shopItemDefToItemData[definition.get()];
      // The lookup above has already inserted an empty entry for a new row, which is filled here.
      // For a known row the object reads its values again in place. Entries are not removed, so
      // pointers held elsewhere stay valid.
      if (!data) {
        data = std::make_unique<ShopV2_ShopItemData>(*this, definition);
      } else {
        data->InitStaticProperties();
        data->RefreshDynamicProperties();
      }
      // Keyed by prefab name: when two such rows share a prefab, the one visited later replaces
      // the earlier.
      if (definition->HasPermaCostIncrement()) m_permaIncrementItems[definition->PrefabName()] = definition;
    }
  }
  // The lists were emptied above. Without the flags TryUpdateShopItems would return at once and
  // the three tabs would stay empty.
  _hasDirtyEggItems = _hasDirtyTreasureItems = _hasDirtyBoutiqueItems = true;
}

void ShopV2Manager::LoadBuildingItems() {
  // A second pass would append every building to the lists again.
  if (m_buildingsLoaded) return;
  auto& catalog = BuildMenu_ItemDefinition::MenuItemDefinitions();
  if (catalog.empty()) (void)BuildMenu_ItemDefinition::Init_LoadDefinitions();
  for (const auto& row : catalog) {
    if (!row || (!row->ShowInHomeMenu && !row->ShowInLevelMenu)) continue;
    m_buildingItems.push_back(std::make_unique<ShopV2_BuildingItemData>(*this, row));
    // A building shown in both menus is one object in two lists, so its blacklist flag and cached
    // values are those of whichever list was rebuilt last. The pointer survives growth of the
    // vector because the object is allocated on its own.
    ShopV2_BuildingItemData* item = m_buildingItems.back().get();
    if (row->ShowInHomeMenu) _baseBuildCampItems.push_back(item);
    if (row->ShowInLevelMenu) _baseBuildLevelItems.push_back(item);
  }
  m_buildingsLoaded = true;
}

void ShopV2Manager::LoadPremiumItems() {
  if (m_premiumLoaded) return;
  auto& catalog = PremiumCurrencyPackDefinition::Definitions();
  if (catalog.empty()) (void)PremiumCurrencyPackDefinition::LoadDefinitions();
  for (const auto& pack : catalog) {
    // Packs that are not currency packs never reach the gems tab.
    if (!pack || !pack->IsCurrencyPack) continue;
    m_premiumItems.push_back(std::make_unique<ShopV2_PremiumCurrencyItemData>(*this, pack));
    _basePremiumItems.push_back(m_premiumItems.back().get());
  }
  m_premiumLoaded = true;
}

void ShopV2Manager::LoadVavuItems() {
  _vavuItems.clear();
  const auto slots = m_services.timedShopSlots ? m_services.timedShopSlots()
                                               : std::vector<std::shared_ptr<const TimedShopMenu_ItemDefinition>>{};
  // The code below takes slots.back(), which needs at least one slot.
  if (slots.empty()) return;
  // An open shop's list elements refer to these objects: a new set of slots rebinds them, and none is
  // freed while the manager lives (a freed one would be drawn by an element still showing it).
  std::size_t used = 0;
  // Takes the next unused object, or makes one when they run out. With four objects from the last
  // set and three new rows, three are rebound and the fourth is kept but not listed. A null row
  // uses up no object, and the slots after it keep their own numbers.
  const auto add = [this, &used](const std::shared_ptr<const TimedShopMenu_ItemDefinition>& row, std::int32_t slot) {
    if (!row) return;
    if (used < m_timedItems.size())
      m_timedItems[used]->Rebind(row, slot);
    else
      m_timedItems.push_back(std::make_unique<ShopV2_TimedItemData>(*this, row, slot));
    _vavuItems.push_back(m_timedItems[used++].get());
  };
  // The last slot (the mystery slot with four) leads, then the others in order.
  const std::int32_t last = static_cast<std::int32_t>(slots.size()) - 1;
  // With four slots the list order is 3, 0, 1, 2, while each item still carries its true slot
  // number.
  add(slots.back(), last);
  for (std::int32_t i = 0; i < last; ++i) add(slots[static_cast<std::size_t>(i)], i);
  _hasVisibleVavuItems = true;
  UpdateVavuItems();
}

// --- Rebuilding

template <class List>
void ShopV2Manager::TryUpdateShopItems(List& list, ShopButtonID button, ShopV2_Tab_Behavior behavior, bool& visible,
                                       bool& dirty, const StringSet* tags, const StringSet* whitelist,
                                       const StringSet* blacklist, bool skipSorting) {
  // Makes the update cheap enough to call on every query: the work is done once after something
  // has changed.
  if (!dirty) return;
  visible = false;
  list.clear();
  for (const auto& definition : Component_NGUI_ShopMenu::GetCandidateShopItemDefinitions(m_services, button, tags, whitelist)) {
    const auto found = _shopItemDefToItemData.find(definition.get());
    // A candidate that LoadShopItems has not given an object is left out.
    if (found == _shopItemDefToItemData.end()) continue;
    ShopV2_ShopItemData& item = *found->second;
    if (blacklist && blacklist->Contains(definition->SaveID)) {
      // A blacklisted item is flagged but neither refreshed nor listed, so its cached values may
      // be old.
      item.SetBlacklisted(true);
      continue;
    }
    // The objects outlive a rebuild, so a flag from an earlier blacklist has to be taken back
    // before the refresh.
    item.SetBlacklisted(false);
    item.RefreshDynamicProperties();
    list.push_back(&item);
    // Hidden items stay in the list as well; GetVisibleItems filters them out. This flag just
    // tells whether the tab has anything to show.
    if (item.Visible()) visible = true;
  }
  // The egg tab skips this and keeps the candidates' order, because GetVisibleItems arranges its
  // result in a separate step.
  if (!skipSorting) {
    // The sort function returns a three-way result, hence the test for below zero. Being stable,
    // the sort leaves equal items in candidate order. The overrides follow it, the seasonal one
    // last, so that seasonal placement has the final say.
    std::stable_sort(list.begin(), list.end(), [this](const ShopV2_ShopItemData* a, const ShopV2_ShopItemData* b) {
      return DefaultShopItemSort(*a, *b) < 0;
    });
    ApplyShopOrderOverrides(list);
    SeasonalOfferSortOverride(list);
  }
  RecalculateBadgeCountForTab(behavior);
  // Cleared at the end, so a rebuild cut short by an exception is tried again on the next query.
  dirty = false;
}

void ShopV2Manager::UpdateEggItems() {
  const bool camp = IsInCamp();
  // Tags, whitelist and blacklist apply in camp only; elsewhere null pointers are passed. The same
  // flag can thus give different lists in different places, which is why OnLevelLoaded marks
  // everything dirty.
  const ShopV2ExperimentData* experiment = camp && ExperimentData() ? ExperimentData().get() : nullptr;
  TryUpdateShopItems(_baseEggItems, ShopButtonID::EggShop, ShopV2_Tab_Behavior::Egg, _hasVisibleEggItems,
                     _hasDirtyEggItems, camp && m_variantData ? &m_variantData->ShopItemTags : nullptr,
                     experiment ? &experiment->EggTabWhitelist : nullptr, experiment ? &experiment->EggTabBlacklist : nullptr,
                     true);
}

void ShopV2Manager::UpdateTreasureItems() {
  const bool camp = IsInCamp();
  const ShopV2ExperimentData* experiment = camp && ExperimentData() ? ExperimentData().get() : nullptr;
  TryUpdateShopItems(_baseTreasureItems, ShopButtonID::ChestShop, ShopV2_Tab_Behavior::Treasure,
                     _hasVisibleTreasureItems, _hasDirtyTreasureItems,
                     camp && m_variantData ? &m_variantData->ShopItemTags : nullptr,
                     experiment ? &experiment->TreasureTabWhitelist : nullptr,
                     experiment ? &experiment->TreasureTabBlacklist : nullptr, false);
}

void ShopV2Manager::UpdateBoutiqueItems() {
  // The boutique takes no variant tags and no experiment lists, in camp or out of it.
  TryUpdateShopItems(_boutiqueItems, ShopButtonID::BoutiqueShop, ShopV2_Tab_Behavior::Boutique, _hasVisibleBoutiqueItems,
                     _hasDirtyBoutiqueItems, nullptr, nullptr, nullptr, false);
}

void ShopV2Manager::TryUpdateBuildItems(std::vector<ShopV2_BuildingItemData*>& list, ShopV2_Tab_Behavior behavior,
                                        bool& visible, bool& dirty, const StringSet* blacklist) {
  if (!dirty) return;
  visible = false;
  for (ShopV2_BuildingItemData* item : list) {
    // Unlike the shop tabs, membership is fixed at load: a blacklisted building stays in the list
    // and carries the flag, which is set before the refresh so that the refresh sees the current
    // value.
    item->SetBlacklisted(blacklist && blacklist->Contains(item->SaveId()));
    item->RefreshDynamicProperties();
    if (item->Visible()) visible = true;
  }
  // Sorts the lasting list in place, so equal buildings keep the order of the previous rebuild,
  // not that of the catalogue.
  std::stable_sort(list.begin(), list.end(), [this](const ShopV2_BuildingItemData* a, const ShopV2_BuildingItemData* b) {
    return BuildingItemSort(*a, *b) < 0;
  });
  RecalculateBadgeCountForTab(behavior);
  dirty = false;
}

void ShopV2Manager::UpdateBuildCampItems() {
  // Returns with the dirty flag untouched, so a change noted outside the camp is applied when the
  // camp list is next asked for. UpdateBuildLevelItems does the reverse, and callers can run both.
  if (!IsInCamp()) return;
  const ShopV2ExperimentData* experiment = ExperimentData().get();
  TryUpdateBuildItems(_baseBuildCampItems, ShopV2_Tab_Behavior::Build, _hasVisibleBuildCampItems, _hasDirtyBuildCampItems,
                      experiment ? &experiment->BuildTabBlacklist : nullptr);
}

void ShopV2Manager::UpdateBuildLevelItems() {
  if (IsInCamp()) return;
  TryUpdateBuildItems(_baseBuildLevelItems, ShopV2_Tab_Behavior::Level, _hasVisibleBuildLevelItems,
                      _hasDirtyBuildLevelItems, nullptr);
}

void ShopV2Manager::TryUpdatePremiumItems() {
  if (!_hasDirtyPremiumItems) return;
  _hasVisiblePremiumItems = false;
  for (ShopV2_PremiumCurrencyItemData* item : _basePremiumItems) {
    item->RefreshDynamicProperties();
    if (item->Visible()) _hasVisiblePremiumItems = true;
  }
  std::stable_sort(_basePremiumItems.begin(), _basePremiumItems.end(),
                   [this](const ShopV2_PremiumCurrencyItemData* a, const ShopV2_PremiumCurrencyItemData* b) {
                     return PremiumItemSort(*a, *b) < 0;
                   });
  RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Gems);
  _hasDirtyPremiumItems = false;
  // Raised only after a real rebuild and once the flag is cleared: a listener that asks for the
  // gems tab in response gets the finished list and does not start another rebuild.
  Raise(SystemEventType::ShopV2PremiumItemsUpdated);
}

void ShopV2Manager::UpdateVavuItems() {
  _hasVisibleVavuItems = false;
  // Timed items always report themselves visible, so a single listed slot is enough to show the
  // tab. There is no dirty test; each call refreshes every slot.
  for (ShopV2_TimedItemData* item : _vavuItems) {
    item->RefreshDynamicProperties();
    _hasVisibleVavuItems = true;
  }
  RecalculateBadgeCountForTab(ShopV2_Tab_Behavior::Vavu);
}

void ShopV2Manager::MarkAllDirty() {
  // Sets flags and rebuilds nothing. The timed-shop list has no flag and is not covered.
  _hasDirtyEggItems = _hasDirtyTreasureItems = _hasDirtyBoutiqueItems = true;
  _hasDirtyBuildCampItems = _hasDirtyBuildLevelItems = _hasDirtyPremiumItems = true;
}

// --- Queries

bool ShopV2Manager::HasVisibleItems(ShopV2_Tab_Behavior behavior) {
  switch (behavior) {
    case ShopV2_Tab_Behavior::Egg:
      // The update has to come first, as the visibility flag is only as current as the last
      // rebuild.
      UpdateEggItems();
      return _hasVisibleEggItems;
    case ShopV2_Tab_Behavior::Treasure:
      UpdateTreasureItems();
      return _hasVisibleTreasureItems;
    case ShopV2_Tab_Behavior::Gems:
      TryUpdatePremiumItems();
      return _hasVisiblePremiumItems;
    case ShopV2_Tab_Behavior::Build:
      // The Build tab serves both places and picks its list by where the player is. The Level
      // behaviour itself falls to the default and reports nothing.
      if (IsInCamp()) {
        UpdateBuildCampItems();
        return _hasVisibleBuildCampItems;
      }
      UpdateBuildLevelItems();
      return _hasVisibleBuildLevelItems;
    case ShopV2_Tab_Behavior::Vavu:
      return _hasVisibleVavuItems;
    case ShopV2_Tab_Behavior::Boutique:
      // An inactive boutique reports no items without a rebuild, and its dirty flag stays for
      // later. GetVisibleItems does not make this check.
      if (!m_services.boutiqueActive || !m_services.boutiqueActive()) return false;
      UpdateBoutiqueItems();
      return _hasVisibleBoutiqueItems;
    default:
      return false;
  }
}

void ShopV2Manager::GetVisibleItems(ShopV2_Tab_Behavior behavior, ItemList* result) {
  if (!result) return;
  // Cleared before the switch, so a behaviour without a list yields an empty result and not the
  // caller's old contents. The pointers added below belong to the manager.
  result->clear();
  const auto appendVisible = [result](const auto& list) {
    for (auto* item : list)
      if (item->Visible()) result->push_back(item);
  };
  switch (behavior) {
    case ShopV2_Tab_Behavior::Egg:
      UpdateEggItems();
      appendVisible(_baseEggItems);
      // Rearranges the caller's copy; the base egg list keeps its order.
      ShopItemGemVsCoinsTwoRowSort(*result);
      return;
    case ShopV2_Tab_Behavior::Treasure:
      UpdateTreasureItems();
      appendVisible(_baseTreasureItems);
      return;
    case ShopV2_Tab_Behavior::Gems:
      TryUpdatePremiumItems();
      appendVisible(_basePremiumItems);
      return;
    case ShopV2_Tab_Behavior::Build:
      if (IsInCamp()) {
        UpdateBuildCampItems();
        appendVisible(_baseBuildCampItems);
      } else {
        UpdateBuildLevelItems();
        appendVisible(_baseBuildLevelItems);
      }
      return;
    case ShopV2_Tab_Behavior::Vavu:
      appendVisible(_vavuItems);
      return;
    case ShopV2_Tab_Behavior::Boutique:
      UpdateBoutiqueItems();
      appendVisible(_boutiqueItems);
      return;
    default:
      return;
  }
}

void ShopV2Manager::GetAnchoredItem(ShopV2_Tab_Behavior behavior, BaseShopItemData*& item) {
  // Returns the first match through the reference and leaves it untouched when there is none, so
  // the caller has to set it beforehand. Nothing is rebuilt here: IsSubscription is as fresh as
  // the last refresh of the gem packs.
  if (behavior == ShopV2_Tab_Behavior::Gems) {
    for (ShopV2_PremiumCurrencyItemData* pack : _basePremiumItems)
      if (pack->IsSubscription) {
        item = pack;
        return;
      }
  } else if (behavior == ShopV2_Tab_Behavior::Vavu) {
    for (ShopV2_TimedItemData* slot : _vavuItems)
      if (slot->IsMysterySlot()) {
        item = slot;
        return;
      }
  }
}

// --- Opening

void ShopV2Manager::OpenShopV2(ShopV2_Tab_Behavior tab, bool fromCannotAfford, std::optional<std::string> analyticsBreadcrumb,
                               std::function<void()> closeCallback) {
  const std::optional<ShopV2Place> place = Place();
  ShopV2_Context context = ShopV2_Context::WorldMap;
  if (place) {
    // A home level is tested first and wins over an event level. Without a place the context stays
    // WorldMap.
    context = place->isHomeLevel ? ShopV2_Context::Camp : place->isEventLevel ? ShopV2_Context::Event : ShopV2_Context::Level;
  }
  // Closes a shop that may still be open, so that the new dialog does not come on top of it.
  CloseShopV2();
  if (m_services.challengeShopTutorialState) {
    const std::optional<std::int32_t> state = m_services.challengeShopTutorialState();
    if (state && *state == kTutorialShowShopButton) {
      if (m_services.setChallengeShopTutorialState) m_services.setChallengeShopTutorialState(kTutorialShopIsOpen);
      // Marked before the dialog is shown, so its first look at the treasure tab rebuilds the list
      // with the new tutorial state in effect.
      _hasDirtyTreasureItems = true;
    }
  }
  if (m_services.showShopDialog)
    m_services.showShopDialog(context, tab, fromCannotAfford, std::move(analyticsBreadcrumb), std::move(closeCallback));
}

void ShopV2Manager::CloseShopV2() {
  // OpenShopV2 calls this without knowing whether a shop is open, so the service has to cope with
  // there being none.
  if (m_services.closeShopDialog) m_services.closeShopDialog();
}

// --- Events

SystemEventManager<SystemEventType>* ShopV2Manager::EventBus() const {
  // Asked afresh each time and may be null, in which case Raise drops the event.
  return m_services.eventBus ? m_services.eventBus() : nullptr;
}

void ShopV2Manager::Raise(SystemEventType type, BoxedValue data) const {
  if (SystemEventManager<SystemEventType>* bus = EventBus()) bus->RaiseEvent(type, std::move(data));
}

std::optional<ShopV2Place> ShopV2Manager::Place() const {
  return m_services.place ? m_services.place() : std::nullopt;
}

bool ShopV2Manager::IsInCamp() const {
  const std::optional<ShopV2Place> place = Place();
  // No place counts as not being in camp, so the level building list is used then. This tests
  // isAHomeArea, while OpenShopV2 chooses its context by isHomeLevel.
  return place && place->isAHomeArea;
}

void ShopV2Manager::Subscribe() {
  // Keeps a repeated Init from registering each handler twice.
  UnSubscribe();
  SystemEventManager<SystemEventType>* bus = EventBus();
  if (!bus) return;
  using T = SystemEventType;
  bus->Subscribe(T::LevelLoaded, Listener::Bind<&ShopV2Manager::OnLevelLoaded>(this));
  bus->Subscribe(T::VireqUpdated, Listener::Bind<&ShopV2Manager::OnVireqUpdated>(this));
  bus->Subscribe(T::TimedShopSlotsUpdated, Listener::Bind<&ShopV2Manager::OnTimedShopSlotsUpdated>(this));
  bus->Subscribe(T::TimedShopUiExpired, Listener::Bind<&ShopV2Manager::OnTimedShopSlotsUpdated>(this));
  bus->Subscribe(T::TimedShopItemPurchased, Listener::Bind<&ShopV2Manager::OnTimedShopItemPurchased>(this));
  bus->Subscribe(T::TotalStarsChanged, Listener::Bind<&ShopV2Manager::OnTotalStarsChanged>(this));
  bus->Subscribe(T::ItemDiscovered, Listener::Bind<&ShopV2Manager::OnItemDiscovered>(this));
  bus->Subscribe(T::BoutiqueInitialized, Listener::Bind<&ShopV2Manager::OnBoutiqueChanged>(this));
  bus->Subscribe(T::BoutiqueActiveIdChanged, Listener::Bind<&ShopV2Manager::OnBoutiqueChanged>(this));
  bus->Subscribe(T::BoutiqueUiExpired, Listener::Bind<&ShopV2Manager::OnBoutiqueChanged>(this));
  bus->Subscribe(T::HardCoinPurchaseMade, Listener::Bind<&ShopV2Manager::OnHardCoinPurchaseMade>(this));
  bus->Subscribe(T::GemsPurchased, Listener::Bind<&ShopV2Manager::OnGemsPurchased>(this));
  bus->Subscribe(T::PurchaseCompleted, Listener::Bind<&ShopV2Manager::OnPurchaseCompleted>(this));
  bus->Subscribe(T::DailyPassStatusChanged, Listener::Bind<&ShopV2Manager::OnDailyPassStatusChanged>(this));
  bus->Subscribe(T::OnConstructionCompleted, Listener::Bind<&ShopV2Manager::OnConstructionCompleted>(this));
  // Remembered so that UnSubscribe leaves this very bus, even if the services hand out a different
  // one later.
  m_subscribedBus = bus;
}

void ShopV2Manager::UnSubscribe() {
  SystemEventManager<SystemEventType>* bus = m_subscribedBus;
  if (!bus) return;
  using T = SystemEventType;
  // These lines mirror Subscribe, with the same event, method and object. A subscription added
  // there needs its counterpart here, or the bus keeps a listener to a manager that may be gone.
  bus->Unsubscribe(T::LevelLoaded, Listener::Bind<&ShopV2Manager::OnLevelLoaded>(this));
  bus->Unsubscribe(T::VireqUpdated, Listener::Bind<&ShopV2Manager::OnVireqUpdated>(this));
  bus->Unsubscribe(T::TimedShopSlotsUpdated, Listener::Bind<&ShopV2Manager::OnTimedShopSlotsUpdated>(this));
  bus->Unsubscribe(T::TimedShopUiExpired, Listener::Bind<&ShopV2Manager::OnTimedShopSlotsUpdated>(this));
  bus->Unsubscribe(T::TimedShopItemPurchased, Listener::Bind<&ShopV2Manager::OnTimedShopItemPurchased>(this));
  bus->Unsubscribe(T::TotalStarsChanged, Listener::Bind<&ShopV2Manager::OnTotalStarsChanged>(this));
  bus->Unsubscribe(T::ItemDiscovered, Listener::Bind<&ShopV2Manager::OnItemDiscovered>(this));
  bus->Unsubscribe(T::BoutiqueInitialized, Listener::Bind<&ShopV2Manager::OnBoutiqueChanged>(this));
  bus->Unsubscribe(T::BoutiqueActiveIdChanged, Listener::Bind<&ShopV2Manager::OnBoutiqueChanged>(this));
  bus->Unsubscribe(T::BoutiqueUiExpired, Listener::Bind<&ShopV2Manager::OnBoutiqueChanged>(this));
  bus->Unsubscribe(T::HardCoinPurchaseMade, Listener::Bind<&ShopV2Manager::OnHardCoinPurchaseMade>(this));
  bus->Unsubscribe(T::GemsPurchased, Listener::Bind<&ShopV2Manager::OnGemsPurchased>(this));
  bus->Unsubscribe(T::PurchaseCompleted, Listener::Bind<&ShopV2Manager::OnPurchaseCompleted>(this));
  bus->Unsubscribe(T::DailyPassStatusChanged, Listener::Bind<&ShopV2Manager::OnDailyPassStatusChanged>(this));
  bus->Unsubscribe(T::OnConstructionCompleted, Listener::Bind<&ShopV2Manager::OnConstructionCompleted>(this));
  m_subscribedBus = nullptr;
}

void ShopV2Manager::OnLevelLoaded(Event) {
  const std::optional<ShopV2Place> place = Place();
  // Entering a dragon house area leaves lists, flags and the purchase basket as they are.
  if (place && place->isDragonHouseArea) return;
  MarkAllDirty();
  UpdateEggItems();
  UpdateTreasureItems();
  UpdateBoutiqueItems();
  // One of these two calls returns at once, depending on the place; the list it skips stays dirty
  // until the player is where it applies.
  UpdateBuildCampItems();
  UpdateBuildLevelItems();
  TryUpdatePremiumItems();
  // The flush needs a level ID, so it is skipped without a place.
  if (place) FlushPurchasedItemBasket(place->levelId);
}

void ShopV2Manager::OnVireqUpdated(Event) {
  // The settings are renewed before the flags are set, so the next rebuild uses them. The boutique
  // and level lists are left out because they take none of the experiment's tags or lists.
  InitExperimentData();
  _hasDirtyEggItems = _hasDirtyTreasureItems = _hasDirtyBuildCampItems = _hasDirtyPremiumItems = true;
}

void ShopV2Manager::OnTimedShopSlotsUpdated(Event) {
  LoadVavuItems();
}

void ShopV2Manager::OnTimedShopItemPurchased(Event) {
  // A purchase leaves the offers in their slots, so refreshing the items is enough and nothing is
  // rebound.
  UpdateVavuItems();
}

void ShopV2Manager::OnTotalStarsChanged(Event) {
  // Gem packs are not marked here. The marked lists are rebuilt at their next query, so several
  // star changes in a row cost one rebuild.
  _hasDirtyBuildLevelItems = _hasDirtyEggItems = _hasDirtyTreasureItems = _hasDirtyBoutiqueItems =
      _hasDirtyBuildCampItems = true;
}

void ShopV2Manager::OnItemDiscovered(Event) {
  _hasDirtyEggItems = _hasDirtyTreasureItems = _hasDirtyBoutiqueItems = true;
}

void ShopV2Manager::OnBoutiqueChanged(Event) {
  _hasDirtyBoutiqueItems = true;
}

namespace {
const PremiumCurrencyPackDefinition* PackOf(const BoxedValue& data) {
  // The event may carry a pointer to a const or a non-const pack, and both types are tried. The
  // result is borrowed from the event data and must not be kept; any other payload gives null.
  if (const auto* pack = data.As<std::shared_ptr<const PremiumCurrencyPackDefinition>>()) return pack->get();
  if (const auto* pack = data.As<std::shared_ptr<PremiumCurrencyPackDefinition>>()) return pack->get();
  return nullptr;
}
}  // namespace

void ShopV2Manager::OnHardCoinPurchaseMade(Event event) {
  const PremiumCurrencyPackDefinition* pack = PackOf(event.Data);
  // Buying a pack without the one-time limit does not mark the gems list.
  if (pack && pack->LimitToOne) _hasDirtyPremiumItems = true;
}

void ShopV2Manager::OnGemsPurchased(Event event) {
  // Runs first so that the rebuild below already has the current payer state. For an unlimited
  // pack, a change in that state just marks the list, which waits for its next query.
  PayerCheck();
  const PremiumCurrencyPackDefinition* pack = PackOf(event.Data);
  if (pack && pack->LimitToOne) {
    _hasDirtyPremiumItems = true;
    // A bought one-time pack is applied at once, which also raises ShopV2PremiumItemsUpdated for
    // an open shop.
    TryUpdatePremiumItems();
  }
}

void ShopV2Manager::OnPurchaseCompleted(Event) {
  PayerCheck();
}

void ShopV2Manager::OnDailyPassStatusChanged(Event) {
  _hasDirtyPremiumItems = true;
}

void ShopV2Manager::OnConstructionCompleted(Event) {
  // Marks the list for the place where the player is; the other one is marked by the next level
  // load.
  if (IsInCamp()) {
    _hasDirtyBuildCampItems = true;
  } else {
    _hasDirtyBuildLevelItems = true;
  }
}

void ShopV2Manager::PayerCheck() {
  const bool payer = m_services.isPayerUser && m_services.isPayerUser();
  // Purchases that do not change the payer state leave the gems list as it is. Without the service
  // the player counts as not paying.
  if (payer == _isPayer) return;
  _isPayer = payer;
  _hasDirtyPremiumItems = true;
}

}  // namespace ashvale
