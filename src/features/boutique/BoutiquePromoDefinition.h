#pragma once

#include <memory>
#include <utility>

#include "platform/engine/Texture.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// What the boutique's promo dialog shows: the boutique's icon and its promo picture.
class BoutiquePromoDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalDialog_Boutique_Promo";
  BoutiquePromoDefinition(std::shared_ptr<platform::Texture2D> icon, std::shared_ptr<platform::Texture2D> promo)
      : ModalDialogDefinition(kTemplateName), IconTexture(std::move(icon)), PromoImageTexture(std::move(promo)) {}
  std::shared_ptr<platform::Texture2D> IconTexture;
  std::shared_ptr<platform::Texture2D> PromoImageTexture;
};

}  // namespace ashvale
