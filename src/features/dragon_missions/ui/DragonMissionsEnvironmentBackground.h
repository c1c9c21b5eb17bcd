#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Logger;
struct DragonMissionEnvironmentConfig;

// The mission's environment behind a dragon missions dialog: a background picture and decorations
// along the four edges, filled once from one environment record. The templates are asked for
// asynchronously, so the elements appear in the order they arrive.
class DragonMissionsEnvironmentBackground final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "DragonMissionsEnvironmentBackground";

  DragonMissionsEnvironmentBackground() : platform::Component(platform::Ticks::None) {}

  // The background's own template (its anchors with placeholders), and the environments' pictures
  // and decorations of the sample content.
  static void RegisterTemplates(platform::Engine& engine);

  platform::Handle<platform::GameObject> BackgroundParent, TopParent, LeftParent, RightParent, BottomParent;

  // Nothing without a record or once rendered.
  void Render(const DragonMissionEnvironmentConfig* environment);
  bool IsRendered() const { return m_rendered; }

 private:
  static Logger& _log();
  // Whether a template that does not exist is logged (the edge decorations) or passed over.
  enum class Missing { Quiet, Logged };
  void Fill(const platform::Handle<platform::GameObject>& anchor, const std::vector<std::string>& templates,
            Missing missing);

  bool m_rendered = false;
};

}  // namespace ashvale
