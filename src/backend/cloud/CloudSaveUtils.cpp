/*
 * Sorts downloaded keys and decodes downloaded save texts, first from Base64 to bytes, then, if
 * the bytes are gzip, through a bounded inflate to JSON. The two public converters at the end
 * share these steps but treat older binary files differently: one has the save engine read them,
 * the other hands the raw bytes back. Failure travels up as an empty optional, and parser
 * exceptions stop in TryConvertFromJson.
 */
#include "backend/cloud/CloudSaveUtils.h"

#include <span>

#include "backend/cloud/QVCloudSaveLogging.h"
#include "core/Base64.h"
#include "save/QVSyncJson.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Cloud.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {
namespace {

using L = QVCloudSaveLogging;

bool IsFileNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

CloudSaveUtils::RemoteKey CloudSaveUtils::ClassifyKey(std::string_view key) {
  // The named keys must be matched before the character test, because "save_metadata" consists of
  // permitted characters and would otherwise pass as a save file.
  if (key == "save_metadata" || key == "InitializationRecord") return RemoteKey::RemoteRecord;
  if (key == QVSyncManagerSQLite::kMigrationMarkerFile) return RemoteKey::LocalOnly;
  if (key == SaveData_Cloud::ID) return RemoteKey::Refused;
  // Save-file ids are plain names of letters, digits, "_" and "-" (record ids and level ids).
  if (key.empty() || key.size() > kMaxFileIdLength) return RemoteKey::Refused;
  // Dots and slashes are not permitted characters, so a key such as "../x" is refused and cannot
  // name a path.
  for (const char c : key)
    if (!IsFileNameCharacter(c)) return RemoteKey::Refused;
  return RemoteKey::SaveFile;
}

std::optional<CloudSaveUtils::Bytes> CloudSaveUtils::TryConvertFromBase64(std::string_view text) {
  // The limit applies to the encoded text: 8 MiB of Base64 yields at most 6 MiB of bytes.
  if (text.size() > kMaxRecordBytes) {
    L::LogError("[CloudSaveUtils] The Base64 text is too long");
    return std::nullopt;
  }
  CodecResult<Bytes> decoded = Base64::Decode(text);
  if (!decoded) {
    L::LogError("[CloudSaveUtils] Not Base64: " + decoded.Error().message);
    return std::nullopt;
  }
  return std::move(decoded).Value();
}

std::optional<QVSyncObject> CloudSaveUtils::TryConvertFromJson(std::string_view text) {
  if (text.size() > kMaxInflatedBytes) return std::nullopt;
  try {
    // The text is read once to check that its root is a map and again to build the object; the
    // catch covers both.
    if (!QVSyncJson::Read(text).IsMap()) {
      L::LogError("[CloudSaveUtils] The text is not a JSON object");
      return std::nullopt;
    }
    return QVSyncObject(text);
  } catch (const std::exception& error) {
    L::LogError(std::string("[CloudSaveUtils] The JSON does not read: ") + error.what());
    return std::nullopt;
  }
}

std::optional<QVSyncObject> CloudSaveUtils::ConvertCompressedFileToSyncObject(const std::string& fileId,
                                                                              std::string_view base64) {
  const std::optional<Bytes> bytes = TryConvertFromBase64(base64);
  if (!bytes) return std::nullopt;
  // Once the gzip mark is seen, a failed inflate or parse ends the conversion; the bytes are not
  // tried as a binary file.
  if (QVSaveLoad::IsGZipped(*bytes)) {
    const std::optional<std::string> text = QVSaveLoad::Decompress(*bytes, kMaxInflatedBytes);
    if (!text) return std::nullopt;
    return TryConvertFromJson(*text);
  }
  return QVSaveLoad::DeserializeBinaryFileIntoSyncObject(fileId, *bytes);
}

std::optional<CloudSaveUtils::CloudSaveSplitData> CloudSaveUtils::SplitMigratedData(
    const std::map<std::string, std::string>& data) {
  CloudSaveSplitData split;
  for (const auto& [fileId, text] : data) {
    if (text.empty()) continue;
    std::optional<Bytes> bytes = TryConvertFromBase64(text);
    std::optional<QVSyncObject> json;
    if (bytes && QVSaveLoad::IsGZipped(*bytes)) {
      if (const std::optional<std::string> inflated = QVSaveLoad::Decompress(*bytes, kMaxInflatedBytes))
        json = TryConvertFromJson(*inflated);
      // Dropping the bytes sends a broken gzip entry to the same failure branch as bad Base64.
      // Without this, its compressed bytes would land in dataBinary as if they were an older save.
      if (!json) bytes.reset();
    }
    if (!bytes) {
      L::LogException("Failed to convert or decompress or deserialize downloaded file", ErrorKeys{{"filename", fileId}});
      // Entries already split are discarded too, so a caller gets either the complete set or
      // nothing.
      return std::nullopt;
    }
    if (json) {
      split.dataSyncObject.emplace(fileId, std::move(*json));
    } else {
      split.dataBinary.emplace(fileId, std::move(*bytes));
    }
  }
  return split;
}

}  // namespace ashvale
