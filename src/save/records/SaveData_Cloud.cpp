/*
 * Keeps the device's cloud sign-in state and converts it to and from a sync object. Import takes
 * one of two paths: a file with an AuthType key is read field by field, and one without it is
 * rebuilt from a player id held by the engine. IsUniqueId and SetUniqueId both reach the Facebook,
 * Apple and Custom ids through IdSlot, so they agree on which types have an id. Binary reading and
 * writing change nothing and just log an error.
 */
#include "save/records/SaveData_Cloud.h"

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

using CK = SyncData_Cloud;

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<SaveData_Cloud>();
  return logger;
}

// The cloud-save log.
Logger& CloudSaveLog() {
  static Logger& logger = Logger::Factory::Create("QVCloudSave");
  return logger;
}

// Turns the stored list into a set, so repeated file names collapse into one and the stored order
// is lost.
std::set<std::string> ReadSet(const QVSyncObject& data, int key) {
  const std::vector<std::string> list = QVSyncUtils::TryDeserializeList<std::string>(data, key);
  return {list.begin(), list.end()};
}

}  // namespace

// Import casts stored numbers to this type unchecked, so a value outside the enumerators can
// arrive; it leaves the switch and gets "Unknown".
const char* NkAuthTypeName(NkAuthType type) {
  switch (type) {
    case NkAuthType::None:
      return "None";
    case NkAuthType::Facebook:
      return "Facebook";
    case NkAuthType::Custom:
      return "Custom";
    case NkAuthType::Apple:
      return "Apple";
    case NkAuthType::Device:
      return "Device";
  }
  return "Unknown";
}

void SaveData_Cloud::Write(QVBinaryWriter&) const {
  CloudSaveLog().Error("SaveData_Cloud tried to write binary data");
}

void SaveData_Cloud::Read(QVBinaryReader&) {
  CloudSaveLog().Error("SaveData_Cloud tried to read binary data");
}

QVSyncObject SaveData_Cloud::Export() const {
  SyncData_Cloud data;
  data.SetValue(CK::AuthType, QVSyncValue(static_cast<std::int32_t>(AuthType)));
  data.SetValue(CK::AuthToken, QVSyncValue(AuthToken));
  data.SetValue(CK::LastAuthType, QVSyncValue(static_cast<std::int32_t>(LastAuthType)));
  data.SetValue(CK::LastAuthToken, QVSyncValue(LastAuthToken));
  data.SetValue(CK::Backend, QVSyncValue(Backend));
  data.SetValue(CK::IsActive, QVSyncValue(IsActive));
  data.SetValue(CK::PendingFiles, QVSyncUtils::SerializeList(PendingFiles));
  data.SetValue(CK::FailedFiles, QVSyncUtils::SerializeList(FailedFiles));
  data.SetValue(CK::FacebookId, QVSyncValue(FacebookId));
  data.SetValue(CK::AppleId, QVSyncValue(AppleId));
  data.SetValue(CK::CustomId, QVSyncValue(CustomId));
  data.SetValue(CK::AVRG18172, QVSyncValue(AVRG18172));
  // The missing key stands for false, which is how Import reads it.
  if (FirstLinkPending) data.SetValue(CK::FirstLinkPending, QVSyncValue(true));
  return data;
}

void SaveData_Cloud::Import(const QVSyncObject& syncData) {
  // Export writes AuthType every time, so once the record has been saved this path is not taken
  // again. The pending and failed files, the Facebook and Apple ids and the other flags are left
  // as they were.
  if (!syncData.ContainsKey(CK::AuthType)) {
    Log().Info("[SaveData_Cloud] Detected upgrade from 6.7.x");
    IsActive = syncData.GetBool(CK::IsActive);
    AuthType = NkAuthType::Custom;
    LastAuthType = NkAuthType::Custom;
    // With no engine the id stays empty and the upgrade still completes.
    platform::Engine* engine = platform::Engine::Current();
    // The last China id is kept in the credentials; an older install kept it in the preferences.
    std::string id = engine ? engine->credentials().GetString(kChinaPlayerIdPreference, "") : std::string();
    if (id.empty() && engine) id = engine->preferences().GetString(kChinaPlayerIdPreference, "");
    // An empty id is stored as a set but empty text. IsUniqueId and SetUniqueId treat that as
    // vacant, so the first real Custom id can still be recorded.
    AuthToken = id;
    LastAuthToken = id;
    CustomId = id;
    Backend = "NAKAMA";
    // The id is the sign-in credential: only whether there is one is logged.
    Log().Info("[SaveData_Cloud] Loaded with custom id {0}", id.empty() ? "(none)" : "(set)");
    // Reading on would replace the values just set with whatever the getters return for missing
    // keys.
    return;
  }
  IsActive = syncData.GetBool(CK::IsActive);
  PendingFiles = ReadSet(syncData, CK::PendingFiles);
  Backend = syncData.GetString(CK::Backend);
  AuthType = static_cast<NkAuthType>(syncData.GetInt(CK::AuthType));
  AuthToken = syncData.GetString(CK::AuthToken);
  LastAuthType = static_cast<NkAuthType>(syncData.GetInt(CK::LastAuthType));
  LastAuthToken = syncData.GetString(CK::LastAuthToken);
  FailedFiles = ReadSet(syncData, CK::FailedFiles);
  FacebookId = syncData.GetString(CK::FacebookId);
  AppleId = syncData.GetString(CK::AppleId);
  AVRG18172 = syncData.GetBool(CK::AVRG18172);
  CustomId = syncData.GetString(CK::CustomId);
  FirstLinkPending = syncData.ContainsKey(CK::FirstLinkPending) && syncData.GetBool(CK::FirstLinkPending);
}

// Returns a pointer into this record, or null for a type that keeps no account id, such as Device
// or None.
std::optional<std::string>* SaveData_Cloud::IdSlot(NkAuthType type) {
  switch (type) {
    case NkAuthType::Facebook:
      return &FacebookId;
    case NkAuthType::Apple:
      return &AppleId;
    case NkAuthType::Custom:
      return &CustomId;
    default:
      return nullptr;
  }
}

// Tells whether the id fits what is recorded: true for a vacant slot or an equal id. With "a"
// recorded, "a" gives true and "b" gives false; an empty id or a type without a slot gives false.
bool SaveData_Cloud::IsUniqueId(NkAuthType type, const std::string& id) const {
  if (id.empty()) return false;
  // The cast exists to reuse the non-const lookup; the slot is merely read here.
  const std::optional<std::string>* slot = const_cast<SaveData_Cloud*>(this)->IdSlot(type);
  if (!slot) return false;
  if (!*slot || (*slot)->empty()) return true;
  return **slot == id;
}

void SaveData_Cloud::SetUniqueId(NkAuthType type, const std::string& id) {
  std::optional<std::string>* slot = IdSlot(type);
  if (!slot) {
    CloudSaveLog().Error("Unsupported auth type={0}", NkAuthTypeName(type));
    return;
  }
  // With "a" recorded, a call with "b" changes nothing and reports nothing, so a caller that must
  // notice the difference asks IsUniqueId.
  if (!*slot || (*slot)->empty()) *slot = id;
}

}  // namespace ashvale
