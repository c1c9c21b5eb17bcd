#pragma once

#include <functional>
#include <utility>

#include "board/BoardSite.h"
#include "core/ContextSlot.h"

namespace ashvale {

// Where the icons of both widget generations make the board objects they show: the game root
// installs its current site (the board being played, else the game's context off any board); tests
// own a site of their board for their life. Without one the icons make objects with the defaults.
// The site read is the one of the game context in use, else the process one (which the root adopts).
class DrawnObjectIconSite {
 public:
  using Provider = std::function<BoardSite()>;

  DrawnObjectIconSite() = default;
  explicit DrawnObjectIconSite(Provider provider) : m_provider(std::move(provider)) {}

  static void Install(Provider provider) {
    ContextSlot<DrawnObjectIconSite>::Current().m_provider = std::move(provider);
  }
  static BoardSite Current() {
    const Provider& provider = ContextSlot<DrawnObjectIconSite>::Current().m_provider;
    return provider ? provider() : BoardSite();
  }

 private:
  Provider m_provider;
};

}  // namespace ashvale
