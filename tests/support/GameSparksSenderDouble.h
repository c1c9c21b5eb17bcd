/*
 * Stands in for the request sender and answers inside SendLogEvent, before it returns, unless
 * silent is set. Tests script the answers queue beforehand and inspect the recorded requests
 * afterwards.
 */
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "backend/gbs/GameSparksSender.h"

namespace testing_support {

// Records every request; answers each with the next scripted response, or keeps it unanswered
// (Silent) until the test answers it by hand.
class RecordingSender final : public ashvale::IGameSparksSender {
 public:
  // Only reported to callers: SendLogEvent records and answers a request whatever this flag and
  // authenticated say.
  bool available = true;
  bool authenticated = true;
  bool silent = false;
  std::deque<ashvale::GameSparksResponse> answers;
  std::vector<ashvale::GameSparksLogEventRequest> requests;
  std::vector<ResponseHandler> unanswered;

  bool IsAvailable() const override { return available; }
  bool IsAuthenticated() const override { return authenticated; }
  void SendLogEvent(const ashvale::GameSparksLogEventRequest& request, ResponseHandler onResponse) override {
    requests.push_back(request);
    if (silent) {
      // A silent request leaves the answers queue untouched, so scripted answers wait for later
      // requests.
      unanswered.push_back(std::move(onResponse));
      return;
    }
    ashvale::GameSparksResponse answer;
    if (!answers.empty()) {
      answer = answers.front();
      // Removed before the handler runs, so a handler that sends another request gets the next
      // answer and not this one again.
      answers.pop_front();
    } else {
      // With the script used up, a request gets a result whose data is empty.
      answer.scriptDataJson = R"({"result":{"data":{}}})";
    }
    onResponse(answer);
  }

  // An index past the recorded requests throws from at(); the marker text tells a missing
  // attribute from one set to an empty value.
  std::string Attribute(std::size_t index, const std::string& name) const {
    for (const auto& [key, value] : requests.at(index).attributes)
      if (key == name) return value;
    return "<absent>";
  }
};

}  // namespace testing_support
