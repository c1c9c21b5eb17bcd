#pragma once

#include <functional>
#include <string>

namespace ashvale {

// What the game loader and the level flow ask of the attribution deep links, which live in a
// feature library above the game. Left empty, no deep link arrives and a level load tells nobody.
struct DeepLinkHooks {
  // Whether a deep link waits for the first load.
  std::function<bool()> isReceived;
  // The level the first load opens in place of the one given.
  std::function<std::string(const std::string& currentLevelId)> load;
  // Each finished level load, and after it each finished load of a home area.
  std::function<void()> levelLoaded;
  std::function<void()> enteredCamp;
};

}  // namespace ashvale
