#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/CRMOffer.h"
#include "app/HistoricOffer.h"
#include "app/ICRMAssignmentService.h"
#include "app/ICRMOfferManagementService.h"
#include "app/ICRMOfferService.h"
#include "app/IPersistencyService.h"
#include "assets/images/ImageDownloader.h"
#include "core/AbstractService.h"
#include "core/ITimerService.h"
#include "game/crm/CRMOfferScheduleController.h"
#include "game/crm/CRMRequestController.h"

namespace ashvale {

class Logger;
class ModalCRMOfferBundleDefinition;
class SaveData_MockCRMOfferManagement;

// The offer-management service that start-up registers: the player's personalised offers kept on
// the device. Offers come from the offer schedule (the key-value experiments) and the request
// controller; each is admitted against its purchase, show, cool-down and offer-group limits, waits
// for its picture, runs a timer, shows its dialog and the HUD offer button, and expires. Its state is
// the save record "MockCRMOfferManagementServiceData". Main thread only.
class MockCRMOfferManagementService final : public AbstractService, public ICRMOfferManagementService {
 public:
  static constexpr const char* PERSISTENCY__MIGRATE_CRM_DATA = "migrate_crm_data";
  static constexpr const char* PERSISTENCY__PENDING_PURCHASE_OFFER = "pending_crm_purchase_offer";
  static constexpr const char* PERSISTENCY__HISTORIC_CRM_OFFERS_V1 = "historic_crm_offers";

  // What the service asks of the game around it. An empty member uses the one installed for the
  // game (InstallGameHooks: the offer manager's rules, the store's price, both HUDs' offer button and
  // the popup queue); without either, offers are not valid and may not show, and nothing is shown.
  // The record goes through the save system unless a hook is given.
  struct Hooks {
    std::function<bool(const AVCRMOffer&)> isValidOffer;
    std::function<bool(const std::string& offerType)> canShowPopup;
    std::function<std::string(const std::string& bundleId)> localizedPrice;
    std::function<void(const AVCRMOffer&)> showButton;
    std::function<void()> hideButton;
    std::function<void(std::shared_ptr<ModalCRMOfferBundleDefinition>)> showPopup;
    std::function<void()> hidePopup;
    // The stored record; none when there is none. Throws when the stored record does not read.
    std::function<std::shared_ptr<SaveData_MockCRMOfferManagement>()> loadRecord;
    std::function<void(std::shared_ptr<SaveData_MockCRMOfferManagement>)> saveRecord;
    CRMOfferScheduleController::Sources schedule;
    ImageDownloaderOptions images;
  };

  // The collections of the record, read.
  struct OfferData {
    std::vector<Offer> ActiveOffers;
    std::map<std::string, HistoricOffer> HistoricOffers;
    std::vector<std::pair<std::string, std::string>> HistoricSeenOfferGroups;
    std::vector<std::string> PurchasedOffers;
  };

  explicit MockCRMOfferManagementService(Hooks hooks = {});
  // The game's side, installed once by the host (the offer manager reads the game, which registers
  // this service).
  static void InstallGameHooks(Hooks hooks);
  static const Hooks& GameHooks();
  ~MockCRMOfferManagementService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(persistencyService),
            ServiceDependency::Of<ITimerService>(timerService),
            ServiceDependency::Of<ICRMOfferService>(crmServiceForOffer),
            ServiceDependency::Of<ICRMAssignmentService>(_icrmAssignmentService)};
  }
  void Awake() override {}
  void Start() override;
  void Destroy() override;

  void RegisterScheduledOffer(const std::string& schedulerExperimentId, const std::string& offerSetExperimentId) override;
  void RequestOfferAssignment(const std::string& experimentId, const CRMAttributeMap& attributes) override;
  void RequestOffer(const std::string& experimentId, const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                    UseOfferState useOfferState) override;
  void RequestGameWideOffer(const std::string& experimentFilterId, const CRMAttributeMap& attributes,
                            OfferOverwrite overwrite, UseOfferState useOfferState) override;
  void RequestOfferFromOfferSet(const std::string& offerSetExperimentId) override;
  void ExpireOffer(const std::string& offerId) override;
  void MakeNewOffer(Offer offer) override;
  std::vector<Offer> GetOffers() override;
  std::int32_t GetOffersCount() override;
  void LoadOffers() override;
  Offer GetOfferWithID(const std::string& offerId) override;
  void GetOfferImage(const Offer& offer, ImageCallback onImage) override;
  bool ShowOffer(const Offer& offer) override;
  void ShowPopup(const Offer& offer, OfferPopupShow show, OfferPopupFrom from) override;
  void ShowButton(const Offer& offer) override;
  void SetPendingPurchaseOffer(Offer offer) override;
  Offer GetPendingPurchaseOffer() override { return pendingPurchaseOffer; }
  Offer GetLastPendingPurchaseOffer() override;
  void OnOfferPurchased(const std::string& offerId) override;
  std::int32_t GetShowCount(const std::string& offerId) override;

  void SyncSaveData();
  // Until released, the record's saves are kept instead of written (and read back by a reload), so
  // a purchase can write it in the save set of its grant. Released: the last kept record, none
  // when nothing was saved meanwhile.
  void HoldRecordSaves();
  std::shared_ptr<SaveData_MockCRMOfferManagement> ReleaseHeldRecord();
  void ReloadFromSave();
  void Debug_ClearOffers();
  void HideButton();
  void HidePopup();
  void CancelTimer(const AVCRMOffer& offer);
  void StartTimer(const Offer& offer, double durationSeconds, std::function<void(double)> onUpdate,
                  std::function<void()> onEnd);
  void CreateOffer(const Offer& offer);
  void OnNewOffer(const CRMOffer& offer);

  // The record's collections (read on first use).
  OfferData& Data();
  CRMRequestController* RequestController() { return _crmRequestController.get(); }
  CRMOfferScheduleController* ScheduleController() { return _crmOfferScheduleController.get(); }
  Logger& ServiceLogger() { return m_logger; }

 private:
  void ReadRecord();
  bool IsValidOffer(const AVCRMOffer& offer) const;
  bool CanShowPopup(const std::string& offerType) const;
  std::string LocalizedPrice(const std::string& bundleId) const;
  void HudShowButton(const AVCRMOffer& offer) const;
  void HudHideButton() const;
  std::shared_ptr<SaveData_MockCRMOfferManagement> LoadRecord() const;
  void SaveRecord(std::shared_ptr<SaveData_MockCRMOfferManagement> record);
  HistoricOffer& History(const std::string& offerId);
  void OnTimerUpdate(const std::string& offerId, double remainingSeconds);
  void OnTimerEnd(const std::string& offerId);
  // Removes the active offer; false when none has that id.
  bool RemoveOffer(const std::string& offerId);

  Hooks m_hooks;
  Logger& m_logger;
  IPersistencyService* persistencyService = nullptr;
  ITimerService* timerService = nullptr;
  ICRMOfferService* crmServiceForOffer = nullptr;
  ICRMAssignmentService* _icrmAssignmentService = nullptr;

  std::unique_ptr<ImageDownloader> _imageDownloader;
  std::unique_ptr<CRMRequestController> _crmRequestController;
  std::unique_ptr<CRMOfferScheduleController> _crmOfferScheduleController;
  QuorAction<const CRMOffer&> m_onNewOffer;
  std::optional<OfferData> _data;
  // The stored record did not read: nothing is saved over it this run.
  bool m_recordUnreadable = false;
  Offer pendingPurchaseOffer;
  bool m_holdingSaves = false;
  std::shared_ptr<SaveData_MockCRMOfferManagement> m_heldRecord;
};

}  // namespace ashvale
