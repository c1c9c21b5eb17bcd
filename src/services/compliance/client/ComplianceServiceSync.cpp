// The server sync of every answer and the legal versions: each call ends in one success or one
// error handler; a synced flag is set only on success, so a failed send goes out again at the next
// trigger. Errors are logged and never block the boot signal.

#include <algorithm>
#include <charconv>

#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "app/DataAccessLinks.h"
#include "app/IAnalyticsService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/INMBRPersonalDataAccessService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "app/PersonalDataAccessException.h"
#include "core/DateTimeUtils.h"
#include "core/JsonDate.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/compliance/ComplianceResponses.h"
#include "services/compliance/client/ComplianceService.h"

namespace ashvale {
namespace {

using namespace Compliance;

// For log lines only. Whatever is neither Accept nor Deny reads as NoResponse.
const char* StatusName(ConsentStatus status) {
  return status == ConsentStatus::Accept ? "Accept" : status == ConsentStatus::Deny ? "Deny" : "NoResponse";
}

std::string ErrorText(const RestErrorResponse& error) {
  return std::to_string(error.errorCode) + " " + error.errorMessage;
}

// The attribution implementations a CCPA answer switches: the older provider's and the one in use.
std::vector<std::string> AttributionImplementationIds() {
  // The configured id is added only when it is set and different, so each adapter is handled once.
  // A setting of "Adjust" gives one entry; a setting of "Other" gives "Adjust" and "Other".
  std::vector<std::string> ids{"Adjust"};
  if (const auto* inUse = Context::GetInstance().GetDataAs<std::string>("AnalyticsService", "AttributionImplementationId"))
    if (!inUse->empty() && std::find(ids.begin(), ids.end(), *inUse) == ids.end()) ids.push_back(*inUse);
  return ids;
}

}  // namespace

// Fills the fields that every request made through MakeRequest shares. It runs anew for each
// request, so the timestamp and the user id belong to the moment of that call.
void ComplianceService::FillEnvelope(RestBaseRequest& request) const {
  request.requestTimestamp = DateTimeUtils::GetCurrentEpochSeconds();
  request.header = std::nullopt;
  try {
    request.appId = ApplicationInfo::ApplicationId();
  } catch (const std::exception& error) {
    // The server refuses a request without its app id; the failure is the server's answer then.
    m_logger.Error("The compliance request has no app id: {0}", std::string(error.what()));
    request.appId = std::string();
  }
  request.appVersion = ApplicationInfo::Version();
  // Without a user service the request still goes out, with an empty user id.
  request.userId = m_userService ? m_userService->GetUserId() : std::string();
  request.platform = "android";
  request.sdkVersion = kSdkVersion;
}

// Falls back to English when no engine is running, so the language field always has a value to
// start from.
std::string ComplianceService::SystemLanguage() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->application().systemLanguage : std::string("English");
}

// Asks for the latest legal version before the start-up dialogs are chosen. Both handlers end in
// ShowDialogueOrCompleteProcess, which keeps the start-up from hanging on the network; a failed
// fetch counts as not amended.
void ComplianceService::ShowDialogueOrCompleteProcessAccordingToLegalVersion(bool terms, ConsentStatus gdpr) {
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->GetLastAmendedLegal(
      MakeRequest<GetLastAmendedLegalRequest>(),
      [this, alive, terms, gdpr](const RestBaseResponse& response, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        const auto* legal = dynamic_cast<const GetLastAmendedLegalResponse*>(&response);
        bool isLegalAmended = false;
        // Amended means a non-empty version that is not yet in the held list. With "100" held, a
        // reply of "200" is added and sets the flag, while a reply of "100" changes nothing. A
        // response of another type also counts as not amended.
        if (legal && !legal->version.empty() &&
            std::find(m_amendedLegalVersions.begin(), m_amendedLegalVersions.end(), legal->version) ==
                m_amendedLegalVersions.end()) {
          m_amendedLegalVersions.push_back(legal->version);
          isLegalAmended = true;
        }
        ShowDialogueOrCompleteProcess(terms, gdpr, isLegalAmended);
      },
      [this, alive, terms, gdpr](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Info("Couldn't fetch last amended legal version from server. Error response: {0}", ErrorText(error));
        ShowDialogueOrCompleteProcess(terms, gdpr, false);
      });
}

// The terms go first and the rest follows from the success handler, so this path sends the GDPR
// answer and checks the legal version only after the server has taken the acceptance. On failure
// the flag is left alone and nothing follows.
void ComplianceService::SyncTermsOfService() {
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->AcceptToS(
      MakeRequest<AcceptToSRequest>(),
      [this, alive](const RestBaseResponse&, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        SetPref(kTermsSynced, true);
        SyncAfterTermsOfService();
      },
      [this, alive](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Warn("AcceptToSRequest sync wasn't successful. ({0})", ErrorText(error));
      });
}

void ComplianceService::SyncAfterTermsOfService() {
  syncGDPRStatusIfNecessary();
  if (!Pref(kLegalSyncedOnce)) syncLegalVersionOnce();
}

// Sends nothing when the flag is set or when there is no answer yet, so it can be called at any
// trigger. It reads the status from the preferences; a new answer must be stored, and the flag
// cleared, before the call.
void ComplianceService::syncGDPRStatusIfNecessary() {
  if (Pref(kConsentSynced)) return;
  const ConsentStatus status = StoredStatus(kConsentStatus);
  m_logger.Debug("[GDPR] Syncing GDPRConsent Status : {0}", StatusName(status));
  if (status == ConsentStatus::NoResponse) return;
  std::weak_ptr<bool> alive = m_alive;
  const bool accept = status == ConsentStatus::Accept;
  // One pair of handlers serves both requests. The answer is captured by value, so the log names
  // what was sent even if the stored status has changed since.
  auto success = [this, alive, accept](const RestBaseResponse&, const std::string&) {
    if (alive.expired() || !*alive.lock()) return;
    m_logger.Debug(accept ? "[GDPR] Accept GDPRConsent Sync Succeed" : "[GDPR] Deny GDPRConsent Sync Succeed");
    SetPref(kConsentSynced, true);
  };
  auto failure = [this, alive, accept](const RestErrorResponse& error, const std::string&) {
    if (alive.expired() || !*alive.lock()) return;
    m_logger.Warn(accept ? "AcceptConsent sync failed. ({0})" : "DenyConsent sync failed. ({0})", ErrorText(error));
  };
  const std::string locale = PrefText(kLastLocale);
  // Accept and Deny are separate server calls with their own request types, but both carry the
  // last stored locale.
  if (accept) {
    auto request = MakeRequest<AcceptConsentRequest>();
    request.locale = locale;
    m_adapter->AcceptConsent(request, success, failure);
  } else {
    auto request = MakeRequest<DenyConsentRequest>();
    request.locale = locale;
    m_adapter->DenyConsent(request, success, failure);
  }
}

// Follows the same steps as syncGDPRStatusIfNecessary with its own flag and status. Accept and
// Deny share one request type here, so the adapter method alone tells the server which answer it
// is.
void ComplianceService::syncCCPAStatusIfNecessary() {
  if (Pref(kCcpaSynced)) return;
  const ConsentStatus status = StoredStatus(kCcpaStatus);
  m_logger.Info("Syncing CCPA Status : {0}", StatusName(status));
  if (status == ConsentStatus::NoResponse) return;
  std::weak_ptr<bool> alive = m_alive;
  const bool accept = status == ConsentStatus::Accept;
  auto success = [this, alive, accept](const RestBaseResponse&, const std::string&) {
    if (alive.expired() || !*alive.lock()) return;
    m_logger.Debug(accept ? "[GDPR] Accept CCPA Sync Succeed" : "[GDPR] Deny CCPA Sync Succeed");
    SetPref(kCcpaSynced, true);
  };
  auto failure = [this, alive, accept](const RestErrorResponse& error, const std::string&) {
    if (alive.expired() || !*alive.lock()) return;
    m_logger.Warn(accept ? "Accept CCPA sync failed. ({0})" : "Deny CCPA sync failed. ({0})", ErrorText(error));
  };
  if (accept)
    m_adapter->AcceptCCPA(MakeRequest<CCPAStatusRequest>(), success, failure);
  else
    m_adapter->DenyCCPA(MakeRequest<CCPAStatusRequest>(), success, failure);
}

// Only a Deny is sent. Accept and NoResponse return with the flag untouched, so an unset flag does
// not by itself mean that a request failed.
void ComplianceService::syncCCPAStatusWithAdjustIfNecessary() {
  if (Pref(kCcpaAdjustSynced)) return;
  const ConsentStatus status = StoredStatus(kCcpaStatus);
  m_logger.Info("Syncing Deny CCPA Adjust: {0}", StatusName(status));
  if (status != ConsentStatus::Deny) return;
  // Both identifiers are optional: when one cannot be read its field stays empty and the denial is
  // sent all the same.
  std::optional<std::string> idfa;
  std::optional<std::string> idfv;
  INMBRPersonalDataAccessService* personalData =
      m_coreComplianceService ? m_coreComplianceService->PersonalDataAccessService() : nullptr;
  // The pointer is non-null only if the core compliance service is present, which is why the
  // authorization call below needs no test of its own.
  if (personalData) {
    if (m_coreComplianceService->IsIDFAAccessAuthorized()) {
      // The read can be refused even after the authorization test, so the exception is handled as
      // "no identifier" and does not stop the sync.
      try {
        idfa = personalData->DataLinks().PlatformAdvertisingId();
      } catch (const PersonalDataAccessNotAuthorizedException&) {
        idfa.reset();
      }
    }
    try {
      // The authorization test above covers only the advertising identifier. The vendor identifier
      // is always tried, and a refusal leaves it empty.
      idfv = personalData->DataLinks().PlatformVendorId();
    } catch (const PersonalDataAccessNotAuthorizedException&) {
      idfv.reset();
    }
  }
  auto request = MakeRequest<CCPAStatusAdjustRequest>();
  request.idfa = idfa;
  request.idfv = idfv;
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->DenyCCPAAdjust(
      request,
      [this, alive](const RestBaseResponse&, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Debug("[GDPR] Deny CCPA Adjust Sync Succeed");
        SetPref(kCcpaAdjustSynced, true);
      },
      [this, alive](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Warn("Deny CCPA Adjust sync failed. ({0})", ErrorText(error));
      });
}

void ComplianceService::setAdjustEnabled(ConsentStatus status) {
  // The older provider's adapter, and the attribution adapter the build uses: a player who denies
  // the sale of data is attributed by neither.
  bool found = false;
  if (m_analyticsService) {
    for (const std::string& id : AttributionImplementationIds()) {
      IAnalyticsAdapter* adapter = m_analyticsService->GetImplementationById(id);
      // The lookup result is used only if the adapter reports the requested id itself; any other
      // adapter is left as it is.
      if (!adapter || adapter->GetImplementationId() != id) continue;
      // Only Deny switches an adapter off. Accept and NoResponse both switch it on, so a player
      // who changes from Deny to Accept is attributed again.
      adapter->Enable(status != ConsentStatus::Deny);
      found = true;
    }
  }
  // Also reached when there is no analytics service at all.
  if (!found) m_logger.Warn("setAdjustEnabled Analytics AdjustAdapter is not found");
}

// Unlike the start-up check, this opens no dialog. A version that is not held yet goes to
// handleLegalVersionSyncAction, which decides whether the player's earlier acceptance already
// covers it.
void ComplianceService::syncLegalVersionOnce() {
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->GetLastAmendedLegal(
      MakeRequest<GetLastAmendedLegalRequest>(),
      [this, alive](const RestBaseResponse& response, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        // The flag records that the server answered, not that a version was stored: it is set
        // before the response is examined. Only a failed fetch leaves it unset for the next
        // trigger.
        SetPref(kLegalSyncedOnce, true);
        const auto* legal = dynamic_cast<const GetLastAmendedLegalResponse*>(&response);
        if (legal && !legal->version.empty() &&
            std::find(m_amendedLegalVersions.begin(), m_amendedLegalVersions.end(), legal->version) ==
                m_amendedLegalVersions.end())
          handleLegalVersionSyncAction(legal->version);
      },
      [this, alive](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Warn("GetLastAmendedLegal sync wasn't successful. ({0})", ErrorText(error));
      });
}

// Compares two moments in epoch seconds: the version, which is itself such a count written as
// text, and the time at which the server says the player accepted the policy. Only a version older
// than the acceptance is added to the held list and stored.
void ComplianceService::handleLegalVersionSyncAction(const std::string& version) {
  if (version.empty()) {
    m_logger.Warn("handleLegalVersionSyncAction returning since version is null or empty");
    return;
  }
  std::weak_ptr<bool> alive = m_alive;
  m_adapter->GetUserData(
      MakeRequest<GetUserDataRequest>(),
      [this, alive, version](const RestBaseResponse& response, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        const auto* user = dynamic_cast<const GetUserDataResponse*>(&response);
        if (!user) return;
        const auto accepted = user->userdata.find("policyAcceptedTime");
        // A player with no recorded acceptance, or one that is not text, ends here with nothing
        // changed. The type test must come before the get calls below, which would throw on
        // another type.
        if (accepted == user->userdata.end() || !accepted->second.is_string()) return;
        const std::optional<JsonDate::Time> time = JsonDate::Parse(accepted->second.get<std::string>());
        if (!time) {
          m_logger.Warn("The server's terms acceptance time does not read: {0}", accepted->second.get<std::string>());
          return;
        }
        // The fraction is dropped to match the whole seconds of the version: an acceptance at
        // 1000.9 becomes 1000.
        const std::int64_t acceptSeconds =
            std::chrono::floor<std::chrono::seconds>(*time).time_since_epoch().count();
        std::int64_t versionSeconds = 0;
        // from_chars reports errors without throwing and stops at the first character that does
        // not fit. The end test therefore matters: "123abc" would otherwise pass as 123.
        const auto [end, problem] = std::from_chars(version.data(), version.data() + version.size(), versionSeconds);
        if (problem != std::errc() || end != version.data() + version.size()) {
          m_logger.Warn("The legal version \"{0}\" is not a count of seconds", version);
          return;
        }
        // Equal times do not count as accepted. With an acceptance at 1000, version 999 goes on to
        // be stored, while versions 1000 and 1001 return here.
        if (versionSeconds >= acceptSeconds) return;
        // Searched again although the caller has already done so, because the list may have gained
        // this version while the user data was being fetched.
        if (std::find(m_amendedLegalVersions.begin(), m_amendedLegalVersions.end(), version) ==
            m_amendedLegalVersions.end())
          m_amendedLegalVersions.push_back(version);
        // Runs even when the version was already in the list, so an entry that was so far only
        // added in memory is stored as well.
        StoreAmendedLegalVersions();
        m_logger.Debug("Accept Time for TOS is later than version, it will be updated. Accept Time: {0}",
                       accepted->second.get<std::string>());
      },
      [this, alive](const RestErrorResponse& error, const std::string&) {
        if (alive.expired() || !*alive.lock()) return;
        m_logger.Warn("GetUserData couldn't fetch.' ({0})", ErrorText(error));
      });
}

}  // namespace ashvale
