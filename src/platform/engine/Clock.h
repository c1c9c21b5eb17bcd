#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

// The engine's clock. Frame times come from the delta each frame is stepped with; the device's
// UTC clock starts at a chosen instant and runs with real time, so tests control every reading.
class Clock {
 public:
  int frameCount() const { return m_frameCount; }
  // Scaled duration of the last frame (0 while the time scale is 0).
  float deltaTime() const { return static_cast<float>(m_deltaTime); }
  float unscaledDeltaTime() const { return static_cast<float>(m_unscaledDeltaTime); }
  float timeScale() const { return m_timeScale; }
  void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }

  // Scaled time since start-up; unscaled time since start-up; real time since start-up.
  double time() const { return m_time; }
  double unscaledTime() const { return m_unscaledTime; }
  double realtimeSinceStartup() const { return m_realtime; }
  double timeSinceLevelLoad() const { return m_time - m_levelLoadTime; }

  // Device wall clock: Unix seconds (UTC), and the local zone's offset from UTC.
  double UtcNowSeconds() const { return m_utcAtStart + m_realtime; }
  void SetUtcNowSeconds(double unixSeconds) { m_utcAtStart = unixSeconds - m_realtime; }
  std::int64_t UtcOffsetSeconds() const { return m_utcOffsetSeconds; }
  void SetUtcOffsetSeconds(std::int64_t seconds) { m_utcOffsetSeconds = seconds; }
  double LocalNowSeconds() const { return UtcNowSeconds() + static_cast<double>(m_utcOffsetSeconds); }
  // The zone's offset from UTC in force at a reading of the local clock (Unix seconds of local
  // time): a zone with daylight saving time or a changed offset answers by its rules; without
  // rules, the fixed offset above.
  using ZoneRule = std::function<std::int64_t(std::int64_t localUnixSeconds)>;
  void SetZoneRule(ZoneRule rule) { m_zoneRule = std::move(rule); }
  std::int64_t UtcOffsetSecondsAtLocal(std::int64_t localUnixSeconds) const {
    return m_zoneRule ? m_zoneRule(localUnixSeconds) : m_utcOffsetSeconds;
  }

  // Advances the clock by one frame of the given real duration.
  void BeginFrame(double realDelta) {
    if (realDelta < 0.0) realDelta = 0.0;
    ++m_frameCount;
    m_unscaledDeltaTime = realDelta;
    m_deltaTime = realDelta * static_cast<double>(m_timeScale);
    m_time += m_deltaTime;
    m_unscaledTime += realDelta;
    m_realtime += realDelta;
  }
  void MarkLevelLoaded() { m_levelLoadTime = m_time; }

 private:
  int m_frameCount = 0;
  double m_deltaTime = 0.0;
  double m_unscaledDeltaTime = 0.0;
  float m_timeScale = 1.0f;
  double m_time = 0.0;
  double m_unscaledTime = 0.0;
  double m_realtime = 0.0;
  double m_levelLoadTime = 0.0;
  double m_utcAtStart = 0.0;
  std::int64_t m_utcOffsetSeconds = 0;
  ZoneRule m_zoneRule;
};

}  // namespace platform
