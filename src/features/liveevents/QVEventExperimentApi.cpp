/*
 * Asks the assignment adapter for the player's event and keeps the chosen event text, its
 * experiment and its variant. RequestEvent reads the player id, sends the request and hands the
 * result to OnAnswer, which picks an assignment with the help of ReadAssignment. The request id
 * links these steps: it marks a request as under way and lets late answers be told apart. The
 * experiment is remembered in the preferences, so a later request prefers the same one, while the
 * variant goes through the supplied stores.
 */
#include "features/liveevents/QVEventExperimentApi.h"

#include <utility>

#include "app/IBXIDService.h"
#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"
#include "core/GuidText.h"
#include "features/liveevents/QVEventManager.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

constexpr const char* kErrorKey = "vireq_error";
// These two codes stand for ordinary outcomes: OnAnswer logs them as information and does not
// record them as errors.
constexpr const char* kNoEvent = "NO_EVENT";
constexpr const char* kNotAnEvent = "NOT_AN_EVENT";

// Every line of this source starts with "[Event] ". None carries the player id, the request's
// attributes or the event text.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create<QVEventExperimentApi>();
  return logger;
}

void Record(const std::string& message) {
  ErrorReporting::RecordException(QVEventExperimentApi::kExceptionName, message, ErrorKeys{{kErrorKey, message}});
}

}  // namespace

// Just the analytics sender gets a default. The other stores may be left empty and are tested
// before use.
QVEventExperimentApi::QVEventExperimentApi(IVireqAssignmentAdapter& adapter, IBXIDService& playerIds,
                                           IPersistencyService& preferences, Stores stores)
    : m_adapter(adapter), m_playerIds(playerIds), m_preferences(preferences), m_stores(std::move(stores)) {
  if (!m_stores.sendAssignmentEvent)
    m_stores.sendAssignmentEvent = [](const std::string& status, const std::string& source,
                                      const std::string& experiment, const std::string& variant) {
      QVAnalyticsHelper::SendVireqAssignmentEvent(status, source, experiment, variant, {}, AnalyticsCommonFields::No);
    };
}

// One event shared by all instances, created on the first call.
QuorEvent<>& QVEventExperimentApi::VariantChanged() {
  static QuorEvent<> event;
  return event;
}

// The cached value has two layers: the outer one tells whether the preference has been read, the
// inner one whether it exists. HasKey separates a stored empty text from a missing one, though
// callers get an empty text for both.
std::string QVEventExperimentApi::eventVariantKey() const {
  if (!m_experimentId) {
    const std::string stored = m_preferences.GetString(kExperimentPreference, "");
    m_experimentId = m_preferences.HasKey(kExperimentPreference) ? std::optional<std::string>(stored) : std::nullopt;
  }
  return m_experimentId->value_or(std::string());
}

std::string QVEventExperimentApi::dataVariantKey() const {
  if (!m_variantKey) m_variantKey = m_stores.getVariant ? m_stores.getVariant(kVariantAssignment) : std::nullopt;
  return m_variantKey->value_or(std::string());
}

// The read comes first because the comparison dereferences the outer layer, which is empty until
// then. An unchanged value causes no write.
void QVEventExperimentApi::SetEventVariantKey(const std::optional<std::string>& value) {
  eventVariantKey();
  if (*m_experimentId == value) return;
  m_experimentId = value;
  if (value) {
    m_preferences.SetString(kExperimentPreference, *value, PreferenceFlush::Now);
  } else {
    m_preferences.Remove(kExperimentPreference);
    m_preferences.PersistData();
  }
}

// Listeners are told after a changed variant has been saved successfully. A null value clears the
// copy in memory without writing to the store or raising the event.
void QVEventExperimentApi::SetDataVariantKey(const std::optional<std::string>& value) {
  dataVariantKey();
  if (*m_variantKey == value) return;
  m_variantKey = value;
  if (value && m_stores.saveVariant && m_stores.saveVariant(kVariantAssignment, *value)) VariantChanged().Invoke();
}

void QVEventExperimentApi::ClearCache() {
  SetEventVariantKey(std::nullopt);
  SetDataVariantKey(std::nullopt);
  m_cachedEvent.reset();
}

// One request at a time: a call dropped here does not get its callback. Without a network the
// callback runs with no text before this method returns, and the cached event stays as it is.
void QVEventExperimentApi::RequestEvent(const Attributes& attributes, EventCallback callback) {
  if (m_requestId) {
    Log().Info("[Event] A request is already out, this one is dropped");
    return;
  }
  auto answer = [callback](const std::optional<std::string>& text) {
    if (callback) callback(text);
  };
  if (m_stores.isNetworkReachable && !m_stores.isNetworkReachable()) {
    Log().Info("[Event] No network, no event requested");
    answer(std::nullopt);
    return;
  }
  Attributes request = attributes;
  // The callbacks hold this object by plain pointer, so it has to outlive the request.
  m_playerIds.GetBXID(
      [this, request, callback, answer](const std::string& playerId) mutable {
        m_requestId = NewGuidText();
        // Adds the player's current assignments to the request: name "abc" with variant "b"
        // becomes "request.custom.assignments.abc" = "b", replacing an attribute of the same name.
        // Assignments without a variant are left out.
        if (m_stores.allAssignments) {
          for (const auto& [name, variant] : m_stores.allAssignments())
            if (variant) request["request.custom.assignments." + name] = *variant;
        }
        // The error callback needs its own copy to compare with, since the member may by then be
        // empty or hold a newer id.
        const std::string requestId = *m_requestId;
        Log().Info("[Event] Requesting the event assignment {0}", requestId);
        m_adapter.GetAssignments(
            requestId, playerId, IVireqAssignmentAdapter::Request{std::move(request), true},
            [this, callback](const IVireqAssignmentAdapter::Answer& result) { OnAnswer(result, callback); },
            [this, requestId, answer](const IVireqAssignmentAdapter::AssignmentError& error) {
              if (m_requestId != requestId) return;
              Log().Warn("[Event] The assignment request {0} failed: {1} - {2}", requestId, error.code, error.message);
              // A timeout still reaches the log and analytics, but is not recorded as an
              // exception.
              if (error.message != "Timeout") Record(error.code + " - " + error.message);
              ErrorReporting::LogErrorToAnalytics("Error while fetching event data", error.code + ":" + error.message,
                                                  "QVEventExperimentApi", nullptr);
              // Cleared before the caller is answered, so that the callback can start a new
              // request at once.
              m_requestId.reset();
              answer(std::nullopt);
            });
      },
      [answer](const std::string& /*error*/) {
        Log().Warn("[Event] The player id could not be read, no event requested");
        Record("bxid retrieval failed");
        answer(std::nullopt);
      });
}

// Fills the text on success and the code on failure. The order decides the code: a control variant
// of an experiment without "av_event" in its name gives NOT_AN_EVENT, not NO_EVENT. Holdout and
// control give no event even if they carry data.
bool QVEventExperimentApi::ReadAssignment(const IVireqAssignmentAdapter::Assignment& assignment, std::string& text,
                                          std::string& code) {
  if (assignment.error) {
    code = assignment.error->code == "PLATFORM_NOT_FOUND" ? kNoEvent : assignment.error->code;
    return false;
  }
  if (assignment.experiment.find("av_event") == std::string::npos) {
    code = kNotAnEvent;
    return false;
  }
  const std::string variant = assignment.variant.value_or(std::string());
  if (variant == "holdout" || variant == "control") {
    code = kNoEvent;
    return false;
  }
  if (!assignment.data || assignment.data->empty()) {
    code = "MISSING_DATA";
    return false;
  }
  text = *assignment.data;
  return true;
}

void QVEventExperimentApi::OnAnswer(const IVireqAssignmentAdapter::Answer& answer, const EventCallback& callback) {
  if (!m_requestId || answer.requestId != *m_requestId) {
    Log().Warn("[Event] An answer to another request ({0}) is ignored", answer.requestId);
    Record("got incorrect request id back");
    return;
  }
  m_requestId.reset();
  std::string code;
  std::string text;
  const IVireqAssignmentAdapter::Assignment* chosen = nullptr;
  if (!answer.assignments) {
    code = "INVALID_RESPONSE";
  } else {
    const std::string current = eventVariantKey();
    const IVireqAssignmentAdapter::Assignment* first = nullptr;
    // The remembered experiment has priority. If the answer contains it, it alone is read, and a
    // failure there does not lead to another experiment.
    if (!current.empty()) {
      for (const auto& assignment : *answer.assignments)
        if (assignment.experiment == current) {
          first = &assignment;
          break;
        }
    }
    bool read = false;
    if (first) {
      read = ReadAssignment(*first, text, code);
      if (read) chosen = first;
    }
    if (!first) {
      // Otherwise the first readable assignment in the answer's order wins. If none is readable,
      // the code is that of the last one tried; an empty list skips the loop and gets its code
      // afterwards.
      for (const auto& assignment : *answer.assignments) {
        if (ReadAssignment(assignment, text, code)) {
          chosen = &assignment;
          read = true;
          break;
        }
      }
      if (answer.assignments->empty()) code = kNoEvent;
    }
    (void)read;
  }
  if (chosen) {
    const std::string variant = chosen->variant.value_or(std::string());
    // Compared before the new experiment is stored, so "entered" is sent on a change and not again
    // for the same experiment.
    if (chosen->experiment != eventVariantKey()) {
      if (m_stores.sendAssignmentEvent)
        m_stores.sendAssignmentEvent("entered", "event_api", chosen->experiment, variant);
      SetEventVariantKey(chosen->experiment);
    }
    // Set before the variant, because SetDataVariantKey may notify listeners, and by then the new
    // text is in place.
    m_cachedEvent = text;
    SetDataVariantKey(variant);
    Log().Info("[Event] The event comes from experiment {0}, variant {1}", chosen->experiment, variant);
  } else {
    // Read before it is cleared, as the analytics event below still names the experiment that was
    // left.
    const std::string experiment = eventVariantKey();
    SetEventVariantKey(std::nullopt);
    // Marks the variant as read but absent, so dataVariantKey does not fetch the stored one again.
    m_variantKey = std::optional<std::string>();
    m_cachedEvent.reset();
    if (!experiment.empty() && m_stores.sendAssignmentEvent)
      m_stores.sendAssignmentEvent(code == kNoEvent ? "no_data" : "load_failed", "event_api", experiment, "");
    if (code != kNoEvent && code != kNotAnEvent) {
      Log().Warn("[Event] The assignments give no event: {0}", code);
      Record(code);
    } else {
      Log().Info("[Event] No event: {0}", code);
    }
  }
  if (callback) callback(m_cachedEvent);
}

}  // namespace ashvale
