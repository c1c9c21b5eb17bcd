#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Animation;
class Engine;
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

// Whether the loading screen fades in when shown or appears at once.
enum class LoadingScreenFade { Instant, FadeIn };
// Whether it fades out when hidden or goes at once.
enum class LoadingScreenFadeOut { Instant, FadeOut };
// Whether its object is destroyed once it is hidden.
enum class LoadingScreenAfterHide { Keep, Destroy };

// The fading loading screen: a container with the loading text, shown and hidden through two named
// clips (fade-in and fade-out) of real-time length. The loader scene creates it first; it survives
// later scene loads and the shell shows it for every scene change. The static calls forward to the
// one instance and do nothing (or answer false) without it. Main thread only.
class UILoadingScreen final : public platform::Component {
 public:
  static constexpr const char* k_clipFadeIn = "LoadingScreen_FadeIn";
  static constexpr const char* k_clipFadeOut = "LoadingScreen_FadeOut";
  static constexpr float kFadeInSeconds = 0.5f;
  static constexpr float kFadeOutSeconds = 0.5f;

  UILoadingScreen() : platform::Component(platform::Ticks::Both) {}
  ~UILoadingScreen() override;

  // Set by the scene that builds it.
  platform::Handle<platform::GameObject> _containerRoot;
  platform::Handle<platform::TextLabel> _loadingText;
  platform::Handle<platform::Animation> _anim;

  static UILoadingScreen* Instance() { return s_instance; }
  static void Show(const std::string& loadingText, LoadingScreenFade fade);
  static bool IsFadingIn();
  static void Hide(LoadingScreenFadeOut fade, LoadingScreenAfterHide after);
  static void Unload();

  // Builds the screen (a canvas over everything with its container hidden) as a root object.
  static UILoadingScreen* Build(platform::Engine& engine);

  bool IsShowing() const;
  const std::string& LoadingText() const;

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // A clip's state in the player: enabled while it is the one played or left at its end.
  struct ClipState {
    float length = 0.0f;
    float time = 0.0f;
    bool enabled = false;
    float normalizedTime() const { return length > 0.0f ? time / length : 1.0f; }
  };

  void ShowHere(const std::string& loadingText, LoadingScreenFade fade);
  bool FadingHere() const;
  void HideHere(LoadingScreenFadeOut fade, LoadingScreenAfterHide after);
  void StopAnimation();
  void PlayClip(ClipState& clip);

  static inline UILoadingScreen* s_instance = nullptr;
  ClipState m_fadeIn{kFadeInSeconds};
  ClipState m_fadeOut{kFadeOutSeconds};
  ClipState* m_playingClip = nullptr;
  bool _waitingToDestroy = false;
};

}  // namespace ashvale
