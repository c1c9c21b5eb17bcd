/*
 * Makes the win screen's scene objects under one root and lets the win sequence show them, write
 * their labels and ask for effects, shakes and sounds. Build has to run first: until then the
 * handles are empty and the lookups give null, which Show and SetLabel ignore. Requests are
 * appended to one text list in call order, which SoundCount searches. ShakeCamera and Sound also
 * pass the request on, while Effect only records it.
 */
#include "game/LevelWinScreen.h"

#include <algorithm>
#include <sstream>

#include "assets/audio/NamedSound.h"
#include "board/Tween.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {
namespace {

platform::GameObject* Element(platform::Engine& engine, const char* name, platform::GameObject& parent) {
  platform::GameObject* element = engine.CreateGameObject(name, &parent.transform());
  element->SetActive(false);
  return element;
}

// Unlike Element, this leaves the new object active: a label is hidden by its inactive score
// container and appears with it.
platform::TextLabel* Label(platform::Engine& engine, const char* name, platform::GameObject& parent) {
  platform::GameObject* element = engine.CreateGameObject(name, &parent.transform());
  return element->AddComponent<platform::TextLabel>();
}

}  // namespace

void LevelWinScreen::Build() {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine || Built()) return;
  platform::GameObject* root = engine->CreateGameObject("Win_Screen");
  m_root = root;
  m_banner = Element(*engine, kBanner, *root);
  platform::GameObject* stars = Element(*engine, kStarContainer, *root);
  m_starContainer = stars;
  for (int number = 1; number <= 3; ++number) {
    const std::string index = std::to_string(number);
    // The second index is 0 for the empty image and 1 for the full one, the order Star relies on:
    // number 2 puts "Win_Star2_Empty" in m_stars[1][0].
    m_stars[number - 1][0] = Element(*engine, ("Win_Star" + index + "_Empty").c_str(), *stars);
    m_stars[number - 1][1] = Element(*engine, ("Win_Star" + index + "_Full").c_str(), *stars);
  }
  platform::GameObject* score = Element(*engine, kScoreContainer, *root);
  m_scoreContainer = score;
  m_timeContainer = Element(*engine, kTimeContainer, *root);
  m_highScore = Label(*engine, kHighScoreLabel, *score);
  m_speedBonus = Label(*engine, kSpeedBonusLabel, *score);
  m_yourScore = Label(*engine, kYourScoreLabel, *score);
  m_stampLocator = engine->CreateGameObject(kQualityStampLocator, &score->transform());
  // No handle is kept for the stamp; its opacity lives only in m_newHighScoreAlpha.
  engine->CreateGameObject(kNewHighScoreStamp, &score->transform());
  m_newHighScoreAlpha = 0.0f;
}

platform::GameObject* LevelWinScreen::Star(int number, bool full) const {
  // Guards the array index: number 0 would read m_stars[-1].
  if (number < 1 || number > 3) return nullptr;
  return m_stars[number - 1][full ? 1 : 0].Get();
}

void LevelWinScreen::Show(platform::GameObject* element, bool shown) {
  if (element) element->SetActive(shown);
}

bool LevelWinScreen::Shown(const platform::GameObject* element) { return element && element->activeSelf(); }

void LevelWinScreen::SetLabel(platform::TextLabel* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

void LevelWinScreen::AddQualityStamp(std::string_view templateName) {
  platform::Engine* engine = platform::Engine::Current();
  platform::GameObject* locator = m_stampLocator.Get();
  if (!engine || !locator) return;
  engine->CreateGameObject(std::string(templateName), &locator->transform());
}

void LevelWinScreen::Effect(std::string_view effect, const platform::GameObject* on) {
  // An absent element is still recorded, with "?" as its name.
  m_presentation.push_back("effect " + std::string(effect) + " on " + (on ? on->Name() : std::string("?")));
}

void LevelWinScreen::ShakeCamera(float scale) {
  Tween::ShakeCamera(scale);
  std::ostringstream text;
  // The stream writes 2.0f as "2", giving "shake 2", where std::to_string would give "2.000000".
  text << "shake " << scale;
  m_presentation.push_back(text.str());
}

void LevelWinScreen::Sound(std::string_view clip) {
  m_presentation.push_back("sound " + std::string(clip));
  // The screen's one bundle, the quality stamps, plays its clips in turn.
  NamedSound::Play(clip, SoundBundleMode::Sequential);
}

int LevelWinScreen::SoundCount(std::string_view clip) const {
  // The whole line has to match, so a clip whose name merely starts with this one is not counted.
  const std::string line = "sound " + std::string(clip);
  return static_cast<int>(std::count(m_presentation.begin(), m_presentation.end(), line));
}

}  // namespace ashvale
