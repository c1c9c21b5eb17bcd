/*
 * Builds the progress widget and changes it on request: it has no update tick, so it shows
 * whatever its callers last pushed. The ship sets the icon when the widget appears, then sends the
 * button state and the counts each frame. The icon and the check mark share one spot, and the
 * methods switch between them so that one replaces the other. Quest data, the hand-over, sounds
 * and icon creation come from services shared by the widgets of a game context, and each service
 * may be absent.
 */
#include "features/daily/Component_NGUI_DailyQuest_Progress.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/DrawnObject.h"
#include "core/ContextSlot.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
Component_NGUI_DailyQuest_Progress::Services& Store() {
  return ContextSlot<Component_NGUI_DailyQuest_Progress::Services>::Current();
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

platform::GameObject& ToolkitChild(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return *child;
}

}  // namespace

void Component_NGUI_DailyQuest_Progress::InstallServices(Services services) { Store() = std::move(services); }
const Component_NGUI_DailyQuest_Progress::Services& Component_NGUI_DailyQuest_Progress::InstalledServices() {
  return Store();
}

// An installed localiser takes precedence over the game's own localisation table.
std::string Component_NGUI_DailyQuest_Progress::Text(const std::string& term) const {
  return Store().localise ? Store().localise(term) : ScriptLocalization::Get(term);
}

// Replaces the icon for the item. A completed quest gets the check mark instead, whatever the
// item.
void Component_NGUI_DailyQuest_Progress::SetItemIcon(const std::string& itemId) {
  if (Store().questCompleted && Store().questCompleted()) {
    ShowCheckmarkIcon();
    return;
  }
  platform::GameObject* holder = itemIcon.Get();
  if (!holder) return;
  holder->SetActive(true);
  // The old icon goes first, so two never overlap in the holder. If no new one can be created, the
  // holder stays empty.
  if (DrawnObject* old = requestedItemIcon.Get()) engine().Destroy(&old->gameObject());
  requestedItemIcon = {};
  DrawnObject* icon = Store().createIcon ? Store().createIcon(itemId, *holder) : nullptr;
  if (icon) {
    requestedItemIcon = icon;
    // Inactive children are included here and below, so a part of the icon that is switched on
    // later has the same sorting order and no collider either.
    for (platform::SpriteRenderer* sprite :
         icon->gameObject().GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes))
      sprite->SetSortingOrder(1);
    // The icon is a real board object; with its colliders off it cannot be hit in place of what
    // lies around the widget.
    for (platform::Collider2D* collider :
         icon->gameObject().GetComponentsInChildren<platform::Collider2D>(platform::IncludeInactive::Yes))
      collider->SetEnabled(false);
  }
  SetActive(doneCheckmark, false);
}

// Safe to repeat, as SetProgress does each frame at full count: the handle is empty after the
// first call. The icon is destroyed, not hidden, so getting it back takes SetItemIcon.
void Component_NGUI_DailyQuest_Progress::ShowCheckmarkIcon() {
  if (DrawnObject* icon = requestedItemIcon.Get()) engine().Destroy(&icon->gameObject());
  requestedItemIcon = {};
  SetActive(itemIcon, false);
  SetActive(doneCheckmark, true);
}

void Component_NGUI_DailyQuest_Progress::SetProgress(std::int32_t current, std::int32_t requested) {
  if (platform::UILabel* label = progressLabel.Get()) {
    // Equal counts mean complete, and the finished text replaces the numbers.
    if (current == requested) {
      label->SetText(Text("Script/Daily_Quest_Complete"));
    } else {
      label->SetText(std::to_string(current) + "/" + std::to_string(requested));
    }
  }
  // Kept apart from the label, so the check mark appears even when there is no label.
  if (current == requested) ShowCheckmarkIcon();
  if (platform::UISprite* fill = progressSprite.Get()) {
    // The division is done in doubles, as integers would give 0 until the end. With 1 of 3 and a
    // full width of 200, the share of 66.67 is floored to 66. A request of 0 gives an empty fill
    // instead of a division by zero.
    const double share = requested > 0 ? static_cast<double>(current) / static_cast<double>(requested) : 0.0;
    fill->SetWidth(static_cast<int>(std::floor(share * static_cast<double>(initialProgressFillWidth))));
  }
}

// The number on the button is what a tap would hand over now, not the progress; it is refreshed
// only while the button shows.
void Component_NGUI_DailyQuest_Progress::ToggleGiveButton(bool isShown) {
  SetActive(giveNowButton, isShown);
  if (!isShown) return;
  if (platform::UILabel* pips = pipCount.Get())
    pips->SetText(std::to_string(Store().giveCount ? Store().giveCount() : 0));
}

void Component_NGUI_DailyQuest_Progress::OnClickGiveNow() {
  if (Store().giveNow) Store().giveNow();
  if (Store().playSound) Store().playSound("SFX_Vavu_TapGiveButton");
}

// Leaves the fill as it is. A later SetProgress overwrites the label set here, so callers use one
// or the other.
void Component_NGUI_DailyQuest_Progress::ShowCompletedState() {
  ShowCheckmarkIcon();
  SetActive(giveNowButton, false);
  if (platform::UILabel* label = progressLabel.Get()) label->SetText(Text("Script/Daily_Quest_Complete"));
}

// Differs from the completed state in the label's text alone.
void Component_NGUI_DailyQuest_Progress::ShowCollectState() {
  ShowCheckmarkIcon();
  SetActive(giveNowButton, false);
  if (platform::UILabel* label = progressLabel.Get()) label->SetText(Text("Script/Cloud_Isle_Collect_Rewards_Tooltip"));
}

void Component_NGUI_DailyQuest_Progress::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& go) {
    auto* widget = go.AddComponent<Component_NGUI_DailyQuest_Progress>();
    auto* background = go.AddComponent<platform::UISprite>();
    background->SetDimensions(240, 90);
    // Same position as the check mark below, since only one of the two is meant to be seen.
    widget->itemIcon = &ToolkitChild(go, "itemIcon", -80.0f, 0.0f);
    platform::GameObject& check = ToolkitChild(go, "doneCheckmark", -80.0f, 0.0f);
    check.AddComponent<platform::UISprite>()->SetDimensions(40, 40);
    check.SetActive(false);
    widget->doneCheckmark = &check;
    platform::GameObject& fill = ToolkitChild(go, "progressSprite", 20.0f, -25.0f);
    auto* fillSprite = fill.AddComponent<platform::UISprite>();
    // Starts at full width. SetProgress scales from the same field, so the two must not drift
    // apart.
    fillSprite->SetDimensions(widget->initialProgressFillWidth, 16);
    widget->progressSprite = fillSprite;
    auto* label = ToolkitChild(go, "progressLabel", 20.0f, 10.0f).AddComponent<platform::UILabel>();
    label->SetDimensions(160, 40);
    widget->progressLabel = label;
    platform::GameObject& button = ToolkitChild(go, "giveNowButton", 0.0f, -80.0f);
    button.AddComponent<platform::UISprite>()->SetDimensions(160, 60);
    platform::UIToolkit::AddWidgetCollider(button);
    // The raw pointer is sound because the button is a child of the object that holds the widget.
    button.AddComponent<platform::UIButton>()->onClick().AddListener([widget] { widget->OnClickGiveNow(); });
    // A child of the button, so the number hides and shows with it.
    auto* pips = ToolkitChild(button, "pipCount", 60.0f, 20.0f).AddComponent<platform::UILabel>();
    pips->SetDimensions(40, 40);
    widget->pipCount = pips;
    // Hidden until ToggleGiveButton asks for it.
    button.SetActive(false);
    widget->giveNowButton = &button;
  });
}

}  // namespace ashvale
