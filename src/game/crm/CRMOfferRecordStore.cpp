/*
 * Converts the offer collections to and from one save record, and decides where that record is
 * loaded from and saved to. Read goes through Load and FromRecord, Write through ToRecord and
 * Save. Two flags steer this: m_unreadable, set by a failed Read, turns Write into a no-op, and
 * m_holding, set between Hold and Release, sends saves to m_held. A Write before the first Read is
 * not blocked, so Read should come first for the stored record to be protected.
 */
#include "game/crm/CRMOfferRecordStore.h"

#include <utility>

#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"

namespace ashvale {

namespace {

using Json = nlohmann::ordered_json;
using Record = SaveData_MockCRMOfferManagement;

// The collections of a stored record. An active offer or a past one that does not read is reported
// and left out; the others stay.
CRMOfferCollections FromRecord(const Record& record) {
  CRMOfferCollections data;
  for (const Json& json : record.ActiveOffers) {
    std::string problem;
    if (std::optional<AVCRMOffer> offer = AVCRMOffer::FromJson(json, &problem))
      data.ActiveOffers.push_back(std::make_shared<AVCRMOffer>(std::move(*offer)));
    else
      ErrorReporting::RecordException("CRMOfferException", "A stored CRM offer does not read: " + problem);
  }
  for (const auto& [id, json] : record.HistoricOffers.items()) {
    try {
      data.HistoricOffers.insert_or_assign(id, json.get<HistoricOffer>());
    } catch (const std::exception& error) {
      ErrorReporting::RecordException("CRMOfferException",
                                      "The stored history of CRM offer " + id + " does not read: " + error.what());
    }
  }
  data.HistoricSeenOfferGroups = record.HistoricSeenOfferGroups;
  data.PurchasedOffers = record.PurchasedOffers;
  return data;
}

std::shared_ptr<Record> ToRecord(const CRMOfferCollections& data) {
  auto record = std::make_shared<Record>();
  // The empty array and object are set explicitly, so that empty collections are stored as such
  // whatever a new record starts with.
  record->ActiveOffers = Json::array();
  for (const auto& offer : data.ActiveOffers) record->ActiveOffers.push_back(offer->ToJson());
  record->HistoricOffers = Json::object();
  for (const auto& [id, history] : data.HistoricOffers) record->HistoricOffers[id] = history;
  record->HistoricSeenOfferGroups = data.HistoricSeenOfferGroups;
  record->PurchasedOffers = data.PurchasedOffers;
  return record;
}

}  // namespace

CRMOfferRecordStore::CRMOfferRecordStore(std::function<LoadRecord()> load, std::function<SaveRecord()> save)
    : m_load(std::move(load)), m_save(std::move(save)) {}

std::shared_ptr<SaveData_MockCRMOfferManagement> CRMOfferRecordStore::Load() const {
  // During a hold the latest data is in m_held, not in the store. While nothing has been saved in
  // the hold, the stored record is still the current one.
  if (m_holding && m_held) return m_held;
  const LoadRecord hook = m_load ? m_load() : nullptr;
  return hook ? hook() : QVSaveLoad::Load<Record>(Record::ID);
}

void CRMOfferRecordStore::Save(std::shared_ptr<SaveData_MockCRMOfferManagement> record) {
  if (m_holding) {
    // Each save replaces the one before, so a hold ends with the latest full state and not with a
    // list of changes.
    m_held = std::move(record);
    return;
  }
  const SaveRecord hook = m_save ? m_save() : nullptr;
  if (hook)
    hook(std::move(record));
  else
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), false));
}

CRMOfferCollections CRMOfferRecordStore::Read(IPersistencyService* preferences) {
  std::shared_ptr<Record> record;
  try {
    record = Load();
  } catch (const std::exception& error) {
    // The offers start empty for this run, and the stored record is not written over with them.
    ErrorReporting::RecordException(error, std::string("The CRM offer record ") + Record::ID +
                                               " does not read; it is kept as it is and not saved over");
    // Blocks Write until a later Read succeeds; otherwise the next change would replace the stored
    // record with nearly empty collections.
    m_unreadable = true;
    return {};
  }
  m_unreadable = false;
  if (record) return FromRecord(*record);
  auto fresh = std::make_shared<Record>();
  if (preferences && !preferences->GetBool(PERSISTENCY__MIGRATE_CRM_DATA, false)) {
    // The flag is set before the move, so a move that throws is not tried again on the next Read.
    preferences->SetBool(PERSISTENCY__MIGRATE_CRM_DATA, true, PreferenceFlush::Later);
    try {
      fresh->MigrateFromPersistency(*preferences);
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error, "The older CRM offer preferences do not read; they stay where they are");
    }
  }
  CRMOfferCollections data = FromRecord(*fresh);
  // Saved at once, so that the next Read finds a record and does not come here again. During a
  // hold this goes to m_held like any other save.
  Write(data, preferences);
  return data;
}

void CRMOfferRecordStore::Write(const CRMOfferCollections& data, IPersistencyService*) {
  if (m_unreadable) return;
  Save(ToRecord(data));
}

void CRMOfferRecordStore::Hold() {
  // Starting a hold drops a record kept by an earlier one that was never released.
  m_holding = true;
  m_held.reset();
}

std::shared_ptr<SaveData_MockCRMOfferManagement> CRMOfferRecordStore::Release() {
  m_holding = false;
  // The caller takes over the record and has to save it; nothing is written here.
  return std::exchange(m_held, nullptr);
}

}  // namespace ashvale
