#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;

// The guide's goal bubble: a goal object's icon and a count.
class QVGoalSpeechBubble final : public platform::Component {
 public:
  QVGoalSpeechBubble() : platform::Component(platform::Ticks::None) {}

  platform::Handle<Component_NGUI_DrawnObjectIcon> m_icon;
  platform::Handle<platform::UILabel> m_countLabel;

  // The icon holder shows the object of that template (no particles, drawn in front on the
  // toolkit's sorting layer, its sort orders collapsed into depth); the label the count.
  void SetInfo(const std::string& objectTemplateName, int count);
};

// The guide's generic bubble: an icon, a text and an info line that shows only when not empty.
class QVGenericSpeechBubble final : public platform::Component {
 public:
  QVGenericSpeechBubble() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UISprite> m_icon;
  platform::Handle<platform::UILabel> m_textLabel;
  platform::Handle<platform::UILabel> m_infoLabel;

  void SetInfo(const std::string& iconSpriteName, const std::string& text, const std::string& info);
};

}  // namespace ashvale
