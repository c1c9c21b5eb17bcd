#pragma once

#include <string>
#include <vector>

#include "platform/engine/EngineLog.h"

namespace testing_support {

// Records every engine log entry written while it lives.
class LogCapture {
 public:
  struct Entry {
    std::string message;
    platform::LogType type;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> Entries() const;
  std::vector<std::string> Messages(platform::LogType type) const;
  std::vector<std::string> Errors() const;  // Error, Assert and Exception entries
  bool Contains(const std::string& fragment) const;
  int Count(const std::string& fragment) const;
  void Clear();

 private:
  struct Shared;
  Shared* m_shared;
  int m_listenerId;
};

}  // namespace testing_support
