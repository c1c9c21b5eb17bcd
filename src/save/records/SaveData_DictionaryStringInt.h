#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

class Logger;

// Key numbers of the text-to-integer map record's sync object.
class SyncData_DictionaryStringInt : public QVSyncObject {
 public:
  SyncData_DictionaryStringInt() = default;
  SyncData_DictionaryStringInt(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Keys = 0, Values = 1 };
};

// A map from text to int32 nested in other records (the fly-by shop offers' item counts). It is
// stored as two position-matched lists, the keys under Keys and the values under Values.
class SaveData_DictionaryStringInt : public ISyncObject {
 public:
  SaveData_DictionaryStringInt() = default;
  explicit SaveData_DictionaryStringInt(const QVSyncObject& syncData) {
    SaveData_DictionaryStringInt::Import(syncData);
  }

  // The working lists of the last import, position by position.
  std::vector<std::string> Keys;
  std::vector<std::int32_t> Values;
  // The live content, in insertion order.
  UberDictionary<std::string, std::int32_t> Dictionary;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The keys and values of Dictionary in its order.
  QVSyncObject Export() const override;
  // Reads both lists; when their counts differ it logs the mismatch and leaves Dictionary as it was,
  // otherwise Dictionary becomes the pairs, a repeated key logged and taking the later value.
  void Import(const QVSyncObject& syncData) override;

  static Logger& _log();
};

}  // namespace ashvale
