#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace ashvale {

class Level;
class LevelData;
struct LiveEventHooks;

// The sprite behind the board: the in-level UI swaps it (an event's backdrop, the dragon house's sky,
// Arcadia's background) and tints it; the defaults are what the scene set up. The static operations
// do nothing without the live renderer.
class LevelBackgroundRenderer final : public platform::Component {
 public:
  static constexpr const char* k_tintShader = "Custom/Color to HSV";

  LevelBackgroundRenderer() : Component(platform::Ticks::None) {}

  // Scene set-up: the renderer drawing the background, and a particle template made under it.
  platform::Handle<platform::SpriteRenderer> _backgroundRenderer;
  std::string _backgroundParticlesPrefab;

  static LevelBackgroundRenderer* Instance() { return _instance.Get(); }
  static void SetSprite(std::shared_ptr<platform::Sprite> sprite);
  static void SetDefaultSprite();
  // Tints by an HTML colour ("#RRGGBB", "#RRGGBBAA", "#RGB", "#RGBA" or a colour name) through the
  // tint shader; a text that is no colour leaves shader and tint as they are. True when it tinted.
  static bool SetColor(std::string_view backdropShade);
  static void SetDefaultColor();
  // The background for the level's event state: the live event's backdrop (and its tint when it has
  // one) in the level of the event being played, the sky in the dragon house, the defaults
  // elsewhere (without a level too).
  static constexpr const char* k_dragonHouseSky = "DragonHouse_Sky_background";
  // The realm's background picture, an asset of the realm's main bundle.
  static constexpr const char* k_arcadiaBackground =
      "Assets/Final Art/Arcadia/Arcadia Background/Art/Arcadia_Background.jpg";
  // In the realm's level the realm's background, once its bundle has it (the scene's until then).
  // events: the live events as the game root has them (an event level shows its event backdrop).
  static void ShowForLevel(const LevelData* level, const LiveEventHooks& events);
  // An HTML colour text as a colour, or none.
  static std::optional<platform::Color> ParseHtmlColor(std::string_view text);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<LevelBackgroundRenderer> _instance;
  std::shared_ptr<platform::Sprite> _originalBackgroundSprite;
  std::string _originalBackgroundShader;
  platform::Color _originalBackgroundColor = platform::Color::White();
};

// The kind of level being played, for its background particles.
enum class CurrentLevelState { EventLevel = 0, NormalLevel = 1, ChallengeLevel = 2, DragonHouse = 3, Arcadia = 4, Camp = 5, None = 6 };

// Switches on the background particle objects of the scene that belong to the kind of level played.
class LevelBackgroundParticleManager final : public platform::Component {
 public:
  struct LevelBackgroundParticleData {
    CurrentLevelState level = CurrentLevelState::None;
    platform::Handle<platform::GameObject> particleObject;
  };

  LevelBackgroundParticleManager() : Component(platform::Ticks::None) {}

  std::vector<LevelBackgroundParticleData> backgroundParticleData;

  static LevelBackgroundParticleManager* Instance() { return _instance.Get(); }
  static CurrentLevelState CurrentState() { return _currentLevelState; }
  // Every particle object off, then those of the level's kind on (none without a level).
  static void UpdateBackgroundParticles(const Level* currentLevel);
  static CurrentLevelState KindOf(const Level& level);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<LevelBackgroundParticleManager> _instance;
  static inline CurrentLevelState _currentLevelState = CurrentLevelState::None;
};

}  // namespace ashvale
