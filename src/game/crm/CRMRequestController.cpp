/*
 * Sends offer requests one at a time from a persistent queue, and tracks whether the player's
 * experiment group may see offers. RequestOffer queues and stores a request, RequestNext picks one
 * and sends it, and the answer removes it, raises OnNewOffer and moves on to the next. Failures
 * are retried on a timer with growing delays. The assignment answer sets state, which decides
 * whether requests with useOfferState may leave the queue. A request stays queued until it is
 * answered, so one cut off by the end of a run can be sent again from the stored queue.
 */
#include "game/crm/CRMRequestController.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/CRMOfferConstants.h"
#include "app/IPersistencyService.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "core/GuidText.h"
#include "core/ITimerService.h"
#include "core/TimerData.h"
#include "game/crm/QVCRMOfferHelper.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Json = nlohmann::ordered_json;

std::string Lower(std::string text) {
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The keys must match those FromJson reads; a mismatch in a required one makes the whole stored
// queue unreadable at the next start.
Json ToJson(const OfferRequest& request) {
  return Json{{"experimentID", request.experimentID},
              {"isGameWideAssignment", request.isGameWideAssignment},
              {"useOfferState", request.useOfferState},
              {"attributes", request.attributes},
              {"requestGuid", request.requestGuid}};
}

Json AttributesJson(const CRMAttributeMap& attributes) {
  Json json = Json::object();
  for (const auto& [key, value] : attributes) json[key] = value;
  return json;
}

// A stored request; a request stored without its GUID gets a new one.
OfferRequest FromJson(const Json& json) {
  OfferRequest request;
  // at and get throw a Json exception for a missing key or a wrong kind, which
  // LoadRequestQueueFromDisk catches for the queue as a whole.
  request.experimentID = json.at("experimentID").get<std::string>();
  request.isGameWideAssignment = json.at("isGameWideAssignment").get<bool>();
  request.useOfferState = json.at("useOfferState").get<bool>();
  if (const auto it = json.find("attributes"); it != json.end() && !it->is_null()) {
    // Thrown as a Json exception because that is the only kind the loader catches.
    if (!it->is_object()) throw Json::type_error::create(302, "the attributes are no JSON object", nullptr);
    request.attributes = *it;
  }
  const auto guid = json.find("requestGuid");
  request.requestGuid = guid != json.end() && guid->is_string() && !guid->get<std::string>().empty()
                            ? guid->get<std::string>()
                            : NewGuidText();
  return request;
}

CRMAssignmentList AssignmentsOf(const std::string& experimentId) {
  return {CRMAssignment{{CRMRequestController::EXPERIMENT_KEY, experimentId}}};
}

}  // namespace

CRMAttributeMap OfferRequest::AttributeMap() const {
  CRMAttributeMap map;
  for (const auto& [key, value] : attributes.items()) map.emplace(key, Json(value));
  return map;
}

const char* OfferAssignmentStateName(OfferAssignmentState state) {
  // There is no default case; a value outside the enumeration falls through to "Unknown".
  switch (state) {
    case OfferAssignmentState::Init: return "Init";
    case OfferAssignmentState::Assigning: return "Assigning";
    case OfferAssignmentState::AssignmentFailed: return "AssignmentFailed";
    case OfferAssignmentState::CanSeeOffers: return "CanSeeOffers";
    case OfferAssignmentState::CannotSeeOffers: return "CannotSeeOffers";
  }
  return "Unknown";
}

CRMRequestController::CRMRequestController(IPersistencyService& persistency, ICRMOfferService& offers,
                                           ICRMAssignmentService& assignments, ITimerService& timers, Logger& log)
    : persistencyService(persistency),
      crmService(offers),
      _icrmAssignmentService(assignments),
      timerService(timers),
      logger(log) {
  // The queue is restored before the listeners are added, so an answer cannot arrive ahead of it.
  // Only the queue is restored: state starts at Init, and the assignment has to be requested again
  // in each run.
  LoadRequestQueueFromDisk();
  state = OfferAssignmentState::Init;
  // The bound actions are kept in members so that the destructor can remove the very ones added
  // here.
  m_onRequestSuccess = QuorAction<const OfferRequestSuccessEventArgs&>::Bind<&CRMRequestController::OnRequestSuccess>(this);
  m_onRequestFail = QuorAction<const OfferRequestFailEventArgs&>::Bind<&CRMRequestController::OnRequestFail>(this);
  m_onAssignmentSuccess =
      QuorAction<const AssignmentSuccessEventArgs&>::Bind<&CRMRequestController::OnAssignmentSuccess>(this);
  m_onAssignmentFail = QuorAction<const AssignmentFailEventArgs&>::Bind<&CRMRequestController::OnAssignmentFail>(this);
  crmService.OfferRequestSuccess.AddListener(m_onRequestSuccess);
  crmService.OfferRequestFail.AddListener(m_onRequestFail);
  _icrmAssignmentService.AssignmentSuccess.AddListener(m_onAssignmentSuccess);
  _icrmAssignmentService.AssignmentFail.AddListener(m_onAssignmentFail);
}

CRMRequestController::~CRMRequestController() {
  // When the services are marked as gone, their references must not be touched, not even to remove
  // listeners.
  if (m_servicesGone) return;
  crmService.OfferRequestSuccess.RemoveListener(m_onRequestSuccess);
  crmService.OfferRequestFail.RemoveListener(m_onRequestFail);
  _icrmAssignmentService.AssignmentSuccess.RemoveListener(m_onAssignmentSuccess);
  _icrmAssignmentService.AssignmentFail.RemoveListener(m_onAssignmentFail);
}

void CRMRequestController::LoadRequestQueueFromDisk() {
  requestQueue.clear();
  const std::string text = persistencyService.GetString(PERSISTENCY__REQUEST_QUEUE_KEY, "");
  if (text.empty()) return;
  // Read whole or not at all: a damaged queue is reported and starts empty.
  try {
    const Json json = Json::parse(text);
    if (!json.is_array()) throw Json::type_error::create(302, "the request queue is no JSON array", nullptr);
    // Entries go into a local list first, so an exception in the third entry does not leave the
    // first two in the queue.
    std::vector<OfferRequest> read;
    for (const Json& entry : json) read.push_back(FromJson(entry));
    requestQueue = std::move(read);
  } catch (const Json::exception& error) {
    ErrorReporting::RecordException(error, std::string("The stored CRM request queue \"") +
                                               PERSISTENCY__REQUEST_QUEUE_KEY + "\" does not read; it starts empty");
  }
}

void CRMRequestController::PersistRequestQueue() {
  Json json = Json::array();
  for (const OfferRequest& request : requestQueue) json.push_back(ToJson(request));
  const std::string text = json.dump();
  persistencyService.SetString(PERSISTENCY__REQUEST_QUEUE_KEY, text, PreferenceFlush::Later);
  logger.Info("Persisted request queue[{0}] to disk: {1}", requestQueue.size(), text);
}

void CRMRequestController::RequestOfferAssignment(const std::string& experimentId, const CRMAttributeMap& attributes) {
  // A request is taken only before the first assignment or after a failed one. While one is
  // running, or once the group is known, the call does nothing.
  if (state != OfferAssignmentState::Init && state != OfferAssignmentState::AssignmentFailed) return;
  // Set before the call, since OnOfferAssignment ignores an answer in any other state and the
  // service might answer at once.
  state = OfferAssignmentState::Assigning;
  _icrmAssignmentService.RequestAssignment(experimentId, attributes, AssignmentsOf(experimentId));
}

void CRMRequestController::RequestOffer(const std::string& experimentId, bool isGameWideAssignment, bool useOfferState,
                                        const CRMAttributeMap& attributes, bool overwrite) {
  if (overwrite) {
    // The pending request is spared, because its answer still has to find its own entry in the
    // queue.
    const std::string pendingId = pendingRequest ? pendingRequest->GetRequestId() : std::string();
    // Walks from the back. erase returns the position after the removed entry, and the decrement
    // then steps to the one before it. With A1 pending in the queue A1, B, A2, an overwrite for A
    // removes A2 and leaves A1 and B.
    for (auto it = requestQueue.end(); it != requestQueue.begin();) {
      --it;
      if (it->experimentID == experimentId && it->GetRequestId() != pendingId) it = requestQueue.erase(it);
    }
  }
  logger.Info("Adding Request To Queue {0} - {1}. State: {2}", experimentId, isGameWideAssignment,
              OfferAssignmentStateName(state));
  requestQueue.push_back(
      OfferRequest{experimentId, isGameWideAssignment, useOfferState, AttributesJson(attributes), NewGuidText()});
  // Stored before sending, so the request is already in the preferences when the service gets it.
  PersistRequestQueue();
  // A new request clears the count of failed attempts and the waiting retry, so the queue is tried
  // again at once, even after the retries had run out.
  ResetAttemptTimer();
  RequestNext();
}

void CRMRequestController::RequestNext() {
  // One request at a time: while one is pending, its answer leads to the next call.
  if (pendingRequest || requestQueue.empty()) return;
  const char* stateName = OfferAssignmentStateName(state);
  if (state == OfferAssignmentState::CanSeeOffers) {
    const OfferRequest& first = requestQueue.front();
    logger.Info("Requesting offer {0} - {1}. State: {2}", first.experimentID, first.isGameWideAssignment, stateName);
    // A copy, since the queue may grow or shrink before the answer comes. It is set before
    // sending, because OnRequestSuccess ignores answers when nothing is pending.
    pendingRequest = first;
    Send(*pendingRequest);
    return;
  }
  // Until offers may be seen, only requests that do not depend on the state can go, and they
  // overtake the others: with A bound to the state and B not, B is sent and A keeps its place at
  // the front.
  const auto free = std::find_if(requestQueue.begin(), requestQueue.end(),
                                 [](const OfferRequest& request) { return !request.useOfferState; });
  if (free == requestQueue.end()) {
    logger.Info("Postponed from requesting offer. State: {0}", stateName);
    return;
  }
  logger.Info("Requesting offer {0} ignored state. State: {1}", free->experimentID, stateName);
  pendingRequest = *free;
  Send(*pendingRequest);
}

void CRMRequestController::Send(const OfferRequest& request) {
  if (request.isGameWideAssignment)
    crmService.RequestGameWideOffer(request.GetRequestId(), request.experimentID, request.AttributeMap(), {});
  else
    crmService.RequestOffer(request.GetRequestId(), request.AttributeMap(), AssignmentsOf(request.experimentID));
}

void CRMRequestController::RemoveAnswered(const std::string& requestId) {
  // The queue must not be empty here: when no id matches, the first entry is erased, which is
  // undefined on an empty vector. Both callers check that beforehand.
  const auto matched = std::erase_if(requestQueue, [&](const OfferRequest& r) { return r.GetRequestId() == requestId; });
  if (matched == 0)
    requestQueue.erase(requestQueue.begin());
  else
    logger.Info("Removed Offer From Queue Successfully " + requestId);
  PersistRequestQueue();
}

void CRMRequestController::OnRequestSuccess(const OfferRequestSuccessEventArgs& args) {
  // An answer nothing waits for (a second answer, or one for a request of an earlier run that was
  // answered already) must not take a queued request's place or show offers for it.
  if (!pendingRequest) {
    logger.Warn("An offer answer for '{0}' arrived while no request was pending; it is ignored", args.RequestId);
    return;
  }
  if (!requestQueue.empty()) RemoveAnswered(args.RequestId);
  if (args.Offers) {
    // The state is checked again on arrival. Offers the player may not see are dropped, yet the
    // request counts as answered and has already left the queue.
    if (pendingRequest->useOfferState && state != OfferAssignmentState::CanSeeOffers) {
      logger.Info("New offer is fetched but. User cannot see offers. State: {0}", OfferAssignmentStateName(state));
    } else if (OnNewOffer.GetListenerCount() > 0) {
      for (const CRMOffer& offer : *args.Offers) OnNewOffer.Invoke(offer);
    }
  }
  // Must come before RequestNext, which returns at once while a request is pending.
  pendingRequest.reset();
  RequestNext();
  ResetAttemptTimer();
}

void CRMRequestController::OnRequestFail(const OfferRequestFailEventArgs& args) {
  // Cleared for each kind of failure; otherwise neither the retry nor the next request could be
  // sent.
  pendingRequest.reset();
  // This error is not retried: the request leaves the queue and the next one goes out. After any
  // other error the request stays queued.
  if (args.ErrorCode == ERROR_PLATFORM_NOT_FOUND) {
    if (requestQueue.empty()) return;
    logger.Info("Offer Request Failed. Removing from Queue: " + args.RequestId + " - " + args.ErrorCode + ".");
    RemoveAnswered(args.RequestId);
    RequestNext();
    return;
  }
  ++requestAttemptCounter;
  // Past the limit no timer is set. The queue is kept and goes out again with the next
  // RequestOffer, a completed assignment or a new run.
  if (requestAttemptCounter > MAX_REQUEST_ATTEMPT) return;
  ScheduleRetry(args.RequestId);
}

void CRMRequestController::ScheduleRetry(const std::string& requestId) {
  // Retries share one timer id, so an earlier timer is stopped before the new one is added.
  timerService.StopTimer(REQUEST_ATTEMPT_TIMER_ID);
  // The counter has already been raised, so the first failure waits 4 seconds, the second 9 and
  // the third 16.
  const int seconds = (requestAttemptCounter + 1) * (requestAttemptCounter + 1);
  logger.Info("Will attempt to request offer '{0}' again in {1} seconds!", requestId, seconds);
  timerService.AddTimer(TimerData(REQUEST_ATTEMPT_TIMER_ID, DateTimeUtils::DeviceUtcNow(), seconds, false),
                        TimerStart::Yes);
  timerService.AddListener(REQUEST_ATTEMPT_TIMER_ID,
                           [this](const std::string&, double, double, EnumTimerStatus status) {
                             // RequestNext chooses afresh, so the request sent may differ from the
                             // one that failed if the queue or the state has changed meanwhile.
                             if (status == EnumTimerStatus::EXPIRED) RequestNext();
                           });
}

void CRMRequestController::ResetAttemptTimer() {
  requestAttemptCounter = 0;
  timerService.StopTimer(REQUEST_ATTEMPT_TIMER_ID);
}

void CRMRequestController::OnAssignmentSuccess(const AssignmentSuccessEventArgs& args) {
  OnOfferAssignment(args.Variant, args.VariableId, args.VariableData);
}

// The empty variant is what marks a failure in OnOfferAssignment.
void CRMRequestController::OnAssignmentFail(const AssignmentFailEventArgs&) { OnOfferAssignment({}, {}, {}); }

void CRMRequestController::OnOfferAssignment(const std::string& variant, const std::string& id,
                                             const std::string& data) {
  // Late or repeated answers are ignored, so a group once settled is not changed by them.
  if (state != OfferAssignmentState::Assigning) return;
  const std::string lowered = Lower(variant);
  // The variant name decides first, in any letter case, before the data is looked at.
  if (!variant.empty() && (lowered == CRMOfferConstants::KEY_HOLDOUT || lowered == CRMOfferConstants::KEY_CONTROL)) {
    state = OfferAssignmentState::CannotSeeOffers;
    QVAnalyticsHelper::SendCRMOfferControlGroupEvent("control", id);
  } else if (variant.empty()) {
    state = OfferAssignmentState::AssignmentFailed;
  } else if (data.empty() || data.find(CRMOfferConstants::PAYLOAD_DATA_ISCONTROL) == std::string::npos) {
    state = OfferAssignmentState::CanSeeOffers;
    QVAnalyticsHelper::SendCRMOfferControlGroupEvent("experiment", id);
  } else {
    const Json json = Json::parse(data, nullptr, false);
    const auto it = json.is_object() ? json.find(CRMOfferConstants::PAYLOAD_DATA_ISCONTROL) : json.end();
    if (json.is_object() && it != json.end()) {
      // A flag of another kind, such as the text "true", counts as a failed assignment, which
      // RequestOfferAssignment may then ask for again.
      if (!it->is_boolean()) {
        state = OfferAssignmentState::AssignmentFailed;
      } else if (it->get<bool>()) {
        state = OfferAssignmentState::CannotSeeOffers;
        QVAnalyticsHelper::SendCRMOfferControlGroupEvent("control", id);
      } else {
        state = OfferAssignmentState::CanSeeOffers;
        QVAnalyticsHelper::SendCRMOfferControlGroupEvent("experiment", id);
      }
    }
  }
  // Called whatever the group is: permission releases the postponed requests, and without it those
  // that ignore the state can still go.
  RequestNext();
  logger.Info("Offer Assignment complete. Variant {0} - {1} State: {2}", variant, data, OfferAssignmentStateName(state));
}

void CRMRequestController::MigrateV1Requests() {
  if (!persistencyService.HasKey(PERSISTENCY__REQUEST_QUEUE_KEY_V1)) return;
  const std::string text = persistencyService.GetString(PERSISTENCY__REQUEST_QUEUE_KEY_V1, "");
  // Removed before anything is re-issued, so the older queue is handled at most once.
  persistencyService.Remove(PERSISTENCY__REQUEST_QUEUE_KEY_V1);
  // An empty or damaged older queue has nothing to re-issue; it is dropped with a line saying so.
  const Json json = text.empty() ? Json::array() : Json::parse(text, nullptr, false);
  if (!json.is_array()) {
    logger.Warn("The older CRM request queue does not read as a JSON array; it is dropped");
    return;
  }
  for (const Json& entry : json) {
    if (!entry.is_object()) continue;
    const std::string name = entry.value("eventName", std::string());
    // Read as JSON first, so a value that is not text gives an empty text here instead of an
    // exception.
    const Json value = entry.value("eventValue", Json());
    const std::string eventValue = value.is_string() ? value.get<std::string>() : std::string();
    const auto number = [&]() -> std::int32_t {
      try {
        // stol reads the leading digits, so "12 days" gives 12. An empty or non-numeric text, or
        // one too large for a long, throws and gives 0.
        return static_cast<std::int32_t>(std::stol(eventValue));
      } catch (const std::exception&) {
        return 0;
      }
    };
    // Each known event is issued anew through the helper, not pushed onto requestQueue here. A
    // name that matches none of the four is passed over.
    if (name == QVCRMOfferHelper::EXPERIMENT__DRAGON_POWER)
      QVCRMOfferHelper::RequestDragonPowerOffer();
    else if (name == QVCRMOfferHelper::EXPERIMENT__LEVEL_COMPLETE)
      QVCRMOfferHelper::RequestLevelCompletedOffer(eventValue);
    else if (name == QVCRMOfferHelper::EXPERIMENT__LOYALTY)
      QVCRMOfferHelper::RequestLoyaltyOffer(number());
    else if (name == QVCRMOfferHelper::EXPERIMENT__WELCOME_BACK)
      QVCRMOfferHelper::RequestWelcomeBackOffer(number());
  }
  logger.Info("Migrated persisted requests.");
}

void CRMRequestController::Debug_SetStateCanSeeOffers() {
  // Skips the assignment, so postponed requests go out at once. Afterwards RequestOfferAssignment
  // does nothing, as it starts only from Init or AssignmentFailed.
  state = OfferAssignmentState::CanSeeOffers;
  RequestNext();
}

}  // namespace ashvale
