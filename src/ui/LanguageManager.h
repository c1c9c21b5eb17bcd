#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The game's side of the localisation runtime.
class LanguageManager {
 public:
  // Marks the runtime as initialised and selects the start-up language: the saved language (the
  // first scene stores Simplified Chinese at every start), Simplified Chinese when none is saved or
  // the saved one is unknown. Terms are looked up in Simplified Chinese in this edition whatever
  // language is selected.
  static void Initialize(platform::Engine& engine);
};

}  // namespace ashvale
