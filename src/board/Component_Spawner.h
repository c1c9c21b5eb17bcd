#pragma once

#include <memory>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class IProgressMeter;
class SpawnBehaviorDefinition;

// The timer of an object that drops items near itself by itself: every pulse (a length drawn anew
// from the definition's range) it rolls the spawn table so many times and places the items near the
// object. A pulse that places all its items plays the object's spawned-something animation and, for
// a finite spawner, costs one of the object's charges; one that cannot place them all (a full board,
// no free cell within the radius) costs nothing. A finite spawner switches itself off once its
// charges are used. Counts down only in a level or the camp, with the simulation running, outside a
// score-puzzle event area and while the object is in a state in which it can spawn.
class Component_Spawner final : public platform::Component {
 public:
  static constexpr std::string_view k_progressMeterTemplate = "NGUI_InWorld_ProgressMeter_Emit";

  Component_Spawner();
  ~Component_Spawner() override;

  // Binds the object and its definition's spawn behaviour (the object's set-up calls it right after
  // adding the component).
  void Init(DrawnObject& drawnObject);
  void ResetSpawnTimer();
  void TryAddProgressMeter();
  void TrySpawn();
  void UpdateSpawnProgressMeter();
  // Rolls and places one item; true when an object was created.
  bool SpawnSomething();

  const SpawnBehaviorDefinition* SpawnDefinition() const { return m_spawnDef.get(); }
  float TimeToNextSpawn() const { return m_timeToNextSpawn; }
  float InitialTimeToNextSpawn() const { return m_initialTimeToNextSpawn; }
  IProgressMeter* ProgressMeter() const { return m_progressMeter.get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<const SpawnBehaviorDefinition> m_spawnDef;
  platform::Handle<DrawnObject> m_drawnObject;
  float m_timeToNextSpawn = 0.0f;
  float m_initialTimeToNextSpawn = 0.0f;
  std::unique_ptr<IProgressMeter> m_progressMeter;
};

}  // namespace ashvale
