#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CRMOffer.h"
#include "app/CRMRequestTypes.h"
#include "app/ICRMAssignmentService.h"
#include "app/ICRMOfferService.h"
#include "core/QuorEvent.h"

namespace ashvale {

class IPersistencyService;
class ITimerService;
class Logger;

// One queued offer request. Its id (experiment id, "_" and a GUID made when it was queued) is kept
// with it, so an answer finds its request also after the queue was read back from disk.
struct OfferRequest {
  std::string experimentID;
  bool isGameWideAssignment = false;
  // May only be sent once the player may see offers.
  bool useOfferState = false;
  // The attributes as a JSON object, in the order they were added (kept so, as the attribute map
  // itself cannot be assigned).
  nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
  std::string requestGuid;

  CRMAttributeMap AttributeMap() const;

  std::string GetRequestId() const { return experimentID + "_" + requestGuid; }
};

// Whether the player may see offers at all, as the assignment service answered this run.
enum class OfferAssignmentState : std::int32_t {
  Init = 0,
  Assigning = 1,
  AssignmentFailed = 2,
  CanSeeOffers = 3,
  CannotSeeOffers = 4,
};

const char* OfferAssignmentStateName(OfferAssignmentState state);

// The queue between the game's offer triggers and the offer request service: requests are kept in
// the preference "crm_request_queue", sent one at a time, removed when answered, retried 4, 9 and
// 16 s after a failure (at most 3 times), and the offers of an answer go to OnNewOffer. It also runs
// the player's assignment check and holds back the requests that wait for its answer. Main thread
// only.
class CRMRequestController {
 public:
  static constexpr const char* EXPERIMENT_KEY = "experiment";
  static constexpr const char* REQUEST_ATTEMPT_TIMER_ID = "crm_request_attempt_timer";
  static constexpr int MAX_REQUEST_ATTEMPT = 3;
  static constexpr const char* PERSISTENCY__REQUEST_QUEUE_KEY = "crm_request_queue";
  static constexpr const char* PERSISTENCY__REQUEST_QUEUE_KEY_V1 = "crm_offerqueue";
  static constexpr const char* ERROR_PLATFORM_NOT_FOUND = "PLATFORM_NOT_FOUND";

  QuorEvent<const CRMOffer&> OnNewOffer;

  // Reads the queue and subscribes to both services' answers.
  CRMRequestController(IPersistencyService& persistencyService, ICRMOfferService& crmService,
                       ICRMAssignmentService& icrmAssignmentService, ITimerService& timerService, Logger& logger);
  // Unsubscribes from the services (Finalize).
  ~CRMRequestController();
  CRMRequestController(const CRMRequestController&) = delete;
  CRMRequestController& operator=(const CRMRequestController&) = delete;

  void RequestOfferAssignment(const std::string& experimentId, const CRMAttributeMap& attributes);
  void RequestOffer(const std::string& experimentId, bool isGameWideAssignment, bool useOfferState,
                    const CRMAttributeMap& attributes, bool overwrite);
  // Sends the next request that may go when none is in flight.
  void RequestNext();
  // Re-issues the requests an older version queued under "crm_offerqueue", once.
  void MigrateV1Requests();
  void Debug_SetStateCanSeeOffers();
  // The services were torn down before this controller: its destruction leaves their events alone.
  void ForgetServices() { m_servicesGone = true; }

  OfferAssignmentState State() const { return state; }
  const std::vector<OfferRequest>& Queue() const { return requestQueue; }
  const std::optional<OfferRequest>& PendingRequest() const { return pendingRequest; }
  int RequestAttemptCounter() const { return requestAttemptCounter; }

 private:
  void OnRequestSuccess(const OfferRequestSuccessEventArgs& args);
  void OnRequestFail(const OfferRequestFailEventArgs& args);
  void OnAssignmentSuccess(const AssignmentSuccessEventArgs& args);
  void OnAssignmentFail(const AssignmentFailEventArgs& args);
  void OnOfferAssignment(const std::string& variant, const std::string& id, const std::string& data);

  void LoadRequestQueueFromDisk();
  void PersistRequestQueue();
  // Removes the requests of that id, or the first request when none has it.
  void RemoveAnswered(const std::string& requestId);
  void Send(const OfferRequest& request);
  void ResetAttemptTimer();
  void ScheduleRetry(const std::string& requestId);

  IPersistencyService& persistencyService;
  ICRMOfferService& crmService;
  ICRMAssignmentService& _icrmAssignmentService;
  ITimerService& timerService;
  Logger& logger;

  std::vector<OfferRequest> requestQueue;
  std::optional<OfferRequest> pendingRequest;
  int requestAttemptCounter = 0;
  OfferAssignmentState state = OfferAssignmentState::Init;
  bool m_servicesGone = false;

  QuorAction<const OfferRequestSuccessEventArgs&> m_onRequestSuccess;
  QuorAction<const OfferRequestFailEventArgs&> m_onRequestFail;
  QuorAction<const AssignmentSuccessEventArgs&> m_onAssignmentSuccess;
  QuorAction<const AssignmentFailEventArgs&> m_onAssignmentFail;
};

}  // namespace ashvale
