#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/remote/NkAuthType.h"

namespace ashvale {

class SyncData_Cloud : public QVSyncObject {
 public:
  enum Keys : int {
    IsActive = 0,
    PendingFiles = 1,
    Backend = 2,
    AuthType = 3,
    AuthToken = 4,
    LastAuthType = 5,
    LastAuthToken = 6,
    FailedFiles = 7,
    FacebookId = 8,
    AppleId = 9,
    AVRG18172 = 10,
    CustomId = 11,
    FirstLinkPending = 12,
  };
};

// The local state of cloud save: the file "CloudState", which never leaves the device. It holds the
// sign-in credentials, so none of its texts is ever written to a log or a report.
class SaveData_Cloud : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "CloudState";
  // The engine preference that held the player id of the first cloud-state version.
  static constexpr const char* kChinaPlayerIdPreference = "CHINA_PLAYER_ID";

  SaveData_Cloud() = default;
  explicit SaveData_Cloud(const QVSyncObject& syncData) { SaveData_Cloud::Import(syncData); }

  // No binary form: both only write an error line.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Excluded; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // A file without AuthType comes from the first version: it is upgraded to a custom sign-in with the
  // stored player id on the "NAKAMA" back end.
  void Import(const QVSyncObject& syncData) override;

  bool IsUniqueId(NkAuthType type, const std::string& id) const;
  // Records the first account id seen for Facebook, Apple or Custom; never overwrites one.
  void SetUniqueId(NkAuthType type, const std::string& id);

  bool IsActive = false;
  std::set<std::string> PendingFiles;
  std::optional<std::string> Backend;
  NkAuthType AuthType = NkAuthType::None;
  std::optional<std::string> AuthToken;
  NkAuthType LastAuthType = NkAuthType::None;
  std::optional<std::string> LastAuthToken;
  std::set<std::string> FailedFiles;
  std::optional<std::string> FacebookId, AppleId, CustomId;
  bool AVRG18172 = false;
  // Stored with IsActive while a first link runs: a relaunch then links again (with the check for
  // a remote save) instead of relinking, whose upload would overwrite a remote save nobody chose.
  // Written only when set, so files of earlier versions read the same.
  bool FirstLinkPending = false;

 private:
  std::optional<std::string>* IdSlot(NkAuthType type);
};

// The name of a sign-in type ("Facebook", ...).
const char* NkAuthTypeName(NkAuthType type);

}  // namespace ashvale
