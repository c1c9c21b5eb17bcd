/*
 * Plain records for the reference tables: scores per device model, scores per component name and
 * scores per memory size. The two model types share their scores through a base class, while the
 * heuristic records stand alone and are grouped by a collection.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// Reference scores of one device model.
class ATierBasedTuningData {
 public:
  // Virtual, so a model record can be deleted through a pointer to the base.
  virtual ~ATierBasedTuningData() = default;

  int GPUScore = 0;
  int CPUScore = 0;
  int MemoryScore = 0;

 protected:
  // Protected constructors leave creation to the derived types.
  ATierBasedTuningData() = default;
  // The order is GPU, CPU, memory. All three are int, so swapped arguments would still compile.
  ATierBasedTuningData(int gpuScore, int cpuScore, int memoryScore)
      : GPUScore(gpuScore), CPUScore(cpuScore), MemoryScore(memoryScore) {}
};

class TierBasedTuningDataIOS final : public ATierBasedTuningData {
 public:
  TierBasedTuningDataIOS() = default;
  TierBasedTuningDataIOS(std::string modelId, int gpuScore, int cpuScore, int memoryScore)
      : ATierBasedTuningData(gpuScore, cpuScore, memoryScore), ModelId(std::move(modelId)) {}

  std::string ModelId;
};

class TierBasedTuningDataAndroid final : public ATierBasedTuningData {
 public:
  TierBasedTuningDataAndroid() = default;
  TierBasedTuningDataAndroid(std::string modelId, int gpuScore, int cpuScore, int memoryScore)
      : ATierBasedTuningData(gpuScore, cpuScore, memoryScore), ModelId(std::move(modelId)) {}

  std::string ModelId;
};

// The score of one CPU or GPU name.
struct TierBasedTuningDataHeuristic {
  std::string Name;
  int Score = 0;
};

// The score of a memory size from that size upwards.
struct TierBasedTuningDataMemoryHeuristic {
  // The size itself belongs to the step: a row of 4096 covers exactly 4096 MB too.
  int SizeInMB = 0;
  int Score = 0;
};

struct TierBasedTuningHeuristicCollection {
  std::vector<TierBasedTuningDataHeuristic> CPUHeuristics;
  std::vector<TierBasedTuningDataHeuristic> GPUHeuristics;
  std::vector<TierBasedTuningDataMemoryHeuristic> MemoryHeuristics;
};

}  // namespace ashvale
