#include "net/HUD_HelpshiftMailPip.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/support/HelpDeskSdk.h"

namespace ashvale {

void HUD_HelpshiftMailPip::Start() {
  renderers.emplace();
  for (platform::SpriteRenderer* sprite :
       gameObject().GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes)) {
    renderers->emplace_back(sprite);
  }
  HideSprites();
  if (QVHelpshiftDelegate* helpDesk = QVHelpshiftDelegate::Instance()) {
    helpDesk->SubscribeToNotificationCountChange(Handler());
  }
  platform::HelpDeskSdk::RequestUnreadMessagesCount(true);
}

void HUD_HelpshiftMailPip::OnDestroy() {
  if (QVHelpshiftDelegate::Exists()) QVHelpshiftDelegate::Instance()->UnsubscribeToNotificationCountChange(Handler());
}

void HUD_HelpshiftMailPip::OnNotificationCountChanged(int count) {
  if (count > 0) {
    ShowSprites();
    return;
  }
  HideSprites();
  RemoveSelf();
}

void HUD_HelpshiftMailPip::HideSprites() {
  if (!renderers) {
    RemoveSelf();
    return;
  }
  for (const auto& sprite : *renderers) {
    if (sprite) sprite->SetEnabled(false);
  }
}

void HUD_HelpshiftMailPip::ShowSprites() {
  if (!renderers) {
    RemoveSelf();
    return;
  }
  for (const auto& sprite : *renderers) {
    if (sprite) sprite->SetEnabled(true);
  }
}

void HUD_HelpshiftMailPip::RemoveSelf() {
  if (!IsDestroyPending()) engine().Destroy(this);
}

}  // namespace ashvale
