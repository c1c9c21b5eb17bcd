/*
 * Tracks the enabled dust bunnies and turns the destruction of one into a flying dust trail and,
 * outside the camp, a dust credit. Each enabled bunny listens to the shared destroy event, picks
 * out its own object and passes its position to SpawnDustVFX. The credit travels as that trail's
 * completion callback, so it is paid on arrival, or at once when no trail can fly.
 */
#include "game/creatures/DustBunny.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/FXPool.h"
#include "board/FXPoolObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace ashvale {

namespace {

using Listener = DrawnObject::DrawnObjectHandler::Listener;

std::vector<platform::Handle<DrawnObject>>& AllBunnies() {
  static std::vector<platform::Handle<DrawnObject>> bunnies;
  return bunnies;
}

void Leave(const DrawnObject* object) {
  // Dead handles are swept out on every call, so passing null removes just those.
  std::erase_if(AllBunnies(), [object](const platform::Handle<DrawnObject>& handle) {
    return handle.Get() == nullptr || handle.Get() == object;
  });
}

platform::Routine Settle(DustBunny* bunny, bool* settled) {
  co_await platform::WaitForSeconds{DustBunny::k_settleSeconds};
  // The flag is the bunny's own field. OnDisable stops the routine, so a disabled bunny's flag is
  // not written after the wait.
  if (bunny != nullptr) *settled = true;
}

}  // namespace

DrawnObject* DustBunny::Drawn() const { return gameObject().GetComponent<DrawnObject>(); }

std::int32_t DustBunny::Dust() const {
  const DrawnObject* drawn = Drawn();
  return drawn ? DustValueOf(drawn->PrefabName()).value_or(0) : 0;
}

std::optional<std::int32_t> DustBunny::DustValueOf(std::string_view bunny) {
  Board* board = DragonHouseManager::Services().CurrentBoard();
  const DrawnObject::DefinitionPtr_t definition =
      DrawnObject::GetDefinition(board != nullptr ? BoardSite(*board) : BoardSite(), bunny);
  if (!definition) return std::nullopt;
  const float strength = definition->GetStrength();
  // NaN and infinity count as 0. Other values are clamped before the cast, because converting a
  // float outside the integer's range is undefined: 2.9 gives 2, -2.9 gives -2 and 3e9 gives
  // 2000000000.
  if (!std::isfinite(strength)) return 0;
  return static_cast<std::int32_t>(std::trunc(std::clamp(strength, -2.0e9f, 2.0e9f)));
}

std::size_t DustBunny::Count() {
  Leave(nullptr);
  return AllBunnies().size();
}

void DustBunny::OnEnable() {
  if (DrawnObject* drawn = Drawn()) {
    // Removing the bunny before adding it keeps it in the list once, however often it is enabled.
    Leave(drawn);
    AllBunnies().emplace_back(drawn);
  }
  if (!m_listening) DrawnObject::OnObjectDestroy.AddListener(Listener::Bind<&DustBunny::OnObjectDestroyed>(this));
  m_listening = true;
}

void DustBunny::OnDisable() {
  Leave(Drawn());
  if (m_listening) DrawnObject::OnObjectDestroy.RemoveListener(Listener::Bind<&DustBunny::OnObjectDestroyed>(this));
  m_listening = false;
  StopAllRoutines();
}

void DustBunny::Start() {
  m_settled = false;
  StartRoutine(Settle(this, &m_settled));
}

void DustBunny::OnObjectDestroyed(DrawnObject& object) {
  // The event is shared by all drawn objects, so each bunny hears of every destruction and reacts
  // only to its own.
  if (&object != Drawn()) return;
  DragonHouseServices& services = DragonHouseManager::Services();
  const platform::Vector3 position = object.Root().transform().position();
  if (services.IsInCamp()) {
    // The empty callback means that nothing is credited when the trail reaches the beacon.
    SpawnDustVFX(s_beaconInstance.Get(), false, position, {});
  } else {
    // The value is read now and captured by value, since the callback may run after this component
    // is gone.
    const std::int32_t dust = Dust();
    // The bunny's object is gone by the time the trail lands: the credit names it through a handle.
    platform::Handle<DrawnObject> source(&object);
    SpawnDustVFX(services.DustBarIcon(), true, position,
                 [dust, source]() { DragonHouseManager::Services().CreditDust(dust, source.Get()); });
    services.ShowDustFloatingText(position, dust, object.Definition() ? object.Definition()->ItemLevel : 0);
  }
  Leave(&object);
}

void DustBunny::SpawnDustVFX(platform::GameObject* target, bool isGui, const platform::Vector3& position,
                             std::function<void()> completeCallBack) {
  // Without a target there is nothing to fly to: the arrival is now.
  if (target == nullptr) {
    if (completeCallBack) completeCallBack();
    return;
  }
  // The request callback and the arrival callback share one function object, so whichever path
  // ends the flight can run it.
  auto callback = std::make_shared<std::function<void()>>(std::move(completeCallBack));
  platform::Handle<platform::GameObject> targetHandle(target);
  FXPool::RequestAsync(k_trailEffect, position, [callback, targetHandle, isGui](FXPoolObject* effect) {
    // The effect arrives asynchronously and the target may have vanished meanwhile, so it is
    // looked up again through the handle. Without target or effect the callback runs here, and the
    // credit is still paid.
    platform::GameObject* goal = targetHandle.Get();
    if (effect == nullptr || goal == nullptr) {
      if (*callback) (*callback)();
      return;
    }
    effect->Init(*goal, isGui, [callback](std::int64_t, FXPoolObject&) {
      if (*callback) (*callback)();
    });
  });
}

}  // namespace ashvale
