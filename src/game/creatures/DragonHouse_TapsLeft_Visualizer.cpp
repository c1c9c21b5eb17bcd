/*
 * Keeps the number of dust icons on a marked house object equal to the visible bunnies it still
 * holds, as far as there are spots. TapAmountChanged is the way in: it sets the marker up on first
 * use, reads the bunny count from the level's save data and adds or hides the difference.
 * Locators, LocatorSize, CurrentIcons and DrawnIcons are parallel lists, so one slot index
 * addresses the same spot in each of them. m_drawnObject has to be set before the first update,
 * since without it neither the setup nor the update does anything.
 */
#include "game/creatures/DragonHouse_TapsLeft_Visualizer.h"

#include <algorithm>

#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/ObjectAnim.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "game/creatures/DragonHouseManager.h"
#include "net/Logger.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

Logger& DragonHouse_TapsLeft_Visualizer::Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.DragonHouse_TapsLeft_Visualizer");
  return logger;
}

void DragonHouse_TapsLeft_Visualizer::RegisterTemplate(platform::Engine& engine) {
  // A second registration returns here, so the call may be repeated.
  if (engine.HasTemplate(k_markerTemplate)) return;
  engine.RegisterTemplate(std::string(k_markerTemplate), [](platform::GameObject& root) {
    root.AddComponent<DragonHouse_TapsLeft_Visualizer>();
    for (int spot = 0; spot < 3; ++spot) {
      platform::GameObject* child = root.engine().CreateGameObject("Spot_" + std::to_string(spot), &root.transform());
      // The spots stand at x = -0.35, 0 and 0.35; boxes 0.3 wide leave a gap of 0.05 between
      // neighbours.
      child->transform().SetLocalPosition({-0.35f + 0.35f * static_cast<float>(spot), 0.6f, 0.0f});
      child->AddComponent<platform::BoxCollider2D>()->SetSize({0.3f, 0.3f});
    }
  });
}

void DragonHouse_TapsLeft_Visualizer::Init() {
  // Returning before m_initialized is set lets a later TapAmountChanged try again once the object
  // is known.
  if (m_drawnObject.Get() == nullptr) return;
  m_initialized = true;
  Locators.clear();
  // Only the marker's direct children count as spots. Icons are parented to a spot, not to the
  // marker, so they are not taken for spots themselves.
  for (platform::GameObject* child : GlobalsSceneUtils::GetChildren(&transform())) Locators.emplace_back(child);
  if (Locators.empty()) {
    KillSelf();
    return;
  }
  m_iconTemplate = std::string(k_iconTemplate);
  SlotCount = static_cast<std::int32_t>(Locators.size());
  LocatorSize.assign(Locators.size(), k_defaultLocatorSize);
  CurrentIcons.assign(Locators.size(), {});
  DrawnIcons.assign(Locators.size(), false);
  for (std::size_t spot = 0; spot < Locators.size(); ++spot) {
    platform::GameObject* locator = Locators[spot].Get();
    auto* box = locator ? locator->GetComponent<platform::BoxCollider2D>() : nullptr;
    if (box == nullptr) {
      // The spot stays in use with the default size; only the measuring is skipped.
      Log().Error("DH item has a Locator without a BoxCollider2D: " + gameObject().Name());
      continue;
    }
    // The box serves as a measure: its width becomes the icon's size, and then the collider is
    // switched off.
    LocatorSize[spot] = box->bounds().size().x;
    box->SetEnabled(false);
  }
}

void DragonHouse_TapsLeft_Visualizer::KillSelf() {
  // With no slots, TapAmountChanged, AddOrShowIcon and HideIcon all return early if they are still
  // called on this component.
  SlotCount = 0;
  SetEnabled(false);
  engine().Destroy(this);
}

std::int32_t DragonHouse_TapsLeft_Visualizer::GetNumActiveIcons() const {
  return static_cast<std::int32_t>(std::count(DrawnIcons.begin(), DrawnIcons.end(), true));
}

void DragonHouse_TapsLeft_Visualizer::TapAmountChanged() {
  if (!m_initialized) Init();
  const DrawnObject* object = m_drawnObject.Get();
  if (object == nullptr || SlotCount == 0) return;
  // The target may exceed the spots. With 5 bunnies and 3 spots, 3 icons show; going down to 4 and
  // 3 bunnies changes nothing, and the drop to 2 hides the first icon.
  const std::int32_t target =
      DragonHouseManager::CurrentLevelBunnySaveData().GetBunniesCountForGUID(object->GUID(), true);
  const std::int32_t shown = GetNumActiveIcons();
  if (shown < target) AddOrShowIcons(target);
  else if (shown > target) HideIcons(target);
}

void DragonHouse_TapsLeft_Visualizer::AddOrShowIcons(std::int32_t target) {
  // OnDestroy empties CurrentIcons, so its size in the minimum keeps a late call from indexing
  // into nothing.
  const std::int32_t wanted = std::min({SlotCount, target, static_cast<std::int32_t>(CurrentIcons.size())});
  for (std::int32_t shown = GetNumActiveIcons(); shown < wanted; ++shown)
    if (!AddOrShowIcon()) break;
}

void DragonHouse_TapsLeft_Visualizer::HideIcons(std::int32_t target) {
  for (std::int32_t shown = GetNumActiveIcons(); shown > std::max(0, target); --shown) HideIcon();
}

bool DragonHouse_TapsLeft_Visualizer::Free(std::int32_t slot) const {
  // A spot is free if its icon was never made, is gone or is only hidden. The slot must lie within
  // the lists; it is not checked here.
  const auto index = static_cast<std::size_t>(slot);
  return CurrentIcons[index].Get() == nullptr || !DrawnIcons[index];
}

bool DragonHouse_TapsLeft_Visualizer::AddOrShowIcon() {
  if (SlotCount <= 0) return false;
  // A random spot is tried first; if it is taken, the lowest free one is used. With spots 0 and 1
  // showing and a roll of 1, the icon goes to spot 2.
  std::int32_t slot = Globals::RandomInt(0, SlotCount - 1);
  if (!Free(slot)) {
    slot = -1;
    for (std::int32_t next = 0; next < SlotCount && slot < 0; ++next)
      if (Free(next)) slot = next;
    if (slot < 0) return false;
  }
  if (CurrentIcons[static_cast<std::size_t>(slot)].Get() == nullptr) return CreateIconInSlot(slot);
  EnableIconInSlot(slot);
  return true;
}

bool DragonHouse_TapsLeft_Visualizer::CreateIconInSlot(std::int32_t slot) {
  const auto index = static_cast<std::size_t>(slot);
  platform::GameObject* locator = Locators[index].Get();
  DrawnObject* icon = locator ? DrawnObject::CreateIcon_ForInWorld(BoardSiteOf(*this), m_iconTemplate) : nullptr;
  if (icon == nullptr) {
    DrawnIcons[index] = false;
    return false;
  }
  // A placeholder that waits for its art has nothing drawn to measure yet.
  if (icon->Root().GetComponent<platform::Renderer>() != nullptr)
    GlobalsSceneUtils::SetLocalScaleToXOnLargestSide(icon->Root(), LocatorSize[index]);
  platform::Transform& root = icon->Root().transform();
  root.SetParent(&locator->transform());
  root.SetLocalPosition({0.0f, 0.0f, -0.1f});
  root.SetLocalRotationZ(0.0f);
  // The icon has to be stored before EnableIconInSlot, which reads it from CurrentIcons and
  // returns without showing anything when the entry is empty.
  CurrentIcons[index] = icon;
  EnableIconInSlot(slot);
  return true;
}

void DragonHouse_TapsLeft_Visualizer::EnableIconInSlot(std::int32_t slot) {
  const auto index = static_cast<std::size_t>(slot);
  DrawnObject* icon = CurrentIcons[index].Get();
  if (icon == nullptr) return;
  DrawnIcons[index] = true;
  icon->Root().SetActive(true);
  ObjectAnim::PlayNewObjectAppear(*icon, ObjectAnim::ResetScaleFirst::No);
  DrawnObject* object = m_drawnObject.Get();
  // The sound plays at the marked object, or at the marker itself when that object is gone.
  platform::GameObject* at = object ? &object->gameObject() : &gameObject();
  BoardContextOf(*this).Services().PlaySoundAt(BoardSoundId::SFX_ObjectGrowsOrMiscAppears, at,
                                               at->transform().position());
}

void DragonHouse_TapsLeft_Visualizer::HideIcon() {
  if (SlotCount <= 0) return;
  std::int32_t slot = Globals::RandomInt(0, SlotCount - 1);
  // The choice mirrors AddOrShowIcon: the random spot if it shows an icon, else the lowest spot
  // that does.
  if (!DrawnIcons[static_cast<std::size_t>(slot)]) {
    slot = -1;
    for (std::int32_t next = 0; next < SlotCount && slot < 0; ++next)
      if (DrawnIcons[static_cast<std::size_t>(next)]) slot = next;
    if (slot < 0) return;
  }
  HideIconInSlot(slot);
}

void DragonHouse_TapsLeft_Visualizer::HideIconInSlot(std::int32_t slot) {
  const auto index = static_cast<std::size_t>(slot);
  // The icon is deactivated, not destroyed, so AddOrShowIcon can show it again without making a
  // new one.
  if (DrawnObject* icon = CurrentIcons[index].Get()) icon->Root().SetActive(false);
  DrawnIcons[index] = false;
}

void DragonHouse_TapsLeft_Visualizer::OnDestroy() {
  // Hidden icons are destroyed along with the shown ones; handles whose icon has already gone are
  // skipped.
  for (const auto& handle : CurrentIcons)
    if (DrawnObject* icon = handle.Get())
      icon->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::Yes, DrawnObject::SkipSuperAnchorCheck::No);
  CurrentIcons.clear();
}

}  // namespace ashvale
