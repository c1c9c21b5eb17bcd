/*
 * Shows and hides the frozen image behind a screen, sets the score panel's backdrop alpha once the
 * level is known, and closes a takeover after its confirm callback.
 */
#include "ui/shell/ScreenBackdrop.h"

#include "platform/engine/Engine.h"
#include "platform/ui/UILabel.h"
#include "ui/shell/FreezeFrameController.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void ScreenBackdrop::RequestFreezeFrame() {
  UIUtils::SafeSetActive(RenderTextureImage, true);
  // The still may arrive after this backdrop is destroyed; the handle then gives null and the
  // image is dropped.
  const platform::Handle<ScreenBackdrop> self(this);
  FreezeFrameController::RequestFreezeFrameTexture().Then(
      [self](const std::shared_ptr<platform::RenderTexture>& still) {
        if (ScreenBackdrop* backdrop = self.Get()) backdrop->m_shown = still;
      });
}

void ScreenBackdrop::DisableFreezeFrame() {
  UIUtils::SafeSetActive(RenderTextureImage, false);
  m_shown = nullptr;
  FreezeFrameController::DisableFreezeFrame();
}

void ScoreBackdrop::Update() {
  const std::optional<bool> scorePuzzle = UIGameHooks::Of(GameHooks).LoadedLevelInScorePuzzleArea();
  // An empty answer means the level is not known yet, so the next Update asks again.
  if (!scorePuzzle) return;
  auto* sprite = gameObject().GetComponent<platform::UISprite>();
  // Without a sprite it keeps checking.
  if (!sprite) return;
  sprite->SetAlpha(*scorePuzzle ? eventLevelAlpha : normalAlpha);
  SetTicks(platform::Ticks::None);
}

void QVScreenTakeoverAnimation::OnTutorialConfirmClicked() {
  // Runs before the object is destroyed; an unset callback is skipped.
  if (_onTutorialConfirmed) _onTutorialConfirmed();
  engine().Destroy(&gameObject());
}

}  // namespace ashvale
