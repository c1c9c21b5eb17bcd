#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/IBXIDService.h"
#include "app/ICRMAssignmentService.h"
#include "app/ICRMOfferService.h"
#include "app/ICRMService.h"
#include "core/AbstractService.h"
#include "game/experiments/BrellixVireqAdapter.h"

namespace ashvale {

class Logger;

// What both services over the parent company's assignments request hold: the adapter, the BXID and
// CRM services they depend on, their logger, and a flag cleared when the service goes, so that
// answers arriving after it are dropped.
class BrellixAssignmentsService : public AbstractService {
 public:
  ~BrellixAssignmentsService() override { *m_alive = false; }

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IBXIDService>(m_bxid), ServiceDependency::Of<ICRMService>(m_crm)};
  }

 protected:
  BrellixAssignmentsService(std::shared_ptr<BrellixVireqAdapter> adapter, Logger& logger)
      : m_adapter(std::move(adapter)), m_logger(logger) {}

  std::shared_ptr<BrellixVireqAdapter> m_adapter;
  Logger& m_logger;
  IBXIDService* m_bxid = nullptr;
  ICRMService* m_crm = nullptr;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The offer service over the parent company's assignments: each request merges the player's server
// attributes when the CRM service uses them, asks the player's BXID, posts the assignments request
// and answers with its events. A single request raises one event per answered entry; a game-wide
// request keeps the entries whose experiment contains the filter id and raises one event.
class BrellixCRMOfferService final : public BrellixAssignmentsService, public ICRMOfferService {
 public:
  explicit BrellixCRMOfferService(std::shared_ptr<BrellixVireqAdapter> adapter);
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RequestOffer(const std::string& requestId, const CRMAttributeMap& attributes,
                    const CRMAssignmentList& assignments) override;
  void RequestGameWideOffer(const std::string& requestId, const std::string& experimentFilterId,
                            const CRMAttributeMap& attributes, const CRMAssignmentList& assignments) override;

  // The answers of the adapter (also driven by tests with a parsed answer).
  void VireqGetAssignmentsSuccessHandler(const std::string& requestId, const VireqGetAssignmentsResponse& response,
                                         const std::string& raw);
  void VireqGetGameWideAssignmentsSuccessHandler(const std::string& requestId, const std::string& experimentFilterId,
                                                 const VireqGetAssignmentsResponse& response, const std::string& raw);
  void VireqGetAssignmentsErrorHandler(const std::string& requestId, const VireqErrorResponse& error,
                                       const std::string& raw);

 private:
  void Request(const std::string& requestId, const std::string* experimentFilterId, const CRMAttributeMap& attributes,
               const CRMAssignmentList& assignments);
  void RaiseFail(const std::string& requestId, const std::string& code = {});
};

// The assignment service over the same request: one event per answered entry, a success carrying
// the variant and the variables' id and data.
class BrellixCRMAssignmentService final : public BrellixAssignmentsService, public ICRMAssignmentService {
 public:
  explicit BrellixCRMAssignmentService(std::shared_ptr<BrellixVireqAdapter> adapter);
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RequestAssignment(const std::string& requestId, const CRMAttributeMap& attributes,
                         const CRMAssignmentList& assignments) override;

  void VireqGetAssignmentsSuccessHandler(const std::string& requestId, const VireqGetAssignmentsResponse& response,
                                         const std::string& raw);
  void VireqGetAssignmentsErrorHandler(const std::string& requestId, const VireqErrorResponse& error,
                                       const std::string& raw);

 private:
  void RaiseFail(const std::string& requestId, const std::string& code = {});
};

}  // namespace ashvale
