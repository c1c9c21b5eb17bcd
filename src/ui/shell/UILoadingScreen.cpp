/*
 * Builds the loading screen and runs its fades. The static calls reach the screen through
 * s_instance, which Awake sets, and do nothing while it is null. Show and Hide pick one of two
 * clip states and start it; Update moves that clip forward, and LateUpdate destroys the object
 * once a requested destroy may go ahead. The container object being active is what counts as
 * showing.
 */
#include "ui/shell/UILoadingScreen.h"

#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {
namespace {

// LoadingText returns a reference, so its empty answer has to be an object that outlives the call.
const std::string kNoText;

}  // namespace

UILoadingScreen::~UILoadingScreen() {
  // Clears the pointer just when it is this screen's own, so an old screen going away does not
  // unhook a newer one.
  if (s_instance == this) s_instance = nullptr;
}

void UILoadingScreen::Awake() {
  s_instance = this;
  engine().DontDestroyOnLoad(&gameObject());
}

void UILoadingScreen::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

UILoadingScreen* UILoadingScreen::Build(platform::Engine& engine) {
  platform::GameObject* object = engine.CreateGameObject("LoadingScreen");
  // Kept inactive until the container, text and animation are linked below, so the component does
  // not go live half built.
  object->SetActive(false);
  object->AddComponent<platform::RectTransform>();
  auto* canvas = object->AddComponent<platform::Canvas>();
  canvas->SetSortingOrder(1000);  // over every screen of the game
  canvas->SetSortingLayerName("Screen UI");
  object->AddComponent<platform::CanvasScaler>();
  platform::GameObject* container = engine.CreateGameObject("Container", &object->transform());
  container->AddComponent<platform::RectTransform>()->Stretch();
  container->AddComponent<platform::Image>()->SetSprite("LoadingScreen_Background");
  // A newly built screen is therefore not showing until Show is called.
  container->SetActive(false);
  platform::GameObject* textObject = engine.CreateGameObject("LoadingText", &container->transform());
  textObject->AddComponent<platform::RectTransform>();
  auto* text = textObject->AddComponent<platform::TextLabel>();
  auto* screen = object->AddComponent<UILoadingScreen>();
  screen->_containerRoot = container;
  screen->_loadingText = text;
  screen->_anim = object->AddComponent<platform::Animation>();
  object->SetActive(true);
  return screen;
}

void UILoadingScreen::Show(const std::string& loadingText, LoadingScreenFade fade) {
  if (s_instance) s_instance->ShowHere(loadingText, fade);
}

bool UILoadingScreen::IsFadingIn() {
  return s_instance && s_instance->FadingHere();
}

void UILoadingScreen::Hide(LoadingScreenFadeOut fade, LoadingScreenAfterHide after) {
  if (s_instance) s_instance->HideHere(fade, after);
}

void UILoadingScreen::Unload() {
  if (s_instance) s_instance->engine().Destroy(&s_instance->gameObject());
}

bool UILoadingScreen::IsShowing() const {
  const platform::GameObject* container = _containerRoot.Get();
  return container && container->activeSelf();
}

const std::string& UILoadingScreen::LoadingText() const {
  const platform::TextLabel* text = _loadingText.Get();
  return text ? text->text() : kNoText;
}

void UILoadingScreen::ShowHere(const std::string& loadingText, LoadingScreenFade fade) {
  if (platform::TextLabel* text = _loadingText.Get()) text->SetText(loadingText);
  if (platform::GameObject* container = _containerRoot.Get()) container->SetActive(true);
  StopAnimation();
  // A finished fade-out left enabled would pass the test in LateUpdate and, with a destroy still
  // pending, remove the screen just shown.
  m_fadeOut.enabled = false;
  PlayClip(m_fadeIn);
  // Without the fade the clip stands at its end at once: the screen is fully there.
  if (fade == LoadingScreenFade::Instant) m_fadeIn.time = m_fadeIn.length;
}

bool UILoadingScreen::FadingHere() const {
  const platform::Animation* anim = _anim.Get();
  // The animation also plays during a fade-out, so the clip itself is checked too.
  return anim && anim->isPlaying() && m_playingClip == &m_fadeIn && m_fadeIn.enabled &&
         m_fadeIn.normalizedTime() < 1.0f;
}

void UILoadingScreen::HideHere(LoadingScreenFadeOut fade, LoadingScreenAfterHide after) {
  platform::GameObject* container = _containerRoot.Get();
  if (container && container->activeSelf()) {
    StopAnimation();
    if (fade == LoadingScreenFadeOut::FadeOut) {
      m_fadeIn.enabled = false;
      PlayClip(m_fadeOut);
    } else {
      container->SetActive(false);
    }
  }
  // Set on every hide, even when nothing was showing, so a later Hide without Destroy cancels a
  // pending one.
  _waitingToDestroy = after == LoadingScreenAfterHide::Destroy;
}

void UILoadingScreen::StopAnimation() {
  if (platform::Animation* anim = _anim.Get()) anim->Stop();
  m_playingClip = nullptr;
}

void UILoadingScreen::PlayClip(ClipState& clip) {
  clip.time = 0.0f;
  clip.enabled = true;
  m_playingClip = &clip;
  if (platform::Animation* anim = _anim.Get()) {
    // Rewinding and sampling put the first pose in place before play starts, so the pose of the
    // previous clip does not linger.
    anim->Rewind();
    anim->Sample();
    anim->Play();
  }
}

void UILoadingScreen::Update() {
  // The clips run in real time: a paused game still shows its loading screen come and go.
  if (!m_playingClip) return;
  m_playingClip->time += engine().clock().unscaledDeltaTime();
  if (m_playingClip->time < m_playingClip->length) return;
  // Holds the time at the end after an overshoot: with a length of 0.5, 0.48 plus a step of 0.03
  // gives 0.51 and is set to 0.5. The clip stays enabled after the stop, which LateUpdate relies
  // on to see a finished fade-out.
  m_playingClip->time = m_playingClip->length;
  StopAnimation();
}

void UILoadingScreen::LateUpdate() {
  if (!_waitingToDestroy) return;
  const platform::GameObject* container = _containerRoot.Get();
  const bool hidden = !container || !container->activeSelf();
  // A hidden or lost container has no fade to wait for, so the destroy goes ahead at once.
  // Otherwise it waits for the fade-out to reach its end.
  if (hidden || (m_fadeOut.enabled && m_fadeOut.normalizedTime() >= 1.0f)) {
    _waitingToDestroy = false;
    engine().Destroy(&gameObject());
  }
}

}  // namespace ashvale
