#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class SpriteRenderer;
}

namespace ashvale {

class DrawnObject;

// The charges display of a finite spawner: sits on a direct child of the object's scene object and
// shows one of its sprites per charge left, switching them off from the end as charges are spent; it
// removes itself once no charge is left, and at start when it is misplaced, has no sprites, is
// outside a level or the camp, or sits on an object that spawns without limit or not at all.
class SpawnVisualizer final : public platform::Component {
 public:
  SpawnVisualizer() : Component(platform::Ticks::Update) {}

  // Shows exactly the sprites at an index below the charges left.
  void AlignToSpawnCount();
  // Switches off and removes the visualiser's scene object; the message is for diagnostics only.
  void KillSelf(const std::string& message);

  int VisualsEnabled() const { return m_visualsEnabled; }
  const std::string& LastMessage() const { return m_killMessage; }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<platform::Handle<platform::SpriteRenderer>> m_visualizers;
  platform::Handle<DrawnObject> m_drawnObject;
  int m_visualsEnabled = 0;
  std::string m_killMessage;
  bool m_killed = false;
};

}  // namespace ashvale
