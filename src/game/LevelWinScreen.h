#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

// The win screen of the in-level interface as the win sequence drives it: the level-complete banner,
// the three empty and three full star images in their container, the score and time containers, the
// high-score, speed-bonus and score labels, the new-high-score stamp and the locator of the quality
// stamp. Headless, each element is a named scene object of the level scene (labels carry a text
// label); the effects, camera shakes and sounds the sequence asks for are kept in order, so the
// screen can be read back. Built when a level's win starts; it goes with the level scene.
class LevelWinScreen {
 public:
  static constexpr const char* kBanner = "Headline_LevelCompleteBanner";
  static constexpr const char* kStarContainer = "Win_Star_Container";
  static constexpr const char* kScoreContainer = "Win_AllScoreContainer";
  static constexpr const char* kTimeContainer = "Win_AllTimeContainer";
  static constexpr const char* kHighScoreLabel = "Win_Label_HighScore";
  static constexpr const char* kSpeedBonusLabel = "Win_Label_SpeedBonusMultiplier";
  static constexpr const char* kYourScoreLabel = "Win_Label_YourScore";
  static constexpr const char* kNewHighScoreStamp = "Win_NewHighScoreStamp";
  static constexpr const char* kQualityStampLocator = "Win_PlayerScoreQualityStampLocator";

  // Builds the elements, all hidden, in the current engine's scene; without an engine nothing is
  // built and every element reads as absent.
  void Build();
  bool Built() const { return static_cast<bool>(m_root); }

  // Elements: star number 1 to 3; empty or full image.
  platform::GameObject* Banner() const { return m_banner.Get(); }
  platform::GameObject* StarContainer() const { return m_starContainer.Get(); }
  platform::GameObject* Star(int number, bool full) const;
  platform::GameObject* ScoreContainer() const { return m_scoreContainer.Get(); }
  platform::GameObject* TimeContainer() const { return m_timeContainer.Get(); }
  platform::TextLabel* HighScoreLabel() const { return m_highScore.Get(); }
  platform::TextLabel* SpeedBonusLabel() const { return m_speedBonus.Get(); }
  platform::TextLabel* YourScoreLabel() const { return m_yourScore.Get(); }
  platform::GameObject* QualityStampLocator() const { return m_stampLocator.Get(); }
  // The new-high-score stamp's opacity, 0 (transparent) to 1.
  float NewHighScoreStampAlpha() const { return m_newHighScoreAlpha; }
  void SetNewHighScoreStampAlpha(float alpha) { m_newHighScoreAlpha = alpha; }

  // Shows or hides an element (an absent one is left alone).
  static void Show(platform::GameObject* element, bool shown);
  static bool Shown(const platform::GameObject* element);
  void SetLabel(platform::TextLabel* label, std::string text);

  // Adds a child made from that stamp template under the locator.
  void AddQualityStamp(std::string_view templateName);

  // What the presentation was asked for, in order: "effect <name> on <element>", "shake <scale>",
  // "sound <clip>".
  void Effect(std::string_view effect, const platform::GameObject* on);
  void ShakeCamera(float scale);
  void Sound(std::string_view clip);
  const std::vector<std::string>& Presentation() const { return m_presentation; }
  int SoundCount(std::string_view clip) const;

 private:
  platform::Handle<platform::GameObject> m_root;
  platform::Handle<platform::GameObject> m_banner;
  platform::Handle<platform::GameObject> m_starContainer;
  platform::Handle<platform::GameObject> m_stars[3][2];
  platform::Handle<platform::GameObject> m_scoreContainer;
  platform::Handle<platform::GameObject> m_timeContainer;
  platform::Handle<platform::TextLabel> m_highScore;
  platform::Handle<platform::TextLabel> m_speedBonus;
  platform::Handle<platform::TextLabel> m_yourScore;
  platform::Handle<platform::GameObject> m_stampLocator;
  float m_newHighScoreAlpha = 0.0f;
  std::vector<std::string> m_presentation;
};

}  // namespace ashvale
