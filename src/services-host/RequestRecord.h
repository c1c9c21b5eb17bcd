#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace loopback {

// A short one-way hash of a secret for records and state: "sha256:" and 16 hex digits.
std::string SecretHash(std::string_view secret);
// The full SHA-256 of the bytes, as 64 hex digits.
std::string Sha256Hex(std::string_view bytes);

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

// The record of every request, safe from any thread; optionally appended to a file, one line each.
class RequestRecord {
 public:
  void Add(RecordedRequest entry);
  std::vector<RecordedRequest> Entries() const;
  // Entries whose path is this one (and, for functions, whose function is `rpcId`).
  int Count(std::string_view path, std::string_view rpcId = {}) const;
  void Clear();
  // One line of text per entry.
  static std::string Line(const RecordedRequest& entry);
  // Appends every later entry's line to the file (none: stop).
  void SetLogFile(std::string path);

 private:
  mutable std::mutex m_mutex;
  std::vector<RecordedRequest> m_entries;
  std::string m_logFile;
};

}  // namespace loopback
