/*
 * Shows the taps left on an object as icons placed on child locators. Nothing here polls: a
 * notification finds the visualizer under the object's root, and TapAmountChanged compares the
 * shown count with the wanted one and adds or hides icons one at a time. Locators, CurrentIcons
 * and DrawnIcons are parallel lists indexed by slot. A hidden icon is kept for its slot, so
 * showing it again needs no new object.
 */
#include "board/TapsLeft_Visualizer.h"

#include <algorithm>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/PlacementServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void TapsLeft_Visualizer::Start() {
  // A tap notification may come before Start and has then already run Init.
  if (!m_initialized) Init();
}

void TapsLeft_Visualizer::Init() {
  // Set before the checks, so an Init that ends in KillSelf is not run again by a later
  // notification.
  m_initialized = true;
  platform::Transform* parent = transform().parent();
  DrawnObject* owner = parent ? parent->gameObject().GetComponent<DrawnObject>() : nullptr;
  if (!owner) {
    // The object may sit one level further up, under its animation target.
    for (platform::Transform* up = parent; up && !owner; up = up->parent())
      owner = up->gameObject().GetComponent<DrawnObject>();
  }
  m_drawnObject = owner;
  Locators.clear();
  for (platform::GameObject* child : Globals::GetChildren(&transform())) Locators.emplace_back(child);
  const MatchObjectDefinition* definition = owner ? owner->Definition() : nullptr;
  const OnTapBehaviorDefinition* tap = definition ? definition->TapBehavior.get() : nullptr;
  const std::optional<std::string> table = tap ? tap->CreateOnTap() : std::nullopt;
  m_drawnIconPrefab = table ? BoardContextOf(*this).Placement().DefaultLootPrefab(*table) : std::string();
  if (!owner || Locators.empty() || !tap || m_drawnIconPrefab.empty()) {
    KillSelf();
    return;
  }
  SlotCount = static_cast<int>(Locators.size());
  // Slots start without an icon; each one is made when its slot is first chosen.
  CurrentIcons.assign(static_cast<std::size_t>(SlotCount), {});
  DrawnIcons.assign(static_cast<std::size_t>(SlotCount), false);
}

void TapsLeft_Visualizer::KillSelf() {
  // With no slots TapAmountChanged returns early, which matters if a notification still arrives
  // after this call.
  SlotCount = 0;
  engine().Destroy(this);
}

int TapsLeft_Visualizer::ShownCount() const {
  return static_cast<int>(std::count(DrawnIcons.begin(), DrawnIcons.end(), true));
}

void TapsLeft_Visualizer::TapAmountChanged() {
  if (!m_initialized) Init();
  const DrawnObject* owner = m_drawnObject.Get();
  if (!owner || SlotCount == 0) return;
  const int wanted = owner->TapsLeft();
  int shown = ShownCount();
  // The target is capped by the slots: with 3 slots, 5 taps show 3 icons, 4 taps still 3, and 2
  // taps hide one.
  while (shown < std::min(SlotCount, wanted)) {
    // An icon that cannot be made ends the loop instead of repeating the attempt for ever; the
    // next notification tries again.
    if (!AddOrShowIcon()) break;
    ++shown;
  }
  // The lower bound of 0 keeps a negative tap count from asking for more hides than there are
  // icons.
  while (shown > std::max(0, wanted)) {
    HideIcon();
    --shown;
  }
}

bool TapsLeft_Visualizer::AddOrShowIcon() {
  const auto act = [this](int slot) {
    if (!CurrentIcons[static_cast<std::size_t>(slot)].Get()) return CreateIconIn(slot);
    if (!DrawnIcons[static_cast<std::size_t>(slot)]) {
      ShowIcon(slot);
      return true;
    }
    return false;
  };
  // One random slot is tried first. If it is already shown, the first free slot from 0 upwards is
  // taken, so the search always ends after one pass.
  const int pick = Globals::RandomInt(0, SlotCount - 1);
  if (!CurrentIcons[static_cast<std::size_t>(pick)].Get() || !DrawnIcons[static_cast<std::size_t>(pick)])
    return act(pick);
  for (int slot = 0; slot < SlotCount; ++slot)
    if (!CurrentIcons[static_cast<std::size_t>(slot)].Get() || !DrawnIcons[static_cast<std::size_t>(slot)])
      return act(slot);
  return false;
}

bool TapsLeft_Visualizer::CreateIconIn(int slot) {
  platform::GameObject* locator = Locators[static_cast<std::size_t>(slot)].Get();
  DrawnObject* icon = locator ? DrawnObject::CreateIcon_ForInWorld(BoardSiteOf(*this), m_drawnIconPrefab) : nullptr;
  if (!icon) return false;
  // A box collider on the locator sets the icon's size by its width; without one the icon keeps
  // the scale it was created with.
  if (const auto* box = locator->GetComponent<platform::BoxCollider2D>())
    Globals::SetLocalScaleToXOnLargestSide(icon->Root(), box->size().x);
  platform::Transform& root = icon->Root().transform();
  root.SetParent(&locator->transform());
  root.SetLocalPosition({0.0f, 0.0f, -0.1f});
  root.SetLocalRotationZ(0.0f);
  // Stored before ShowIcon, which looks the icon up by its slot and would otherwise find nothing
  // to show.
  CurrentIcons[static_cast<std::size_t>(slot)] = icon;
  ShowIcon(slot);
  return true;
}

void TapsLeft_Visualizer::ShowIcon(int slot) {
  DrawnObject* icon = CurrentIcons[static_cast<std::size_t>(slot)].Get();
  if (!icon) return;
  DrawnIcons[static_cast<std::size_t>(slot)] = true;
  icon->Root().SetActive(true);
  ObjectAnim::PlayNewObjectAppear(*icon, ObjectAnim::ResetScaleFirst::No);
  BoardContextOf(*this).Services().PlaySoundAt(BoardSoundId::SFX_ObjectGrowsOrMiscAppears, &icon->gameObject(),
                                       icon->Root().transform().position());
}

void TapsLeft_Visualizer::HideIcon() {
  // Same scheme as for adding: a random slot, then the first shown one when that slot is already
  // hidden.
  const int pick = Globals::RandomInt(0, SlotCount - 1);
  if (DrawnIcons[static_cast<std::size_t>(pick)]) {
    HideSlot(pick);
    return;
  }
  for (int slot = 0; slot < SlotCount; ++slot) {
    if (DrawnIcons[static_cast<std::size_t>(slot)]) {
      HideSlot(slot);
      return;
    }
  }
}

void TapsLeft_Visualizer::HideSlot(int slot) {
  // The flag is cleared even when the icon object no longer exists, so the shown count still
  // falls.
  if (DrawnObject* icon = CurrentIcons[static_cast<std::size_t>(slot)].Get()) icon->Root().SetActive(false);
  DrawnIcons[static_cast<std::size_t>(slot)] = false;
}

void TapsLeft_Visualizer::NotifyTapAmountChanged(DrawnObject& object) {
  // The search includes inactive objects, so a visualizer that is switched off also keeps its
  // count up to date.
  if (auto* visualizer = object.Root().GetComponentInChildren<TapsLeft_Visualizer>(platform::IncludeInactive::Yes))
    visualizer->TapAmountChanged();
}

void TapsLeft_Visualizer::OnDestroy() {
  // Hidden icons are released along with the shown ones; a handle whose icon is already gone is
  // passed over.
  for (const auto& handle : CurrentIcons)
    if (DrawnObject* icon = handle.Get())
      icon->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::Yes, DrawnObject::SkipSuperAnchorCheck::No);
  CurrentIcons.clear();
}

}  // namespace ashvale
