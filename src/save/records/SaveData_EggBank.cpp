#include "save/records/SaveData_EggBank.h"

#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"
#include "save/QVSyncUtils.h"
#include "save/records/PlayerDataLegacyRecords.h"

namespace ashvale {

std::vector<std::string>& EggBankEggs::CollectedEggs() {
  static std::vector<std::string> eggs;
  return eggs;
}

EggBankEggs::TemplateCheck& EggBankEggs::InstalledCheck() {
  static TemplateCheck check;
  return check;
}

void EggBankEggs::SetTemplateCheck(TemplateCheck check) {
  InstalledCheck() = std::move(check);
}

bool EggBankEggs::IsTemplate(const std::string& name) {
  const TemplateCheck& check = InstalledCheck();
  return !check || check(name);
}

void EggBankEggs::LoadEggsFromSaveData(const std::vector<std::string>& names) {
  std::vector<std::string>& eggs = CollectedEggs();
  eggs.clear();
  if (names.size() > MaxEggs) {
    const std::string message = "The egg bank save holds " + std::to_string(names.size()) + " eggs; only the first " +
                                std::to_string(MaxEggs) + " are kept";
    ErrorReporting::RecordException("EggBankOverfull", message);
  }
  for (std::size_t i = 0; i < names.size() && i < MaxEggs; ++i) {
    if (IsTemplate(names[i])) {
      eggs.push_back(names[i]);
    } else {
      platform::EngineLog::LogError("The egg bank save holds an egg that is no object template, left out: " + names[i]);
    }
  }
}

void SaveData_EggBank::Write(QVBinaryWriter& w) const {
  const std::vector<std::string>& eggs = EggBankEggs::CollectedEggs();
  w.WriteCount(eggs.size());
  for (const std::string& egg : eggs) w.Write(egg);
}

void SaveData_EggBank::Read(QVBinaryReader& r) {
  EggBankEggs::LoadEggsFromSaveData(PlayerDataLegacyRecords::ReadStrings(r));
}

QVSyncObject SaveData_EggBank::Export() const {
  SyncData_EggBank data;
  data.SetValue(SyncData_EggBank::CollectedEggs, QVSyncUtils::SerializeList(EggBankEggs::CollectedEggs()));
  return data;
}

void SaveData_EggBank::Import(const QVSyncObject& syncData) {
  EggBankEggs::LoadEggsFromSaveData(QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_EggBank::CollectedEggs));
}

}  // namespace ashvale
