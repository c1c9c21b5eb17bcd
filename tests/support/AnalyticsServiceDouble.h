/*
 * Implements the whole analytics interface with empty bodies and neutral answers, so a derived
 * double overrides just the calls its test looks at. RecordingAnalyticsService, for one, replaces
 * TrackEvent alone and inherits the rest. No call changes any state here, so their order does not
 * matter.
 */
#pragma once

#include <any>
#include <optional>
#include <string>

#include "app/IAnalyticsService.h"
#include "core/AbstractService.h"

namespace testing_support {

// An analytics service that does nothing: ready, no adapters, no payloads. Test doubles derive
// from it and override the calls they record.
class AnalyticsServiceDouble : public ashvale::AbstractService, public ashvale::IAnalyticsService {
 public:
  using AnalyticsEventData = ashvale::AnalyticsEventData;
  using AnalyticsPayload = ashvale::AnalyticsPayload;
  using AnalyticsSessionHandler = ashvale::AnalyticsSessionHandler;

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  // Handlers are dropped, not stored, here and in the session pairs below. A derived double that
  // raises these events must override both the add and the remove call and keep the list itself.
  void AddImplementationEventDelegate(const ashvale::ImplementationEventHandler&) override {}
  void RemoveImplementationEventDelegate(const ashvale::ImplementationEventHandler&) override {}
  void AddOnSessionEnding(const AnalyticsSessionHandler&) override {}
  void RemoveOnSessionEnding(const AnalyticsSessionHandler&) override {}
  void AddOnSessionEnded(const AnalyticsSessionHandler&) override {}
  void RemoveOnSessionEnded(const AnalyticsSessionHandler&) override {}
  void AddOnSessionCreated(const AnalyticsSessionHandler&) override {}
  void RemoveOnSessionCreated(const AnalyticsSessionHandler&) override {}

  // The method hides the type of the same name inside this class, hence the qualified
  // ashvale::Environment.
  ashvale::Environment Environment() const override { return ashvale::Environment::Development; }
  // True from construction on, without waiting for Awake or Start.
  bool IsReady() const override { return true; }
  // An empty std::any: has_value() is false, and any_cast by value throws std::bad_any_cast, so a
  // test that reads the result needs an override.
  std::any CreateServerRevenueEvent(const std::string&, int, const AnalyticsEventData&) override { return {}; }
  void TrackRevenue(int, const AnalyticsEventData&) override {}
  void TrackEvent(const std::string&, const AnalyticsEventData&) override {}
  void PublishEvent(const ashvale::AnalyticsImplementationEvent&) override {}
  void DestroyAnalyticsData() override {}
  std::optional<AnalyticsPayload> GetTrackingProviderConversionPayload(const std::string&) const override {
    return std::nullopt;
  }
  std::optional<AnalyticsPayload> GetTrackingProviderAppOpenAttributionPayload(const std::string&) const override {
    return std::nullopt;
  }
  // Null for each id, so code that fetches an adapter through this service takes its "not found"
  // path.
  ashvale::IAnalyticsAdapter* GetImplementationById(const std::string&) const override { return nullptr; }
  void AddConfigFromContext(const std::string&, ContextValue) override {}
  void RemoveConfigFromContext(const std::string&) override {}
};

}  // namespace testing_support
