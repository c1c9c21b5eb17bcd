/*
 * Draws the ship from the state of the daily quest, which it reads anew through the installed
 * services. Start sets the first looks without animation. After that, Update compares whether a
 * quest is open with whether the hull is drawn; a difference triggers the new looks and either the
 * spawn animation with its popups or the removal of the progress widget. While the two agree on an
 * open quest, Update feeds the progress widget and the dragon-power meter. Both hang under the
 * board's UI root, not under the ship, so the ship has to destroy them itself.
 */
#include "features/daily/Component_DailyQuest_Ship.h"

#include <utility>

#include "board/Board.h"
#include "board/Component_ProgressMeter.h"
#include "board/DeathReasonID.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/GlobalsSceneUtils.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/daily/DailyQuestManager.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
Component_DailyQuest_Ship::Services& Store() {
  return ContextSlot<Component_DailyQuest_Ship::Services>::Current();
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

platform::GameObject& Child(platform::GameObject& parent, const char* name, platform::Vector3 at = {}) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->transform().SetLocalPosition(at);
  return *child;
}

// An in-world widget of the template under the board's in-world UI root at the position, at the
// toolkit-to-world scale times the factor.
platform::GameObject* CreateInWorld(platform::Engine& engine, const char* templateName, Board* board,
                                    const platform::Vector3& at, float scaleFactor) {
  // Null without a board, for an unregistered template or when creation fails; CreatePopups then
  // leaves its handle empty.
  if (!board || !engine.HasTemplate(templateName)) return nullptr;
  platform::GameObject* widget = engine.InstantiateTemplate(templateName, &board->InWorldUIRoot().transform());
  if (!widget) return nullptr;
  const platform::Vector3 scale = Component_ProgressMeter::k_NGUItoWorldProgressMeterScale;
  // The factor applies to x and y alone; the depth keeps the toolkit scale.
  widget->transform().SetLocalScale({scale.x * scaleFactor, scale.y * scaleFactor, scale.z});
  widget->transform().SetPosition(at);
  // Starts hidden: Update switches it on once the quest's state calls for it.
  widget->SetActive(false);
  return widget;
}

}  // namespace

void Component_DailyQuest_Ship::InstallServices(Services services) { Store() = std::move(services); }
const Component_DailyQuest_Ship::Services& Component_DailyQuest_Ship::InstalledServices() { return Store(); }

// Null when no service is installed or when the service answers null; ApplyLooks and Update take
// both as no open quest.
DailyQuestManager* Component_DailyQuest_Ship::Manager() const { return Store().manager ? Store().manager() : nullptr; }

// The renderer's enabled flag doubles as the memory of what the ship last showed. Update relies on
// it to notice a quest opening or closing, so switch it through SetShipVisibility only.
bool Component_DailyQuest_Ship::IsHullVisible() const {
  const platform::SpriteRenderer* hull = shipRenderer.Get();
  return hull && hull->enabled();
}

// Hull, merchant and hit box change together, so a hidden ship leaves no collider behind to catch
// taps.
void Component_DailyQuest_Ship::SetShipVisibility(bool visible) {
  if (platform::SpriteRenderer* hull = shipRenderer.Get()) hull->SetEnabled(visible);
  SetActive(vavu, visible);
  if (platform::BoxCollider2D* collider = shipCollider.Get()) collider->SetEnabled(visible);
}

// An open quest need not be unlocked yet: the ship and the lit vortex follow HasQuest alone, while
// the marker also waits for the dragon power.
void Component_DailyQuest_Ship::ApplyLooks() {
  const DailyQuestManager* manager = Manager();
  const bool open = manager && manager->HasQuest();
  SetShipVisibility(open);
  SetActive(newQuestIndicator, manager && manager->ShouldShowNotLookedIndicator() && manager->IsUnlockedByDP());
  SetActive(vortexOff, !open);
  SetActive(vortexOn, open);
}

// Applying the looks here brings the hull in line with the quest before Update compares them, so a
// quest that is already open appears at full size without the spawn animation.
void Component_DailyQuest_Ship::Start() {
  ApplyLooks();
  for (const auto* vortex : {&vortexOff, &vortexOn})
    if (platform::GameObject* object = vortex->Get()) object->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  if (IsHullVisible()) CreatePopups();
}

// Each popup is guarded by its own handle, so a repeated call creates just what is missing. After
// a quest closes and another opens, that is the progress widget, since the meter is kept.
void Component_DailyQuest_Ship::CreatePopups() {
  DrawnObject* ship = drawnObject.Get();
  Board* board = ship ? ship->GetBoard() : nullptr;
  if (!ship || !board) return;
  const platform::Vector3 at = ship->Root().transform().position();
  if (!progressPopup) {
    // For a ship at (3, 2) the progress widget goes to (3, 3.5) at twice the toolkit scale, and
    // the meter below to (3, 2) at the plain scale.
    if (platform::GameObject* widget = CreateInWorld(engine(), Component_NGUI_DailyQuest_Progress::k_templateName, board,
                                                     {at.x, at.y + 1.5f, 0.0f}, 2.0f))
      progressPopup = widget->GetComponent<Component_NGUI_DailyQuest_Progress>();
  }
  if (!dpUnlockProgressBar) {
    if (platform::GameObject* meter = CreateInWorld(engine(), k_dpUnlockMeterTemplate, board, {at.x, at.y, 0.0f}, 1.0f)) {
      dpUnlockProgressBar = meter->GetComponent<Component_NGUI_DragonPowerUnlockMeter>();
      if (Component_NGUI_DragonPowerUnlockMeter* bar = dpUnlockProgressBar.Get()) {
        const DailyQuestManager* manager = Manager();
        bar->SetData(manager ? manager->GetDPThreshold() : 0);
      }
    }
  }
}

// The ship shrinks to nothing at once, waits 1.5 s, then grows for 2 s, so it reaches full size
// after 3.5 s, which is also the delay before the quest tip.
void Component_DailyQuest_Ship::SpawnAnimation() {
  DrawnObject* ship = drawnObject.Get();
  if (!ship) return;
  ship->Root().transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  // The delayed callback holds a handle, not the pointer, because the ship can be destroyed during
  // the wait.
  const platform::Handle<DrawnObject> handle(ship);
  (void)GlobalsSceneUtils::WaitThenDo(
      k_spawnDelaySeconds,
      [handle] {
        if (DrawnObject* alive = handle.Get())
          platform::Tweening::ScaleTo(alive->Root(), {1.0f, 1.0f, 1.0f}, k_spawnScaleSeconds)->SetEase(platform::Ease::OutCubic);
      },
      GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  WaitForPopupsThenShowQuestGiver();
}

// The ship's own routine: it stops with the ship, so a camp left for a level before the dialogs
// closed never shows the tip there.
void Component_DailyQuest_Ship::WaitForPopupsThenShowQuestGiver() {
  // The lambda must stay without captures: it is a temporary that dies after this statement, while
  // the coroutine runs on and would read captures that are gone.
  StartRoutine([]() -> platform::Routine {
    co_await platform::WaitForSeconds{k_tipDelaySeconds};
    // The services are looked up again at each test. Without a dialog service there is nothing to
    // wait for.
    co_await platform::WaitWhile{[] { return Store().anyDialogShowing && Store().anyDialogShowing(); }};
    if (Store().showQuestTip) Store().showQuestTip();
  }());
}

void Component_DailyQuest_Ship::Update() {
  DrawnObject* ship = drawnObject.Get();
  if (!checkedForDupes) {
    // Set before the test, so the registry is asked once in the ship's life, on its first update.
    checkedForDupes = true;
    // Only the first registered ship stays.
    if (ship && Store().isFirstRegisteredShip && !Store().isFirstRegisteredShip(*ship)) {
      ship->DestroyDrawnObject(DeathReasonID::Error);
      return;
    }
  }
  DailyQuestManager* manager = Manager();
  const bool open = manager && manager->HasQuest();
  // True only on the frame of a change: ApplyLooks sets the hull to match, so the next frame goes
  // on to the refresh below.
  if (open != IsHullVisible()) {
    ApplyLooks();
    if (open) {
      // Must follow ApplyLooks in the same update: the hull has just been enabled, and the zero
      // scale set here keeps it from showing at full size before it grows.
      SpawnAnimation();
      CreatePopups();
    } else if (Component_NGUI_DailyQuest_Progress* widget = progressPopup.Get()) {
      engine().Destroy(&widget->gameObject());
      // Cleared at once so that CreatePopups builds a fresh widget for the next quest.
      progressPopup = {};
    }
    return;
  }
  // Past this point the manager is not null, since an open quest implies one.
  if (!open) return;
  if (Component_NGUI_DailyQuest_Progress* widget = progressPopup.Get()) {
    const bool shown = manager->ShouldShowProgressIndicator();
    // The icon is set only when the widget turns visible, because SetItemIcon destroys and
    // recreates the icon object; the texts and the fill are cheap enough to refresh each frame.
    if (widget->gameObject().activeSelf() != shown) {
      widget->gameObject().SetActive(shown);
      if (shown) widget->SetItemIcon(manager->GetRequestedItemId());
    }
    if (shown) {
      widget->ToggleGiveButton(manager->ShouldShowCollectItemsButton());
      // Comes after SetItemIcon, which hides the check mark; with all items collected this call
      // puts it back.
      widget->SetProgress(manager->GetCollectedItemCount(), manager->GetRequestItemCount());
    }
  }
  SetActive(newQuestIndicator, manager->ShouldShowNotLookedIndicator() && manager->IsUnlockedByDP());
  if (Component_NGUI_DragonPowerUnlockMeter* meter = dpUnlockProgressBar.Get()) {
    // The meter is the counterpart of the marker: it shows while the open quest still lacks dragon
    // power and goes away once that is reached.
    const bool locked = !manager->IsUnlockedByDP();
    if (meter->gameObject().activeSelf() != locked) meter->gameObject().SetActive(locked);
    if (locked) meter->UpdateDisplay();
  }
}

// The handles answer null for widgets that are already gone, so this works in whatever order the
// board is torn down.
void Component_DailyQuest_Ship::OnDestroy() {
  if (Component_NGUI_DailyQuest_Progress* widget = progressPopup.Get()) engine().Destroy(&widget->gameObject());
  if (Component_NGUI_DragonPowerUnlockMeter* meter = dpUnlockProgressBar.Get()) engine().Destroy(&meter->gameObject());
}

void Component_DailyQuest_Ship::RegisterTemplates(platform::Engine& engine) {
  Component_NGUI_DailyQuest_Progress::RegisterTemplate(engine);
  // A guard around this block rather than an early return, so the ship's template below is still
  // registered when the meter's exists.
  if (!engine.HasTemplate(k_dpUnlockMeterTemplate)) {
    engine.RegisterTemplate(k_dpUnlockMeterTemplate, [](platform::GameObject& go) {
      auto* meter = go.AddComponent<Component_NGUI_DragonPowerUnlockMeter>();
      platform::GameObject* slider = platform::UIToolkit::AddChild(go);
      slider->SetName("Slider");
      meter->_uiSlider = slider->AddComponent<platform::UISlider>();
      platform::GameObject* label = platform::UIToolkit::AddChild(go);
      label->SetName("Label");
      meter->_uiLabel = label->AddComponent<platform::UILabel>();
    });
  }
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& go) {
    auto* drawn = go.AddComponent<DrawnObject>();
    // The definition is looked up under the template's own name; without one the object is still
    // built, just with no definition set.
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(k_templateName); definition && *definition)
      drawn->SetDefinition(*definition);
    // A small hit box on the ship's own spot, so the objects around it keep their taps and drags.
    auto* collider = go.AddComponent<platform::BoxCollider2D>();
    collider->SetSize({0.8f, 0.6f});
    auto* ship = go.AddComponent<Component_DailyQuest_Ship>();
    ship->drawnObject = drawn;
    ship->shipCollider = collider;
    // The handles filled from here on are what the other methods work through; the hull's renderer
    // matters most, as Update reads the ship's state from it.
    ship->shipRenderer = Child(go, "Hull").AddComponent<platform::SpriteRenderer>();
    ship->vavu = &Child(go, "Vavu", {0.4f, 0.6f, 0.0f});
    ship->vortexOff = &Child(go, "VortexOff");
    ship->vortexOn = &Child(go, "VortexOn");
    ship->newQuestIndicator = &Child(go, "NewQuestIndicator", {0.0f, 1.8f, 0.0f});
  });
}

}  // namespace ashvale
