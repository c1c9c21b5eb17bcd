#pragma once

#include <memory>
#include <string>

#include "app/TierBasedTuningUtility.h"

namespace ashvale {

class Logger;

// Grades the device once per process: the CPU, GPU and memory are scored against the built-in
// reference tables (exactly or by the nearest name) and each score is turned into a coarse tier.
class TierBasedTuning {
 public:
  static constexpr int SCORE_IF_UNKNOWN = TierBasedTuningUtility::SCORE_IF_UNKNOWN;

  struct Info {
    MatchingResult CPUMatched;
    MatchingResult GPUMatched;
    std::string Memory;  // the system memory in megabytes as a decimal number
  };
  struct FineScores {
    int CPU = 0;
    int GPU = 0;
    int Memory = 0;
  };
  struct CoarseScores {
    CoarseTier CPU = CoarseTier::Destitute;
    CoarseTier GPU = CoarseTier::Destitute;
    CoarseTier Memory = CoarseTier::Destitute;
  };

  // The process's instance, created and initialised on the first read. Main thread only.
  static TierBasedTuning& Instance();

  TierBasedTuning() = default;

  // Measures the device through the engine (graphics device, system memory, processor type and
  // device name) and the CPU name of "/proc/cpuinfo", and grades it.
  void Initialise();
  // The "Hardware" entry of "/proc/cpuinfo" without blanks; the engine's processor type when there
  // is none or the file cannot be read; the device name when that gives "Unknown".
  std::string GetCpuInfo();
  void CreateFineScore(int cpu, int gpu, int memory);
  void CreateCoarseScore();
  // Info lines "Info: ...", "Coarse: ..." and "Fine: ..." on this class's logger.
  void LogValues();

  FineScores FineScore;
  CoarseScores CoarseScore;
  Info DeviceInfo;

 private:
  Logger& Log();

  Logger* _log = nullptr;
  static inline std::unique_ptr<TierBasedTuning> _instance;
};

// "Memory reported: 4096\n CPU match: ...\nGPU match: ...".
std::string FormatText(const TierBasedTuning::Info& info);
// "CPU: 137, GPU: 118, Memory: 80".
std::string FormatText(const TierBasedTuning::FineScores& scores);
// "CPU: Ultra, GPU: Ultra, Memory: High".
std::string FormatText(const TierBasedTuning::CoarseScores& scores);

}  // namespace ashvale
