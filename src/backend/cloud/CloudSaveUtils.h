#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/QVSyncObject.h"

namespace ashvale {

// The decoding of downloaded save-file texts: the current JSON form, Base64 of gzip-compressed JSON
// (recognised by its first bytes 1F 8B), and Base64 of an older binary save file (read by the save
// engine). What does not decode is absent; the reason goes to cloud save's error channel. Every
// record and every inflated text is bounded, so a hostile answer cannot exhaust memory.
class CloudSaveUtils {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // A record text longer than this is refused; so is a gzip stream that inflates past kMaxInflatedBytes.
  static constexpr std::size_t kMaxRecordBytes = std::size_t{8} << 20;
  static constexpr std::size_t kMaxInflatedBytes = std::size_t{16} << 20;
  // The longest file id installed.
  static constexpr std::size_t kMaxFileIdLength = 128;

  // The files of the oldest layout's "save_data", split by form.
  struct CloudSaveSplitData {
    std::map<std::string, Bytes> dataBinary;
    std::map<std::string, QVSyncObject> dataSyncObject;
  };

  // What a downloaded key is to the install.
  enum class RemoteKey {
    SaveFile,      // a save file: installed
    RemoteRecord,  // "save_metadata", "InitializationRecord": the remote store's own, never installed
    LocalOnly,     // a file that never comes from elsewhere (the binary-migration marker): skipped
    Refused,       // "CloudState", a path or a name no save file has: the whole install is refused
  };
  static RemoteKey ClassifyKey(std::string_view key);

  static std::optional<Bytes> TryConvertFromBase64(std::string_view text);
  // Only a JSON object becomes a sync object.
  static std::optional<QVSyncObject> TryConvertFromJson(std::string_view text);
  static std::optional<QVSyncObject> ConvertCompressedFileToSyncObject(const std::string& fileId,
                                                                       std::string_view base64);
  // Empty texts are skipped; one entry that does not decode (or a gzip JSON that does not read) fails
  // the whole split, reported with the key "filename".
  static std::optional<CloudSaveSplitData> SplitMigratedData(const std::map<std::string, std::string>& data);
};

}  // namespace ashvale
