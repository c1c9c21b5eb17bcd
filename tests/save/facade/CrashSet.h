#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "save/ISyncObject.h"

namespace ashvale::facade_test {

// The files of one level-like save set of the crash test, all written with the same generation.
inline constexpr std::array<const char*, 6> kCrashSetFiles = {"_playerData", "_Settings",       "Tutorial",
                                                              "Level_Crash", "Level_Crash_stats", "_homeStats"};

// A record holding the generation under key 0 and filler text under key 1.
class GenerationRecord : public ISyncObject {
 public:
  GenerationRecord(std::string fileId, std::int32_t generation, std::string filler)
      : m_fileId(std::move(fileId)), m_generation(generation), m_filler(std::move(filler)) {}

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return m_fileId; }
  QVSyncObject Export() const override {
    QVSyncObject object;
    object.SetValue(0, m_generation);
    object.SetValue(1, m_filler);
    return object;
  }
  void Import(const QVSyncObject& syncData) override { m_generation = syncData.GetInt(0); }

 private:
  std::string m_fileId;
  std::int32_t m_generation;
  std::string m_filler;
};

}  // namespace ashvale::facade_test
