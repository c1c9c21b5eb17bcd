/*
 * Small behaviours that templates switch on by event: some run once as their object wakes, others
 * when a tap, hover or detach call reaches them, and one follows its target in the late pass. They
 * share no state with one another. Scene objects are reached through handles that are looked up at
 * each use, and a null result skips the work.
 */
#include "board/ObjectTemplateComponents.h"

#include <cstddef>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Component_RAMShip::UpdateSprite() {
  const DrawnObject* owner = Owner.Get();
  platform::SpriteRenderer* renderer = Renderer.Get();
  // Only a count of exactly 0 swaps the sprite; nothing here puts the earlier one back if taps
  // return.
  if (owner == nullptr || renderer == nullptr || owner->TapsLeft() != 0) return;
  renderer->SetSprite(Sprite);
}

void Component_ZomblinTower::CycleTapText() {
  const int count = static_cast<int>(TapTexts.size());
  if (count == 0) return;
  // The second modulo keeps a negative count in range: with 3 texts, 4 gives 1, and -1 gives (-1 +
  // 3) % 3 = 2.
  const int shown = ((tapCount % count) + count) % count;
  for (int i = 0; i < count; ++i) {
    // A null entry still takes up its index, so no text shows on its turn.
    if (platform::GameObject* text = TapTexts[static_cast<std::size_t>(i)].Get()) text->SetActive(i == shown);
  }
}

void Component_ZomblinTower::HideTapText() {
  for (const auto& handle : TapTexts) {
    if (platform::GameObject* text = handle.Get()) text->SetActive(false);
  }
}

void Component_Detachable::Detach() {
  engine().Destroy(&gameObject());
}

void Component_SurvivesBetweenScenes::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
}

void Component_LifeAppointment::Awake() {
  platform::EngineLog::LogError("Component_LifeAppointment is deprecated, gameObject=" + gameObject().Name());
}

void Component_RewardObject::OnHover(bool hovered) {
  if (platform::GameObject* shown = tooltip.Get()) shown->SetActive(hovered);
}

void Component_FollowUITarget::Init(platform::GameObject& follower, platform::GameObject& uiTarget,
                                    std::shared_ptr<const BoardContext> context) {
  m_follower = platform::Handle<platform::GameObject>(&follower);
  m_uiTarget = platform::Handle<platform::GameObject>(&uiTarget);
  m_context = std::move(context);
}

void Component_FollowUITarget::LateUpdate() {
  platform::GameObject* target = m_uiTarget.Get();
  platform::GameObject* follower = m_follower.Get();
  if (target == nullptr || follower == nullptr) return;
  // A null context from Init falls back to the defaults.
  const BoardContext& context = m_context ? *m_context : BoardContext::Defaults();
  const platform::Vector3 world = context.Services().GetWorldPositionOfGUI(*target);
  platform::Transform& transform = follower->transform();
  const platform::Vector3 at = transform.position();
  transform.SetPosition({world.x, world.y, at.z});
}

}  // namespace ashvale
