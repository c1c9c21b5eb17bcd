#pragma once

#include <string>
#include <utility>

namespace platform {

// A sound clip: its name and length in seconds. Headless, a clip holds no samples; it is a named
// entry (a ".clip" resource or one added in memory) that sources play and record.
class AudioClip {
 public:
  AudioClip(std::string name, float length) : m_name(std::move(name)), m_length(length) {}

  const std::string& name() const { return m_name; }
  float length() const { return m_length; }
  // Unloaded clips are no longer live; a later load of the same key makes a new clip.
  bool IsLoaded() const { return m_loaded; }
  void MarkUnloaded() { m_loaded = false; }

 private:
  std::string m_name;
  float m_length = 0.0f;
  bool m_loaded = true;
};

}  // namespace platform
