#pragma once

#include <cstdint>

namespace ashvale {

class DictionaryFile;

// The event SDK's session numbering, kept in its store: a session opened less than 300 seconds
// after the last one ended continues it, else a new one starts with the next index.
class Session {
 public:
  static constexpr std::int64_t IsNewSessionAfterSecs = 300;
  static constexpr const char* SessionIndexKey = "lastSessionIndex";
  static constexpr const char* SessionStartKey = "lastSessionStartTime";
  static constexpr const char* LastSessionEndTime = "lastSessionEndTime";

  // Opens the session and writes the store.
  explicit Session(DictionaryFile& persistence);

  // Stores the end time and writes the store.
  void EndSession();
  std::int64_t GetIndex() const { return m_sessionIndex; }
  // Now minus the session start, in whole seconds.
  std::int64_t GetSessionTime() const;
  // Whether the previous session ended less than 300 seconds ago and a start has been stored.
  bool IsAdjacentSession() const;

 private:
  DictionaryFile& m_persistence;
  std::int64_t m_sessionIndex = 0;
  std::int64_t m_sessionStart = 0;
};

}  // namespace ashvale
