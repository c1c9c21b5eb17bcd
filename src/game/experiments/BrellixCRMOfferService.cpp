/*
 * Turns offer and assignment requests into one chain of callbacks, and the answers into success or
 * fail events. Both services build an AssignmentsRoute from their own members and hand its Send
 * three callbacks: answered, refused and failed. Send merges the attributes and fetches the BXID
 * before it calls the adapter, since the request needs both. Single answers go through
 * ForEachEntry, while a game-wide answer is gathered by its own handler. The callbacks hold a bare
 * pointer to the service, so the shared alive flag is tested before they run.
 */
#include "game/experiments/BrellixCRMOfferService.h"

#include <functional>
#include <memory>
#include <utility>

#include "net/Logger.h"

namespace ashvale {

namespace {

constexpr const char* kOfferDisabledLog =
    "Server user attributes is disabled. Will try to get offer without server attributes.";
constexpr const char* kOfferErrorLog =
    "Could not get server attributes response data from server. Will try to get offer without server attributes.";
constexpr const char* kAssignmentDisabledLog =
    "Server user attributes is disabled. Will try assignment without server attributes.";
constexpr const char* kAssignmentErrorLog =
    "Could not get server attributes response data from server. Will try assignment without server attributes.";

void LogSuccess(Logger& logger, const std::string& raw) {
  logger.Info("<color=#00aa00ff>Vireq success: </color>" + raw);
}

void LogServerError(Logger& logger, const VireqAssignmentsErrorEntry& error) {
  logger.Info("Vireq Server Error Code: {0} Message: {1}", error.code, error.message);
}

// A single request's answer, entry by entry: an error or an entry without a variant fails, the
// others are answered.
void ForEachEntry(Logger& logger, const VireqGetAssignmentsResponse& response, const std::string& raw,
                  const std::function<void(const std::string& code)>& failed,
                  const std::function<void(const VireqAssignmentsData& entry)>& answered) {
  LogSuccess(logger, raw);
  if (!response.data) return;
  for (const VireqAssignmentsData& entry : *response.data) {
    // The error is looked at first, so an entry with both an error and a variant counts as failed.
    // Entries are judged independently: an error, a variant and an empty variant in one answer
    // give failed, answered, failed.
    if (entry.error) {
      LogServerError(logger, *entry.error);
      failed(entry.error->code);
    } else if (entry.variant.empty()) {
      failed({});
    } else {
      answered(entry);
    }
  }
}

// One request of either service: the player's server attributes merged when the CRM service uses
// them, the player's BXID, then the assignments request. Nothing is called once the service is gone
// (`alive` cleared); the BXID is read from the service's slot when it is needed.
struct AssignmentsRoute {
  std::shared_ptr<BrellixVireqAdapter> adapter;
  Logger& logger;
  // The address of the service's own slot, so it may be followed only after Alive has returned
  // true. A BXID service that is set or replaced while the attributes are being merged is still
  // picked up.
  IBXIDService* const* bxid;
  ICRMService* crm;
  std::weak_ptr<bool> alive;
  const char* disabledLog;
  const char* errorLog;

  // False once the flag has been cleared or freed: the service's destructor clears it, and the
  // weak pointer expires when the last owner lets go.
  bool Alive() const { return !alive.expired() && *alive.lock(); }

  // Each callback ends the request in its own way: answered takes the adapter's response, refused
  // its error, and failed a missing BXID, in which case no assignments request was sent.
  void Send(const std::string& requestId, const CRMAttributeMap& attributes, const CRMAssignmentList& assignments,
            bool gameWide, BrellixVireqAdapter::SuccessHandler answered, BrellixVireqAdapter::ErrorHandler refused,
            std::function<void()> failed) const {
    // The caller's route is a local that may be gone when an answer arrives, so the lambdas
    // capture this copy rather than the object Send was called on.
    const AssignmentsRoute route = *this;
    BrellixVireqAdapter::AppendUserAttributesIfAvailable(
        crm, logger, attributes, disabledLog, errorLog,
        [route, requestId, assignments, gameWide, answered, refused, failed](CRMAttributeMap merged) {
          if (!route.Alive()) return;
          IBXIDService* service = *route.bxid;
          if (!service) {
            route.logger.Warn("BXID retrieval failed");
            failed();
            return;
          }
          service->GetBXID(
              [route, requestId, assignments, gameWide, answered, refused, merged](const std::string& id) {
                // Waiting for the id is another gap in which the service can go, so the earlier
                // test does not cover this point.
                if (!route.Alive()) return;
                VireqGetAssignmentsRequest request;
                request.attributes = VireqGetAssignmentsRequest::AttributesOf(merged);
                request.assignments = assignments;
                request.includeGamewideExperiments = gameWide;
                route.adapter->GetAssignments(
                    requestId, id, std::move(request),
                    [route, answered](const std::string& answeredId, const VireqGetAssignmentsResponse& response,
                                      const std::string& raw) {
                      if (route.Alive()) answered(answeredId, response, raw);
                    },
                    [route, refused](const std::string& refusedId, const VireqErrorResponse& error,
                                     const std::string& raw) {
                      if (route.Alive()) refused(refusedId, error, raw);
                    });
              },
              [route, failed](const std::string&) {
                if (!route.Alive()) return;
                route.logger.Warn("BXID retrieval failed");
                failed();
              });
        });
  }
};

}  // namespace

// ---- Offers ----

BrellixCRMOfferService::BrellixCRMOfferService(std::shared_ptr<BrellixVireqAdapter> adapter)
    : BrellixAssignmentsService(std::move(adapter), Logger::Factory::Create<BrellixCRMOfferService>()) {}

void BrellixCRMOfferService::RequestOffer(const std::string& requestId, const CRMAttributeMap& attributes,
                                          const CRMAssignmentList& assignments) {
  Request(requestId, nullptr, attributes, assignments);
}

void BrellixCRMOfferService::RequestGameWideOffer(const std::string& requestId, const std::string& experimentFilterId,
                                                  const CRMAttributeMap& attributes,
                                                  const CRMAssignmentList& assignments) {
  Request(requestId, &experimentFilterId, attributes, assignments);
}

void BrellixCRMOfferService::Request(const std::string& requestId, const std::string* experimentFilterId,
                                     const CRMAttributeMap& attributes, const CRMAssignmentList& assignments) {
  const bool gameWide = experimentFilterId != nullptr;
  // The pointer refers to the caller's string, which need not outlive this call, so the answer
  // callback gets a copy.
  const std::string filter = gameWide ? *experimentFilterId : std::string();
  const AssignmentsRoute route{m_adapter, m_logger, &m_bxid, m_crm, m_alive, kOfferDisabledLog, kOfferErrorLog};
  route.Send(
      requestId, attributes, assignments, gameWide,
      [this, gameWide, filter](const std::string& id, const VireqGetAssignmentsResponse& response,
                               const std::string& raw) {
        if (gameWide)
          VireqGetGameWideAssignmentsSuccessHandler(id, filter, response, raw);
        else
          VireqGetAssignmentsSuccessHandler(id, response, raw);
      },
      [this](const std::string& id, const VireqErrorResponse& error, const std::string& raw) {
        VireqGetAssignmentsErrorHandler(id, error, raw);
      },
      [this, requestId] { RaiseFail(requestId); });
}

// With no listener the arguments are not even built. The code stays empty when no entry error lies
// behind the failure, as with a missing BXID.
void BrellixCRMOfferService::RaiseFail(const std::string& requestId, const std::string& code) {
  if (OfferRequestFail.GetListenerCount() > 0) OfferRequestFail.Invoke(OfferRequestFailEventArgs{requestId, code});
}

void BrellixCRMOfferService::VireqGetAssignmentsSuccessHandler(const std::string& requestId,
                                                               const VireqGetAssignmentsResponse& response,
                                                               const std::string& raw) {
  ForEachEntry(
      m_logger, response, raw, [this, &requestId](const std::string& code) { RaiseFail(requestId, code); },
      [this, &requestId](const VireqAssignmentsData& entry) {
        if (OfferRequestSuccess.GetListenerCount() > 0)
          OfferRequestSuccess.Invoke(
              OfferRequestSuccessEventArgs{requestId, std::vector<CRMOffer>{BrellixVireqAdapter::ParseOffer(entry)}});
      });
}

// Collects the offers of the matching entries and decides between success and failure at the end,
// so errors beside a usable offer are only logged. With the filter shop, an answer of shop_a with
// a variant, camp_b with a variant and shop_c with an error gives one success holding only the
// offer of shop_a. Were the variant of shop_a empty, it would give one failure with the code of
// shop_c.
void BrellixCRMOfferService::VireqGetGameWideAssignmentsSuccessHandler(const std::string& requestId,
                                                                       const std::string& experimentFilterId,
                                                                       const VireqGetAssignmentsResponse& response,
                                                                       const std::string& raw) {
  LogSuccess(m_logger, raw);
  // No entries at all means no event, whereas entries that are all filtered out reach the end and
  // raise a failure with an empty code.
  if (!response.data || response.data->empty()) return;
  std::vector<CRMOffer> offers;
  std::string errorCode;
  for (const VireqAssignmentsData& entry : *response.data) {
    // The filter is matched as a case-sensitive part of the name. An entry that names no
    // experiment is kept, so an error without a name still counts.
    if (!entry.experiment.empty() && entry.experiment.find(experimentFilterId) == std::string::npos) {
      m_logger.Info("Vireq Request Experiment Is Filtered Out : " + entry.experiment);
      continue;
    }
    if (entry.error) {
      LogServerError(m_logger, *entry.error);
      // A later error overwrites an earlier one, so a failure reports the last code met.
      errorCode = entry.error->code;
    } else if (!entry.variant.empty()) {
      offers.push_back(BrellixVireqAdapter::ParseOffer(entry));
    }
  }
  if (offers.empty()) {
    RaiseFail(requestId, errorCode);
    return;
  }
  if (OfferRequestSuccess.GetListenerCount() > 0)
    OfferRequestSuccess.Invoke(OfferRequestSuccessEventArgs{requestId, std::move(offers)});
}

void BrellixCRMOfferService::VireqGetAssignmentsErrorHandler(const std::string& requestId, const VireqErrorResponse&,
                                                             const std::string& raw) {
  m_logger.Warn("Vireq error, details: {0}", raw);
  RaiseFail(requestId);
}

// ---- Assignments ----

BrellixCRMAssignmentService::BrellixCRMAssignmentService(std::shared_ptr<BrellixVireqAdapter> adapter)
    : BrellixAssignmentsService(std::move(adapter), Logger::Factory::Create<BrellixCRMAssignmentService>()) {}

void BrellixCRMAssignmentService::RequestAssignment(const std::string& requestId, const CRMAttributeMap& attributes,
                                                    const CRMAssignmentList& assignments) {
  const AssignmentsRoute route{m_adapter,          m_logger, &m_bxid, m_crm, m_alive, kAssignmentDisabledLog,
                               kAssignmentErrorLog};
  // The false keeps the game-wide flag of the request off, and the answer is read entry by entry.
  route.Send(
      requestId, attributes, assignments, false,
      [this](const std::string& id, const VireqGetAssignmentsResponse& response, const std::string& raw) {
        VireqGetAssignmentsSuccessHandler(id, response, raw);
      },
      [this](const std::string& id, const VireqErrorResponse& error, const std::string& raw) {
        VireqGetAssignmentsErrorHandler(id, error, raw);
      },
      [this, requestId] { RaiseFail(requestId); });
}

void BrellixCRMAssignmentService::RaiseFail(const std::string& requestId, const std::string& code) {
  if (AssignmentFail.GetListenerCount() > 0) AssignmentFail.Invoke(AssignmentFailEventArgs{requestId, code});
}

void BrellixCRMAssignmentService::VireqGetAssignmentsSuccessHandler(const std::string& requestId,
                                                                    const VireqGetAssignmentsResponse& response,
                                                                    const std::string& raw) {
  ForEachEntry(
      m_logger, response, raw, [this, &requestId](const std::string& code) { RaiseFail(requestId, code); },
      [this, &requestId](const VireqAssignmentsData& entry) {
        if (AssignmentSuccess.GetListenerCount() == 0) return;
        // Gives a variable as text, empty when it is absent or when variables is no JSON object. A
        // string comes without its JSON quotes, which dump would add; other values come as JSON,
        // so the number 5 gives 5 and a null gives the word null.
        const auto text = [&entry](const char* name) {
          const auto found = entry.variables.find(name);
          if (found == entry.variables.end()) return std::string();
          return found->is_string() ? found->get<std::string>() : found->dump();
        };
        AssignmentSuccess.Invoke(AssignmentSuccessEventArgs{requestId, entry.variant, text("id"), text("data")});
      });
}

// Raises a single failure for the whole request, with an empty code, since no entry was read.
void BrellixCRMAssignmentService::VireqGetAssignmentsErrorHandler(const std::string& requestId,
                                                                  const VireqErrorResponse&, const std::string& raw) {
  m_logger.Warn("Vireq error, details: {0}", raw);
  RaiseFail(requestId);
}

}  // namespace ashvale
