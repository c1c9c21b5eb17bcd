#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"

namespace ashvale {

// A component of test scenes: loads a list of scenes in turn and shows how long each load took.
class PerfTest_LoadScene final : public platform::Component {
 public:
  PerfTest_LoadScene() : Component(platform::Ticks::Update) {}

  // Requests the next scene (the on-screen button).
  void GoToNextScene() { _goToNextScene = true; }
  // The name with every "perftest_" removed.
  static std::string GetShortSceneName(std::string_view longName);

  // Set in the scene.
  std::vector<std::string> _sceneList;
  // The read-outs: "Time to load <scene>:", "<ms> ms" and the next scene on the button.
  std::string _textStopwatchLabel;
  std::string _textStopwatch;
  std::string _textButton;

  int SceneIndex() const { return _sceneIndex; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void UpdateButtonText();
  void UpdateStopwatchText(const std::string& sceneName, double ms);

  int _sceneIndex = -1;
  bool _goToNextScene = false;
  bool _didLoadNextScene = false;
  std::chrono::steady_clock::time_point _stopwatchStart;
};

}  // namespace ashvale
