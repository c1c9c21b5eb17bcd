/*
 * Collects player facts from the metrics save, the bound board, the currencies and the user
 * service, and hands them to the offer service as request attributes. The requests that carry
 * attributes build a fresh map, put their own entries in first, let addPayload append the common
 * ones, and send the result under an experiment id; the camp-entry set request sends its id alone.
 * The service is looked up anew for each request, and without one nothing is sent. The board is
 * shared by the whole class, so UseBoard affects the dragon power of later requests.
 */
#include "game/crm/QVCRMOfferHelper.h"

#include <utility>

#include "app/IUserService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "core/CurrencyID.h"
#include "core/TimeStamp.h"
#include "economy/Currencies.h"
#include "game/InnerMetrics.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// The recorded Unix seconds of a stamp; none when it is absent or never set.
std::optional<std::int64_t> Recorded(const std::optional<SaveData_TimeStamp>& stamp) {
  if (!stamp || stamp->m_timestamp == 0) return std::nullopt;
  return static_cast<std::int64_t>(stamp->m_timestamp);
}

std::int64_t NowUnixSeconds() { return static_cast<std::int64_t>(TimeStamp::GetUnixEpochSeconds()); }

// The static is built on first use, so UseBoard may run before or after the first request. The
// reference lets UseBoard replace the board in place.
PlayedBoard& RequestsBoard() {
  static PlayedBoard board;
  return board;
}

// The first value for a key wins, because emplace leaves an existing entry alone. An attribute
// that a request adds ahead of addPayload is therefore kept if the payload repeats its key.
void Add(CRMAttributeMap& attributes, const char* key, nlohmann::ordered_json value) {
  if (!attributes.emplace(key, std::move(value)).second)
    platform::EngineLog::LogError(std::string("[BrellixCRMOfferService] The offer request already holds \"") + key +
                                  "\"; it keeps its value");
}

}  // namespace

void QVCRMOfferHelper::UseBoard(PlayedBoard board) { RequestsBoard() = std::move(board); }

ICRMOfferManagementService* QVCRMOfferHelper::Service() {
  return ServiceLocator::Instance().HasService<ICRMOfferManagementService>() ? &QVServices::GetCRMOfferService()
                                                                               : nullptr;
}

std::int32_t QVCRMOfferHelper::DaysBetween(std::int64_t thenUnixSeconds, std::int64_t nowUnixSeconds) {
  // 86399 seconds give 0 days and 172800 give 2. If the clock was set back after the stamp was
  // made, the result is zero or negative.
  return static_cast<std::int32_t>((nowUnixSeconds - thenUnixSeconds) / 86400);
}

bool QVCRMOfferHelper::isPayerUser() {
  const auto metrics = InnerMetrics::GetSaveDataObject();
  // Without a metrics save the player counts as a non-payer.
  const bool payer = metrics && (metrics->GemsPurchased >= 1 || metrics->NumPurchasesMade > 0);
  platform::EngineLog::Log(std::string("[BrellixCRMOfferService] Is payer user: ") + (payer ? "True" : "False"));
  return payer;
}

std::int32_t QVCRMOfferHelper::getMostRecentSpend() {
  const auto metrics = InnerMetrics::GetSaveDataObject();
  const std::optional<std::int64_t> spend = metrics ? Recorded(metrics->TimeStamp_MostRecentSpend) : std::nullopt;
  return spend ? DaysBetween(*spend, NowUnixSeconds()) : -1;
}

std::int32_t QVCRMOfferHelper::getDaysPassed() {
  const auto metrics = InnerMetrics::GetSaveDataObject();
  const std::optional<std::int64_t> first = metrics ? Recorded(metrics->TimeStamp_FirstSession) : std::nullopt;
  return first ? DaysBetween(*first, NowUnixSeconds()) : 0;
}

QVCRMOfferHelper::PayerStatus QVCRMOfferHelper::GetPayerStatus() {
  if (!isPayerUser()) return PayerStatus::NonPayer;
  // A spend 30 days ago is still recent, one 31 days ago has lapsed. A payer with no recorded
  // spend comes back as -1, which is below 31 and so counts as recent.
  return getMostRecentSpend() < 31 ? PayerStatus::RecentPayer : PayerStatus::LapsedPayer;
}

void QVCRMOfferHelper::addPayload(CRMAttributeMap& attributes) {
  const auto metrics = InnerMetrics::GetSaveDataObject();
  platform::Engine* engine = platform::Engine::Current();
  // The id stays empty when no user service is registered, but its entry is still added.
  const std::string userId =
      ServiceLocator::Instance().HasService<IUserService>() ? ServiceLocator::Instance().GetService<IUserService>().GetUserId()
                                                            : std::string();
  Add(attributes, "request.custom.dragon_power", DrawnObject::GetCampDragonPower(RequestsBoard().Context()));
  Add(attributes, "request.custom.is_payer_user", isPayerUser());
  Add(attributes, "request.custom.dollars_spent", metrics ? metrics->DollarsSpentVerified : 0);
  Add(attributes, "request.custom.most_recent_spend", getMostRecentSpend());
  Add(attributes, "request.custom.nimbrel-id", userId);
  Add(attributes, "request.client.appversion", engine ? engine->application().version : std::string());
  Add(attributes, "request.custom.gem_count", Currencies::GetCurrencyAmount(CurrencyID::Premium));
  Add(attributes, "request.custom.user_age", getDaysPassed());
}

void QVCRMOfferHelper::RequestOfferAssignment() {
  CRMAttributeMap attributes;
  addPayload(attributes);
  // The map is filled before the service is looked up, so the payer log line appears even when
  // nothing can be sent.
  if (ICRMOfferManagementService* service = Service()) service->RequestOfferAssignment(EXPERIMENT__CAMP_ENTRY, attributes);
}

void QVCRMOfferHelper::RequestCampEntryOffer() {
  if (ICRMOfferManagementService* service = Service()) service->RequestOfferFromOfferSet(EXPERIMENT__SET_CAMP_ENTRY_OFFER);
}

void QVCRMOfferHelper::RequestLimitedTimeOffer() {
  CRMAttributeMap attributes;
  Add(attributes, "request.custom.did_purchase_pl1", ShopSaveManager::DidPurchasePremiumLandOf(1));
  Add(attributes, "request.custom.did_purchase_pl2", ShopSaveManager::DidPurchasePremiumLandOf(2));
  Add(attributes, "request.custom.did_purchase_pl3", ShopSaveManager::DidPurchasePremiumLandOf(3));
  addPayload(attributes);
  if (ICRMOfferManagementService* service = Service())
    service->RequestGameWideOffer(EXPERIMENT__LIMITED_TIME, attributes, OfferOverwrite::Yes, UseOfferState::No);
}

void QVCRMOfferHelper::RequestLevelCompletedOffer(const std::string& levelId) {
  CRMAttributeMap attributes;
  Add(attributes, "request.custom.completed_level", levelId);
  addPayload(attributes);
  if (ICRMOfferManagementService* service = Service())
    service->RequestOffer(EXPERIMENT__LEVEL_COMPLETE, attributes, OfferOverwrite::No, UseOfferState::No);
}

void QVCRMOfferHelper::OnDragonPowerChanged(std::int32_t, std::int32_t) {}

}  // namespace ashvale
