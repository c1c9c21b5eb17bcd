/*
 * Plays an attribution SDK from a script, with a worker thread for the delayed callbacks. Init
 * hands over the receiver, StartSdk queues the scripted callbacks, and Run takes them off one at a
 * time, waits out the delay and passes each to Deliver, which calls the receiver. One mutex guards
 * the queue, the flags and the call log, and is not held while the receiver runs; the condition
 * variable announces new work, a stop and a finished callback.
 */
#include "platform/support/AttributionSdk.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "platform/engine/EngineLog.h"

namespace platform {
namespace {

// Holds no ownership; the atomic covers the pointer itself, not the lifetime of the SDK behind it.
std::atomic<AttributionSdk*> s_current{nullptr};

}  // namespace

AttributionSdk* AttributionSdk::Current() { return s_current.load(); }

void AttributionSdk::SetCurrent(AttributionSdk* sdk) { s_current.store(sdk); }

// Run may begin before this constructor returns. m_thread is declared last in the class, so the
// mutex, queue and flags that Run uses already exist; a member declared after it would not.
ScriptedAttributionSdk::ScriptedAttributionSdk(AttributionSdkScript script, std::function<int()> frameNow)
    : m_script(std::move(script)), m_frameNow(std::move(frameNow)), m_thread([this] { Run(); }) {}

ScriptedAttributionSdk::~ScriptedAttributionSdk() {
  {
    // Set under the mutex, so that Run cannot miss the wake-up between testing the flag and going
    // to sleep. The lock ends before the join, since Run needs it to return.
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  m_thread.join();
  if (Current() == this) SetCurrent(nullptr);
}

// Must not be called with m_mutex held, as the mutex is not recursive; Init and StartSdk hold it
// and append to the log directly.
void ScriptedAttributionSdk::Log(std::string line) {
  std::lock_guard lock(m_mutex);
  m_callLog.push_back(std::move(line));
}

void ScriptedAttributionSdk::Init(const std::string& devKey, const std::optional<std::string>& appId,
                                  std::weak_ptr<IAttributionSdkReceiver> receiver) {
  std::lock_guard lock(m_mutex);
  m_receiver = std::move(receiver);
  m_callLog.push_back(std::string("init key=") + (devKey.empty() ? "empty" : "given") +
                      " appId=" + appId.value_or("null"));
}

void ScriptedAttributionSdk::StartSdk() {
  const int frame = m_frameNow ? m_frameNow() : 0;
  std::vector<AttributionSdkCallback> now;
  {
    std::lock_guard lock(m_mutex);
    m_callLog.push_back("start");
    // A second start is logged but neither moves the start frame nor queues the callbacks again.
    if (m_startFrame) return;
    m_startFrame = frame;
    using Kind = AttributionSdkCallback::Kind;
    if (m_script.conversionData)
      m_queue.push_back({{Kind::ConversionData, m_script.conversionData}, m_script.callbackDelay});
    if (m_script.appOpenAttribution)
      m_queue.push_back({{Kind::AppOpenAttribution, m_script.appOpenAttribution}, m_script.callbackDelay});
    for (const AttributionSdkCallback& callback : m_script.callbacks) {
      // Set aside until the lock is released, because Deliver takes the same mutex.
      if (callback.thread == AttributionSdkCallback::Thread::Caller)
        now.push_back(callback);
      else
        m_queue.push_back({callback, callback.delay});
    }
  }
  m_changed.notify_all();
  for (const AttributionSdkCallback& callback : now) Deliver(callback);
}

void ScriptedAttributionSdk::SetCustomerUserId(const std::optional<std::string>& userId) {
  Log("customerUserId " + userId.value_or("null"));
}

void ScriptedAttributionSdk::SendEvent(const std::string& eventName, const EventValues& values) {
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 gives
  // {"a":"3","b":"2"}.
  for (const auto& [key, value] : values) map[key] = value;
  Log("event " + eventName + " " + map.dump());
}

std::string ScriptedAttributionSdk::DeviceId() const {
  const int frame = m_frameNow ? m_frameNow() : 0;
  std::lock_guard lock(m_mutex);
  // Started at frame 10 with deviceIdFrame 2, the id is still empty at frame 11 and known from
  // frame 12.
  if (!m_startFrame || frame - *m_startFrame < m_script.deviceIdFrame) return {};
  return m_script.deviceId;
}

std::vector<std::string> ScriptedAttributionSdk::CallLog() const {
  std::lock_guard lock(m_mutex);
  return m_callLog;
}

bool ScriptedAttributionSdk::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  // An empty queue is not enough: Run removes a callback before its delay and delivery, and m_busy
  // covers that time.
  return m_changed.wait_for(lock, timeout, [this] { return m_queue.empty() && !m_busy; });
}

const char* AttributionSdkCallback::Name(Kind kind) {
  switch (kind) {
    case Kind::ConversionData:
      return "onConversionDataSuccess";
    case Kind::ConversionDataFail:
      return "onConversionDataFail";
    case Kind::AppOpenAttribution:
      return "onAppOpenAttribution";
    case Kind::AppOpenAttributionFailure:
      return "onAppOpenAttributionFailure";
  }
  return "unknown";
}

void ScriptedAttributionSdk::Deliver(const AttributionSdkCallback& callback) {
  const char* name = AttributionSdkCallback::Name(callback.kind);
  std::shared_ptr<IAttributionSdkReceiver> receiver;
  {
    std::lock_guard lock(m_mutex);
    receiver = m_receiver.lock();
    m_callLog.push_back(std::string("callback ") + name + (receiver ? "" : " (no receiver)"));
  }
  if (!receiver) return;
  try {
    using Kind = AttributionSdkCallback::Kind;
    switch (callback.kind) {
      case Kind::ConversionData:
        receiver->OnConversionDataSuccess(callback.text);
        break;
      case Kind::ConversionDataFail:
        receiver->OnConversionDataFail(callback.text);
        break;
      case Kind::AppOpenAttribution:
        receiver->OnAppOpenAttribution(callback.text);
        break;
      case Kind::AppOpenAttributionFailure:
        receiver->OnAppOpenAttributionFailure(callback.text);
        break;
    }
  } catch (const std::exception& error) {
    // As the SDK's thread would print an uncaught exception of a listener, and go on.
    EngineLog::LogError(std::string("Attribution SDK: the receiver failed in ") + name + ": " + error.what());
  }
  // Also reached after a std::exception from the receiver was caught above.
  Log(std::string("returned ") + name);
}

void ScriptedAttributionSdk::Run() {
  std::unique_lock lock(m_mutex);
  while (true) {
    m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
    if (m_stop) return;
    Queued next = std::move(m_queue.front());
    m_queue.erase(m_queue.begin());
    m_busy = true;
    // Only a stop cuts the delay short, and it drops this callback. Delays add up: two queued
    // callbacks of 50 ms each come no sooner than 50 and 100 ms after the start.
    if (m_changed.wait_for(lock, next.delay, [this] { return m_stop; })) return;
    lock.unlock();
    Deliver(next.callback);
    lock.lock();
    m_busy = false;
    m_changed.notify_all();
  }
}

}  // namespace platform
