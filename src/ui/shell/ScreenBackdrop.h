#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "ui/hooks/UIGameHooks.h"

namespace platform {
class UISprite;
class UITexture;
}  // namespace platform

namespace ashvale {

// A full-screen backdrop that can show the freeze frame's still image behind a screen. Its two
// handlers are bound in its template.
class ScreenBackdrop final : public platform::Component {
 public:
  // The darkening scrim that screens instantiate behind themselves.
  static constexpr const char* SCREEN_BACKDROP_PREFAB_NAME = "ScreenBackdropScrim";

  ScreenBackdrop() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UITexture> RenderTextureImage;

  // Shows the image and asks for the still image, which it shows once it arrives.
  void RequestFreezeFrame();
  // Hides the image and ends the freeze frame.
  void DisableFreezeFrame();
  // The still image the image shows (headless a texture widget shows no render texture itself).
  const std::shared_ptr<platform::RenderTexture>& ShownTexture() const { return m_shown; }

 private:
  std::shared_ptr<platform::RenderTexture> m_shown;
};

// The backdrop of the score panel: once the current level is loaded it sets its sprite's alpha for
// a score-puzzle event area (173/255) or any other place (46/255), then stops checking.
class ScoreBackdrop final : public platform::Component {
 public:
  static constexpr float eventLevelAlpha = 0.6784314f;
  static constexpr float normalAlpha = 0.18039216f;

  ScoreBackdrop() : platform::Component(platform::Ticks::Update) {}

  // The game's hooks the level is asked through, given by the maker; without them it keeps waiting.
  std::shared_ptr<const UIGameHooks> GameHooks;

 protected:
  void Update() override;
};

// A screen takeover with a confirm button: the button calls the stored callback and the takeover
// goes.
class QVScreenTakeoverAnimation final : public platform::Component {
 public:
  QVScreenTakeoverAnimation() : platform::Component(platform::Ticks::None) {}

  void Init(std::function<void()> onTutorialConfirmed) { _onTutorialConfirmed = std::move(onTutorialConfirmed); }
  // Bound to the confirm button.
  void OnTutorialConfirmClicked();

 private:
  std::function<void()> _onTutorialConfirmed;
};

}  // namespace ashvale
