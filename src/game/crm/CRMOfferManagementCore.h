#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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
#include "game/crm/CRMOfferRecordStore.h"
#include "game/crm/CRMOfferScheduleController.h"
#include "game/crm/CRMOfferStore.h"
#include "game/crm/CRMRequestController.h"

namespace ashvale {

class Logger;
class ModalCRMOfferBundleDefinition;
class SaveData_MockCRMOfferManagement;

// What the offer services share: the player's personalised offers admitted against their purchase,
// show, cool-down and offer-group limits, waiting for their picture, timed, shown in their dialog
// and the HUD offer button, expired, and counted when shown and bought. Where the collections are
// kept is the store a service gives; how requests are answered is the service's own. Main thread
// only.
class CRMOfferManagementCore : public AbstractService, public ICRMOfferManagementService {
 public:
  static constexpr const char* PERSISTENCY__PENDING_PURCHASE_OFFER = "pending_crm_purchase_offer";
  static constexpr const char* PERSISTENCY__HISTORIC_CRM_OFFERS_V1 = "historic_crm_offers";

  // What the services ask of the game around them. An empty member uses the one installed for the
  // game (InstallGameHooks: the offer manager's rules, the store's price, both HUDs' offer button and
  // the popup queue); without either, offers are not valid and may not show, and nothing is shown.
  // The local service's record goes through the save system unless a hook is given; the schedule
  // sources are the local service's.
  struct Hooks {
    std::function<bool(const AVCRMOffer&)> isValidOffer;
    std::function<bool(const std::string& offerType)> canShowPopup;
    std::function<std::string(const std::string& bundleId)> localizedPrice;
    std::function<void(const AVCRMOffer&)> showButton;
    std::function<void()> hideButton;
    std::function<void(std::shared_ptr<ModalCRMOfferBundleDefinition>)> showPopup;
    std::function<void()> hidePopup;
    CRMOfferRecordStore::LoadRecord loadRecord;
    CRMOfferRecordStore::SaveRecord saveRecord;
    CRMOfferScheduleController::Sources schedule;
    ImageDownloaderOptions images;
  };

  using OfferData = CRMOfferCollections;

  // The game's side, installed once by the host (the offer manager reads the game, which registers
  // the service).
  static void InstallGameHooks(Hooks hooks);
  static const Hooks& GameHooks();
  ~CRMOfferManagementCore() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(persistencyService),
            ServiceDependency::Of<ITimerService>(timerService),
            ServiceDependency::Of<ICRMOfferService>(crmServiceForOffer),
            ServiceDependency::Of<ICRMAssignmentService>(_icrmAssignmentService)};
  }
  void Awake() override {}
  void Start() override;
  void Destroy() override;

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

  // Writes the collections to the store.
  void SyncSaveData();
  // Reads the collections from the store again.
  void ReloadFromSave();
  virtual void Debug_ClearOffers();
  void HideButton();
  void HidePopup();
  void CancelTimer(const AVCRMOffer& offer);
  void StartTimer(const Offer& offer, double durationSeconds, std::function<void(double)> onUpdate,
                  std::function<void()> onEnd);
  void CreateOffer(const Offer& offer);
  void OnNewOffer(const CRMOffer& offer);

  // The collections (read on first use).
  OfferData& Data();
  CRMRequestController* RequestController() { return _crmRequestController.get(); }
  Logger& ServiceLogger() { return m_logger; }

 protected:
  CRMOfferManagementCore(Hooks hooks, std::unique_ptr<CRMOfferStore> store, Logger& logger);

  const Hooks& OwnHooks() const { return m_hooks; }
  // A service whose store needs the service's own hooks gives it here, before any use.
  void SetStore(std::unique_ptr<CRMOfferStore> store) { m_store = std::move(store); }
  // Runs after Start has made the request controller; new offers of another source go to OnNewOffer.
  virtual void OnStarted() {}
  virtual void OnDestroying() {}
  QuorAction<const CRMOffer&>& NewOfferAction() { return m_onNewOffer; }

  Hooks m_hooks;
  Logger& m_logger;
  IPersistencyService* persistencyService = nullptr;
  ITimerService* timerService = nullptr;
  ICRMOfferService* crmServiceForOffer = nullptr;
  ICRMAssignmentService* _icrmAssignmentService = nullptr;
  std::unique_ptr<CRMRequestController> _crmRequestController;

 private:
  bool IsValidOffer(const AVCRMOffer& offer) const;
  bool CanShowPopup(const std::string& offerType) const;
  std::string LocalizedPrice(const std::string& bundleId) const;
  void HudShowButton(const AVCRMOffer& offer) const;
  void HudHideButton() const;
  HistoricOffer& History(const std::string& offerId);
  void OnTimerUpdate(const std::string& offerId, double remainingSeconds);
  void OnTimerEnd(const std::string& offerId);
  // Removes the active offer; false when none has that id.
  bool RemoveOffer(const std::string& offerId);

  std::unique_ptr<CRMOfferStore> m_store;
  std::unique_ptr<ImageDownloader> _imageDownloader;
  QuorAction<const CRMOffer&> m_onNewOffer;
  std::optional<OfferData> _data;
  Offer pendingPurchaseOffer;
};

}  // namespace ashvale
