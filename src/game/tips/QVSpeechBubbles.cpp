#include "game/tips/QVSpeechBubbles.h"

#include "platform/engine/GameObject.h"

namespace ashvale {

void QVGoalSpeechBubble::SetInfo(const std::string& objectTemplateName, int count) {
  if (platform::UISprite* icon = m_objectIcon.Get()) icon->SetSpriteName(objectTemplateName);
  if (platform::UILabel* label = m_countLabel.Get()) label->SetText(std::to_string(count));
}

void QVGenericSpeechBubble::SetInfo(const std::string& iconSpriteName, const std::string& text,
                                    const std::string& info) {
  if (platform::UISprite* icon = m_icon.Get()) icon->SetSpriteName(iconSpriteName);
  if (platform::UILabel* label = m_textLabel.Get()) label->SetText(text);
  if (platform::UILabel* label = m_infoLabel.Get()) {
    label->gameObject().SetActive(!info.empty());
    label->SetText(info);
  }
}

}  // namespace ashvale
