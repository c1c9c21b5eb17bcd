/*
 * Passes the static calls to the one registered screen and times its fade without a per-frame
 * update, by comparing the unscaled clock with an end time set at each showing.
 */
#include "ui/UILoadingScreen.h"

#include "platform/engine/Engine.h"

namespace ashvale {

UILoadingScreen::UILoadingScreen() : platform::Component(platform::Ticks::None) {
  s_instance = this;
}

UILoadingScreen::~UILoadingScreen() {
  // A newer screen may have registered itself since; its entry must outlive this one.
  if (s_instance == this) s_instance = nullptr;
}

void UILoadingScreen::Show(const std::string& loadingText, LoadingScreenFade fade) {
  if (s_instance) s_instance->ShowHere(loadingText, fade);
}

bool UILoadingScreen::IsFadingIn() {
  return s_instance && s_instance->FadingHere();
}

void UILoadingScreen::ShowHere(const std::string& loadingText, LoadingScreenFade fade) {
  m_loadingText = loadingText;
  m_showing = true;
  const double now = engine().clock().unscaledTime();
  m_fadeEnd = fade == LoadingScreenFade::FadeIn ? now + kFadeInSeconds : now;
}

bool UILoadingScreen::FadingHere() const {
  return m_showing && engine().clock().unscaledTime() < m_fadeEnd;
}

}  // namespace ashvale
