#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

class IPersistencyService;

class SyncData_MockCRMOfferManagement : public QVSyncObject {
 public:
  SyncData_MockCRMOfferManagement() = default;
  SyncData_MockCRMOfferManagement(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum DataKeys : int { PurchasedOffers = 0, HistoricSeenOfferGroups = 1, HistoricOffers = 2, ActiveOffers = 3 };
};

// The file "MockCRMOfferManagementServiceData": the local CRM offer service's running offers, offers
// and offer groups seen before and offers bought. Each collection is stored as its JSON text. The
// offers' own JSON forms belong to the CRM offer service; the record carries them as JSON values.
class SaveData_MockCRMOfferManagement : public ISyncObject {
 public:
  static constexpr const char* ID = "MockCRMOfferManagementServiceData";
  static constexpr const char* ActiveOffersKey = "crm_offers";
  static constexpr const char* HistoricOffersKey = "historic_crm_offers_v2";
  static constexpr const char* HistoricSeenOfferGroupsKey = "historic_crm_seen_offer_groups";
  static constexpr const char* PurchasedOffersKey = "purchased_crm_offers";

  SaveData_MockCRMOfferManagement() = default;
  explicit SaveData_MockCRMOfferManagement(const QVSyncObject& syncData) { SaveData_MockCRMOfferManagement::Import(syncData); }

  // Empty texts and empty collections.
  static SaveData_MockCRMOfferManagement CreateInitialInstance();

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  // The collections' JSON texts under keys 3, 2, 1 and 0.
  QVSyncObject Export() const override;
  // An absent or empty text gives an empty collection. A text that is no JSON of the collection's
  // kind fails the import (nlohmann::json::exception), so the file is reported and not overwritten
  // with empty collections.
  void Import(const QVSyncObject& syncData) override;

  // Moves the four collections that older versions kept in the preference store into the record,
  // each only when the store has its key, removing the key.
  void MigrateFromPersistency(IPersistencyService& store);
  void Debug_ClearOffers();

  std::string ActiveOffersJson;
  std::string HistoricOffersJson;
  std::string HistoricSeenOfferGroupsJson;
  std::string PurchasedOffersJson;
  nlohmann::ordered_json ActiveOffers = nlohmann::ordered_json::array();     // the running offers
  nlohmann::ordered_json HistoricOffers = nlohmann::ordered_json::object();  // offer id -> past offer
  std::vector<std::pair<std::string, std::string>> HistoricSeenOfferGroups;
  std::vector<std::string> PurchasedOffers;

 private:
  void RefreshTexts();
  void ReadTexts();
};

}  // namespace ashvale
