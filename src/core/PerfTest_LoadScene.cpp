/*
 * Steps through a list of scenes and times each load. One Update starts the stopwatch and requests
 * the load; the next Update reports the elapsed time. Two flags carry a request and a pending
 * report from one Update to the other, and the button text names the scene that comes next.
 */
#include "core/PerfTest_LoadScene.h"

#include "core/TextFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

std::string PerfTest_LoadScene::GetShortSceneName(std::string_view longName) {
  constexpr std::string_view kPrefix = "perftest_";
  std::string name(longName);
  // The search resumes at the erased position, so back-to-back prefixes go too:
  // "perftest_perftest_a" gives "a".
  for (std::size_t at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix, at)) {
    name.erase(at, kPrefix.size());
  }
  return name;
}

void PerfTest_LoadScene::Start() {
  _textStopwatchLabel.clear();
  _textStopwatch.clear();
  UpdateButtonText();
}

void PerfTest_LoadScene::Update() {
  // The report comes before any new request, while _sceneIndex still points at the scene that was
  // loaded; advancing first would put the time under the wrong name.
  if (_didLoadNextScene) {
    _didLoadNextScene = false;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _stopwatchStart).count();
    platform::EngineLog::Log("  >> scene load time: " + TextFormat::ToText(ms));
    UpdateStopwatchText(_sceneList[static_cast<std::size_t>(_sceneIndex)], ms);
    UpdateButtonText();
  }
  if (!_goToNextScene) return;
  _goToNextScene = false;
  if (_sceneList.empty()) {
    platform::EngineLog::LogError("PerfTest_LoadScene: no scenes to load");
    return;
  }
  // The index starts at -1, so the first request loads entry 0. With three scenes the order is 0,
  // 1, 2, 0.
  _sceneIndex = _sceneIndex + 1 >= static_cast<int>(_sceneList.size()) ? 0 : _sceneIndex + 1;
  const std::string& scene = _sceneList[static_cast<std::size_t>(_sceneIndex)];
  platform::EngineLog::Log("Loading scene: " + scene);
  // Started ahead of the LoadScene call so that work done inside the call is counted.
  _stopwatchStart = std::chrono::steady_clock::now();
  engine().LoadScene(scene);
  _didLoadNextScene = true;
}

void PerfTest_LoadScene::UpdateButtonText() {
  if (_sceneList.empty()) {
    _textButton.clear();
    return;
  }
  const std::size_t next = static_cast<std::size_t>(_sceneIndex + 1) % _sceneList.size();
  _textButton = GetShortSceneName(_sceneList[next]);
}

void PerfTest_LoadScene::UpdateStopwatchText(const std::string& sceneName, double ms) {
  _textStopwatchLabel = TextFormat::Format("Time to load {0}:", GetShortSceneName(sceneName));
  _textStopwatch = TextFormat::Format("{0} ms", ms);
}

}  // namespace ashvale
