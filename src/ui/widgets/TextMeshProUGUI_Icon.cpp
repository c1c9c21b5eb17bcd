/*
 * Builds a sprite tag from an icon's name and adds it to a label's text in LateUpdate.
 */
#include "ui/widgets/TextMeshProUGUI_Icon.h"

#include "core/EnumUtils.h"

namespace ashvale {

std::string GetInlineIconString(InlineIcon icon) {
  const std::string name = EnumUtils::ToString(std::optional<InlineIcon>(icon)).value_or(std::string());
  return "<sprite name=" + name + ">";
}

void TextMeshProUGUI_Icon::LateUpdate() {
  platform::TextLabel* label = _tmpText.Get();
  if (!label || _icon == InlineIcon::Undefined) return;
  const std::string& text = label->text();
  // The cached text is the quick test for an unchanged label; the search keeps a text that already
  // carries the tag from getting a second one.
  if (text == _cachedString || text.find(_inlineString) != std::string::npos) return;
  std::string updated = _alignment == IconAlignment::Right ? text + " " + _inlineString : _inlineString + " " + text;
  _cachedString = updated;
  label->SetText(std::move(updated));
}

}  // namespace ashvale
