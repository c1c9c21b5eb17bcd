#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ashvale {

// The seam through which an experiment-assignment service could deliver the live event record.
class IQVExperimentApi {
 public:
  using Attributes = std::map<std::string, nlohmann::json>;
  // The event record's JSON text, or none when there is no event.
  using EventCallback = std::function<void(const std::optional<std::string>& eventJson)>;

  virtual ~IQVExperimentApi() = default;
  virtual std::string eventVariantKey() const = 0;
  virtual std::string dataVariantKey() const = 0;
  virtual void ClearCache() = 0;
  virtual std::optional<std::string> GetEnvironment() const = 0;
  virtual void RequestEvent(const Attributes& attributes, EventCallback callback) = 0;
};

// The source the game installs: it never delivers an event.
class MockEventExperimentApi final : public IQVExperimentApi {
 public:
  std::string eventVariantKey() const override { return {}; }
  std::string dataVariantKey() const override { return {}; }
  void ClearCache() override {}
  std::optional<std::string> GetEnvironment() const override { return std::string("production"); }
  void RequestEvent(const Attributes& /*attributes*/, EventCallback callback) override {
    if (callback) callback(std::nullopt);
  }
  void ToggleEnvironment() {}
  void SetTestEventKey(const std::string& /*eventId*/, const std::string& /*variantKey*/) {}
};

}  // namespace ashvale
