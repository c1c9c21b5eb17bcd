/*
 * Passes a tap's effects on to the creature code: orders go to static functions of Monster, sounds
 * to NamedSound, and dust bunny questions to the dragon house and the bunny spawner. The class
 * keeps no state of its own, so each call looks up the component, manager or spawner afresh. A
 * missing home component or spawner gives an empty optional or false.
 */
#include "game/creatures/MonsterTapServices.h"

#include "board/DrawnObject.h"
#include "assets/audio/NamedSound.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "game/creatures/Monster.h"

namespace ashvale {

void MonsterTapServices::PlaySoundAt(std::string_view clip, const platform::Vector3& position) {
  NamedSound::PlayAt(clip, nullptr, position);
}

void MonsterTapServices::TrySendAttackerToTarget(DrawnObject& object) {
  Monster::TrySendAttackerToTarget(object);
}

void MonsterTapServices::TrySendDragonToInteractWithTarget_FromDoubleTap(DrawnObject& object) {
  Monster::TrySendDragonToInteractWithTarget_FromDoubleTap(object);
}

void MonsterTapServices::SendAllDragonsToWorkOn(DrawnObject& object) {
  Monster::SendAllAvailableToWorkOn(object);
}

// Empty means the object has no home component, which callers can tell apart from a sleep length
// of 0.
std::optional<double> MonsterTapServices::MonsterHomeSleepSeconds(const DrawnObject& object) const {
  const auto* home = object.gameObject().GetComponent<Component_MonsterHome>();
  if (home == nullptr) return std::nullopt;
  return home->SleepSeconds();
}

bool MonsterTapServices::HasToCheckForBunnies() const {
  const DragonHouseServices& services = DragonHouseManager::Services();
  return services.IsInCamp() || services.InADragonHouseArea();
}

bool MonsterTapServices::LevelCanHaveDustBunnies() const { return DustBunnySpawnHandler::Exists(); }

// The null test comes first, so a scene without a spawner answers false.
bool MonsterTapServices::DoesReleaseBunnyOnTap(DrawnObject& object) {
  DustBunnySpawnHandler* spawner = DustBunnySpawnHandler::TryGetInstance();
  return spawner != nullptr && spawner->DoesReleaseBunnyOnTap(object);
}

// Empty in two cases: the dragon house is not loaded, tested before its time-out is asked for, or
// it gives no time-out. Otherwise whole seconds become a float, 30 giving 30.0f.
std::optional<float> MonsterTapServices::DragonHouseBunnyTimeOutSeconds() const {
  if (!DragonHouseManager::IsLoaded()) return std::nullopt;
  const std::optional<std::int32_t> seconds = DragonHouseManager::GetBunnyTimeOutSeconds();
  if (!seconds) return std::nullopt;
  return static_cast<float>(*seconds);
}

}  // namespace ashvale
