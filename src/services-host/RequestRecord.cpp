#include "RequestRecord.h"

#include <filesystem>
#include <fstream>

namespace loopback {

std::string SecretHash(std::string_view secret) {
  return "sha256:" + Sha256Hex(secret).substr(0, 16);
}

namespace {

bool Refused(int status) {
  return status == 401 || status == 403 || status == 413;
}

}  // namespace

void RequestRecord::Add(RecordedRequest entry) {
  // What a refused caller sent is not kept: its size says enough, and keeping it would let anyone
  // without a credential fill the services' memory and logs.
  if (Refused(entry.status) && !entry.rpcPayload.empty()) {
    entry.rpcPayload = "<" + std::to_string(entry.rpcPayload.size()) + " bytes, refused, not kept>";
  } else if (entry.status >= 400 && entry.rpcPayload.size() > kMaxKeptFailedPayload) {
    // A failed call's payload is kept for what went wrong, its start is enough.
    const std::size_t size = entry.rpcPayload.size();
    entry.rpcPayload.resize(kMaxKeptFailedPayload);
    entry.rpcPayload.shrink_to_fit();
    entry.rpcPayload += "...(" + std::to_string(size) + " bytes)";
  }
  std::lock_guard lock(m_mutex);
  AppendToLog(entry);
  // Paths and functions are the caller's to choose: past a bound, new ones are not counted apart
  // (Count then counts their kept entries), so the counts cannot grow without end either.
  if (const auto path = m_pathCounts.find(entry.path); path != m_pathCounts.end()) {
    ++path->second;
  } else if (m_pathCounts.size() < kMaxCountedKeys) {
    m_pathCounts.emplace(entry.path, 1);
  }
  if (!entry.rpcId.empty()) {
    const std::pair<std::string, std::string> key(entry.path, entry.rpcId);
    if (const auto rpc = m_rpcCounts.find(key); rpc != m_rpcCounts.end()) {
      ++rpc->second;
    } else if (m_rpcCounts.size() < kMaxCountedKeys) {
      m_rpcCounts.emplace(key, 1);
    }
  }
  m_keptPayloadBytes += entry.rpcPayload.size();
  m_entries.push_back(std::move(entry));
  while (m_entries.size() > 1 && (m_entries.size() > kMaxEntries || m_keptPayloadBytes > kMaxKeptPayloadBytes)) {
    m_keptPayloadBytes -= m_entries.front().rpcPayload.size();
    m_entries.pop_front();
  }
}

void RequestRecord::AppendToLog(const RecordedRequest& entry) {
  if (!m_log.is_open() || m_logFull) return;
  if (m_logBytes >= kMaxLogFileBytes) {
    m_log << "(the log is full at " << kMaxLogFileBytes << " bytes; later requests are not written)" << std::endl;
    m_logFull = true;
    return;
  }
  const std::string line = Line(entry) + '\n';
  // Flushed with each line: the log is read while the services run.
  m_log << line << std::flush;
  m_logBytes += line.size();
}

std::vector<RecordedRequest> RequestRecord::Entries() const {
  std::lock_guard lock(m_mutex);
  return {m_entries.begin(), m_entries.end()};
}

int RequestRecord::Count(std::string_view path, std::string_view rpcId) const {
  std::lock_guard lock(m_mutex);
  if (rpcId.empty()) {
    if (const auto it = m_pathCounts.find(path); it != m_pathCounts.end()) return it->second;
  } else if (const auto it = m_rpcCounts.find(std::pair<std::string, std::string>(path, rpcId));
             it != m_rpcCounts.end()) {
    return it->second;
  }
  int count = 0;
  for (const RecordedRequest& entry : m_entries) {
    if (entry.path == path && (rpcId.empty() || entry.rpcId == rpcId)) ++count;
  }
  return count;
}

void RequestRecord::Clear() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
  m_keptPayloadBytes = 0;
  m_pathCounts.clear();
  m_rpcCounts.clear();
}

std::string RequestRecord::Line(const RecordedRequest& entry) {
  std::string line = entry.module + " " + entry.method + " " + entry.path + " " + std::to_string(entry.status);
  if (!entry.userId.empty()) line += " user=" + entry.userId;
  if (!entry.tokenHash.empty()) line += " token=" + entry.tokenHash;
  if (!entry.idHash.empty()) line += " id=" + entry.idHash;
  // A socket request's target (a chat channel's); HTTP queries stay out of the line.
  if (!entry.query.empty() && entry.path == "/ws") line += " query=" + entry.query;
  std::string payload = entry.rpcPayload.substr(0, kMaxLoggedPayload);
  if (payload.size() < entry.rpcPayload.size()) {
    payload += "...(" + std::to_string(entry.rpcPayload.size()) + " bytes)";
  }
  if (!entry.rpcId.empty()) {
    line += " rpc=" + entry.rpcId + " payload=" + payload;
  } else if (!payload.empty()) {
    line += " body=" + payload;
  }
  return line;
}

void RequestRecord::SetLogFile(std::string path) {
  std::lock_guard lock(m_mutex);
  m_log.close();
  m_logBytes = 0;
  m_logFull = false;
  if (path.empty()) return;
  // Appended to what earlier runs wrote, which counts towards the bound.
  std::error_code ignored;
  const std::uintmax_t size = std::filesystem::file_size(path, ignored);
  if (!ignored) m_logBytes = size;
  m_log.open(path, std::ios::app);
}

}  // namespace loopback
