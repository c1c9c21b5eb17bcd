#pragma once

#include <memory>
#include <string>

#include "game/crm/CRMOfferManagementCore.h"
#include "game/crm/CRMOfferRecordStore.h"
#include "game/crm/CRMOfferScheduleController.h"

namespace ashvale {

class SaveData_MockCRMOfferManagement;

// The offer-management service that start-up registers: the player's personalised offers kept on
// the device. Offers come from the offer schedule (the key-value experiments) and the request
// controller; the offer requests of the game only log. Its state is the save record
// "MockCRMOfferManagementServiceData". Main thread only.
class MockCRMOfferManagementService final : public CRMOfferManagementCore {
 public:
  static constexpr const char* PERSISTENCY__MIGRATE_CRM_DATA = CRMOfferRecordStore::PERSISTENCY__MIGRATE_CRM_DATA;

  explicit MockCRMOfferManagementService(Hooks hooks = {});

  void RegisterScheduledOffer(const std::string& schedulerExperimentId,
                              const std::string& offerSetExperimentId) override;
  void RequestOfferAssignment(const std::string& experimentId, const CRMAttributeMap& attributes) override;
  void RequestOffer(const std::string& experimentId, const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                    UseOfferState useOfferState) override;
  void RequestGameWideOffer(const std::string& experimentFilterId, const CRMAttributeMap& attributes,
                            OfferOverwrite overwrite, UseOfferState useOfferState) override;
  void RequestOfferFromOfferSet(const std::string& offerSetExperimentId) override;

  // Until released, the record's saves are kept instead of written (and read back by a reload), so
  // a purchase can write it in the save set of its grant. Released: the last kept record, none
  // when nothing was saved meanwhile.
  void HoldRecordSaves();
  std::shared_ptr<SaveData_MockCRMOfferManagement> ReleaseHeldRecord();

  CRMOfferScheduleController* ScheduleController() { return _crmOfferScheduleController.get(); }

 protected:
  void OnStarted() override;
  void OnDestroying() override;

 private:
  CRMOfferRecordStore* m_records;
  std::unique_ptr<CRMOfferScheduleController> _crmOfferScheduleController;
};

}  // namespace ashvale
