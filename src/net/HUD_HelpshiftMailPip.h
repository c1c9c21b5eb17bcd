#pragma once

#include <optional>
#include <vector>

#include "net/QVHelpshiftDelegate.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {

// The HUD's marker for unread support messages: shown while the help desk reports unread messages;
// once it reports none the marker removes itself for the life of that HUD.
class HUD_HelpshiftMailPip final : public platform::Component {
 public:
  HUD_HelpshiftMailPip() : Component(platform::Ticks::None) {}

  // With no sprite list (before the component started) the component removes itself instead.
  void HideSprites();
  void ShowSprites();
  void OnNotificationCountChanged(int count);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void RemoveSelf();
  QVHelpshiftDelegate::CountListener Handler() {
    return QVHelpshiftDelegate::CountListener::Bind<&HUD_HelpshiftMailPip::OnNotificationCountChanged>(this);
  }

  std::optional<std::vector<platform::Handle<platform::SpriteRenderer>>> renderers;
};

}  // namespace ashvale
