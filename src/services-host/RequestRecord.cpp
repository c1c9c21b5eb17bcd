#include "RequestRecord.h"

#include <openssl/evp.h>

#include <fstream>

namespace loopback {

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

std::string SecretHash(std::string_view secret) {
  return "sha256:" + Sha256Hex(secret).substr(0, 16);
}

void RequestRecord::Add(RecordedRequest entry) {
  std::lock_guard lock(m_mutex);
  if (!m_logFile.empty()) {
    std::ofstream out(m_logFile, std::ios::app);
    out << Line(entry) << '\n';
  }
  m_entries.push_back(std::move(entry));
}

std::vector<RecordedRequest> RequestRecord::Entries() const {
  std::lock_guard lock(m_mutex);
  return m_entries;
}

int RequestRecord::Count(std::string_view path, std::string_view rpcId) const {
  std::lock_guard lock(m_mutex);
  int count = 0;
  for (const RecordedRequest& entry : m_entries) {
    if (entry.path == path && (rpcId.empty() || entry.rpcId == rpcId)) ++count;
  }
  return count;
}

void RequestRecord::Clear() {
  std::lock_guard lock(m_mutex);
  m_entries.clear();
}

std::string RequestRecord::Line(const RecordedRequest& entry) {
  std::string line = entry.module + " " + entry.method + " " + entry.path + " " + std::to_string(entry.status);
  if (!entry.userId.empty()) line += " user=" + entry.userId;
  if (!entry.tokenHash.empty()) line += " token=" + entry.tokenHash;
  if (!entry.idHash.empty()) line += " id=" + entry.idHash;
  // A socket request's target (a chat channel's); HTTP queries stay out of the line.
  if (!entry.query.empty() && entry.path == "/ws") line += " query=" + entry.query;
  if (!entry.rpcId.empty()) {
    line += " rpc=" + entry.rpcId + " payload=" + entry.rpcPayload;
  } else if (!entry.rpcPayload.empty()) {
    line += " body=" + entry.rpcPayload;
  }
  return line;
}

void RequestRecord::SetLogFile(std::string path) {
  std::lock_guard lock(m_mutex);
  m_logFile = std::move(path);
}

}  // namespace loopback
