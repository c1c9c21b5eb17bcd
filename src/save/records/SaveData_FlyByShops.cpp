/*
 * Converts the fly-by shop and seasonal offer records to and from keyed sync objects, and builds
 * two experiment records from JSON. SaveData_FlyByShops is the root: its Export nests what its
 * child records export, and its Import creates the children and hands them their own part of the
 * data. The experiment records hold their tag lists as raw text and derive maps or a vector from
 * it. Their Import does that derivation itself, while after ImportKV the caller has to run
 * ParseWeightTags or ParseIapTags. Only the raw text is exported, so the derived containers must
 * be rebuilt whenever the text changes.
 */
#include "save/records/SaveData_FlyByShops.h"

#include <charconv>

#include "net/Logger.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

using SO = SyncData_FlyByShops_SetOffer;
using IO = SyncData_FlyByShops_ItemsOffer;
using SE = SyncData_FlyByShopsSetAndItemsOfferExperimentData;
using FK = SyncData_FlyByShops;
using OK = SyncData_SeasonalOffers;

// Empty pieces are kept and nothing is trimmed: "a,,b" gives "a", "" and "b". Absent or empty text
// gives no pieces at all, not one empty piece.
std::vector<std::string> SplitAtCommas(const std::optional<std::string>& text) {
  std::vector<std::string> pieces;
  if (!text || text->empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text->find(',', start);
    // For "ab,c" the first comma is at 2, so the piece is "ab" and start becomes 3; the next
    // search finds none and the rest, "c", is the last piece.
    pieces.push_back(text->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return pieces;
    // After a trailing comma start equals the text's size, which find and substr both accept, so
    // "a," ends with an empty piece.
    start = comma + 1;
  }
}

// "tag:weight" pairs, nothing trimmed; a malformed entry or weight is logged and skipped, and a repeated
// tag takes the later weight.
void ParseWeights(const std::optional<std::string>& text, FlyByShopsSetAndItemsOfferExperimentData::Weights& weights) {
  // Clearing comes first so that absent text leaves an empty map and weights from an earlier text
  // don't survive.
  weights.Clear();
  Logger& log = FlyByShopsSetAndItemsOfferExperimentData::_log();
  for (const std::string& entry : SplitAtCommas(text)) {
    const std::size_t colon = entry.find(':');
    // Exactly one colon is required: "a" and "a:1:2" are refused, as is the empty piece left by a
    // trailing comma. "a:" passes here and fails below, because its number is empty.
    if (colon == std::string::npos || entry.find(':', colon + 1) != std::string::npos) {
      log.Error("bad value parsing tag weights entry " + entry);
      continue;
    }
    const std::string tag = entry.substr(0, colon);
    const std::string number = entry.substr(colon + 1);
    float weight = 0.0f;
    if (!FlyByShopsSetAndItemsOfferExperimentData::TryParseNumber(number, weight)) {
      log.Error("bad value parsing tag weight tag:" + tag + " weight:" + number);
      continue;
    }
    if (weights.ContainsKey(tag)) log.Error("duplicate tag parsing tag weights: " + tag);
    weights.Set(tag, weight);
  }
}

}  // namespace

// --- Set offer

Logger& SaveData_FlyByShop_SetOffer::_log() {
  // The reference is bound on the first call, and later calls return the same logger.
  static Logger& logger = Logger::Factory::Create<SaveData_FlyByShop_SetOffer>();
  return logger;
}

// The SyncData type adds only key numbers to QVSyncObject, so returning it as the base type loses
// no data.
QVSyncObject SaveData_FlyByShop_SetOffer::Export() const {
  SyncData_FlyByShops_SetOffer data;
  // The enum goes out as its number, which makes the numbers part of the saved form: renumbering
  // the states would change what existing saves mean.
  data.SetValue(SO::State, QVSyncValue(static_cast<std::int32_t>(State)));
  data.SetValue(SO::ActiveOfferPrefab, QVSyncValue(ActiveOfferPrefab));
  data.SetValue(SO::CooldownTimeRemaining, QVSyncValue(CooldownRemainingSeconds));
  data.SetValue(SO::OfferEndTime, QVSyncValue(ActiveOfferEndtimeSeconds));
  data.SetValue(SO::HasUsedFirstFree, QVSyncValue(HasUsedFirstFree));
  data.SetValue(SO::ActiveOfferCellX, QVSyncValue(ActiveOfferCellX));
  data.SetValue(SO::ActiveOfferCellY, QVSyncValue(ActiveOfferCellY));
  data.SetValue(SO::EventLevelId, QVSyncValue(EventLevelId));
  data.SetValue(SO::FlaggedItems, FlaggedItems.Export());
  return data;
}

void SaveData_FlyByShop_SetOffer::Import(const QVSyncObject& syncData) {
  State = static_cast<FlyByShopOfferState>(syncData.GetInt(SO::State));
  ActiveOfferPrefab = syncData.GetString(SO::ActiveOfferPrefab);
  CooldownRemainingSeconds = syncData.GetFloat(SO::CooldownTimeRemaining);
  ActiveOfferEndtimeSeconds = syncData.GetInt(SO::OfferEndTime);
  HasUsedFirstFree = syncData.GetBool(SO::HasUsedFirstFree);
  ActiveOfferCellX = syncData.GetInt(SO::ActiveOfferCellX);
  ActiveOfferCellY = syncData.GetInt(SO::ActiveOfferCellY);
  EventLevelId = syncData.GetString(SO::EventLevelId);
  // With the key absent, a record that is imported into again keeps its earlier flags, while one
  // built from sync data starts with none.
  SyncData_DictionaryStringInt flagged;
  if (syncData.TryGetSyncObject(SO::FlaggedItems, flagged)) FlaggedItems = SaveData_DictionaryStringInt(flagged);
}

// --- Items offer

Logger& SaveData_FlyByShop_ItemsOffer::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_FlyByShop_ItemsOffer>();
  return logger;
}

QVSyncObject SaveData_FlyByShop_ItemsOffer::Export() const {
  SyncData_FlyByShops_ItemsOffer data;
  data.SetValue(IO::CooldownTimeRemaining, QVSyncValue(CooldownRemainingSeconds));
  data.SetValue(IO::PurchasesSinceLastFree, QVSyncValue(PurchasesSinceLastFree));
  data.SetValue(IO::HasUsedFirstFree, QVSyncValue(HasUsedFirstFree));
  data.SetValue(IO::ActiveFreeOfferPrefab, QVSyncValue(ActiveFreeOfferPrefab));
  data.SetValue(IO::FlaggedItems, FlaggedItems.Export());
  // The constructor supplies a bubble, so the pointer is null only if other code cleared it. No
  // key is written then, and a record built from that data has a fresh bubble instead of null.
  if (PurchaseBubble) data.SetValue(IO::PurchaseBubble, PurchaseBubble->Export());
  return data;
}

void SaveData_FlyByShop_ItemsOffer::Import(const QVSyncObject& syncData) {
  CooldownRemainingSeconds = syncData.GetFloat(IO::CooldownTimeRemaining);
  PurchasesSinceLastFree = syncData.GetInt(IO::PurchasesSinceLastFree);
  HasUsedFirstFree = syncData.GetBool(IO::HasUsedFirstFree);
  ActiveFreeOfferPrefab = syncData.GetString(IO::ActiveFreeOfferPrefab);
  SyncData_DictionaryStringInt flagged;
  if (syncData.TryGetSyncObject(IO::FlaggedItems, flagged)) FlaggedItems = SaveData_DictionaryStringInt(flagged);
  SyncData_PurchaseBubble bubble;
  // A new bubble replaces the pointer, so code still holding the earlier shared_ptr keeps the old
  // object and doesn't see the imported one.
  if (syncData.TryGetSyncObject(IO::PurchaseBubble, bubble)) PurchaseBubble = std::make_shared<SaveData_PurchaseBubble>(bubble);
}

// --- Experiment data

QVSyncObject FlyByShopsSetAndItemsOfferExperimentData::Export() const {
  SyncData_FlyByShopsSetAndItemsOfferExperimentData data;
  data.SetValue(SE::SetOfferCampEnabled, QVSyncValue(SetOfferCampEnabled));
  data.SetValue(SE::SetOfferEventEnabled, QVSyncValue(SetOfferEventEnabled));
  data.SetValue(SE::SetOfferCampConfigId, QVSyncValue(SetOfferCampConfigId));
  data.SetValue(SE::SetOfferEventConfigId, QVSyncValue(SetOfferEventConfigId));
  // Key and field names differ here, but the value passes through unscaled in both directions.
  data.SetValue(SE::SetOfferGemCostInc, QVSyncValue(SetOfferGemIncPercent));
  data.SetValue(SE::SetOfferWeightTags, QVSyncValue(_setOfferBaseWeightTags));
  data.SetValue(SE::SetOfferEventGemCostInc, QVSyncValue(SetOfferEventGemIncPercent));
  data.SetValue(SE::SetOfferEventWeightTags, QVSyncValue(_setOfferEventBaseWeightTags));
  data.SetValue(SE::SetOfferMoveHorizontal, QVSyncValue(SetOfferMoveHorizontal));
  data.SetValue(SE::ItemOfferEnabled, QVSyncValue(ItemsOfferEnabled));
  data.SetValue(SE::ItemOfferConfigId, QVSyncValue(ItemsOfferConfigId));
  data.SetValue(SE::ItemOfferGemCostInc, QVSyncValue(ItemsOfferGemIncPercent));
  data.SetValue(SE::ItemOfferWeightTags, QVSyncValue(_itemsOfferBaseWeightTags));
  return data;
}

void FlyByShopsSetAndItemsOfferExperimentData::Import(const QVSyncObject& syncData) {
  SetOfferCampEnabled = syncData.GetBool(SE::SetOfferCampEnabled);
  SetOfferEventEnabled = syncData.GetBool(SE::SetOfferEventEnabled);
  SetOfferCampConfigId = syncData.GetString(SE::SetOfferCampConfigId);
  SetOfferEventConfigId = syncData.GetString(SE::SetOfferEventConfigId);
  SetOfferGemIncPercent = syncData.GetFloat(SE::SetOfferGemCostInc);
  _setOfferBaseWeightTags = syncData.GetString(SE::SetOfferWeightTags);
  SetOfferEventGemIncPercent = syncData.GetFloat(SE::SetOfferEventGemCostInc);
  _setOfferEventBaseWeightTags = syncData.GetString(SE::SetOfferEventWeightTags);
  SetOfferMoveHorizontal = syncData.GetBool(SE::SetOfferMoveHorizontal);
  ItemsOfferEnabled = syncData.GetBool(SE::ItemOfferEnabled);
  ItemsOfferConfigId = syncData.GetString(SE::ItemOfferConfigId);
  ItemsOfferGemIncPercent = syncData.GetFloat(SE::ItemOfferGemCostInc);
  _itemsOfferBaseWeightTags = syncData.GetString(SE::ItemOfferWeightTags);
  // Has to follow the assignments above: it reads the three raw texts, and run earlier it would
  // fill the maps from the previous ones.
  ParseWeightTags();
}

// Can be run repeatedly, since ParseWeights empties its map before filling it. A record from
// ImportKV has empty maps until this is called.
void FlyByShopsSetAndItemsOfferExperimentData::ParseWeightTags() {
  ParseWeights(_setOfferBaseWeightTags, SetOfferWeightsByTag);
  ParseWeights(_setOfferEventBaseWeightTags, SetOfferEventWeightsByTag);
  ParseWeights(_itemsOfferBaseWeightTags, ItemsOfferWeightsByTag);
}

Logger& FlyByShopsSetAndItemsOfferExperimentData::_log() {
  static Logger& logger = Logger::Factory::Create<FlyByShopsSetAndItemsOfferExperimentData>();
  return logger;
}

// A plain decimal number, leading spaces allowed (they belong to the number's text), nothing after it.
bool FlyByShopsSetAndItemsOfferExperimentData::TryParseNumber(const std::string& text, float& value) {
  // std::from_chars doesn't skip leading whitespace, so spaces are passed over by hand; a tab is
  // not and makes the parse fail.
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  // Empty or all-space text is refused here, which also guarantees that first points at a
  // character when it is read below.
  if (start == text.size()) return false;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  // std::from_chars doesn't accept a leading plus sign. For "+" alone the remaining range is empty
  // and the parse fails.
  if (*first == '+') ++first;
  const auto result = std::from_chars(first, last, value);
  // The whole text must be used up: " 1.5" gives 1.5, but "1.5 " is refused because parsing stops
  // before the space. In that case value has already been overwritten, so callers must go by the
  // result and not by value.
  return result.ec == std::errc() && result.ptr == last;
}

namespace {

// One experiment value by its key: booleans must be booleans; texts are the value's text form;
// factors are read from the text form (0 when unreadable). A value of the wrong type answers false.
struct KvReader {
  // Both members are references, so the JSON and the string must outlive the reader.
  const nlohmann::json& data;
  std::string& wrongKey;

  bool Bool(const char* key, bool& field) {
    const auto it = data.find(key);
    // An absent key counts as success and leaves the field's default. A null is present but not a
    // boolean, so it fails, whereas Text treats null like an absent key.
    if (it == data.end()) return true;
    if (!it->is_boolean()) {
      // Only the first wrong key is kept; the string has to start out empty for this to work.
      if (wrongKey.empty()) wrongKey = key;
      return false;
    }
    field = it->get<bool>();
    return true;
  }
  // A string gives its content without quotes, which dump would add. Other values give their JSON
  // text, so 5 becomes "5" and true becomes "true".
  static std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
  }
  void Text(const char* key, std::optional<std::string>& field) {
    const auto it = data.find(key);
    if (it != data.end() && !it->is_null()) field = TextOf(*it);
  }
  // The number 10 and the string "10" both give 10. An absent key keeps the field, but a present
  // value that can't be read, null included, sets it to 0.
  void Factor(const char* key, float& field) {
    const auto it = data.find(key);
    if (it == data.end()) return;
    float value = 0.0f;
    field = FlyByShopsSetAndItemsOfferExperimentData::TryParseNumber(TextOf(*it), value) ? value : 0.0f;
  }
};

}  // namespace

std::optional<FlyByShopsSetAndItemsOfferExperimentData> FlyByShopsSetAndItemsOfferExperimentData::ImportKV(
    const nlohmann::json& data, std::string* wrongKey) {
  FlyByShopsSetAndItemsOfferExperimentData record;
  // Data that isn't an object, such as null, counts as no settings and gives the default record,
  // not a failure.
  if (!data.is_object()) return record;
  std::string wrong;
  KvReader kv{data, wrong};
  bool ok = kv.Bool("parachute_enable_camp", record.SetOfferCampEnabled);
  // The call stands before "&& ok" so that the switch is read even after an earlier one failed. If
  // parachute_enable_camp is "1" and magic_enable is 0, both fail and the reported key is
  // parachute_enable_camp.
  ok = kv.Bool("parachute_enable_event", record.SetOfferEventEnabled) && ok;
  kv.Text("parachute_camp_config_id", record.SetOfferCampConfigId);
  kv.Text("parachute_event_config_id", record.SetOfferEventConfigId);
  kv.Factor("parachute_gem_cost_inc_percent", record.SetOfferGemIncPercent);
  kv.Factor("parachute_event_gem_cost_inc_percent", record.SetOfferEventGemIncPercent);
  kv.Text("parachute_base_weight_tags", record._setOfferBaseWeightTags);
  kv.Text("parachute_event_base_weight_tags", record._setOfferEventBaseWeightTags);
  ok = kv.Bool("parachute_move_horizontal", record.SetOfferMoveHorizontal) && ok;
  ok = kv.Bool("magic_enable", record.ItemsOfferEnabled) && ok;
  kv.Text("magic_config_id", record.ItemsOfferConfigId);
  kv.Factor("magic_gem_cost_inc_percent", record.ItemsOfferGemIncPercent);
  kv.Text("magic_base_weight_tags", record._itemsOfferBaseWeightTags);
  // One wrong switch discards the whole record, including the values that were read. The caller's
  // string is written only here, so on success it keeps what it held.
  if (!ok) {
    if (wrongKey) *wrongKey = wrong;
    return std::nullopt;
  }
  return record;
}

// Works like the set and items version, with "enable" as the only value that can cause a failure.
// The tag text is stored unsplit, so IapTags stays empty until ParseIapTags runs.
std::optional<FlyByShopsIAPOfferExperimentData> FlyByShopsIAPOfferExperimentData::ImportKV(const nlohmann::json& data,
                                                                                           std::string* wrongKey) {
  FlyByShopsIAPOfferExperimentData record;
  if (!data.is_object()) return record;
  std::string wrong;
  KvReader kv{data, wrong};
  const bool ok = kv.Bool("enable", record.Enabled);
  kv.Text("config_id", record.ConfigId);
  kv.Text("iap_package_tags", record._iapTags);
  if (!ok) {
    if (wrongKey) *wrongKey = wrong;
    return std::nullopt;
  }
  return record;
}

// Replaces the whole list. Spaces stay in the tags: "a, b" gives "a" and " b".
void FlyByShopsIAPOfferExperimentData::ParseIapTags() { IapTags = SplitAtCommas(_iapTags); }

QVSyncObject FlyByShopsIAPOfferExperimentData::Export() const {
  using K = SyncData_FlyByShopsIAPOfferExperimentData;
  SyncData_FlyByShopsIAPOfferExperimentData data;
  data.SetValue(K::Enabled, QVSyncValue(Enabled));
  data.SetValue(K::ConfigId, QVSyncValue(ConfigId));
  // The raw text is saved, not IapTags, so a change made only to the list is lost on export.
  data.SetValue(K::IapTags, QVSyncValue(_iapTags));
  return data;
}

void FlyByShopsIAPOfferExperimentData::Import(const QVSyncObject& syncData) {
  using K = SyncData_FlyByShopsIAPOfferExperimentData;
  Enabled = syncData.GetBool(K::Enabled);
  ConfigId = syncData.GetString(K::ConfigId);
  _iapTags = syncData.GetString(K::IapTags);
  // Needs the text assigned just above, so it comes last.
  ParseIapTags();
}

// --- Fly-by shops

Logger& SaveData_FlyByShops::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_FlyByShops>();
  return logger;
}

// A default-constructed record has null for all five nested pointers until Import runs; exported
// before that, it holds only the cooldown and the last offer id.
QVSyncObject SaveData_FlyByShops::Export() const {
  SyncData_FlyByShops data;
  if (CampFlyBySetOffer) data.SetValue(FK::CampFlyBySetOffer, CampFlyBySetOffer->Export());
  if (EventFlyBySetOffer) data.SetValue(FK::EventFlyBySetOffer, EventFlyBySetOffer->Export());
  if (ItemsOffer) data.SetValue(FK::ItemsOffer, ItemsOffer->Export());
  // Despite its name, this key carries the values of both the set offers and the items offer.
  if (SetAndItemsOfferExperimentData) data.SetValue(FK::SetOfferExperimentData, SetAndItemsOfferExperimentData->Export());
  if (IAPOfferExperimentData) data.SetValue(FK::IAPOfferExperimentData, IAPOfferExperimentData->Export());
  data.SetValue(FK::IAPOfferCooldownRemaining, QVSyncValue(IAPOfferCooldownRemaining));
  data.SetValue(FK::IAPLastOfferId, QVSyncValue(IAPLastOfferId));
  return data;
}

// The nested records are replaced by new objects, not updated in place, so pointers taken before
// an import go on referring to the old state.
void SaveData_FlyByShops::Import(const QVSyncObject& syncData) {
  SyncData_FlyByShops_SetOffer camp;
  CampFlyBySetOffer = syncData.TryGetSyncObject(FK::CampFlyBySetOffer, camp)
                          ? std::make_shared<SaveData_FlyByShop_SetOffer>(camp)
                          : std::make_shared<SaveData_FlyByShop_SetOffer>();
  SyncData_FlyByShops_SetOffer event;
  if (syncData.TryGetSyncObject(FK::EventFlyBySetOffer, event)) {
    EventFlyBySetOffer = std::make_shared<SaveData_FlyByShop_SetOffer>(event);
  } else {
    EventFlyBySetOffer = std::make_shared<SaveData_FlyByShop_SetOffer>();
    // A missing event record starts with its first free use already spent, unlike a missing camp
    // record, which starts with the flag false. A stored event record keeps its own flag.
    EventFlyBySetOffer->HasUsedFirstFree = true;
  }
  SyncData_FlyByShops_ItemsOffer items;
  ItemsOffer = syncData.TryGetSyncObject(FK::ItemsOffer, items) ? std::make_shared<SaveData_FlyByShop_ItemsOffer>(items)
                                                                 : std::make_shared<SaveData_FlyByShop_ItemsOffer>();
  // The experiment types have no constructor from sync data, so a default object is made first and
  // filled only if the key is present. Its Import also builds the weight maps.
  SetAndItemsOfferExperimentData = std::make_shared<FlyByShopsSetAndItemsOfferExperimentData>();
  SyncData_FlyByShopsSetAndItemsOfferExperimentData setExperiment;
  if (syncData.TryGetSyncObject(FK::SetOfferExperimentData, setExperiment))
    SetAndItemsOfferExperimentData->Import(setExperiment);
  IAPOfferExperimentData = std::make_shared<FlyByShopsIAPOfferExperimentData>();
  SyncData_FlyByShopsIAPOfferExperimentData iapExperiment;
  if (syncData.TryGetSyncObject(FK::IAPOfferExperimentData, iapExperiment)) IAPOfferExperimentData->Import(iapExperiment);
  IAPOfferCooldownRemaining = syncData.GetFloat(FK::IAPOfferCooldownRemaining);
  IAPLastOfferId = syncData.GetString(FK::IAPLastOfferId);
}

// --- Seasonal offers

QVSyncObject SaveData_SeasonalOffers::Export() const {
  SyncData_SeasonalOffers data;
  // The four 64-bit values are written as decimal text while Import reads them with GetLong, so
  // the round trip relies on GetLong accepting text.
  data.SetValue(OK::LastSeenPromoTime, QVSyncValue(std::to_string(LastSeenPromoTime)));
  data.SetValue(OK::LastOpenedShopTab_Chest, QVSyncValue(std::to_string(LastOpenedShopTab_Chest)));
  data.SetValue(OK::LastOpenedShopTab_Build, QVSyncValue(std::to_string(LastOpenedShopTab_Build)));
  data.SetValue(OK::LastOpenedShopTab_Gem, QVSyncValue(std::to_string(LastOpenedShopTab_Gem)));
  data.SetValue(OK::ShouldShowIntroPopup, QVSyncValue(ShouldShowIntroPopup));
  data.SetValue(OK::SeasonId, QVSyncValue(SeasonId));
  data.SetValue(OK::PurchasedOffers, QVSyncUtils::SerializeList(PurchasedOffers));
  data.SetValue(OK::KnownActiveOffers, QVSyncUtils::SerializeList(KnownActiveOffers));
  return data;
}

// All eight fields are assigned unconditionally, so nothing of the record's earlier state survives
// an import.
void SaveData_SeasonalOffers::Import(const QVSyncObject& syncData) {
  LastSeenPromoTime = syncData.GetLong(OK::LastSeenPromoTime);
  LastOpenedShopTab_Chest = syncData.GetLong(OK::LastOpenedShopTab_Chest);
  LastOpenedShopTab_Build = syncData.GetLong(OK::LastOpenedShopTab_Build);
  LastOpenedShopTab_Gem = syncData.GetLong(OK::LastOpenedShopTab_Gem);
  ShouldShowIntroPopup = syncData.GetBool(OK::ShouldShowIntroPopup);
  SeasonId = syncData.GetString(OK::SeasonId);
  // The element type must match the string lists that Export serializes.
  PurchasedOffers = QVSyncUtils::TryDeserializeList<std::string>(syncData, OK::PurchasedOffers);
  KnownActiveOffers = QVSyncUtils::TryDeserializeList<std::string>(syncData, OK::KnownActiveOffers);
}

}  // namespace ashvale
