/*
 * Turns registered milestone keys into rising conversion values for the native ad-network plug-in.
 * Awake fills the event map and the window length from the context and takes the enabled flag from
 * the persisted attribution version; Start then loads the stored record and sends the
 * first-install event. An event key goes through SendAttributionProviderEvent, which resolves it
 * to an int, to SendUpdateConversionValue, which compares it with the record, calls the plug-in
 * and persists the result. These three share two gates, the supported-and-enabled check and the
 * window check, and the window check can itself change and persist the record.
 */
#include "services/analytics/AppleSKANAttributionProvider.h"

#include <charconv>
#include <exception>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "services/analytics/NMBRAttributionService.h"
#include "services/analytics/NMBRAttributionServiceAnalyticsHelper.h"

namespace ashvale {
namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

// A whole number of the value's text; none for a text that is no int.
std::optional<int> ParseInt(const std::string& text) {
  // The whole text must be consumed: "12" gives 12, while "12a", "6.5", " 5", "+5" and an empty
  // text give none. A number too large for an int gives none as well, through the error code.
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// A null plug-in is replaced by the logging one, so the other methods call m_native without a null
// check.
AppleSKANAttributionProvider::AppleSKANAttributionProvider(NMBRAttributionService& service,
                                                           IPersistencyService* persistencyService,
                                                           IAnalyticsService* analyticsService,
                                                           std::shared_ptr<IAppleSKANNative> native)
    : AbstractAttributionProvider(Logger::Factory::Create<AppleSKANAttributionProvider>(), service, persistencyService,
                                  analyticsService),
      m_native(native ? std::move(native) : std::make_shared<LoggingAppleSKANNative>()) {}

std::int64_t AppleSKANAttributionProvider::Now() const { return _nmbrAttributionService.Now(); }

void AppleSKANAttributionProvider::Awake() {
  const Context& context = Context::GetInstance();
  const char* contextName = NMBRAttributionService::ContextName;
  // The limit is in seconds. A missing entry, or one that is not an int, keeps the default of
  // 86400.
  if (const auto* limit = context.GetDataAs<int>(contextName, "skan-attr-window-time-limit"))
    _attributionWindowTimeLimit = *limit;
  // The map is accepted in two shapes, a list of int pairs or a map of untyped values. Both end up
  // as std::any in the same registry, and the values are not checked here but when an event is
  // sent.
  if (const auto* map =
          context.GetDataAs<std::vector<std::pair<std::string, std::int32_t>>>(contextName, "skan-custom-event-map")) {
    for (const auto& [key, value] : *map) RegisterAttributionProviderEvent(key, std::any(value));
  } else if (const auto* objects = context.GetDataAs<std::map<std::string, std::any>>(contextName,
                                                                                     "skan-custom-event-map")) {
    for (const auto& [key, value] : *objects) RegisterAttributionProviderEvent(key, value);
  }
  // This runs after the configured map is registered, so a first-install value given there wins
  // over the default 0.
  if (!IsRegistered(FirstInstallEventKey)) RegisterAttributionProviderEvent(FirstInstallEventKey, std::any(0));

  const std::optional<NMBRAppAttributionData>& record = _nmbrAttributionService.AppAttributionAppAttributionData();
  // With no persisted record the enabled flag keeps the value it had.
  if (!record) return;
  if (record->AttributionSystemVersion == static_cast<int>(NMBRAttributionSystemVersion::Version2)) {
    _attributionProviderEnabled = true;
    Log().Info("Attribution system is persisted as Version 2, so AppleSKANAttributionProvider is enabled...");
  } else if (record->AttributionSystemVersion == static_cast<int>(NMBRAttributionSystemVersion::Version1)) {
    _attributionProviderEnabled = false;
    Log().Info("Attribution system is persisted as Version 1, so AppleSKANAttributionProvider is disabled...");
  } else {
    // A version that is neither 1 nor 2 disables the provider too, without a log line.
    _attributionProviderEnabled = false;
  }
}

// The enabled flag is tested first, so a disabled provider does not reach the native call.
bool AppleSKANAttributionProvider::IsSupportedAndEnabled() {
  return _attributionProviderEnabled && m_native->NMBR_AppleSKAN_IsSupported();
}

// Tells whether the window has passed, and as a side effect settles the status of the record. A
// window that was not started counts as not completed, which is what lets the first-install event
// through the gate before the started flag is set.
bool AppleSKANAttributionProvider::IsAttributionWindowCompleted() {
  if (!_providerData || !_providerData->IsSKANAttributionProcessStarted) return false;
  if (!_attributionWindowCompletedFlag) {
    // The comparison is strict: with a start at 1000 and a limit of 86400, the window is still
    // open at 87400 and completed at 87401. Once true, the flag stays set for the life of this
    // object, even if the clock goes back.
    _attributionWindowCompletedFlag =
        Now() - _providerData->SKANAttributionProcessStartTimestamp > _attributionWindowTimeLimit;
    if (!_attributionWindowCompletedFlag) return false;
  }
  // An estimate below 1 means that no update has stamped the record, so there is nothing to mark
  // as attributed. With the status already set, the early return also avoids writing the record
  // again on later checks.
  if (_providerData->AttributionStatus == NMBRAttributionStatus::Attributed ||
      _providerData->EstimatedAttributionTimestamp < 1)
    return true;
  _providerData->AttributionStatus = NMBRAttributionStatus::Attributed;
  (void)PersistProviderData();
  return true;
}

// Seconds until the window closes: a start at 1000, a limit of 86400 and a clock at 50000 give
// 37400. The result goes negative after the end, so -1 can mean either no record or one second
// past it.
std::int64_t AppleSKANAttributionProvider::AttributionWindowTimeLeft() const {
  if (!_providerData) return -1;
  return _providerData->SKANAttributionProcessStartTimestamp + _attributionWindowTimeLimit - Now();
}

void AppleSKANAttributionProvider::LogNotStarting(bool supportedAndEnabled, bool completed) {
  Log().Debug(std::string("AppleSKANAttributionProvider is not enabled/supported (") + Flag(supportedAndEnabled) +
              ") or attribution window is completed  (" + Flag(completed) + "), not starting...");
}

void AppleSKANAttributionProvider::Start() {
  Log().Debug("Starting AppleSKANAttributionProvider");
  // The record must be loaded before the gates below, since the window check reads its start time
  // and status. Without a persistency service the provider works from memory alone.
  if (_persistencyService) {
    const std::string stored = _persistencyService->GetString(NMBRAppleSKANAppAttributionProviderData::PreferenceKey, "");
    _providerData = NMBRAppleSKANAppAttributionProviderData::FromJson(stored);
    if (!stored.empty() && !_providerData)
      Log().Warn("The stored ad-network attribution data cannot be read; a fresh record is used.");
  }
  // Both gates are evaluated before the test so that the log can report both, and so that the
  // window check can settle the record even when the provider is disabled.
  const bool supportedAndEnabled = IsSupportedAndEnabled();
  const bool completed = IsAttributionWindowCompleted();
  if (!supportedAndEnabled || completed) {
    LogNotStarting(supportedAndEnabled, completed);
    return;
  }
  if (!_providerData) {
    Log().Debug("Preparing AppleSKANAttributionProvider to run for the first time...");
    NMBRAppleSKANAppAttributionProviderData fresh;
    fresh.AttributionProviderId = ProviderId;
    _providerData = fresh;
  }
  NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANFunnelMethodInitEvent(
      _providerData->CurrentConversionValue, AttributionWindowTimeLeft(),
      _providerData->SKANAttributionProcessStartTimestamp, _providerData->EstimatedAttributionTimestamp);
  // The start time is stamped before sending because the success event reports the time left from
  // it. The started flag follows only after a successful send; after a failed one the window stays
  // unopened, and the next Start stamps a new time and tries again.
  if (!_providerData->IsSKANAttributionProcessStarted) {
    _providerData->SKANAttributionProcessStartTimestamp = Now();
    if (SendAttributionProviderEvent(FirstInstallEventKey, {})) {
      _providerData->IsSKANAttributionProcessStarted = true;
      (void)PersistProviderData();
    }
  }
  Log().Debug("Started AppleSKANAttributionProvider...");
}

bool AppleSKANAttributionProvider::SendAttributionProviderEvent(const std::string& eventKey, const Parameters&) {
  const bool supportedAndEnabled = IsSupportedAndEnabled();
  const bool completed = IsAttributionWindowCompleted();
  if (!supportedAndEnabled || completed) {
    LogNotStarting(supportedAndEnabled, completed);
    return false;
  }
  if (eventKey.empty()) return false;
  const std::any* registered = RegisteredValue(eventKey);
  // A key registered with an empty value is treated like an unregistered one and skipped.
  if (registered && registered->has_value()) {
    const std::optional<std::string> text = ValueText(*registered);
    const std::optional<int> value = text ? ParseInt(*text) : std::nullopt;
    // Text that is not a plain int, or a negative number, ends here, before the attempt event is
    // tracked.
    if (!value || *value < 0) return false;
    const bool sent = SendUpdateConversionValue(*value);
    Log().Debug("Called SendUpdateConversionValue(" + std::to_string(*value) + ")...");
    return sent;
  }
  Log().Debug("(" + eventKey + ") is not registered to AppleSKANAttributionProvider. skipping it...");
  return false;
}

// Tracks an attempt first, then exactly one success or fail event. The gates are checked again
// here because this method is public and can be called without SendAttributionProviderEvent.
bool AppleSKANAttributionProvider::SendUpdateConversionValue(int newValue) {
  const int current = _providerData ? _providerData->CurrentConversionValue : -1;
  NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANMethodUpdateConversionValueAttemptEvent(current, newValue);
  const bool supportedAndEnabled = IsSupportedAndEnabled();
  const bool completed = IsAttributionWindowCompleted();
  std::string reason;
  if (!supportedAndEnabled || completed) {
    LogNotStarting(supportedAndEnabled, completed);
    // When both gates refuse, "not_supported" takes precedence over the completed window.
    reason = !supportedAndEnabled ? "not_supported" : "attr_window_completed";
  } else if (_providerData && current < newValue) {
    Log().Debug("SendUpdateConversionValue called with conversion value:" + std::to_string(newValue));
    m_native->NMBR_AppleSKAN_UpdateConversionValue(newValue);
    // The record follows the native call and is persisted at once, so a restart still knows the
    // highest value sent. The estimate is counted from this update and not from the window start:
    // an update at 5000 gives 91400.
    _providerData->CurrentConversionValue = newValue;
    _providerData->EstimatedAttributionTimestamp = Now() + EstimatedAttributionDelay;
    (void)PersistProviderData();
    NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANMethodUpdateConversionValueSuccessEvent(
        newValue, AttributionWindowTimeLeft(), _providerData->EstimatedAttributionTimestamp);
    return true;
  } else {
    // An equal value lands here too: with a current value of 3, a new 3 is refused and 4 is
    // accepted. A missing record gives the same reason.
    reason = "cv_lower";
  }
  NMBRAttributionServiceAnalyticsHelper::TrackAttributionSKANMethodUpdateConversionValueFailEvent(
      reason, _providerData ? _providerData->CurrentConversionValue : -1, AttributionWindowTimeLeft(),
      _providerData ? _providerData->EstimatedAttributionTimestamp : -1);
  return false;
}

void AppleSKANAttributionProvider::SendRevenueEvent(int, const std::string&, const Parameters&) {
  Log().Debug(
      "SendRevenueEvent called... AppleSKANAttributionProvider does not support tracking revenue, so skipping this "
      "call");
}

// Returns false with no record or no service, and turns a standard exception into a log line. The
// callers ignore the result, so after a failed write the in-memory record stays in force for this
// run.
bool AppleSKANAttributionProvider::PersistProviderData() {
  if (!_providerData || !_persistencyService) return false;
  try {
    _persistencyService->SetString(NMBRAppleSKANAppAttributionProviderData::PreferenceKey, _providerData->ToJson(),
                                   PreferenceFlush::Now);
    return true;
  } catch (const std::exception& error) {
    Log().Error("Cannot persist app attribution data to disk, exception: {0}", error.what());
    return false;
  }
}

}  // namespace ashvale
