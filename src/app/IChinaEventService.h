#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// What the event service answers about one event: the JSON object it sent under "data", as it came
// (the live-event record); none when the answer had no "data".
struct EventData {
  std::optional<nlohmann::json> data;
};

// The live-event service of the edition.
class IChinaEventService : public IService {
 public:
  using SuccessAction = std::function<void(const EventData&)>;
  using ErrorAction = std::function<void()>;

  // Asks for the player's active event. Exactly one of the two actions runs, in a later frame, on the
  // main thread; a missing action is skipped.
  virtual void GetActiveEvent(SuccessAction success, ErrorAction error) = 0;
  // Asks for one event by its id, answering as GetActiveEvent does.
  virtual void GetEventById(const std::string& eventId, SuccessAction success, ErrorAction error) = 0;
};

}  // namespace ashvale
