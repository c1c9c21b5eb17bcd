/*
 * Fills the widgets of the guide's two speech bubbles with the values passed in. Each widget is
 * reached through a handle and skipped when that yields nothing, so a bubble lacking one part
 * still updates the others. Showing, hiding and timing the bubbles is left to the caller.
 */
#include "game/tips/QVSpeechBubbles.h"

#include "board/DrawnObject.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void QVGoalSpeechBubble::SetInfo(const std::string& objectTemplateName, int count) {
  if (Component_NGUI_DrawnObjectIcon* holder = m_icon.Get()) {
    DrawnObject::IconOptionsDescription options;
    options.container = &holder->gameObject();
    options.removeParticleSystems = true;
    options.renderQueueModifier = RenderQueueModifierID::FRONT;
    options.changeSortingLayer = true;
    options.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ;
    // When no icon can be created for the name, the holder is cleared, so the previous goal's icon
    // does not stay beside the new count.
    if (DrawnObject* icon =
            DrawnObject::CreateIcon_ForNGUI(DrawnObjectIconSite::Of(engine()), objectTemplateName, options))
      holder->AttachDrawnObject(*icon, false, RenderQueueModifierID::FRONT);
    else
      holder->ClearDrawnObject();
  }
  if (platform::UILabel* label = m_countLabel.Get()) label->SetText(std::to_string(count));
}

void QVGenericSpeechBubble::SetInfo(const std::string& iconSpriteName, const std::string& text,
                                    const std::string& info) {
  if (platform::UISprite* icon = m_icon.Get()) icon->SetSpriteName(iconSpriteName);
  if (platform::UILabel* label = m_textLabel.Get()) label->SetText(text);
  if (platform::UILabel* label = m_infoLabel.Get()) {
    // Set both ways on each call, because the same bubble is reused: an info line hidden by an
    // empty text returns with the next non-empty one.
    label->gameObject().SetActive(!info.empty());
    label->SetText(info);
  }
}

}  // namespace ashvale
