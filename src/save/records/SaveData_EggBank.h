#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// The eggs collected in the egg bank, by template name, in collection order. The egg bank feature
// owns the list; until it is in the game the list lives here and is what the egg bank file fills
// and writes back.
class EggBankEggs {
 public:
  static constexpr std::size_t MaxEggs = 6;

  static std::vector<std::string>& CollectedEggs();

  // Whether a name is a template of the object definitions; installed once the definitions are
  // loaded. Without one every name counts as a template.
  using TemplateCheck = std::function<bool(const std::string& name)>;
  static void SetTemplateCheck(TemplateCheck check);
  static bool IsTemplate(const std::string& name);

  // Clears the list and takes, of the first six names, those that are templates; more than six
  // names are logged as an error, and every name left out is logged.
  static void LoadEggsFromSaveData(const std::vector<std::string>& names);

 private:
  static TemplateCheck& InstalledCheck();
};

class SyncData_EggBank : public QVSyncObject {
 public:
  SyncData_EggBank() = default;
  SyncData_EggBank(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { CollectedEggs = 0 };
};

// The file "EggBank": no fields of its own; export reads the collected eggs and import fills them.
class SaveData_EggBank : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "EggBank";

  SaveData_EggBank() = default;
  explicit SaveData_EggBank(const QVSyncObject& syncData) { SaveData_EggBank::Import(syncData); }
  explicit SaveData_EggBank(QVBinaryReader& r) { SaveData_EggBank::Read(r); }

  static SaveData_EggBank GetSaveDataObject() { return {}; }

  // No version number: an int32 count, then the egg names.
  void Write(QVBinaryWriter& w) const override;
  // The names go through LoadEggsFromSaveData (the six-egg limit and the template check).
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  // Key 0 always, empty when there are no eggs.
  QVSyncObject Export() const override;
  // The same rules as the legacy reader: a cloud copy is outside data.
  void Import(const QVSyncObject& syncData) override;
};

}  // namespace ashvale
