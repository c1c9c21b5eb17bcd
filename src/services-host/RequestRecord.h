#pragma once

#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "ServerCrypto.h"

namespace loopback {

// A short one-way hash of a secret for records and state: "sha256:" and 16 hex digits.
std::string SecretHash(std::string_view secret);

// One request a module got. Secrets (tokens, keys, device and custom ids) appear only as hashes.
struct RecordedRequest {
  std::string module;
  std::string method;
  std::string path;
  std::string query;  // the query's names and values, decoded, joined with '&' in name order
  int status = 0;
  std::string userId;
  std::string tokenHash;  // of the bearer token or the socket's token
  std::string idHash;     // of the device or custom id of an authentication or a link
  std::string rpcId;
  // What the function got, a secret in it hashed (GameServerModule::PayloadForRecord); for a call
  // that is no function, a body without secrets worth keeping (a tournament record write).
  std::string rpcPayload;
};

// The record of the requests a module got, safe from any thread; optionally appended to a file, one
// line each. It is bounded, so that no caller can grow the services without end: a refused request
// (401, 403, 413) keeps only its payload's length, a failed one (another 4xx or a 5xx) its first
// kMaxKeptFailedPayload bytes; the newest entries are kept up to a total of payload bytes and a
// count, older ones dropped (Count still counts them, for the first kMaxCountedKeys paths and
// functions); a log line carries at most kMaxLoggedPayload bytes of its payload, and the log file
// stops growing at kMaxLogFileBytes.
class RequestRecord {
 public:
  static constexpr std::size_t kMaxEntries = 100'000;
  static constexpr std::size_t kMaxCountedKeys = 10'000;
  static constexpr std::size_t kMaxKeptPayloadBytes = 128u * 1024 * 1024;
  static constexpr std::size_t kMaxKeptFailedPayload = 64 * 1024;
  static constexpr std::size_t kMaxLoggedPayload = 4 * 1024;
  static constexpr std::uintmax_t kMaxLogFileBytes = 64u * 1024 * 1024;

  void Add(RecordedRequest entry);
  std::vector<RecordedRequest> Entries() const;
  // Entries whose path is this one (and, for functions, whose function is `rpcId`).
  int Count(std::string_view path, std::string_view rpcId = {}) const;
  void Clear();
  // One line of text per entry, its payload cut to kMaxLoggedPayload bytes.
  static std::string Line(const RecordedRequest& entry);
  // Appends every later entry's line to the file (none: stop).
  void SetLogFile(std::string path);

 private:
  void AppendToLog(const RecordedRequest& entry);

  mutable std::mutex m_mutex;
  std::deque<RecordedRequest> m_entries;
  std::size_t m_keptPayloadBytes = 0;
  // Every entry ever added, by path and by path with function, dropped ones included.
  std::map<std::string, int, std::less<>> m_pathCounts;
  std::map<std::pair<std::string, std::string>, int, std::less<>> m_rpcCounts;
  std::ofstream m_log;
  std::uintmax_t m_logBytes = 0;
  bool m_logFull = false;
};

}  // namespace loopback
