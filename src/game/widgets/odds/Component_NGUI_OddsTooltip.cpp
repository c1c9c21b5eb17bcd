/*
 * Fills the tooltip through the helpers shared with the engine-UI version, and looks after its own
 * closing. Start adds the scrim, Update watches for a tap outside, and OnDestroy removes the
 * scrim.
 */
#include "game/widgets/odds/Component_NGUI_OddsTooltip.h"

#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/ScreenBackdrop.h"
#include "ui/widgets/fitting/ApplyScreenSize.h"

namespace ashvale {

void Component_NGUI_OddsTooltipItem::SetData(float value_Probability, const MatchObjectDefinition* value_Reward) {
  OddsTooltipRows::Fill(Probability.Get(), Label.Get(), COLOR_MAP, value_Probability, value_Reward);
}

void Component_NGUI_OddsTooltip::SetGuaranteedReward(const std::string& value) {
  if (platform::UILabel* label = GuaranteedReward.Get()) label->SetText(value);
}

void Component_NGUI_OddsTooltip::SetItemCount(const std::string& value) {
  if (platform::UILabel* label = ItemsLabel.Get()) label->SetText(OddsTooltipRows::ItemCountText(value));
}

void Component_NGUI_OddsTooltip::SetItems(std::span<const LootInfoItem> value) {
  platform::GameObject* container = ItemContainer.Get();
  if (!container) {
    // Without a container the fault is logged and no rows are made; the label setters work
    // regardless.
    Logger::Factory::Create<Component_NGUI_OddsTooltip>().Error("The odds tooltip has no item container");
    return;
  }
  OddsTooltipRows::LayOut<Component_NGUI_OddsTooltipItem>(engine(), *container, ItemPrefab, ItemHeight, value);
}

void Component_NGUI_OddsTooltip::Start() {
  _justCreated = true;
  platform::Transform* parent = transform().parent();
  if (!parent) return;
  // The scrim is added under the tooltip's parent, which makes it a sibling. A tap on it therefore
  // fails the child test in Update and closes the tooltip, and OnDestroy has to remove it
  // explicitly.
  platform::GameObject* scrim =
      platform::UIToolkit::AddChild(parent->gameObject(), ScreenBackdrop::SCREEN_BACKDROP_PREFAB_NAME);
  if (!scrim) return;
  _screenBackdrop = scrim;
  scrim->AddComponent<ApplyScreenSize>()->Scale = {2.0f, 2.0f};
  if (auto* widget = scrim->GetComponent<platform::UIWidget>()) {
    widget->SetDepth(kScrimDepth);
    widget->SetAlpha(kScrimAlpha);
  }
}

void Component_NGUI_OddsTooltip::Update() {
  // Returning before the hooks are read means a press still reported as new in the first frame
  // cannot close the tooltip.
  if (_justCreated) {
    _justCreated = false;
    return;
  }
  const UIGameHooks& hooks = UIGameHooks::Of(GameHooks);
  if (!hooks.MainActionJustPressed()) return;
  platform::GameObject* touched = hooks.NGUI_TouchedObject();
  // A press that touched no object leaves the tooltip open, as does one on the tooltip or anything
  // below it.
  if (!touched || touched == &gameObject() || touched->transform().IsChildOf(transform())) return;
  engine().Destroy(&gameObject());
}

void Component_NGUI_OddsTooltip::OnDestroy() {
  // The handle is empty if Start found no parent or could not make the scrim.
  if (platform::GameObject* scrim = _screenBackdrop.Get()) engine().Destroy(scrim);
  _screenBackdrop = nullptr;
}

}  // namespace ashvale
