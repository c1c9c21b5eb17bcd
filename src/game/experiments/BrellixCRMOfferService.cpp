#include "game/experiments/BrellixCRMOfferService.h"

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

}  // namespace

// ---- Offers ----

BrellixCRMOfferService::BrellixCRMOfferService(std::shared_ptr<BrellixVireqAdapter> adapter)
    : m_adapter(std::move(adapter)), m_logger(Logger::Factory::Create<BrellixCRMOfferService>()) {}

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
  const std::string filter = gameWide ? *experimentFilterId : std::string();
  std::weak_ptr<bool> alive = m_alive;
  BrellixVireqAdapter::AppendUserAttributesIfAvailable(
      m_crm, m_logger, attributes, kOfferDisabledLog, kOfferErrorLog,
      [this, alive, requestId, gameWide, filter, assignments](CRMAttributeMap merged) {
        if (alive.expired() || !*alive.lock()) return;
        if (!m_bxid) {
          m_logger.Warn("BXID retrieval failed");
          RaiseFail(requestId);
          return;
        }
        m_bxid->GetBXID(
            [this, alive, requestId, gameWide, filter, assignments, merged](const std::string& bxid) {
              if (alive.expired() || !*alive.lock()) return;
              VireqGetAssignmentsRequest request;
              request.attributes = VireqGetAssignmentsRequest::AttributesOf(merged);
              request.assignments = assignments;
              request.includeGamewideExperiments = gameWide;
              m_adapter->GetAssignments(
                  requestId, bxid, std::move(request),
                  [this, alive, gameWide, filter](const std::string& id, const VireqGetAssignmentsResponse& response,
                                                  const std::string& raw) {
                    if (alive.expired() || !*alive.lock()) return;
                    if (gameWide)
                      VireqGetGameWideAssignmentsSuccessHandler(id, filter, response, raw);
                    else
                      VireqGetAssignmentsSuccessHandler(id, response, raw);
                  },
                  [this, alive](const std::string& id, const VireqErrorResponse& error, const std::string& raw) {
                    if (alive.expired() || !*alive.lock()) return;
                    VireqGetAssignmentsErrorHandler(id, error, raw);
                  });
            },
            [this, alive, requestId](const std::string&) {
              if (alive.expired() || !*alive.lock()) return;
              m_logger.Warn("BXID retrieval failed");
              RaiseFail(requestId);
            });
      });
}

void BrellixCRMOfferService::RaiseFail(const std::string& requestId, const std::string& code) {
  if (OfferRequestFail.GetListenerCount() > 0) OfferRequestFail.Invoke(OfferRequestFailEventArgs{requestId, code});
}

void BrellixCRMOfferService::VireqGetAssignmentsSuccessHandler(const std::string& requestId,
                                                               const VireqGetAssignmentsResponse& response,
                                                               const std::string& raw) {
  LogSuccess(m_logger, raw);
  if (!response.data || response.data->empty()) return;
  for (const VireqAssignmentsData& entry : *response.data) {
    if (entry.error) {
      LogServerError(m_logger, *entry.error);
      RaiseFail(requestId, entry.error->code);
    } else if (entry.variant.empty()) {
      RaiseFail(requestId);
    } else if (OfferRequestSuccess.GetListenerCount() > 0) {
      OfferRequestSuccess.Invoke(
          OfferRequestSuccessEventArgs{requestId, std::vector<CRMOffer>{BrellixVireqAdapter::ParseOffer(entry)}});
    }
  }
}

void BrellixCRMOfferService::VireqGetGameWideAssignmentsSuccessHandler(const std::string& requestId,
                                                                       const std::string& experimentFilterId,
                                                                       const VireqGetAssignmentsResponse& response,
                                                                       const std::string& raw) {
  LogSuccess(m_logger, raw);
  if (!response.data || response.data->empty()) return;
  std::vector<CRMOffer> offers;
  std::string errorCode;
  for (const VireqAssignmentsData& entry : *response.data) {
    if (!entry.experiment.empty() && entry.experiment.find(experimentFilterId) == std::string::npos) {
      m_logger.Info("Vireq Request Experiment Is Filtered Out : " + entry.experiment);
      continue;
    }
    if (entry.error) {
      LogServerError(m_logger, *entry.error);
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
    : m_adapter(std::move(adapter)), m_logger(Logger::Factory::Create<BrellixCRMAssignmentService>()) {}

void BrellixCRMAssignmentService::RequestAssignment(const std::string& requestId, const CRMAttributeMap& attributes,
                                                    const CRMAssignmentList& assignments) {
  std::weak_ptr<bool> alive = m_alive;
  BrellixVireqAdapter::AppendUserAttributesIfAvailable(
      m_crm, m_logger, attributes, kAssignmentDisabledLog, kAssignmentErrorLog,
      [this, alive, requestId, assignments](CRMAttributeMap merged) {
        if (alive.expired() || !*alive.lock()) return;
        if (!m_bxid) {
          m_logger.Warn("BXID retrieval failed");
          RaiseFail(requestId);
          return;
        }
        m_bxid->GetBXID(
            [this, alive, requestId, assignments, merged](const std::string& bxid) {
              if (alive.expired() || !*alive.lock()) return;
              VireqGetAssignmentsRequest request;
              request.attributes = VireqGetAssignmentsRequest::AttributesOf(merged);
              request.assignments = assignments;
              m_adapter->GetAssignments(
                  requestId, bxid, std::move(request),
                  [this, alive](const std::string& id, const VireqGetAssignmentsResponse& response,
                                const std::string& raw) {
                    if (alive.expired() || !*alive.lock()) return;
                    VireqGetAssignmentsSuccessHandler(id, response, raw);
                  },
                  [this, alive](const std::string& id, const VireqErrorResponse& error, const std::string& raw) {
                    if (alive.expired() || !*alive.lock()) return;
                    VireqGetAssignmentsErrorHandler(id, error, raw);
                  });
            },
            [this, alive, requestId](const std::string&) {
              if (alive.expired() || !*alive.lock()) return;
              m_logger.Warn("BXID retrieval failed");
              RaiseFail(requestId);
            });
      });
}

void BrellixCRMAssignmentService::RaiseFail(const std::string& requestId, const std::string& code) {
  if (AssignmentFail.GetListenerCount() > 0) AssignmentFail.Invoke(AssignmentFailEventArgs{requestId, code});
}

void BrellixCRMAssignmentService::VireqGetAssignmentsSuccessHandler(const std::string& requestId,
                                                                    const VireqGetAssignmentsResponse& response,
                                                                    const std::string& raw) {
  LogSuccess(m_logger, raw);
  if (!response.data || response.data->empty()) return;
  for (const VireqAssignmentsData& entry : *response.data) {
    if (entry.error) {
      LogServerError(m_logger, *entry.error);
      RaiseFail(requestId, entry.error->code);
    } else if (entry.variant.empty()) {
      RaiseFail(requestId);
    } else if (AssignmentSuccess.GetListenerCount() > 0) {
      const auto text = [&entry](const char* name) {
        const auto found = entry.variables.find(name);
        if (found == entry.variables.end()) return std::string();
        return found->is_string() ? found->get<std::string>() : found->dump();
      };
      AssignmentSuccess.Invoke(AssignmentSuccessEventArgs{requestId, entry.variant, text("id"), text("data")});
    }
  }
}

void BrellixCRMAssignmentService::VireqGetAssignmentsErrorHandler(const std::string& requestId,
                                                                  const VireqErrorResponse&, const std::string& raw) {
  m_logger.Warn("Vireq error, details: {0}", raw);
  RaiseFail(requestId);
}

}  // namespace ashvale
