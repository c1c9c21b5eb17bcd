/*
 * Builds the catalogue of real-money packs from the data sheet and answers lookups by product id.
 * Loading turns rows into packs, lets the store tags and the shop hooks decide which join, and
 * falls back to the packs tagged as default when no tag match added one. The list and the map live
 * for the process and are filled together through Add, so they hold the same packs. Lookups try
 * the map first and then the fly-by shops' hook.
 */
#include "game/shop/PremiumCurrencyPackDefinition.h"

#include <algorithm>

#include "assets/PrefabDB.h"
#include "core/ErrorReporting.h"
#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"
#include "core/ExcelRowReader.h"
#include "core/ExcelTextDataObject.h"
#include "game/shop/QVIAPStoreHelper.h"
#include "game/shop/ShopHooks.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

using C = _Data_Catalog_Gems;

constexpr const char* kFlyByShopsTag = "flybyshops";

bool Holds(const std::optional<std::vector<std::string>>& tags, const std::string& tag) {
  return tags && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

// Optional cells are read only when set, so that an empty one leaves the field's default rather
// than overwriting it with an empty value.
PremiumCurrencyPackDefinition::Pack FromRow(const ExcelRowData& row) {
  const ExcelRowReader<C> r(row);
  auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
  pack->SaveID = r.Text(C::Save_ID);
  pack->UnityID = r.Text(C::Unity_ID);
  // Without a Tag column the pack has no list at all; with the column but no array it has an empty
  // one. Both pass IsValidTag, but only a present list is ever put to the seasonal-offer hook.
  if (row.HasColumn(static_cast<std::int32_t>(C::Tag)))
    pack->Tags = r.Cell(C::Tag)->StringArray().value_or(std::vector<std::string>{});
  const std::string type = r.Text(C::Type);
  // An unrecognised type, including an empty one, counts as consumable.
  pack->ProductType = type == "One Time"       ? StoreProductType::NonConsumable
                      : type == "Subscription" ? StoreProductType::Subscription
                                               : StoreProductType::Consumable;
  pack->GooglePlayProductID = r.Text(C::GooglePlayID);
  pack->AppleProductID = r.Text(C::AppleID);
  pack->NumberOfGems = r.Int(C::Amount);
  if (r.Set(C::Subscription_Days)) pack->SubscriptionDays = r.Int(C::Subscription_Days);
  pack->LimitToOne = r.Bool(C::Limite_to_One_);
  pack->SizzleTextLocKey = r.Text(C::Key___Sizzle);
  if (r.Set(C::Icon_Prefab)) pack->IconPrefabName = r.Text(C::Icon_Prefab);
  if (r.Set(C::Particle_on_Buy)) pack->ParticlesOnGotGemsDialog = r.Text(C::Particle_on_Buy);
  if (const ExcelCellData* cost = r.Cell(C::Cost)) pack->Cost = cost->Float();
  pack->DebugAnalyticsStoreItemName = r.Text(C::Analytics_Name);
  pack->IsCurrencyPack = r.Bool(C::Currency_Pack_);
  const std::pair<C, C> items[] = {{C::Bundle_Item_1, C::Bundle_Item_1_Count},
                                   {C::Bundle_Item_2, C::Bundle_Item_2_Count},
                                   {C::Bundle_Item_3, C::Bundle_Item_3_Count}};
  // Unset slots are skipped, so entries close up: with items 1 and 3 set, the pack gets two
  // entries. An item without a count is given once.
  for (const auto& [id, count] : items) {
    if (!r.Set(id)) continue;
    pack->BundleItems.push_back({r.Text(id), BundleItemType::IN_GAME_ITEM, r.Set(count) ? r.Int(count) : 1});
  }
  pack->ValueStampText = r.Text(C::Value_Sticker_Multiple);
  return pack;
}

// The first pack with a given UnityID wins; a later one is refused and changes neither the list
// nor the map. The result tells the caller whether to count it.
bool Add(const PremiumCurrencyPackDefinition::Pack& pack) {
  auto& map = PremiumCurrencyPackDefinition::DefinitionMap();
  if (map.ContainsKey(pack->UnityID)) return false;
  PremiumCurrencyPackDefinition::Definitions().push_back(pack);
  map.Set(pack->UnityID, pack);
  return true;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? "," : "") + parts[i];
  return text;
}

}  // namespace

Logger& PremiumCurrencyPackDefinition::_log() {
  static Logger& logger = Logger::Factory::Create<PremiumCurrencyPackDefinition>();
  return logger;
}

std::vector<PremiumCurrencyPackDefinition::Pack>& PremiumCurrencyPackDefinition::Definitions() {
  static std::vector<Pack> definitions;
  return definitions;
}

UberDictionary<std::string, PremiumCurrencyPackDefinition::Pack>& PremiumCurrencyPackDefinition::DefinitionMap() {
  static UberDictionary<std::string, Pack> map("DefinitionMap", "PremiumCurrencyPackDefinition");
  return map;
}

// False for a pack without a tag list and when the hook is unset.
bool PremiumCurrencyPackDefinition::IsSeasonalOffer() const {
  const ShopHooks& hooks = ShopHooks::InUse();
  return Tags && hooks.isSeasonalOffer && hooks.isSeasonalOffer(*Tags);
}

PremiumCurrencyPackDefinition::LoadResult PremiumCurrencyPackDefinition::LoadDefinitions() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    _log().Error("The data sheet " + std::string(k_DataResourceFileName) + " is missing; no gem pack is offered");
    return {};
  }
  return LoadDefinitions(*sheet);
}

PremiumCurrencyPackDefinition::LoadResult PremiumCurrencyPackDefinition::LoadDefinitions(
    const ExcelTextDataObject& sheet) {
  LoadResult result;
  result.sheetFound = true;
  const ShopHooks& hooks = ShopHooks::InUse();
  std::vector<Pack> defaults;
  // Set only by packs that join through the tag check. Seasonal packs do not set it, so a seasonal
  // pack alone still lets the defaults in.
  bool addedTagged = false;
  for (const ExcelRowData& row : sheet.Rows) {
    const ExcelRowReader<C> r(row);
    // A row without an AppleID is ignored entirely, even by the fly-by hook.
    if (!r.Set(C::AppleID)) continue;
    const Pack pack = FromRow(row);
    // Defaults are gathered during the pass because whether they are needed is known only after
    // the last row.
    if (QVIAPStoreHelper::IsDefaultPack(pack->Tags)) defaults.push_back(pack);
    // An untagged pack passes here too, so adding one is enough to prevent the fallback.
    if (QVIAPStoreHelper::IsValidTag(pack->Tags) || Holds(pack->Tags, kFlyByShopsTag)) {
      if (Add(pack)) {
        ++result.added;
        addedTagged = true;
      }
    }
    // Add comes last because it changes the catalogue. A pack that already joined by its tag is
    // refused here, so it is not counted twice.
    if (hooks.seasonalOffersEnabled && hooks.seasonalOffersEnabled() && pack->IsSeasonalOffer() && Add(pack))
      ++result.added;
    // Gets the pack whether or not it joined the catalogue.
    if (hooks.registerFlyByShopsPack) hooks.registerFlyByShopsPack(pack);
  }
  if (!Definitions().empty() && addedTagged) return result;
  // No pack with a valid store tag joined in this run: the packs tagged "default" stand in.
  result.fellBackToDefaults = true;
  const std::string active = Joined(QVIAPStoreHelper::GetIapTags());
  ErrorReporting::RecordKey("ab_iap_tags", active);
  // The exception is built to be reported, not thrown; loading goes on with the defaults.
  const UnknownTagException error("No gem pack matches the store tags [" + active + "]; the default packs are offered");
  ErrorReporting::RecordException(error, std::string(error.what()));
  // For example, with the active tag "b" and rows tagged "a" and "default", nothing joins above
  // and the "default" row is added here.
  for (const Pack& pack : defaults)
    if (Add(pack)) ++result.added;
  return result;
}

// The catalogue takes precedence over the fly-by shops' pack of the same id. Callers must expect
// null when neither source has one.
PremiumCurrencyPackDefinition::Pack PremiumCurrencyPackDefinition::GetDefinitionById(const std::string& id) {
  Pack pack;
  if (DefinitionMap().TryGetValue(id, pack) && pack) return pack;
  const auto& flyBy = ShopHooks::InUse().flyByShopsPack;
  return flyBy ? flyBy(id) : nullptr;
}

// State 1 selects variant a and 3 selects c; any other value, or an unset hook, gives b.
PremiumCurrencyPackDefinition::Pack PremiumCurrencyPackDefinition::GetPremiumLand2Definition() {
  const auto& state = ShopHooks::InUse().premiumLand2State;
  const int value = state ? state() : 2;
  return GetDefinitionById(value == 3 ? "premium_land_2c" : value == 1 ? "premium_land_2a" : "premium_land_2b");
}

}  // namespace ashvale
