#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Button;
class Engine;
class Image;
class TextLabel;
}  // namespace platform

namespace ashvale {

class MatchObjectDefinition;

// A relic fog area whose relic has not been delivered yet: the relic that opens it, with its
// picture, name, rarity (in the rarity's colour) and its chain and position. Each showing reads the
// definition made last.
class Modal_ArcadiaRelicFogLocked final : public UGUI_ModalDialog {
 public:
  class ArcadiaRelicFogLockedModalDefinition final : public ModalDialogDefinition {
   public:
    static constexpr const char* k_template = "Modal_Arcadia_Relic_Info";
    explicit ArcadiaRelicFogLockedModalDefinition(const MatchObjectDefinition* objectDefinition)
        : ModalDialogDefinition(k_template), ObjectDefinition(objectDefinition) {}
    // Static data, owned by the definitions' table.
    const MatchObjectDefinition* ObjectDefinition = nullptr;
  };

  // A new definition for the relic, kept as the last one made.
  static std::shared_ptr<ArcadiaRelicFogLockedModalDefinition> GetArcadiaRelicFogLockedModalDefinition(
      const MatchObjectDefinition& relic);
  static const std::shared_ptr<ArcadiaRelicFogLockedModalDefinition>& LastDefinition() {
    return _arcadiaRelicFogLockedModalDefinition;
  }

  platform::Handle<platform::Button> _closeButton;
  platform::Handle<platform::Button> _bigCloseButton;
  platform::Handle<platform::Image> _relicImage;
  platform::Handle<platform::TextLabel> _relicNameText;
  platform::Handle<platform::TextLabel> _relicRarityText;
  platform::Handle<platform::TextLabel> _relicChainAndLevelText;

  void Show() override;

 protected:
  void Start() override;

 private:
  void Fill();
  static inline std::shared_ptr<ArcadiaRelicFogLockedModalDefinition> _arcadiaRelicFogLockedModalDefinition;
};

void RegisterArcadiaRelicFogLockedTemplate(platform::Engine& engine);

}  // namespace ashvale
