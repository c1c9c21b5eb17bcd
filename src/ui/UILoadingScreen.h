#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace ashvale {

// Whether the loading screen fades in or appears at once.
enum class LoadingScreenFade { Instant, FadeIn };

// The full-screen loading screen of a scene: a text over a cover that fades in over kFadeInSeconds
// of real time. The scene's one screen registers itself while it exists; the static calls do
// nothing (or answer false) while there is none. Main thread only.
class UILoadingScreen final : public platform::Component {
 public:
  static constexpr double kFadeInSeconds = 0.5;

  UILoadingScreen();
  ~UILoadingScreen() override;

  static void Show(const std::string& loadingText, LoadingScreenFade fade);
  static bool IsFadingIn();
  static UILoadingScreen* Instance() { return s_instance; }

  bool IsShowing() const { return m_showing; }
  const std::string& LoadingText() const { return m_loadingText; }

 private:
  void ShowHere(const std::string& loadingText, LoadingScreenFade fade);
  bool FadingHere() const;

  static inline UILoadingScreen* s_instance = nullptr;
  std::string m_loadingText;
  bool m_showing = false;
  double m_fadeEnd = 0.0;  // unscaled engine time at which the fade is complete
};

}  // namespace ashvale
