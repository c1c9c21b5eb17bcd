#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ashvale {

// A button's link to a fixed web page, with an optional UI analytics event.
class OpenUrlHandler final : public platform::Component {
 public:
  OpenUrlHandler() : Component(platform::Ticks::None) {}

  // Sends the UI event (screen Parent, button Target) when both are set, then opens Url in the
  // system browser when it is set.
  void OpenUrl();

  std::string Parent;
  std::string Target;
  std::string Url;
};

}  // namespace ashvale
