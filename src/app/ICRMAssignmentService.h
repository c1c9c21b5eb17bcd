#pragma once

#include <string>

#include "app/CRMRequestTypes.h"
#include "core/IService.h"
#include "core/QuorEvent.h"

namespace ashvale {

// The player's assignment to an offer experiment: its variant and the variable's id and data.
struct AssignmentSuccessEventArgs {
  std::string RequestId;
  std::string Variant;
  std::string VariableId;
  std::string VariableData;
};

struct AssignmentFailEventArgs {
  std::string RequestId;
  std::string ErrorCode;
};

// The CRM assignment service: may this player see offers of an experiment, or is the player in a
// control or hold-out group. Answers through its two events on the main thread.
class ICRMAssignmentService : public IService {
 public:
  QuorEvent<const AssignmentSuccessEventArgs&> AssignmentSuccess;
  QuorEvent<const AssignmentFailEventArgs&> AssignmentFail;

  virtual void RequestAssignment(const std::string& requestId, const CRMAttributeMap& attributes,
                                 const CRMAssignmentList& assignments) = 0;
};

}  // namespace ashvale
