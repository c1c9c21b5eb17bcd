#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/ErrorReporting.h"

namespace ashvale {

// Where the asset-bundle code reports: the asset map, the bundle service, the downloaders and the
// queue never call error reporting or analytics themselves.
class AAssetBundleLogger {
 public:
  virtual ~AAssetBundleLogger() = default;
  virtual void LogException(const std::string& name, const std::string& message, const ErrorKeys* keys) = 0;
  virtual void LogError(const std::string& message) = 0;
  virtual void SendErrorEvent(const std::string& name, const std::string& message, const std::string& tag,
                              const ErrorKeys* keys) = 0;
  virtual void LogWarning(const std::string& message) = 0;
  virtual void LogWarningAdhoc(const std::string& message) = 0;
  virtual void LogAdhoc(const std::string& message) = 0;
  virtual void LogEditor(const std::string& message) = 0;
  virtual void RecordKey(const std::string& key, const std::string& value) = 0;
  virtual void SendAnalyticsEvent(const std::string& bundleName, const std::string& source, bool success,
                                  std::int32_t numTries) = 0;
  virtual void TryShowMessageOnScreen(const std::string& message) = 0;
};

// Writes everything to the local log only; error events are dropped.
class FallbackLogger final : public AAssetBundleLogger {
 public:
  void LogException(const std::string& name, const std::string& message, const ErrorKeys* keys) override;
  void LogError(const std::string& message) override;
  void SendErrorEvent(const std::string&, const std::string&, const std::string&, const ErrorKeys*) override {}
  void LogWarning(const std::string& message) override;
  void LogWarningAdhoc(const std::string& message) override;
  void LogAdhoc(const std::string& message) override;
  void LogEditor(const std::string& message) override;
  void RecordKey(const std::string& key, const std::string& value) override;
  void SendAnalyticsEvent(const std::string& bundleName, const std::string& source, bool success,
                          std::int32_t numTries) override;
  void TryShowMessageOnScreen(const std::string& message) override;
};

// The game's logger: exceptions and keys to error reporting, error events to analytics.
class AssetBundleLogger final : public AAssetBundleLogger {
 public:
  void LogException(const std::string& name, const std::string& message, const ErrorKeys* keys) override;
  void LogError(const std::string& message) override;
  void SendErrorEvent(const std::string& name, const std::string& message, const std::string& tag,
                      const ErrorKeys* keys) override;
  void LogWarning(const std::string& message) override;
  void LogWarningAdhoc(const std::string& message) override;
  void LogAdhoc(const std::string& message) override;
  void LogEditor(const std::string& message) override;
  void RecordKey(const std::string& key, const std::string& value) override;
  // The analytics event "asset_bundle_download" (bundle_id, source, success, num_tries).
  void SendAnalyticsEvent(const std::string& bundleName, const std::string& source, bool success,
                          std::int32_t numTries) override;
  void TryShowMessageOnScreen(const std::string&) override {}
};

// The one exchangeable logger the asset-bundle code holds. Errors and warnings carry the game time
// and the tag "[AssetBundleService]"; the ad-hoc, editor and on-screen lines are dropped.
class AssetBundleLoggerWrapper {
 public:
  explicit AssetBundleLoggerWrapper(std::shared_ptr<AAssetBundleLogger> logger) : _assetBundleLogger(std::move(logger)) {}

  // A wrapper over a new fallback logger.
  static std::shared_ptr<AssetBundleLoggerWrapper> CreateFallback();

  void LogException(const std::string& name, const std::string& message, const ErrorKeys* keys, bool sendToAnalytics);
  void LogError(const std::string& message);
  void LogWarning(const std::string& message);
  void SendErrorEvent(const std::string& name, const std::string& message, const ErrorKeys* keys);
  void RecordKey(const std::string& key, const std::string& value);
  void SendAnalyticsEvent(const std::string& bundleName, const std::string& source, bool success,
                          std::int32_t numTries);
  void LogWarningAdhoc(const std::string&) {}
  void LogAdhoc(const std::string&) {}
  void LogEditor(const std::string&) {}
  void TryShowMessageOnScreen(const std::string&) {}

  // "(<game time>) [AssetBundleService] <message>".
  static std::string Prefixed(const std::string& message);
  const std::shared_ptr<AAssetBundleLogger>& logger() const { return _assetBundleLogger; }

 private:
  std::shared_ptr<AAssetBundleLogger> _assetBundleLogger;
};

struct AssetBundleServiceConfig {
  std::shared_ptr<AAssetBundleLogger> AssetBundleLogger;
  // A configuration with a new fallback logger.
  static AssetBundleServiceConfig Default();
};

}  // namespace ashvale
