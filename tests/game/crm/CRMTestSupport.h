#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/ICRMAssignmentService.h"
#include "app/ICRMOfferService.h"
#include "net/Logger.h"
#include "net/TimerService.h"
#include "platform/engine/Engine.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TempDir.h"

namespace ashvale::crm_test {

// A preference store kept in a map, so what one controller wrote the next one reads.
class MapPreferences final : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    strings[std::string(key)] = std::string(value);
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { bools[std::string(key)] = value; }
  void Remove(std::string_view key) override {
    strings.erase(std::string(key));
    bools.erase(std::string(key));
  }
  bool HasKey(std::string_view key) const override {
    return strings.contains(std::string(key)) || bools.contains(std::string(key));
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = strings.find(std::string(key));
    return it == strings.end() ? std::string(fallback) : it->second;
  }
  bool GetBool(std::string_view key, bool fallback) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? fallback : it->second;
  }

  std::map<std::string, std::string> strings;
  std::map<std::string, bool> bools;
};

// An offer service that keeps every request it was sent and answers when the test says so.
class ScriptedOfferService final : public ICRMOfferService {
 public:
  struct Sent {
    std::string requestId;
    std::string filter;  // the experiment filter of a game-wide request; empty otherwise
    CRMAssignmentList assignments;
  };

  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RequestOffer(const std::string& requestId, const CRMAttributeMap&, const CRMAssignmentList& assignments) override {
    sent.push_back({requestId, {}, assignments});
  }
  void RequestGameWideOffer(const std::string& requestId, const std::string& filter, const CRMAttributeMap&,
                            const CRMAssignmentList& assignments) override {
    sent.push_back({requestId, filter, assignments});
  }

  void Succeed(const std::string& requestId, std::optional<std::vector<CRMOffer>> offers = std::vector<CRMOffer>{}) {
    OfferRequestSuccess.Invoke(OfferRequestSuccessEventArgs{requestId, std::move(offers)});
  }
  void Fail(const std::string& requestId, const std::string& code = "TIMEOUT") {
    OfferRequestFail.Invoke(OfferRequestFailEventArgs{requestId, code});
  }
  const std::string& LastId() const { return sent.back().requestId; }

  std::vector<Sent> sent;
};

class ScriptedAssignmentService final : public ICRMAssignmentService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void RequestAssignment(const std::string& requestId, const CRMAttributeMap&, const CRMAssignmentList&) override {
    requests.push_back(requestId);
  }
  void Answer(const std::string& variant, const std::string& data, const std::string& id = "offer_variable") {
    AssignmentSuccess.Invoke(AssignmentSuccessEventArgs{requests.empty() ? "" : requests.back(), variant, id, data});
  }
  void Fail() { AssignmentFail.Invoke(AssignmentFailEventArgs{requests.empty() ? "" : requests.back(), "ERROR"}); }

  std::vector<std::string> requests;
};

// An engine whose frames the test steps, with the game's timer service over it.
class EngineWithTimers {
 public:
  explicit EngineWithTimers(double utcStart = 1'767'225'600.0)  // 2026-01-01T00:00:00Z
      : m_dir(testing_support::UniqueTempPath("ashvale-crm")) {
    Start(utcStart);
  }
  ~EngineWithTimers() {
    Stop();
    std::filesystem::remove_all(m_dir);
  }

  // A new process at that time: a new engine and timer service over the same data folder.
  void Start(double utcStart) {
    Stop();
    platform::EngineOptions options;
    options.dataDir = m_dir;
    options.utcStart = utcStart;
    engine = std::make_unique<platform::Engine>(options);
    engine->Advance(0.0);
    timers = std::make_unique<TimerService>();
    timers->Awake();
    timers->Start();
  }
  void Stop() {
    if (timers) timers->Destroy();
    timers.reset();
    engine.reset();
  }
  // Whole seconds of one-second frames.
  void Seconds(int seconds) {
    for (int i = 0; i < seconds; ++i) engine->Advance(1.0);
  }

  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<TimerService> timers;

 private:
  std::filesystem::path m_dir;
};

// Raises a logger to Info for a test, so that its Info lines reach the engine log.
class InfoLines {
 public:
  explicit InfoLines(Logger& logger) : m_logger(logger), m_level(logger.Level()) { m_logger.SetLevel(LogLevel::Info); }
  ~InfoLines() { m_logger.SetLevel(m_level); }

 private:
  Logger& m_logger;
  LogLevel m_level;
};

}  // namespace ashvale::crm_test
