#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "core/RijndaelConverter.h"
#include "services/analytics/sdk/SdkSettings.h"

namespace ashvale {

class Logger;

// The event SDK's persistent map of text keys to text values: one encrypted line of compact JSON in
// a file under the persistent data path, next to a signature file (the upper-case MD5 of salt + JSON
// + salt, encrypted the same way). Missing, damaged or edited files load as an empty store.
// A write goes to temporary files that are then renamed over the old ones, so a kill at any point
// leaves the old store or the new one. Every operation holds the store's lock.
class DictionaryFile {
 public:
  // F = persistent data path + "/" + file name; the signature file is F + ".signature" when its name
  // is empty; an empty salt becomes the MD5 of the file name. Loads at once.
  DictionaryFile(const SdkFileCipher& cipher, const std::string& fileName, const std::string& signatureFileName,
                 const std::string& salt);

  bool HasKey(const std::string& key) const;
  void PutData(const std::string& key, const std::string& value, bool write);
  void SetString(const std::string& key, const std::string& value, bool write) { PutData(key, value, write); }
  void SetInt(const std::string& key, std::int32_t value, bool write);
  void SetLong(const std::string& key, std::int64_t value, bool write);
  void SetFloat(const std::string& key, float value, bool write);
  void SetBool(const std::string& key, bool value, bool write);

  // The default for an absent key; a stored text the typed getter cannot parse raises
  // std::invalid_argument.
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
  std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const;
  float GetFloat(const std::string& key, float defaultValue) const;
  bool GetBool(const std::string& key, bool defaultValue) const;

  // Removes the key when present and always writes.
  void Remove(const std::string& key);
  void Load();
  void Write();

  const std::string& FilePath() const { return m_filePath; }
  const std::string& SignaturePath() const { return m_fileSignaturePath; }

 private:
  struct ReadOutcome {
    std::map<std::string, std::string> data;
    std::optional<std::string> readError;  // a file could not be read or a line is damaged
    bool valid = false;                    // read and signed correctly
  };

  ReadOutcome ReadPair(const std::string& dataPath, const std::string& signaturePath) const;
  std::optional<std::string> Lookup(const std::string& key) const;
  void WriteLocked();

  std::string m_filePath;
  std::string m_fileSalt;
  std::string m_fileSignaturePath;
  std::map<std::string, std::string> m_dataDict;
  std::optional<RijndaelConverter> m_converter;  // none when the key or IV is unusable
  mutable std::mutex m_lock;
  Logger& m_logger;
};

}  // namespace ashvale
