#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class IPersistencyService;

class SyncData_Experiment : public QVSyncObject {
 public:
  enum Keys : int { Id = 0, Variant = 1, Variables = 2, FullNameToVariant = 3 };
};

// One experiment as assigned: its id, variant, variables and full-name-to-variant pairs. The two
// maps are stored as JSON texts.
class SaveData_Experiment : public ISyncObject {
 public:
  SaveData_Experiment() = default;
  explicit SaveData_Experiment(const QVSyncObject& syncData) { SaveData_Experiment::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // A malformed map text fails with the JSON reader's error.
  void Import(const QVSyncObject& syncData) override;

  // The variable's text converted, or the default when the name is empty or missing or the text
  // does not convert.
  std::string GetStringOrDefault(const std::string& name, const std::string& defaultValue) const;
  bool GetBoolOrDefault(const std::string& name, bool defaultValue) const;
  std::int32_t GetIntOrDefault(const std::string& name, std::int32_t defaultValue) const;
  float GetFloatOrDefault(const std::string& name, float defaultValue) const;
  bool IsActive(bool defaultValue) const { return GetBoolOrDefault("active", defaultValue); }

  nlohmann::json ToJson() const;
  static SaveData_Experiment FromJson(const nlohmann::json& json);

  std::optional<std::string> Id;
  std::optional<std::string> Variant;
  std::map<std::string, std::string> Variables;
  std::map<std::string, std::string> FullNameToVariant;

 private:
  const std::string* Find(const std::string& name) const;
};

class SyncData_ExperimentState : public QVSyncObject {
 public:
  enum Keys : int { BXID = 0, HasMigrated = 1, Attributes = 2 };
};

// What the experiment service fetched last: the file "ExperimentState". The experiments themselves
// are kept on the device only, in the preference "SaveData_ExperimentStateLocalCache".
class SaveData_ExperimentState : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr const char* ID = "ExperimentState";
  static constexpr const char* kPersistencyKey = "SaveData_ExperimentStateLocalCache";

  // The preference store may be none: the experiments are then neither cached nor read back.
  explicit SaveData_ExperimentState(IPersistencyService* preferences = nullptr) : m_preferences(preferences) {}
  SaveData_ExperimentState(const QVSyncObject& syncData, IPersistencyService* preferences)
      : m_preferences(preferences) {
    SaveData_ExperimentState::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  // Also writes the experiments to the preference cache (persisted later).
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}

  const SaveData_Experiment* GetExperiment(const std::string& id) const;

  std::optional<std::string> BXID;
  bool HasMigrated = false;
  nlohmann::json Attributes = nlohmann::json::object();
  std::map<std::string, SaveData_Experiment> Experiments;

 private:
  IPersistencyService* m_preferences;
};

// The map from experiment full name to variant: the file "Assignments".
class SaveData_Assignment : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr const char* ID = "Assignments";
  static constexpr std::int32_t Format = 0;

  SaveData_Assignment() = default;
  explicit SaveData_Assignment(const QVSyncObject& syncData) { SaveData_Assignment::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  void Write(QVBinaryWriter& w) const override { w.Write(Format); }
  void Read(QVBinaryReader& r) override { r.ReadInt32(); }

  const QVSyncObject& GetData() const { return _data; }
  std::optional<std::string> GetEntry(const std::string& fullName) const;
  void SetEntry(const std::string& fullName, const std::string& variant);

 private:
  QVSyncObject _data;  // text members in insertion order
};

}  // namespace ashvale
