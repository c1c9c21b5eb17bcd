#pragma once

#include <functional>
#include <utility>

#include "board/BoardSite.h"

namespace ashvale {

// Where the icons of both widget generations make the board objects they show: the game root
// installs its current site (the board being played, else the game's context off any board); tests
// install the site of their board. Without one the icons make objects with the defaults.
class DrawnObjectIconSite {
 public:
  using Provider = std::function<BoardSite()>;

  static void Install(Provider provider) { s_provider = std::move(provider); }
  static void Reset() { s_provider = nullptr; }
  static BoardSite Current() { return s_provider ? s_provider() : BoardSite(); }

 private:
  static inline Provider s_provider;
};

}  // namespace ashvale
