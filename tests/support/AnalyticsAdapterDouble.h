/*
 * Stands in for a real analytics adapter by writing each call into public containers that a test
 * reads directly. Life-cycle calls go into one ordered list of names, events and revenues into
 * lists that keep their arguments, and context additions into a map that holds just the current
 * state. Apart from SetService, the life-cycle overrides do not run the base class's versions.
 * Nothing here empties the lists, so a test that reuses an adapter clears them itself.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "services/analytics/AbstractAnalyticsAdapter.h"

namespace testing_support {

// An analytics adapter that records what reaches it: the events, the payload additions and its
// life-cycle calls ("SetService", "Awake", "Start", "OnServiceReady", "Enable:False", "Destroy").
// Ready once started unless told otherwise; each event also goes to the callback when one is set.
class AnalyticsAdapterDouble : public ashvale::AbstractAnalyticsAdapter {
 public:
  using AnalyticsEventData = ashvale::AnalyticsEventData;

  explicit AnalyticsAdapterDouble(std::string id = "Recording", bool compliant = false)
      : AbstractAnalyticsAdapter(ashvale::Logger::Factory::Create("AnalyticsAdapterDouble")),
        id(std::move(id)),
        compliant(compliant) {}

  // Logged before the base version runs, so the entry precedes whatever that call sets off.
  void SetService(ashvale::IAnalyticsService* service) override {
    calls.push_back("SetService");
    AbstractAnalyticsAdapter::SetService(service);
  }
  void Awake() override { calls.push_back("Awake"); }
  void Start() override {
    calls.push_back("Start");
    // The flag is read at this moment: set readyOnStart to false before Start, as a later change
    // has no effect until Start runs again.
    m_isReady = readyOnStart;
  }
  void Destroy() override { calls.push_back("Destroy"); }
  void OnServiceReady() override { calls.push_back("OnServiceReady"); }
  void Enable(bool isEnabled) override { calls.push_back(isEnabled ? "Enable:True" : "Enable:False"); }

  std::any CreateServerRevenueEvent(int amount, const AnalyticsEventData&) override {
    // The result holds a std::string, so read it back with any_cast to that type: id "Recording"
    // and amount 499 give "Recording:499".
    return id + ":" + std::to_string(amount);
  }
  void TrackRevenue(int amount, const AnalyticsEventData& parameters) override {
    revenues.emplace_back(amount, parameters);
  }
  void TrackEvent(const std::string& eventName, const AnalyticsEventData& eventData) override {
    events.emplace_back(eventName, eventData);
    // Runs after the event is stored, so the callback already finds it at events.back().
    if (onEvent) onEvent(eventName, eventData);
  }
  void AddConfigFromContext(const std::string& key, ashvale::AnalyticsContextValue value) override {
    // A repeated key replaces the earlier value, and removing a key that is absent does nothing.
    additions[key] = std::move(value);
  }
  void RemoveConfigFromContext(const std::string& key) override { additions.erase(key); }
  // Leaves just a log entry; the recorded events, revenues and additions stay.
  void DestroyAnalyticsData() override { calls.push_back("DestroyAnalyticsData"); }
  bool IsFullyiOS14Compliant() const override { return compliant; }
  std::string GetImplementationId() const override { return id; }

  int SessionEndingSubscribers() const { return static_cast<int>(m_onSessionEnding.Count()); }

  std::string id;
  bool compliant;
  bool readyOnStart = true;
  std::vector<std::string> calls;
  std::vector<std::pair<std::string, AnalyticsEventData>> events;
  std::vector<std::pair<int, AnalyticsEventData>> revenues;
  std::map<std::string, ashvale::AnalyticsContextValue> additions;
  std::function<void(const std::string&, const AnalyticsEventData&)> onEvent;
};

}  // namespace testing_support
