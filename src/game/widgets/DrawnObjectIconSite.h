#pragma once

#include <functional>
#include <utility>

#include "board/BoardSite.h"
#include "platform/engine/Engine.h"

namespace ashvale {

// Where the icons of both widget generations make the board objects they show, kept with the
// engine the icons live in: the game root installs its current site (the board being played, else
// the game's context off any board) on its engine; a test installs a site of its board on its own.
// Without one the icons of that engine make objects with the defaults.
class DrawnObjectIconSite {
 public:
  using Provider = std::function<BoardSite()>;

  static void Install(platform::Engine& engine, Provider provider) {
    engine.Extension<DrawnObjectIconSite>().m_provider = std::move(provider);
  }
  // The site of an icon made in that engine.
  static BoardSite Of(platform::Engine& engine) {
    const Provider& provider = engine.Extension<DrawnObjectIconSite>().m_provider;
    return provider ? provider() : BoardSite();
  }

 private:
  Provider m_provider;
};

}  // namespace ashvale
