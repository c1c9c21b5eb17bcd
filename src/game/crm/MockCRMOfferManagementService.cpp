/*
 * Runs the offer service from data on the device. The constructor gives the core a record store
 * and keeps a plain pointer to it for holding and releasing saves. OnStarted creates the schedule
 * controller and connects its new-offer event to the core, and OnDestroying undoes both, so
 * scheduling calls outside that span do nothing.
 */
#include "game/crm/MockCRMOfferManagementService.h"

#include <utility>

#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"

namespace ashvale {

namespace {

// The hooks are captured by reference, so they must outlive the store. Which hook applies is
// decided each time the store asks: the service's own if set, otherwise the game's.
std::unique_ptr<CRMOfferRecordStore> RecordStore(const MockCRMOfferManagementService::Hooks& own) {
  return std::make_unique<CRMOfferRecordStore>(
      [&own] { return own.loadRecord ? own.loadRecord : CRMOfferManagementCore::GameHooks().loadRecord; },
      [&own] { return own.saveRecord ? own.saveRecord : CRMOfferManagementCore::GameHooks().saveRecord; });
}

}  // namespace

MockCRMOfferManagementService::MockCRMOfferManagementService(Hooks hooks)
    : CRMOfferManagementCore(std::move(hooks), nullptr, Logger::Factory::Create<MockCRMOfferManagementService>()) {
  // The hooks parameter has been moved into the base by now, hence OwnHooks(). The raw pointer is
  // taken before SetStore receives ownership.
  auto store = RecordStore(OwnHooks());
  m_records = store.get();
  SetStore(std::move(store));
}

void MockCRMOfferManagementService::OnStarted() {
  _crmOfferScheduleController = std::make_unique<CRMOfferScheduleController>(*timerService, m_hooks.schedule);
  _crmOfferScheduleController->OnNewOffer.AddListener(NewOfferAction());
}

void MockCRMOfferManagementService::OnDestroying() {
  // The listener goes before the controller that holds the event is destroyed.
  if (_crmOfferScheduleController) _crmOfferScheduleController->OnNewOffer.RemoveListener(NewOfferAction());
  _crmOfferScheduleController.reset();
}

void MockCRMOfferManagementService::HoldRecordSaves() {
  m_records->Hold();
}

std::shared_ptr<SaveData_MockCRMOfferManagement> MockCRMOfferManagementService::ReleaseHeldRecord() {
  return m_records->Release();
}

void MockCRMOfferManagementService::RegisterScheduledOffer(const std::string& schedulerExperimentId,
                                                           const std::string& offerSetExperimentId) {
  if (_crmOfferScheduleController)
    _crmOfferScheduleController->RegisterScheduledOffer(schedulerExperimentId, offerSetExperimentId);
}

void MockCRMOfferManagementService::RequestOfferAssignment(const std::string&, const CRMAttributeMap&) {
  platform::EngineLog::Log("[MockCRMOfferManagementService] RequestOfferAssignment");
}

void MockCRMOfferManagementService::RequestOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite,
                                                 UseOfferState) {
  platform::EngineLog::Log("[MockCRMOfferManagementService] RequestOffer");
}

void MockCRMOfferManagementService::RequestGameWideOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite,
                                                         UseOfferState) {
  platform::EngineLog::Log("[MockCRMOfferManagementService] RequestGameWideOffer");
}

void MockCRMOfferManagementService::RequestOfferFromOfferSet(const std::string& offerSetExperimentId) {
  if (_crmOfferScheduleController) _crmOfferScheduleController->RequestOffer(offerSetExperimentId);
}

}  // namespace ashvale
