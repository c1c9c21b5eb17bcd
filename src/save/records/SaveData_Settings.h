#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class SyncData_Settings : public QVSyncObject {
 public:
  enum Keys : int {
    Sound = 0,
    Music = 1,
    Tutorial = 2,
    ChildMode = 3,
    Performance = 4,
    TapConfirm = 5,
    CampAutonomy = 6,
    PlayerName = 7,
    RvChaliceWatchCount = 8,
    RvChaliveWatchTime = 9,
    RvDragonSleepWatchCount = 10,
    RvDragonSleepWatchTime = 11,
    IsPeppeEnabled = 12,
    PreferDragonMerge = 13,
  };
};

// The player's game settings and rewarded-video counters: the file "_Settings".
class SaveData_Settings : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "_Settings";
  static constexpr std::int32_t Format = 8;

  SaveData_Settings() = default;
  explicit SaveData_Settings(const QVSyncObject& syncData) { SaveData_Settings::Import(syncData); }

  void Write(QVBinaryWriter& w) const override;
  // Versions 1 to 8; an older file keeps performance 1, tap-confirm off and camp autonomy on.
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  // Keys 0 to 6 and 8 to 13; the player name is not stored.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  bool m_soundOn = false;
  bool m_musicOn = false;
  bool m_tutorialOn = false;
  bool m_noPurchaseModeOn = false;
  float m_performanceVsBatteryRatio = 0.0f;
  bool m_tapConfirmOn = false;
  bool m_campAutonomyOn = false;
  std::string m_playerName;
  std::int32_t m_rvChaliceWatchCount = 0;
  std::int64_t m_rvChaliceWatchTime = 0;  // a UTC file time
  std::int32_t m_rvDragonSleepWatchCount = 0;
  std::int64_t m_rvDragonSleepWatchTime = 0;  // a UTC file time
  bool m_isPeppeEnabled = false;
  bool m_preferDragonMerge = false;
};

class SyncData_Tutorial : public QVSyncObject {
 public:
  enum Keys : int { TipsShown = 0 };
};

// The ids of the tutorial tips the player has seen: the file "Tutorial".
class SaveData_Tutorial : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "Tutorial";
  static constexpr std::int32_t Format = 1;
  static constexpr const char* SaveFileNameStart = "Tutorial";
  static constexpr const char* SaveFileName = "Tutorial.txt";
  static constexpr const char* TempSaveFileName = "Tutorial_TEMP.txt";
  static constexpr const char* BackupSaveFileName = "Tutorial_BACKUP.txt";

  SaveData_Tutorial() = default;
  explicit SaveData_Tutorial(const QVSyncObject& syncData) { SaveData_Tutorial::Import(syncData); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::vector<std::string>> m_tipsShownBefore;
};

// An older record of four currency amounts and caps, stored under the member names of its keys.
class SaveData_Wallet : public IBinarySerialization, public ISyncObject {
 public:
  SaveData_Wallet() = default;
  explicit SaveData_Wallet(const QVSyncObject& syncData) { SaveData_Wallet::Import(syncData); }

  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::int32_t m_emblems = 0, m_premium = 0, m_stone = 0, m_energy = 0;
  std::int32_t m_cap_emblems = 0, m_cap_stone = 0, m_cap_premium = 0, m_cap_energy = 0;
};

}  // namespace ashvale
