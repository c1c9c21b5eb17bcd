/*
 * Keeps the offer collections in two shapes, as JSON values or lists for use and as JSON texts for
 * storage. Export turns the collections into texts, and Import and MigrateFromPersistency parse
 * texts back into collections. Parsing throws on a bad text, and the order of steps makes sure
 * that nothing stored is removed before its text has been read.
 */
#include "save/records/SaveData_MockCRMOfferManagement.h"

#include "app/IPersistencyService.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {

namespace {

using CK = SyncData_MockCRMOfferManagement;
using Json = nlohmann::ordered_json;

// The second argument serves both as the result for an empty text and as the kind to expect. With
// an empty array passed in, the text "{}" or "null" parses but is refused for its type; broken
// JSON throws from the parser itself.
Json Parse(const std::string& text, Json empty) {
  if (text.empty()) return empty;
  Json value = Json::parse(text);
  if (value.type() != empty.type()) throw Json::type_error::create(302, "the CRM offer text is of another kind", nullptr);
  return value;
}

// The list may name a group twice but a JSON object cannot: the later value wins and keeps the
// first one's place. The pairs (a, 1), (b, 2), (a, 3) give a with 3, then b with 2.
std::string GroupsText(const std::vector<std::pair<std::string, std::string>>& groups) {
  Json object = Json::object();
  for (const auto& [group, value] : groups) object[group] = value;
  return platform::DumpJson(object);
}

// The ordered JSON type keeps the pairs in the order of the text. A value that is not a string
// throws.
std::vector<std::pair<std::string, std::string>> ReadGroups(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> groups;
  const Json object = Parse(text, Json::object());
  for (const auto& [group, value] : object.items()) groups.emplace_back(group, value.get<std::string>());
  return groups;
}

std::vector<std::string> ReadPurchased(const std::string& text) {
  return Parse(text, Json::array()).get<std::vector<std::string>>();
}

}  // namespace

SaveData_MockCRMOfferManagement SaveData_MockCRMOfferManagement::CreateInitialInstance() {
  return {};
}

void SaveData_MockCRMOfferManagement::RefreshTexts() {
  // A null collection becomes an empty text, which Parse later reads as an empty collection.
  ActiveOffersJson = ActiveOffers.is_null() ? std::string() : platform::DumpJson(ActiveOffers);
  HistoricOffersJson = HistoricOffers.is_null() ? std::string() : platform::DumpJson(HistoricOffers);
  HistoricSeenOfferGroupsJson = GroupsText(HistoricSeenOfferGroups);
  PurchasedOffersJson = platform::DumpJson(Json(PurchasedOffers));
}

void SaveData_MockCRMOfferManagement::ReadTexts() {
  // Read whole before anything is replaced, so a damaged text leaves the record as it was.
  Json active = Parse(ActiveOffersJson, Json::array());
  Json historic = Parse(HistoricOffersJson, Json::object());
  auto groups = ReadGroups(HistoricSeenOfferGroupsJson);
  auto purchased = ReadPurchased(PurchasedOffersJson);
  ActiveOffers = std::move(active);
  HistoricOffers = std::move(historic);
  HistoricSeenOfferGroups = std::move(groups);
  PurchasedOffers = std::move(purchased);
}

QVSyncObject SaveData_MockCRMOfferManagement::Export() const {
  SaveData_MockCRMOfferManagement copy = *this;
  // Export is const, so the texts are refreshed on a copy; the record's own text members may lag
  // behind its collections.
  copy.RefreshTexts();
  SyncData_MockCRMOfferManagement data;
  data.SetValue(CK::ActiveOffers, QVSyncValue(copy.ActiveOffersJson));
  data.SetValue(CK::HistoricOffers, QVSyncValue(copy.HistoricOffersJson));
  data.SetValue(CK::HistoricSeenOfferGroups, QVSyncValue(copy.HistoricSeenOfferGroupsJson));
  data.SetValue(CK::PurchasedOffers, QVSyncValue(copy.PurchasedOffersJson));
  return data;
}

void SaveData_MockCRMOfferManagement::Import(const QVSyncObject& syncData) {
  // Reading into a separate record means that a throw in ReadTexts leaves this one untouched.
  SaveData_MockCRMOfferManagement read;
  read.ActiveOffersJson = syncData.GetString(CK::ActiveOffers).value_or(std::string());
  read.HistoricOffersJson = syncData.GetString(CK::HistoricOffers).value_or(std::string());
  read.HistoricSeenOfferGroupsJson = syncData.GetString(CK::HistoricSeenOfferGroups).value_or(std::string());
  read.PurchasedOffersJson = syncData.GetString(CK::PurchasedOffers).value_or(std::string());
  read.ReadTexts();
  *this = std::move(read);
}

// A text that cannot be read throws before its key is removed, so the older copy stays in the store.
void SaveData_MockCRMOfferManagement::MigrateFromPersistency(IPersistencyService& store) {
  // The four keys are handled one after the other, so a throw at a later key does not undo the
  // earlier moves. A repeated call skips the keys already removed.
  if (store.HasKey(ActiveOffersKey)) {
    ActiveOffersJson = store.GetString(ActiveOffersKey, "");
    ActiveOffers = Parse(ActiveOffersJson, Json::array());
    store.Remove(ActiveOffersKey);
  }
  if (store.HasKey(HistoricOffersKey)) {
    HistoricOffersJson = store.GetString(HistoricOffersKey, "");
    HistoricOffers = Parse(HistoricOffersJson, Json::object());
    store.Remove(HistoricOffersKey);
  }
  if (store.HasKey(HistoricSeenOfferGroupsKey)) {
    HistoricSeenOfferGroupsJson = store.GetString(HistoricSeenOfferGroupsKey, "");
    HistoricSeenOfferGroups = ReadGroups(HistoricSeenOfferGroupsJson);
    store.Remove(HistoricSeenOfferGroupsKey);
  }
  if (store.HasKey(PurchasedOffersKey)) {
    PurchasedOffersJson = store.GetString(PurchasedOffersKey, "");
    PurchasedOffers = ReadPurchased(PurchasedOffersJson);
    store.Remove(PurchasedOffersKey);
  }
}

// Only the collections are emptied, back to their starting kinds. The text members keep their
// content, but Export rebuilds its texts from the collections and so writes empty ones.
void SaveData_MockCRMOfferManagement::Debug_ClearOffers() {
  ActiveOffers = Json::array();
  HistoricOffers = Json::object();
  HistoricSeenOfferGroups.clear();
  PurchasedOffers.clear();
}

}  // namespace ashvale
