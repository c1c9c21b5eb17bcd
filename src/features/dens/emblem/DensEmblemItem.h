#pragma once

#include "backend/dens/DensEmblemConfig.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"

namespace ashvale {

// One drawn emblem: four layer images, back to front base, pattern, frame and symbol, a highlight
// around it and a sheen. It keeps the emblem it last drew, which screens read back as what is shown.
class DensEmblemItem final : public platform::Component {
 public:
  static constexpr const char* kSheenTrigger = "SheenAnim";

  DensEmblemItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::Animator> _sheenAnimation;
  platform::Handle<platform::GameObject> _highlight;
  platform::Handle<platform::Image> _imageBase;
  platform::Handle<platform::Image> _imagePattern;
  platform::Handle<platform::Image> _imageFrame;
  platform::Handle<platform::Image> _imageSymbol;

  const DensEmblemConfig& EmblemConfig() const { return _emblemConfig; }

  // Keeps the emblem and draws it: a layer with a negative index is hidden (its colour is not looked
  // up); a shown one takes its sprite and colour, a bad index giving the first entry. Without the
  // emblem's data the fault is logged and the layers hidden.
  void SetEmblem(const DensEmblemConfig& config);
  // The highlight follows, touched only when its visibility differs.
  void ShowHighlight(bool show);
  void PlaySheen();

 private:
  void Draw(const DensEmblemConfig& config);

  DensEmblemConfig _emblemConfig;
};

}  // namespace ashvale
