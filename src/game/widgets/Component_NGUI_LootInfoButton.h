#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class MatchObjectDefinition;

// The older toolkit's button that tells what an object may give: its header is the object's name
// and its body the object's formatted loot information; without such information the button's
// object is hidden. Main thread only.
class Component_NGUI_LootInfoButton final : public platform::Component {
 public:
  // The object's loot information as the button shows it; empty: none.
  using Formatter = std::function<std::string(const MatchObjectDefinition&)>;

  Component_NGUI_LootInfoButton() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> m_header;
  platform::Handle<platform::UILabel> m_body;
  // Unset: the object's tap loot with its odds (LootInfo).
  Formatter FormatLootInfo;

  void SetObject(const MatchObjectDefinition& def);
};

}  // namespace ashvale
