/*
 * Implements the two report targets behind one logger interface, and the wrapper that the bundle
 * code calls. The fallback writes its calls as text to the engine log, while the other target
 * splits them between that log, error reporting and analytics. The wrapper forwards to whichever
 * target it holds, adding a time stamp and tag to plain errors and warnings but leaving
 * exceptions, keys and analytics events as given.
 */
#include "assets/AssetBundleLogger.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

// The keys are joined into the text, one per line: name N, message M and a key k with value v give
// "N : M", then "k=v" on the next line. The keys may be null, and then only the first part is
// written.
void FallbackLogger::LogException(const std::string& name, const std::string& message, const ErrorKeys* keys) {
  std::string text = name + " : " + message;
  if (keys) {
    for (const auto& [key, value] : *keys) text += "\n" + key + "=" + value;
  }
  platform::EngineLog::LogException("AssetBundleException", text);
}

void FallbackLogger::LogError(const std::string& message) {
  platform::EngineLog::LogError(message);
}

void FallbackLogger::LogWarning(const std::string& message) {
  platform::EngineLog::LogWarning(message);
}

void FallbackLogger::LogWarningAdhoc(const std::string& message) {
  platform::EngineLog::LogWarning(message);
}

void FallbackLogger::LogAdhoc(const std::string& message) {
  platform::EngineLog::Log(message);
}

void FallbackLogger::LogEditor(const std::string& message) {
  platform::EngineLog::Log(message);
}

void FallbackLogger::RecordKey(const std::string& key, const std::string& value) {
  platform::EngineLog::Log(key + " : " + value);
}

void FallbackLogger::SendAnalyticsEvent(const std::string& bundleName, const std::string& source, bool success,
                                        std::int32_t numTries) {
  platform::EngineLog::Log("bundle=" + bundleName + ", source=" + source + ", success=" + (success ? "True" : "False") +
                           ", numTries=" + std::to_string(numTries));
}

// Logs the message together with the reason it is not shown, so the text is not lost.
void FallbackLogger::TryShowMessageOnScreen(const std::string& message) {
  platform::EngineLog::Log("Could not show on screen - [" + message + "] as using fallback logger");
}

void AssetBundleLogger::LogException(const std::string& name, const std::string& message, const ErrorKeys* keys) {
  ErrorReporting::RecordException(name, message, keys);
}

void AssetBundleLogger::LogError(const std::string& message) {
  platform::EngineLog::LogError(message);
}

void AssetBundleLogger::SendErrorEvent(const std::string& name, const std::string& message, const std::string& tag,
                                       const ErrorKeys* keys) {
  QVAnalyticsHelper::SendErrorEvent(name, message, tag, keys);
}

// Ordinary warnings go to error reporting here, while LogWarningAdhoc writes to the local engine
// log.
void AssetBundleLogger::LogWarning(const std::string& message) {
  ErrorReporting::RecordLog(message);
}

void AssetBundleLogger::LogWarningAdhoc(const std::string& message) {
  platform::EngineLog::LogWarning(message);
}

void AssetBundleLogger::LogAdhoc(const std::string& message) {
  platform::EngineLog::Log(message);
}

void AssetBundleLogger::LogEditor(const std::string& message) {
  platform::EngineLog::Log(message);
}

void AssetBundleLogger::RecordKey(const std::string& key, const std::string& value) {
  ErrorReporting::RecordKey(key, value);
}

void AssetBundleLogger::SendAnalyticsEvent(const std::string& bundleName, const std::string& source, bool success,
                                           std::int32_t numTries) {
  QVAnalyticsHelper::SendAssetBundleEvent(bundleName, source, success, numTries);
}

std::shared_ptr<AssetBundleLoggerWrapper> AssetBundleLoggerWrapper::CreateFallback() {
  return std::make_shared<AssetBundleLoggerWrapper>(std::make_shared<FallbackLogger>());
}

// Without a current engine the time is 0.0, so a message can be built outside a running engine as
// well. At time 12.5 the message "x" becomes "(12.500) [AssetBundleService] x". The snprintf call
// limits the number to the 32-byte buffer.
std::string AssetBundleLoggerWrapper::Prefixed(const std::string& message) {
  const platform::Engine* engine = platform::Engine::Current();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.3f", engine ? engine->clock().time() : 0.0);
  return std::string("(") + seconds + ") [AssetBundleService] " + message;
}

// With sendToAnalytics set, one call makes two reports: the exception first, then an error event
// with the same name, message and keys and an empty tag. No prefix is added, so the name and
// message reach both unchanged.
void AssetBundleLoggerWrapper::LogException(const std::string& name, const std::string& message, const ErrorKeys* keys,
                                            bool sendToAnalytics) {
  _assetBundleLogger->LogException(name, message, keys);
  if (sendToAnalytics) _assetBundleLogger->SendErrorEvent(name, message, {}, keys);
}

void AssetBundleLoggerWrapper::LogError(const std::string& message) {
  _assetBundleLogger->LogError(Prefixed(message));
}

void AssetBundleLoggerWrapper::LogWarning(const std::string& message) {
  _assetBundleLogger->LogWarning(Prefixed(message));
}

void AssetBundleLoggerWrapper::SendErrorEvent(const std::string& name, const std::string& message,
                                              const ErrorKeys* keys) {
  _assetBundleLogger->SendErrorEvent(name, message, {}, keys);
}

void AssetBundleLoggerWrapper::RecordKey(const std::string& key, const std::string& value) {
  _assetBundleLogger->RecordKey(key, value);
}

void AssetBundleLoggerWrapper::SendAnalyticsEvent(const std::string& bundleName, const std::string& source,
                                                  bool success, std::int32_t numTries) {
  _assetBundleLogger->SendAnalyticsEvent(bundleName, source, success, numTries);
}

// Each call makes a new logger, so two default configurations do not share one.
AssetBundleServiceConfig AssetBundleServiceConfig::Default() {
  return AssetBundleServiceConfig{std::make_shared<FallbackLogger>()};
}

}  // namespace ashvale
