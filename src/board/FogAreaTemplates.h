#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

struct BoardContext;

// The templates of the fog areas' objects: a drawn object of the template's definition (from the
// context's definitions) with a fog area (Component_FogArea) on the same scene object. A template the
// engine has already is kept.
class FogAreaTemplates {
 public:
  static void RegisterFor(platform::Engine& engine, const BoardContext& context);
};

}  // namespace ashvale
