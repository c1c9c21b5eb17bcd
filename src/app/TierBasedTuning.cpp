/*
 * Identifies the device's CPU, GPU and memory, scores each through TierBasedTuningUtility and
 * keeps the results in one shared instance. Instance creates that object and runs Initialise,
 * which stores the matches, then the fine scores, then the coarse tiers derived from them, and
 * finally records the raw names and the memory size with ErrorReporting. LogValues only prints
 * what is stored.
 */
#include "app/TierBasedTuning.h"

#include <exception>
#include <optional>

#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "net/Logger.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

constexpr std::string_view kHardwareTag = "Hardware";

// The search resumes at the cut because erase moves the following text there. A match formed
// across the cut stays: "aabb" without "ab" gives "ab". The text to remove must not be empty,
// since it would be found again without end.
std::string RemoveAll(std::string text, std::string_view what) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

std::string Trim(const std::string& text) {
  constexpr const char* kWhite = " \t\n\r\v\f";
  const std::size_t first = text.find_first_not_of(kWhite);
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhite);
  return text.substr(first, last - first + 1);
}

platform::ApplicationInfo EngineApplicationInfo() {
  platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->application() : platform::ApplicationInfo{};
}

}  // namespace

TierBasedTuning& TierBasedTuning::Instance() {
  // The pointer is set before Initialise runs, so a call to Instance from inside it would get this
  // object instead of creating another. There is no lock here.
  if (!_instance) {
    _instance = std::make_unique<TierBasedTuning>();
    _instance->Initialise();
  }
  return *_instance;
}

Logger& TierBasedTuning::Log() {
  if (!_log) _log = &Logger::Factory::Create<TierBasedTuning>();
  return *_log;
}

void TierBasedTuning::Initialise() {
  Log();
  const platform::ApplicationInfo application = EngineApplicationInfo();
  const std::string cpuName = GetCpuInfo();
  const std::string& gpuName = application.graphicsDeviceName;
  const int memory = application.systemMemorySizeMB;

  const MatchingResult cpu =
      TierBasedTuningUtility::TryGetScoreWithBestMatchingName(cpuName, TierBasedTuningReference::CPUScores());
  const MatchingResult gpu =
      TierBasedTuningUtility::TryGetScoreWithBestMatchingName(gpuName, TierBasedTuningReference::GPUScores());
  int memoryScore = 0;
  (void)TierBasedTuningUtility::TryGetMemoryScore(memory, memoryScore);

  // The match details are kept next to the scores, so LogValues can show which table name a score
  // came from.
  DeviceInfo = Info{cpu, gpu, std::to_string(memory)};
  // The fine scores must be stored first, because CreateCoarseScore takes its input from
  // FineScore.
  CreateFineScore(cpu.ComponentScore, gpu.ComponentScore, memoryScore);
  CreateCoarseScore();

  ErrorReporting::RecordKey("CPU", cpuName);
  ErrorReporting::RecordKey("GPU", gpuName);
  ErrorReporting::RecordKey("Memory MB", TextFormat::Format("{0}", memory));
}

std::string TierBasedTuning::GetCpuInfo() {
  const platform::ApplicationInfo application = EngineApplicationInfo();
  std::string name = application.processorType;
  // Declared outside the try block so that the reader can still be closed after a failed read; it
  // stays empty when opening throws.
  std::optional<platform::AndroidFileReader> reader;
  try {
    reader.emplace(platform::AndroidBridge::OpenCpuInfo());
    bool found = false;
    while (std::optional<std::string> line = reader->ReadLine()) {
      // The tag may stand anywhere in the line, its case counts, and the first such line wins.
      if (line->find(kHardwareTag) == std::string::npos) continue;
      // "Hardware\t: Kirin 970" becomes "Kirin970": spaces, tag and colon are removed, and Trim
      // then drops the tab, which the first step leaves. The table holds "Kirin 970", so the exact
      // lookup misses and the nearest-name search decides.
      name = Trim(RemoveAll(RemoveAll(RemoveAll(*line, " "), kHardwareTag), ":"));
      Log().Info("Found Android CPU");
      found = true;
      break;
    }
    if (!found) Log().Info("Could not find CPU");
  } catch (const std::exception& error) {
    Log().Info("Exception during finding CPU");
    platform::EngineLog::LogException(error);
  }
  // Closing has its own handler, so a failure here is logged and the name already found is kept.
  if (reader) {
    try {
      reader->Close();
    } catch (const std::exception& error) {
      platform::EngineLog::LogException(error);
    }
  }
  // This tests the final name, whether it came from the engine or from the file.
  if (name == "Unknown") {
    Log().Info("Could not find CPU");
    name = application.deviceName;
  }
  return name;
}

void TierBasedTuning::CreateFineScore(int cpu, int gpu, int memory) {
  FineScore = FineScores{cpu, gpu, memory};
}

// Called before CreateFineScore, this would grade the initial zeros and give Destitute three
// times.
void TierBasedTuning::CreateCoarseScore() {
  CoarseScore = CoarseScores{TierBasedTuningUtility::GetCoarseGrading(FineScore.CPU),
                             TierBasedTuningUtility::GetCoarseGrading(FineScore.GPU),
                             TierBasedTuningUtility::GetCoarseGrading(FineScore.Memory)};
}

void TierBasedTuning::LogValues() {
  Log().Info("Info: {0}", FormatText(DeviceInfo));
  Log().Info("Coarse: {0}", FormatText(CoarseScore));
  Log().Info("Fine: {0}", FormatText(FineScore));
}

std::string FormatText(const TierBasedTuning::Info& info) {
  return TextFormat::Format("Memory reported: {0}\n CPU match: {1}\nGPU match: {2}", info.Memory,
                            FormatText(info.CPUMatched), FormatText(info.GPUMatched));
}

std::string FormatText(const TierBasedTuning::FineScores& scores) {
  return TextFormat::Format("{0}: {1}, {2}: {3}, {4}: {5}", "CPU", scores.CPU, "GPU", scores.GPU, "Memory",
                            scores.Memory);
}

std::string FormatText(const TierBasedTuning::CoarseScores& scores) {
  return TextFormat::Format("{0}: {1}, {2}: {3}, {4}: {5}", "CPU", FormatText(scores.CPU), "GPU",
                            FormatText(scores.GPU), "Memory", FormatText(scores.Memory));
}

}  // namespace ashvale
