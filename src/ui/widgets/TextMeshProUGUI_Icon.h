#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/InlineIcon.h"

namespace ashvale {

// Keeps an inline icon in front of (Left) or behind (Right) a rich-text label's text: after the
// frame's updates a text that changed and lacks the icon's tag gets it once.
class TextMeshProUGUI_Icon final : public platform::Component {
 public:
  enum class IconAlignment { Left = 0, Right = 1 };

  TextMeshProUGUI_Icon(platform::TextLabel* tmpText, InlineIcon icon, IconAlignment alignment)
      : platform::Component(platform::Ticks::LateUpdate), _tmpText(tmpText), _icon(icon), _alignment(alignment) {}

  const std::string& InlineString() const { return _inlineString; }

 protected:
  void Awake() override { _inlineString = GetInlineIconString(_icon); }
  void LateUpdate() override;

 private:
  platform::Handle<platform::TextLabel> _tmpText;
  InlineIcon _icon;
  IconAlignment _alignment;
  std::string _cachedString;
  std::string _inlineString;
};

}  // namespace ashvale
