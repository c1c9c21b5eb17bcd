#pragma once

#include <functional>
#include <memory>

#include "game/crm/CRMOfferStore.h"

namespace ashvale {

class SaveData_MockCRMOfferManagement;

// The collections as the save record "MockCRMOfferManagementServiceData". A record that does not
// read starts empty collections for the run and is never saved over. Without a record, the four
// preferences older versions kept are moved into a new one once. Saves can be held back so that a
// purchase writes the record in the save set of its grant.
class CRMOfferRecordStore final : public CRMOfferStore {
 public:
  static constexpr const char* PERSISTENCY__MIGRATE_CRM_DATA = "migrate_crm_data";

  // The stored record; none when there is none. Throws when the stored record does not read.
  using LoadRecord = std::function<std::shared_ptr<SaveData_MockCRMOfferManagement>()>;
  using SaveRecord = std::function<void(std::shared_ptr<SaveData_MockCRMOfferManagement>)>;

  // Empty functions use the save system (each looked up when used, so a caller can install them
  // later).
  CRMOfferRecordStore(std::function<LoadRecord()> load, std::function<SaveRecord()> save);

  CRMOfferCollections Read(IPersistencyService* preferences) override;
  void Write(const CRMOfferCollections& data, IPersistencyService* preferences) override;

  // Until released, saves are kept instead of written (and read back by a reload). Released: the
  // last kept record, none when nothing was saved meanwhile.
  void Hold();
  std::shared_ptr<SaveData_MockCRMOfferManagement> Release();

 private:
  std::shared_ptr<SaveData_MockCRMOfferManagement> Load() const;
  void Save(std::shared_ptr<SaveData_MockCRMOfferManagement> record);

  std::function<LoadRecord()> m_load;
  std::function<SaveRecord()> m_save;
  bool m_unreadable = false;
  bool m_holding = false;
  std::shared_ptr<SaveData_MockCRMOfferManagement> m_held;
};

}  // namespace ashvale
