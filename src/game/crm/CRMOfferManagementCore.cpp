/*
 * Runs the life of shop offers from arrival through showing to removal. An offer from the request
 * controller passes the checks in MakeNewOffer, joins the active list in CreateOffer and is put on
 * screen by ShowOffer, which starts its timer. ExpireOffer then either keeps the offer or hands it
 * to RemoveOffer, which saves and loads the offers again, and loading requests the next one. The
 * lists live in one cached record that Data reads on first use and SyncSaveData writes. Start
 * dereferences the service pointers, so they must be set before it.
 */
#include "game/crm/CRMOfferManagementCore.h"

#include <algorithm>
#include <any>
#include <utility>

#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "core/EventDispatcher.h"
#include "core/GuidText.h"
#include "core/TimerData.h"
#include "game/crm/ModalCRMOfferBundleDefinition.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Json = nlohmann::ordered_json;

// Shared by all instances and looked up at each call, so hooks installed after an instance was
// built still take effect for it.
CRMOfferManagementCore::Hooks& InstalledHooks() {
  static CRMOfferManagementCore::Hooks hooks;
  return hooks;
}

std::int64_t UnixNow() {
  return DateTimeExtensions::ToEpochSeconds(DateTimeUtils::DeviceUtcNow());
}

Json HistoricJson(const CRMOfferCollections& data) {
  Json historic = Json::object();
  for (const auto& [id, history] : data.HistoricOffers) historic[id] = history;
  return historic;
}

bool HasGroup(const CRMOfferCollections& data, const std::string& experimentId) {
  return std::any_of(data.HistoricSeenOfferGroups.begin(), data.HistoricSeenOfferGroups.end(),
                     [&](const auto& group) { return group.first == experimentId; });
}

}  // namespace

CRMOfferManagementCore::CRMOfferManagementCore(Hooks hooks, std::unique_ptr<CRMOfferStore> store, Logger& logger)
    : m_hooks(std::move(hooks)), m_logger(logger), m_store(std::move(store)) {}

void CRMOfferManagementCore::InstallGameHooks(Hooks hooks) {
  InstalledHooks() = std::move(hooks);
}

const CRMOfferManagementCore::Hooks& CRMOfferManagementCore::GameHooks() {
  return InstalledHooks();
}

bool CRMOfferManagementCore::IsValidOffer(const AVCRMOffer& offer) const {
  // The instance's own hook wins over the installed one. With neither, the answer is false, so no
  // offer with items is admitted.
  const auto& hook = m_hooks.isValidOffer ? m_hooks.isValidOffer : InstalledHooks().isValidOffer;
  return hook && hook(offer);
}

bool CRMOfferManagementCore::CanShowPopup(const std::string& offerType) const {
  const auto& hook = m_hooks.canShowPopup ? m_hooks.canShowPopup : InstalledHooks().canShowPopup;
  return hook && hook(offerType);
}

std::string CRMOfferManagementCore::LocalizedPrice(const std::string& bundleId) const {
  const auto& hook = m_hooks.localizedPrice ? m_hooks.localizedPrice : InstalledHooks().localizedPrice;
  return hook ? hook(bundleId) : std::string();
}

void CRMOfferManagementCore::HudShowButton(const AVCRMOffer& offer) const {
  const auto& hook = m_hooks.showButton ? m_hooks.showButton : InstalledHooks().showButton;
  if (hook) hook(offer);
}

void CRMOfferManagementCore::HudHideButton() const {
  const auto& hook = m_hooks.hideButton ? m_hooks.hideButton : InstalledHooks().hideButton;
  if (hook) hook();
}

CRMOfferManagementCore::~CRMOfferManagementCore() {
  // Destroyed without Destroy: the service set is being torn down, and the offer and assignment
  // services the controller listens to may be gone already.
  if (_crmRequestController) _crmRequestController->ForgetServices();
}

void CRMOfferManagementCore::Start() {
  _imageDownloader = std::make_unique<ImageDownloader>(*persistencyService, m_hooks.images);
  _crmRequestController = std::make_unique<CRMRequestController>(*persistencyService, *crmServiceForOffer,
                                                                 *_icrmAssignmentService, *timerService, m_logger);
  m_onNewOffer = QuorAction<const CRMOffer&>::Bind<&CRMOfferManagementCore::OnNewOffer>(this);
  _crmRequestController->OnNewOffer.AddListener(m_onNewOffer);
  OnStarted();
}

void CRMOfferManagementCore::Destroy() {
  OnDestroying();
  if (_crmRequestController) _crmRequestController->OnNewOffer.RemoveListener(m_onNewOffer);
  _crmRequestController.reset();
}

// ---- The store ----

CRMOfferManagementCore::OfferData& CRMOfferManagementCore::Data() {
  // Read once and then kept; without a store the record starts empty and lives in memory only.
  if (!_data) _data = m_store ? m_store->Read(persistencyService) : OfferData{};
  return *_data;
}

void CRMOfferManagementCore::SyncSaveData() {
  OfferData& data = Data();
  if (m_store) m_store->Write(data, persistencyService);
}

// Discards the cached record, including changes not yet written. References taken from Data before
// this call dangle after it, so save first and fetch the data again afterwards.
void CRMOfferManagementCore::ReloadFromSave() {
  _data.reset();
  (void)Data();
}

void CRMOfferManagementCore::Debug_ClearOffers() {
  SyncSaveData();
}

// Creates the record on first use, so asking is itself a change to the data; GetShowCount only
// searches.
HistoricOffer& CRMOfferManagementCore::History(const std::string& offerId) {
  auto& historic = Data().HistoricOffers;
  auto it = historic.find(offerId);
  if (it == historic.end()) it = historic.emplace(offerId, HistoricOffer(offerId)).first;
  return it->second;
}

// ---- Admission ----

void CRMOfferManagementCore::OnNewOffer(const CRMOffer& offer) {
  // An exception from one offer ends here, reported with the offer's id, and does not reach the
  // controller that raised the event.
  try {
    m_logger.Info("New offer {0} from experiment {1}", offer.Id, offer.ExperimentId);
    MakeNewOffer(std::make_shared<AVCRMOffer>(offer));
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, "The CRM offer " + offer.Id + " was dropped");
  }
}

void CRMOfferManagementCore::MakeNewOffer(Offer offer) {
  OfferData& data = Data();
  if (!offer) {
    Json active = Json::array();
    for (const auto& running : data.ActiveOffers) active.push_back(running->ToJson());
    const ErrorKeys keys{
        {"active_offers", active.dump()},
        {"historic_offers", HistoricJson(data).dump()},
        {"pending_purchase_offer", pendingPurchaseOffer ? pendingPurchaseOffer->ToJson().dump() : "null"}};
    ErrorReporting::RecordException("CRMOfferException", "Trying to create Null Offer", keys);
    return;
  }
  if (offer->OfferedItems.empty()) {
    // A control-group answer: counted once as shown, nothing to show.
    if (!data.HistoricOffers.contains(offer->Id)) {
      QVAnalyticsHelper::SendCRMOfferEvent("control", offer.get());
      // The history entry made here is what stops the same answer from being counted again.
      History(offer->Id).IncreaseShowCounter();
      SyncSaveData();
    }
    return;
  }
  if (!IsValidOffer(*offer)) return;
  const auto history = data.HistoricOffers.find(offer->Id);
  const bool hasHistory = history != data.HistoricOffers.end();
  if (std::find(data.PurchasedOffers.begin(), data.PurchasedOffers.end(), offer->Id) != data.PurchasedOffers.end()) {
    // A bought offer comes back only while purchases are left: with PurchaseCount 3, a counter of
    // 1 goes on to the next checks and a counter of 3 stops. A purchased id without a history is
    // refused.
    if (!hasHistory || history->second.purchaseCounter >= offer->PurchaseCount) return;
  }
  // ShowOffer records an experiment at its first showing, so a later offer of the same experiment
  // ends here. An offer still waiting to be shown is caught by its id in the active list.
  if (offer->ExperimentId.empty() || HasGroup(data, offer->ExperimentId) || GetOfferWithID(offer->Id)) return;
  if (hasHistory && !history->second.CanShowAgain(offer->ShowCount, offer->CooldownAfterPrevious)) return;
  m_logger.Info("Creating offer {0} from experiment {1} contains {2} items", offer->Id, offer->ExperimentId,
                offer->OfferedItems.size());
  if (offer->HasImage()) {
    // Creation waits for the image request to answer. The texture is not used here, and the
    // captured pointer keeps the offer alive until then.
    GetOfferImage(offer, [this, offer](std::shared_ptr<platform::Texture2D>) { CreateOffer(offer); });
    return;
  }
  CreateOffer(offer);
}

void CRMOfferManagementCore::CreateOffer(const Offer& offer) {
  // Checked again because the same offer may have been created while its image was loading.
  if (!offer || GetOfferWithID(offer->Id)) return;
  // A fresh id for each creation keeps the timer of an earlier run of the same offer apart from
  // this one.
  offer->TimerId = offer->Id + "_" + NewGuidText();
  // Added before showing, since ShowButton walks the active list and the timer callbacks find the
  // offer by id. If ShowOffer refuses, the offer stays listed and LoadOffers tries it again.
  Data().ActiveOffers.push_back(offer);
  (void)ShowOffer(offer);
  SyncSaveData();
}

// ---- Reading ----

std::vector<ICRMOfferManagementService::Offer> CRMOfferManagementCore::GetOffers() {
  std::vector<Offer> shown;
  for (const auto& offer : Data().ActiveOffers)
    if (offer->IsShowed) shown.push_back(offer);
  return shown;
}

std::int32_t CRMOfferManagementCore::GetOffersCount() {
  return static_cast<std::int32_t>(Data().ActiveOffers.size());
}

ICRMOfferManagementService::Offer CRMOfferManagementCore::GetOfferWithID(const std::string& offerId) {
  for (const auto& offer : Data().ActiveOffers)
    if (offer->Id == offerId) return offer;
  return nullptr;
}

std::int32_t CRMOfferManagementCore::GetShowCount(const std::string& offerId) {
  const auto& historic = Data().HistoricOffers;
  const auto it = historic.find(offerId);
  // The number of the showing under way or next: 1 without history, 3 when two are counted. For a
  // shown offer the counter rises in ExpireOffer, not at the showing.
  return it == historic.end() ? 1 : it->second.showCounter + 1;
}

void CRMOfferManagementCore::GetOfferImage(const Offer& offer, ImageCallback onImage) {
  if (!offer) return;
  if (!_imageDownloader && persistencyService)
    _imageDownloader = std::make_unique<ImageDownloader>(*persistencyService, m_hooks.images);
  if (!_imageDownloader) return;
  _imageDownloader->GetImage(offer->ImageLink, std::move(onImage), nullptr);
}

// ---- Showing ----

bool CRMOfferManagementCore::ShowOffer(const Offer& given) {
  Offer offer = given;
  if (offer) {
    if (!CanShowPopup(offer->OfferType)) return false;
  } else {
    for (const auto& candidate : Data().ActiveOffers)
      if (!candidate->IsShowed && CanShowPopup(candidate->OfferType)) {
        offer = candidate;
        break;
      }
    if (!offer) return false;
  }
  // The duration counts from the showing, not from the arrival, so time spent waiting is not lost.
  offer->StartDate = DateTimeUtils::DeviceUtcNow();
  // A one-time offer gets neither timer nor button; LoadOffers ends it at the next load.
  if (!offer->IsOneTime) {
    const double seconds = DateTimeUtils::ToSeconds(offer->Duration);
    const std::string id = offer->Id;
    StartTimer(
        offer, seconds, [this, id](double remaining) { OnTimerUpdate(id, remaining); }, [this, id] { OnTimerEnd(id); });
    offer->RemainingTime = seconds;
    ShowButton(offer);
  }
  offer->LocalizedPrice = LocalizedPrice(offer->BundleId);
  offer->IsShowed = true;
  ShowPopup(offer, OfferPopupShow::FirstTime, OfferPopupFrom::Game);
  // The first showing of an experiment is the one kept.
  if (!HasGroup(Data(), offer->ExperimentId))
    Data().HistoricSeenOfferGroups.emplace_back(offer->ExperimentId, std::to_string(UnixNow()));
  // StartDate and IsShowed must be saved, since LoadOffers works out the time left from them.
  SyncSaveData();
  return true;
}

void CRMOfferManagementCore::ShowPopup(const Offer& offer, OfferPopupShow show, OfferPopupFrom from) {
  if (!offer) return;
  const auto& hook = m_hooks.showPopup ? m_hooks.showPopup : InstalledHooks().showPopup;
  if (hook)
    hook(std::make_shared<ModalCRMOfferBundleDefinition>(offer, show == OfferPopupShow::FirstTime,
                                                         from == OfferPopupFrom::Shop));
}

void CRMOfferManagementCore::ShowButton(const Offer& offer) {
  if (offer) HudShowButton(*offer);
  for (const auto& active : Data().ActiveOffers) QVAnalyticsHelper::SendCRMOfferEvent("visible", active.get());
}

void CRMOfferManagementCore::HideButton() {
  const auto& active = Data().ActiveOffers;
  // Another shown offer still needs the button. RemoveOffer therefore takes its offer off the list
  // before calling this.
  if (std::any_of(active.begin(), active.end(), [](const Offer& offer) { return offer->IsShowed; })) return;
  HudHideButton();
}

void CRMOfferManagementCore::HidePopup() {
  const auto& hook = m_hooks.hidePopup ? m_hooks.hidePopup : InstalledHooks().hidePopup;
  if (hook) hook();
}

// ---- Timers ----

void CRMOfferManagementCore::CancelTimer(const AVCRMOffer& offer) {
  if (timerService) timerService->StopTimer(offer.TimerId);
}

void CRMOfferManagementCore::StartTimer(const Offer& offer, double durationSeconds,
                                        std::function<void(double)> onUpdate, std::function<void()> onEnd) {
  if (!timerService || !offer) return;
  const std::string timerId = offer->TimerId;
  const std::string offerId = offer->Id;
  timerService->AddTimer(TimerData(timerId, DateTimeUtils::DeviceUtcNow(), durationSeconds, false), TimerStart::Yes);
  // The listener keeps ids, not the offer: a reload reads the record anew, and the id finds
  // whichever object is in the list at that moment.
  timerService->AddListener(timerId, [this, timerId, offerId, onUpdate = std::move(onUpdate), onEnd = std::move(onEnd)](
                                         const std::string&, double, double, EnumTimerStatus) {
    const std::optional<TimerData> timer = timerService->GetTimer(timerId);
    if (!timer) return;
    if (timer->Status != EnumTimerStatus::EXPIRED) {
      if (!onUpdate) return;
      if (const Offer running = GetOfferWithID(offerId)) running->RemainingTime = timer->RemainingTime;
      onUpdate(timer->RemainingTime);
      // Looked up again, since the update dispatches an event whose handlers may have removed the
      // offer.
      const Offer running = GetOfferWithID(offerId);
      if (running && !IsValidOffer(*running)) ExpireOffer(offerId);
      return;
    }
    // The end handler runs while the timer is still registered, because ExpireOffer looks for its
    // EXPIRED status to remove the offer even with purchases left.
    if (onEnd) onEnd();
    timerService->StopTimer(timerId);
  });
}

void CRMOfferManagementCore::OnTimerUpdate(const std::string& offerId, double remainingSeconds) {
  EventDispatcher::DispatchEvent(
      EVENT__OFFER_UPDATE, {{EVENT_KEY__OFFER_ID, std::any(offerId)}, {EVENT_KEY__TIMER, std::any(remainingSeconds)}});
}

void CRMOfferManagementCore::OnTimerEnd(const std::string& offerId) {
  EventDispatcher::DispatchEvent(EVENT__OFFER_EXPIRE, {{EVENT_KEY__OFFER_ID, std::any(offerId)}});
  // Sent before ExpireOffer, which takes the offer off the list and would leave nothing to look
  // up.
  QVAnalyticsHelper::SendCRMOfferEvent("expired", GetOfferWithID(offerId).get());
  ExpireOffer(offerId);
}

// ---- Loading and expiry ----

void CRMOfferManagementCore::LoadOffers() {
  ReloadFromSave();
  // The timers of the saved offers are stopped first, as the loop below starts them anew with the
  // time left.
  for (const auto& offer : Data().ActiveOffers) CancelTimer(*offer);
  if (Data().ActiveOffers.empty()) {
    HudHideButton();
    HidePopup();
  }
  const UtcDateTime now = DateTimeUtils::DeviceUtcNow();
  std::vector<std::string> expired;
  bool buttonShown = false;
  // A copy: showing an offer saves, and saving does not change the list, but ShowOffer may be
  // refused for one offer and taken for the next.
  const std::vector<Offer> active = Data().ActiveOffers;
  for (const Offer& offer : active) {
    if (!offer->IsShowed) {
      (void)ShowOffer(offer);
      continue;
    }
    // A shown offer without a start date counts as ended. Started at 10:00 for two hours, an offer
    // loaded at 11:30 goes on with 1800 seconds, and one loaded at exactly 12:00 has ended.
    const bool ended = !offer->StartDate || *offer->StartDate + offer->Duration <= now;
    if (ended || offer->IsOneTime) {
      expired.push_back(offer->Id);
      continue;
    }
    const double remaining = DateTimeUtils::ToSeconds(*offer->StartDate + offer->Duration - now);
    const std::string id = offer->Id;
    StartTimer(
        offer, remaining, [this, id](double left) { OnTimerUpdate(id, left); }, [this, id] { OnTimerEnd(id); });
    offer->RemainingTime = remaining;
    if (!buttonShown) {
      buttonShown = true;
      ShowButton(offer);
    }
  }
  // Ended offers were only collected above because each expiry loads the offers again and so calls
  // this method from within itself. The nesting ends since each removal leaves one active offer
  // fewer.
  for (auto it = expired.rbegin(); it != expired.rend(); ++it) {
    // An offer an earlier expiry in this loop has already ended (its removal loads the offers again)
    // is not reported a second time.
    const Offer offer = GetOfferWithID(*it);
    if (!offer) continue;
    // Zero time left makes ExpireOffer remove the offer even when purchases remain.
    offer->RemainingTime = 0.0;
    const AVCRMOffer ending = *offer;
    ExpireOffer(*it);
    QVAnalyticsHelper::SendCRMOfferEvent("expired", &ending);
  }
  if (persistencyService && persistencyService->HasKey(PERSISTENCY__HISTORIC_CRM_OFFERS_V1)) {
    const std::string text = persistencyService->GetString(PERSISTENCY__HISTORIC_CRM_OFFERS_V1, "");
    // Removed before parsing, so the migration runs once, whether or not the text reads.
    persistencyService->Remove(PERSISTENCY__HISTORIC_CRM_OFFERS_V1);
    const Json ids = text.empty() ? Json::array() : Json::parse(text, nullptr, false);
    if (!ids.is_array())
      m_logger.Warn("The older list of past CRM offers does not read as a JSON array; it is dropped");
    for (const Json& id : ids.is_array() ? ids : Json::array()) {
      if (!id.is_string() || Data().HistoricOffers.contains(id.get<std::string>())) continue;
      History(id.get<std::string>()).IncreaseShowCounter();
    }
    SyncSaveData();
    m_logger.Info("Migrated historic offers list.");
  }
  if (_crmRequestController) {
    _crmRequestController->MigrateV1Requests();
    _crmRequestController->RequestNext();
  }
}

void CRMOfferManagementCore::ExpireOffer(const std::string& offerId) {
  const Offer offer = GetOfferWithID(offerId);
  if (!offer) return;
  HistoricOffer& history = History(offerId);
  history.IncreaseShowCounter();
  m_logger.Info("offer {0} remaining time {1}", offer->Name, offer->RemainingTime);
  const std::optional<TimerData> timer = timerService ? timerService->GetTimer(offer->TimerId) : std::nullopt;
  if (timer && timer->Status == EnumTimerStatus::EXPIRED) {
    m_logger.Info("Offer timer expired removing offer.");
  } else if (!offer->IsOneTime && offer->RemainingTime > 0 && history.purchaseCounter < offer->PurchaseCount) {
    // The offer stays for another purchase: with PurchaseCount 3, one purchase and 600 seconds
    // left it is kept, and at the third purchase it is removed. OnOfferPurchased must run before
    // this method for the count to be current.
    SyncSaveData();
    m_logger.Info("Offer purchased {0} times, can be purchased total of {1}.", history.purchaseCounter,
                  offer->PurchaseCount);
    return;
  }
  (void)RemoveOffer(offerId);
}

bool CRMOfferManagementCore::RemoveOffer(const std::string& offerId) {
  const Offer offer = GetOfferWithID(offerId);
  if (!offer) return false;
  if (offer->HasImage() && _imageDownloader) _imageDownloader->RemoveFromCache(offer->ImageLink);
  CancelTimer(*offer);
  auto& active = Data().ActiveOffers;
  active.erase(std::remove(active.begin(), active.end(), offer), active.end());
  HideButton();
  // Saved before the reload below, which reads the store and would otherwise bring the offer back.
  SyncSaveData();
  LoadOffers();
  HidePopup();
  return true;
}

// ---- Purchases ----

void CRMOfferManagementCore::OnOfferPurchased(const std::string& offerId) {
  m_logger.Info("Purchased offer " + offerId);
  auto& purchased = Data().PurchasedOffers;
  // The id is listed once, while the counter below rises with each purchase; MakeNewOffer reads
  // both.
  if (std::find(purchased.begin(), purchased.end(), offerId) == purchased.end()) purchased.push_back(offerId);
  HistoricOffer& history = History(offerId);
  m_logger.Info("Purchased offer " + offerId + " increasing purchase counter");
  history.IncreasePurchaseCounter();
  SyncSaveData();
}

void CRMOfferManagementCore::SetPendingPurchaseOffer(Offer offer) {
  // The member serves this session, and the stored JSON lets GetLastPendingPurchaseOffer find the
  // offer after a restart, hence the immediate flush.
  pendingPurchaseOffer = offer;
  if (!persistencyService) return;
  // None clears the kept copy too, so a settled purchase is not taken for a later one.
  if (offer)
    persistencyService->SetString(PERSISTENCY__PENDING_PURCHASE_OFFER, offer->ToJson().dump(), PreferenceFlush::Now);
  else
    persistencyService->Remove(PERSISTENCY__PENDING_PURCHASE_OFFER);
}

ICRMOfferManagementService::Offer CRMOfferManagementCore::GetLastPendingPurchaseOffer() {
  if (!persistencyService) return nullptr;
  const std::string text = persistencyService->GetString(PERSISTENCY__PENDING_PURCHASE_OFFER, "");
  if (text.empty()) return nullptr;
  const Json json = Json::parse(text, nullptr, false);
  std::string problem;
  std::optional<AVCRMOffer> offer = AVCRMOffer::FromJson(json, &problem);
  if (!offer) {
    m_logger.Error("The pending purchase offer does not read: {0}", problem);
    return nullptr;
  }
  // A new object built from the stored text, not the one in the active list, so compare by id.
  return std::make_shared<AVCRMOffer>(std::move(*offer));
}

}  // namespace ashvale
