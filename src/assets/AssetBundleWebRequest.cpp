/*
 * Loads one bundle, trying the versioned cache first and the network second. SendWebRequest
 * settles the request at once on a cache hit or a refusal; otherwise it leaves an exchange running
 * in m_web, which isDone watches and hands to Finish for checking, loading and storing. There is
 * no callback, so a download is completed only while the caller keeps polling. Once isDone has
 * returned true, the outcome no longer changes.
 */
#include "assets/AssetBundleWebRequest.h"

#include "assets/AssetBundle.h"
#include "assets/AssetBundleArchive.h"
#include "assets/AssetBundleCache.h"
#include "assets/AssetBundleNames.h"
#include "assets/AssetBundleUtility.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebTransfer.h"

namespace ashvale {

// Both ends of a time-out are read here; with no engine both are 0, so the elapsed time stays 0
// and a positive time-out does not run out.
double AssetBundleRealtime() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().realtimeSinceStartup() : 0.0;
}

AssetBundleWebRequest::AssetBundleWebRequest(std::string url, std::string bundleName, std::uint32_t version,
                                             std::uint32_t crc, std::uint64_t expectedBytes, double timeoutSeconds,
                                             bool allowNetwork)
    : m_url(std::move(url)),
      m_bundleName(std::move(bundleName)),
      m_version(version),
      m_crc(crc),
      m_maxBytes(MaxDownloadBytes(expectedBytes)),
      m_timeoutSeconds(timeoutSeconds),
      m_allowNetwork(allowNetwork) {}

AssetBundleWebRequest::~AssetBundleWebRequest() = default;

std::uint64_t AssetBundleWebRequest::MaxDownloadBytes(std::uint64_t expectedBytes) {
  return expectedBytes > 0 ? expectedBytes : kFallbackMaxBytes;
}

void AssetBundleWebRequest::SendWebRequest() {
  if (m_sent) return;
  m_sent = true;
  m_startTime = AssetBundleRealtime();
  if (!IsSafeBundleName(m_bundleName)) {
    Fail(true, "Refused unsafe bundle name");
    return;
  }
  // The cache comes before the network switch and the URL check, so a cached bundle loads even
  // with downloads disabled.
  auto cached = AssetBundleCache::Read(m_bundleName, m_version, m_crc);
  if (cached.outcome == AssetBundleCache::ReadOutcome::Loaded) {
    m_bundle = std::move(cached.bundle);
    m_fromCache = true;
    m_done = true;
    return;
  }
  if (cached.outcome == AssetBundleCache::ReadOutcome::Corrupt) {
    AssetBundleUtility::Logger().LogWarning("Cached asset bundle " + m_bundleName + " is damaged (" + cached.error +
                                            "); downloading it again");
  }
  if (!m_allowNetwork) {
    Fail(true, "downloads are disabled");
    return;
  }
  if (!IsAllowedDownloadUrl(m_url)) {
    Fail(true, "Refused to download over an insecure connection (https or loopback only)");
    return;
  }
  m_web = platform::WebRequest::Get(m_url);
  m_web->SetMaxDownloadBytes(static_cast<std::size_t>(m_maxBytes));
  m_web->SendWebRequest();
}

bool AssetBundleWebRequest::isDone() {
  if (m_done || !m_sent) return m_done;
  // A finished exchange is looked at before the clock, so an answer that is in by a late poll is
  // used even when the time-out has passed.
  if (m_web && m_web->isDone()) {
    Finish();
  } else if (m_timeoutSeconds > 0.0 && AssetBundleRealtime() - m_startTime >= m_timeoutSeconds) {
    m_web.reset();  // aborts the exchange
    Fail(true, "Request timeout");
  }
  return m_done;
}

// Sets exactly one of the two error flags; refusals made before any exchange count as network
// errors. The data errors in Finish set neither flag.
void AssetBundleWebRequest::Fail(bool network, std::string error) {
  m_networkError = network;
  m_httpError = !network;
  m_error = std::move(error);
  m_done = true;
}

void AssetBundleWebRequest::Finish() {
  // Held in a local so that the request, and the bytes referred to below, live until this method
  // returns.
  const auto web = std::move(m_web);
  if (web->isNetworkError() || web->isHttpError()) {
    if (platform::IsBodyTooLargeError(web->error())) {
      AssetBundleUtility::Logger().LogWarning("Asset bundle " + m_bundleName +
                                              " was refused: its download passed the " + std::to_string(m_maxBytes) +
                                              " bytes its asset map entry allows");
    }
    Fail(web->isNetworkError(), web->error().empty() ? "Request failed" : web->error());
    return;
  }
  const auto& bytes = web->downloadBytes();
  m_downloadedBytes = bytes.size();
  m_done = true;
  const std::uint32_t actual = AssetBundleArchive::Crc32(bytes);
  // A CRC of 0 skips the check. The check stands before Store, so a mismatched download is not
  // written to the cache.
  if (m_crc != 0 && actual != m_crc) {
    m_dataError = "CRC Mismatch. Provided " + std::to_string(m_crc) + ", calculated " + std::to_string(actual) +
                  " from data. Will not load AssetBundle '" + m_bundleName + "'";
    return;
  }
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(m_bundleName, bytes, error);
  if (!bundle) {
    m_dataError = "AssetBundle '" + m_bundleName + "' does not read: " + error;
    return;
  }
  // A failed store is only logged: the bundle is already loaded from memory and is still handed
  // out.
  if (!AssetBundleCache::Store(m_bundleName, m_version, bytes, error))
    AssetBundleUtility::Logger().LogWarning("Asset bundle " + m_bundleName + " was not cached: " + error);
  m_bundle = std::move(bundle);
}

}  // namespace ashvale
