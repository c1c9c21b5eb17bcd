#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

// What the attribution SDK hands its callback receiver. The calls come on the SDK's own thread or
// on the main thread; a text may be null (none).
class IAttributionSdkReceiver {
 public:
  using Text = std::optional<std::string>;
  virtual ~IAttributionSdkReceiver() = default;
  // The install's conversion data, a JSON object as text.
  virtual void OnConversionDataSuccess(const Text& conversionData) = 0;
  virtual void OnConversionDataFail(const Text& error) = 0;
  // The data of an app opened through a link, a JSON object as text.
  virtual void OnAppOpenAttribution(const Text& attributionData) = 0;
  virtual void OnAppOpenAttributionFailure(const Text& error) = 0;
};

// The attribution SDK as the program calls it: initialise with the developer key, start, the
// customer user id, events, and the SDK's own device id (empty until the SDK knows it). One SDK is
// bound for the process (Current); none is bound where the platform has none.
class AttributionSdk {
 public:
  using EventValues = std::vector<std::pair<std::string, std::string>>;

  virtual ~AttributionSdk() = default;

  virtual void Init(const std::string& devKey, const std::optional<std::string>& appId,
                    std::weak_ptr<IAttributionSdkReceiver> receiver) = 0;
  virtual void StartSdk() = 0;
  virtual void SetCustomerUserId(const std::optional<std::string>& userId) = 0;
  virtual void SendEvent(const std::string& eventName, const EventValues& values) = 0;
  virtual std::string DeviceId() const = 0;

  static AttributionSdk* Current();
  // Binds the process's SDK (none: unbinds); the caller keeps it alive while bound.
  static void SetCurrent(AttributionSdk* sdk);
};

// One callback the scripted SDK makes once started.
struct AttributionSdkCallback {
  enum class Kind { ConversionData, ConversionDataFail, AppOpenAttribution, AppOpenAttributionFailure };
  // Sdk: on the SDK's own thread, after `delay`; Caller: at once, inside StartSdk, on the thread
  // that started the SDK (the main thread), as the SDK does for what it knew already.
  enum class Thread { Sdk, Caller };

  Kind kind = Kind::ConversionData;
  // None: the SDK hands a null text.
  std::optional<std::string> text;
  Thread thread = Thread::Sdk;
  // Wait on the SDK's thread before the callback (a late one waits longer).
  std::chrono::milliseconds delay{50};

  // The receiver's callback name: "onConversionDataSuccess", "onConversionDataFail",
  // "onAppOpenAttribution", "onAppOpenAttributionFailure".
  static const char* Name(Kind kind);
};

// What the scripted SDK answers.
struct AttributionSdkScript {
  // The SDK's device id once known.
  std::string deviceId = "1767225600000-5203918846126703912";
  // Frames after the start at which the device id becomes known (0: at once).
  int deviceIdFrame = 2;
  // Conversion data (a JSON object) delivered to the receiver after the start; none: not delivered.
  std::optional<std::string> conversionData;
  // App-open data (a JSON object) delivered after the conversion data; none: not delivered.
  std::optional<std::string> appOpenAttribution;
  // Wait on the SDK's thread before each of those two callbacks.
  std::chrono::milliseconds callbackDelay{50};
  // Further callbacks after those two, in order (the same one twice is a duplicate).
  std::vector<AttributionSdkCallback> callbacks;
};

// The attribution SDK played from a script. The device id becomes known `deviceIdFrame` frames
// (of the given frame counter) after StartSdk; the callbacks of the script go to the receiver on a
// thread of the SDK's own (or on StartSdk's caller, where a callback says so), a receiver gone by
// then gets nothing. Every call is kept in the call log
// (the developer key only as whether one was given, never its text); destroying it stops the thread
// (callbacks still waiting are dropped).
class ScriptedAttributionSdk final : public AttributionSdk {
 public:
  ScriptedAttributionSdk(AttributionSdkScript script, std::function<int()> frameNow);
  ~ScriptedAttributionSdk() override;
  ScriptedAttributionSdk(const ScriptedAttributionSdk&) = delete;
  ScriptedAttributionSdk& operator=(const ScriptedAttributionSdk&) = delete;

  void Init(const std::string& devKey, const std::optional<std::string>& appId,
            std::weak_ptr<IAttributionSdkReceiver> receiver) override;
  void StartSdk() override;
  void SetCustomerUserId(const std::optional<std::string>& userId) override;
  void SendEvent(const std::string& eventName, const EventValues& values) override;
  std::string DeviceId() const override;

  // "init key=given appId=null", "start", "customerUserId user-1", "event af_purchase
  // {"af_currency":"USD",...}", in the order received; "callback <name>" for each callback made and
  // "returned <name>" once the receiver gave it back.
  std::vector<std::string> CallLog() const;
  // Makes the callback at once, on the calling thread (after the receiver was handed over by Init).
  void Deliver(const AttributionSdkCallback& callback);
  // Blocks until the callbacks queued so far are delivered (or the time passed); true when done.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));

 private:
  void Log(std::string line);
  void Run();

  AttributionSdkScript m_script;
  std::function<int()> m_frameNow;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::string> m_callLog;
  std::weak_ptr<IAttributionSdkReceiver> m_receiver;
  std::optional<int> m_startFrame;
  struct Queued {
    AttributionSdkCallback callback;
    std::chrono::milliseconds delay;
  };
  std::vector<Queued> m_queue;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
};

}  // namespace platform
