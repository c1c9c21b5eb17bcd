/*
 * Draws one tier's reward icon and count, and switches its tick and highlight objects on and off.
 * The completed and highlighted states are not stored separately: the query methods read them back
 * from the active flags of those two objects. Widgets are reached through handles, and a missing
 * one makes its step do nothing. A click is passed on to the callback the owning dialog has set,
 * if there is one.
 */
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"

#include "board/BoardSceneUtils.h"
#include "board/DrawnObject.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

DrawnObject::IconOptionsDescription Component_NGUI_LiveEvent_RewardDisc::IconOptions() {
  DrawnObject::IconOptionsDescription options;
  options.anchorToBottomOfBounds = false;
  options.removeParticleSystems = true;
  options.renderQueueModifier = RenderQueueModifierID::BACK;
  options.changeSortingLayer = true;
  options.sortOrderRemapType = GlobalsSceneUtils::SortOrderTransferTypeID::CollapseToZ;
  return options;
}

void Component_NGUI_LiveEvent_RewardDisc::SetRewardIcon(const std::string& rewardId, std::int32_t count) {
  // An empty id or a failed draw skips the icon but not the count below, so the two parts stay
  // independent.
  if (Component_NGUI_DrawnObjectIcon* icon = rewardIcon.Get(); icon && !rewardId.empty()) {
    if (DrawnObject* object = icon->DrawObject(rewardId, false, IconOptions())) {
      BoardSceneUtils::RemoveShadows(*object);
      icon->SetEnabled(true);
    } else {
      platform::EngineLog::LogWarning("[LiveEventDialog] The reward " + rewardId + " cannot be shown");
    }
  }
  if (platform::UILabel* label = countLabel.Get()) {
    // A count of 1 or less hides the label and leaves its old text in place; a count of 5 shows it
    // reading "5".
    label->gameObject().SetActive(count > 1);
    if (count > 1) label->SetText(std::to_string(count));
  }
}

void Component_NGUI_LiveEvent_RewardDisc::ShowCompleted() {
  if (platform::GameObject* tick = tickImage.Get()) tick->SetActive(true);
}

void Component_NGUI_LiveEvent_RewardDisc::ShowUncompleted() {
  if (platform::GameObject* tick = tickImage.Get()) tick->SetActive(false);
}

void Component_NGUI_LiveEvent_RewardDisc::Highlight() {
  if (platform::GameObject* light = highlight.Get()) light->SetActive(true);
}

void Component_NGUI_LiveEvent_RewardDisc::RemoveHighlight() {
  if (platform::GameObject* light = highlight.Get()) light->SetActive(false);
}

void Component_NGUI_LiveEvent_RewardDisc::OnClick() {
  if (clickCallback) clickCallback(this);
}

bool Component_NGUI_LiveEvent_RewardDisc::IsCompleted() const {
  // Without a tick object the tier reads as not completed, even after ShowCompleted.
  const platform::GameObject* tick = tickImage.Get();
  return tick && tick->activeSelf();
}

bool Component_NGUI_LiveEvent_RewardDisc::IsHighlighted() const {
  const platform::GameObject* light = highlight.Get();
  return light && light->activeSelf();
}

}  // namespace ashvale
