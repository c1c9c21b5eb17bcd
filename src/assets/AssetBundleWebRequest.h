#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/web/WebRequest.h"

namespace ashvale {

class AssetBundle;

// The download of one bundle into the versioned cache: a bundle already cached at the version (and
// matching the CRC) is read from the cache; otherwise it is fetched from the URL, checked against
// the CRC, stored in the cache under the version and read. Only https or loopback http URLs are
// fetched, and only when the network is allowed. The time-out runs on the engine's real-time clock. Poll isDone() once per frame.
// The download is refused once it passes the bundle's size as the asset map gives it (or
// kFallbackMaxBytes for a map entry without a size), so nothing longer is held or cached.
class AssetBundleWebRequest {
 public:
  static constexpr const char* kName = "AssetBundleWebRequest";
  static constexpr std::uint64_t kFallbackMaxBytes = 32ull * 1024 * 1024;

  // expectedBytes: the bundle file's size from the asset map; 0 when the map gives none.
  AssetBundleWebRequest(std::string url, std::string bundleName, std::uint32_t version, std::uint32_t crc,
                        std::uint64_t expectedBytes, double timeoutSeconds, bool allowNetwork = true);
  // The cap on a bundle's download for the size its map entry gives.
  static std::uint64_t MaxDownloadBytes(std::uint64_t expectedBytes);
  ~AssetBundleWebRequest();
  AssetBundleWebRequest(const AssetBundleWebRequest&) = delete;
  AssetBundleWebRequest& operator=(const AssetBundleWebRequest&) = delete;

  void SendWebRequest();
  bool isDone();
  bool isNetworkError() const { return m_networkError; }
  bool isHttpError() const { return m_httpError; }
  // The failure of the exchange (network or HTTP); empty otherwise.
  const std::string& error() const { return m_error; }
  // Why a received answer gave no bundle (CRC, format, cache write); empty otherwise.
  const std::string& dataError() const { return m_dataError; }
  float downloadProgress() const { return m_done ? 1.0f : 0.0f; }
  std::uint64_t downloadedBytes() const { return m_downloadedBytes; }
  bool fromCache() const { return m_fromCache; }
  // The bundle once done, or none.
  std::shared_ptr<AssetBundle> bundle() const { return m_bundle; }
  const std::string& url() const { return m_url; }

 private:
  void Finish();
  void Fail(bool network, std::string error);

  std::string m_url;
  std::string m_bundleName;
  std::uint32_t m_version;
  std::uint32_t m_crc;
  std::uint64_t m_maxBytes;
  double m_timeoutSeconds;
  bool m_allowNetwork;
  double m_startTime = 0.0;
  bool m_sent = false;
  bool m_done = false;
  bool m_networkError = false;
  bool m_httpError = false;
  bool m_fromCache = false;
  std::string m_error;
  std::string m_dataError;
  std::uint64_t m_downloadedBytes = 0;
  std::unique_ptr<platform::WebRequest> m_web;
  std::shared_ptr<AssetBundle> m_bundle;
};

// The engine's real time since start-up, 0 without an engine.
double AssetBundleRealtime();

}  // namespace ashvale
