#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/QuorEvent.h"
#include "features/liveevents/IQVExperimentApi.h"

namespace ashvale {

class IBXIDService;
class IPersistencyService;

// The parent company's experiment-assignment client as the event source calls it.
class IVireqAssignmentAdapter {
 public:
  struct AssignmentError {
    std::string code;
    std::string message;
  };
  struct Assignment {
    std::string experiment;
    std::optional<std::string> variant;
    std::optional<std::string> data;  // the variables' data text
    std::optional<AssignmentError> error;
  };
  struct Answer {
    std::string requestId;
    std::optional<std::vector<Assignment>> assignments;  // none: the answer carried no data
  };
  struct Request {
    IQVExperimentApi::Attributes attributes;
    bool includeGameWide = true;
  };

  virtual ~IVireqAssignmentAdapter() = default;
  virtual std::string environment() const = 0;
  virtual void GetAssignments(const std::string& requestId, const std::string& playerId, const Request& request,
                              std::function<void(const Answer&)> onSuccess,
                              std::function<void(const AssignmentError&)> onError) = 0;
};

// The event source over experiment assignments: the event record is the data of the assigned
// variant of an "av_event" experiment. The game installs the mock source instead and never builds
// this one; it keeps the seam's shape for a build that does.
class QVEventExperimentApi final : public IQVExperimentApi {
 public:
  static constexpr const char* kExperimentPreference = "vireq_event_experiment";
  static constexpr const char* kVariantAssignment = "event";
  static constexpr const char* kExceptionName = "VireqEventException";

  struct Stores {
    // The saved assignments: name -> variant (QVSaveLoad's "Assignments" by default).
    std::function<std::optional<std::string>(const std::string& experiment)> getVariant;
    std::function<bool(const std::string& experiment, const std::string& variant)> saveVariant;
    std::function<std::vector<std::pair<std::string, std::optional<std::string>>>()> allAssignments;
    std::function<bool()> isNetworkReachable;
    // The assignment analytics event (status, source, experiment, variant); unset: "vireq_users"
    // without common fields.
    std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)>
        sendAssignmentEvent;
  };

  QVEventExperimentApi(IVireqAssignmentAdapter& adapter, IBXIDService& playerIds, IPersistencyService& preferences,
                       Stores stores);

  static QuorEvent<>& VariantChanged();

  std::string eventVariantKey() const override;
  std::string dataVariantKey() const override;
  void SetEventVariantKey(const std::optional<std::string>& value);
  void SetDataVariantKey(const std::optional<std::string>& value);
  void ClearCache() override;
  std::optional<std::string> GetEnvironment() const override { return m_adapter.environment(); }
  void RequestEvent(const Attributes& attributes, EventCallback callback) override;

  bool IsRequestOut() const { return m_requestId.has_value(); }

 private:
  void OnAnswer(const IVireqAssignmentAdapter::Answer& answer, const EventCallback& callback);
  // The event text of one assignment, or its error code.
  static bool ReadAssignment(const IVireqAssignmentAdapter::Assignment& assignment, std::string& text,
                             std::string& code);

  IVireqAssignmentAdapter& m_adapter;
  IBXIDService& m_playerIds;
  IPersistencyService& m_preferences;
  Stores m_stores;
  mutable std::optional<std::optional<std::string>> m_experimentId;  // outer: read yet
  mutable std::optional<std::optional<std::string>> m_variantKey;
  std::optional<std::string> m_cachedEvent;
  std::optional<std::string> m_requestId;
};

}  // namespace ashvale
