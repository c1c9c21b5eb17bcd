#pragma once

// What the event SDK's tests share: settings with a test cipher, files in a temporary folder, a
// running engine with the SDK's scene adapter, a sender that holds every request until the test
// answers it, a preference store in memory and a reader of the encrypted buffer file.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/RijndaelConverter.h"
#include "platform/engine/Engine.h"
#include "services/analytics/sdk/AppSystemInfo.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/HttpAdapter.h"
#include "services/analytics/sdk/PathProvider.h"
#include "services/analytics/sdk/SceneAdapter.h"
#include "services/analytics/sdk/SdkSettings.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TempDir.h"

namespace event_sdk_test {

namespace fs = std::filesystem;

inline const ashvale::SdkSettings kSettings{
    {"00112233445566778899aabbccddeeff", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    "https://events.test/",
    "https://sandbox.test/"};
constexpr double kNow = 1767225600.0;  // 2026-01-01 00:00:00 UTC

struct FixedPaths : ashvale::IPathProvider {
  explicit FixedPaths(fs::path dir) : dir(std::move(dir)) {}
  std::string GetPersistentDataPath() const override { return dir.string(); }
  std::string GetDataPath() const override { return dir.string(); }
  fs::path dir;
};

struct FixedSystem : ashvale::ISystemInfo {
  std::string DeviceModel() const override { return "Pixel 9"; }
  std::string OperatingSystem() const override { return "Android OS 15"; }
};

// Holds every upload until the test answers it, oldest first.
class ScriptedSender : public ashvale::IHttpAdapter {
 public:
  struct Request {
    std::string json;
    Callback onSuccess;
    FailureCallback onFailure;
  };
  void SendEvent(const ashvale::GAConfig&, const ashvale::Event& event, Callback onSuccess,
                 FailureCallback onFailure) override {
    sent.push_back(event);
    open.push_back(Request{event.ToJson(), std::move(onSuccess), std::move(onFailure)});
  }
  void SendAttribution(const ashvale::GAConfig& config, const ashvale::Event& event, Callback onSuccess,
                       FailureCallback onFailure) override {
    SendEvent(config, event, std::move(onSuccess), std::move(onFailure));
  }
  // Answers the oldest open request: accepted, or failed for the reason.
  void Accept() { Take().onSuccess(); }
  void Fail(ashvale::SendFailure failure = ashvale::SendFailure::Unreachable) { Take().onFailure(failure); }

  std::vector<ashvale::Event> sent;
  std::deque<Request> open;

 private:
  Request Take() {
    EXPECT_FALSE(open.empty());
    Request request = std::move(open.front());
    open.pop_front();
    return request;
  }
};

// Preferences kept in memory.
class MemoryPreferences : public testing_support::PreferenceStoreDouble {
 public:
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { values[std::string(key)] = value ? 1 : 0; }
  void SetLong(std::string_view key, std::int64_t value, PreferenceFlush) override { values[std::string(key)] = value; }
  bool HasKey(std::string_view key) const override { return values.count(std::string(key)) > 0; }
  bool GetBool(std::string_view key, bool d) const override {
    const auto found = values.find(std::string(key));
    return found == values.end() ? d : found->second != 0;
  }
  std::int64_t GetLong(std::string_view key, std::int64_t d) const override {
    const auto found = values.find(std::string(key));
    return found == values.end() ? d : found->second;
  }
  std::map<std::string, std::int64_t> values;
};

// The events of an encrypted buffer file, oldest first; an unreadable line reads as "?".
inline std::vector<ashvale::Event> ReadBufferFile(const fs::path& file) {
  const auto converter = ashvale::RijndaelConverter::Create(kSettings.fileCipher.keyHex, kSettings.fileCipher.iv);
  std::vector<ashvale::Event> events;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    auto json = converter.Value().Decrypt(line);
    auto event = json.Ok() ? ashvale::Event::FromJson(json.Value()) : std::nullopt;
    events.push_back(event.value_or(ashvale::Event{}));
  }
  return events;
}

// The event name ("ev") of a custom event, else its type code.
inline std::string NameOf(const ashvale::Event& event) {
  if (event.d)
    if (const std::string* name = event.d->Find("ev")) return *name;
  return event.e.value_or("?");
}

inline std::vector<std::string> NamesOf(const std::vector<ashvale::Event>& events) {
  std::vector<std::string> names;
  for (const auto& event : events) names.push_back(NameOf(event));
  return names;
}

inline std::string PayloadOf(const ashvale::Event& event, const std::string& key) {
  if (!event.p) return "<no payload>";
  const std::string* value = event.p->Find(key);
  return value ? *value : "<none>";
}

// A custom event as the factory makes them, with "o" and "t" in its payload.
inline ashvale::Event CustomEvent(const std::string& name, const std::string& appVersion = "9.0.0") {
  ashvale::Event event;
  event.t = static_cast<std::int64_t>(kNow);
  event.u = "user-1";
  event.a = "ashvale";
  event.e = "c";
  event.s = ashvale::EventMap{{"i", "1"}, {"st", "0"}};
  event.d = ashvale::EventMap{{"ev", name}, {"app_version", appVersion}};
  event.p = ashvale::EventMap{{"o", "1"}, {"t", std::to_string(event.t)}};
  return event;
}

// A running engine with the SDK's scene adapter and the SDK's files in a fresh folder.
class EventSdkTest : public ::testing::Test {
 protected:
  fs::path dir = testing_support::UniqueTempPath("event-sdk");
  platform::Engine engine;
  ashvale::SceneAdapter* sceneAdapter = nullptr;

  void SetUp() override {
    fs::create_directories(dir);
    ashvale::PathProvider::SetInstance(std::make_shared<FixedPaths>(dir));
    ashvale::AppSystemInfo::SetCurrent(std::make_shared<FixedSystem>());
    engine.clock().SetUtcNowSeconds(kNow);
    sceneAdapter = engine.CreateGameObject("_buffer_test")->AddComponent<ashvale::SceneAdapter>();
  }
  void TearDown() override {
    ashvale::AppSystemInfo::SetCurrent(nullptr);
    ashvale::PathProvider::SetInstance(nullptr);
    fs::remove_all(dir);
  }
  // Runs frames until the condition holds (the worker works on its own thread), at most 10 s.
  bool FramesUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine.RunFrames(1, 0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  fs::path BufferPath() const { return dir / "quor_analytics_buffer"; }
};

}  // namespace event_sdk_test
