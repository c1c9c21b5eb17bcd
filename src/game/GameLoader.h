#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/IGameLoaderScreen.h"
#include "game/GameRoot.h"
#include "game/LevelOrWorldSources.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// The loader scene's screen: the splash with the load bar, the status line of the loader state and
// rotating flavour texts while the game root loads the game data; once the data is loaded and no
// dialog is open it hands over (through the full-screen loading screen) and decides, once, whether
// to reopen the level the player last left or to open the world map. Main thread only.
class GameLoader final : public platform::Component, public IGameLoaderScreen {
 public:
  // The scene's widgets.
  struct Widgets {
    platform::Handle<platform::ProgressBar> m_loadProgressBar;
    platform::Handle<platform::GameObject> m_progressBarContainer;
    platform::Handle<platform::TextLabel> m_loadingFlavorText;
    platform::Handle<platform::TextLabel> m_loadingInfoText;
    platform::Handle<platform::TextLabel> m_loadingDotDotDotText;
  };

  // The flavour-text terms, in draw order (terms 4 and 17 are left out).
  static const std::array<const char*, 22> s_loadingTexts;
  static constexpr float kLoadingTextInterval = 0.4f;
  // Ticks per flavour text: a new one is drawn every 13th tick.
  static constexpr int kLoadingTextTicks = 13;

  explicit GameLoader(Widgets widgets);
  ~GameLoader() override;

  // The live loader; none while there is none.
  static GameLoader* Instance() { return s_instance; }

  // Where the level-or-world decision reads the features it depends on; none restores the game's
  // own, which read the loader's root.
  static void SetLevelOrWorldSources(std::shared_ptr<ILevelOrWorldSources> sources);

  // The game root the loader hands over to (set by the loader scene once the root is there); the
  // loader waits while it has none.
  GameRootLink Root;

  // Hand over through the full-screen loading screen, and let it fade in.
  bool EnableTransition = true;
  bool EnableTransitionFade = true;

  // Shows the state's status text; nothing happens when the state is the current one.
  void SetGameLoaderState(GameLoaderState state) override;
  void SetLoadProgressTo(float progress) override;
  void SetLoadingInfoText(const std::string& text);
  void ShowSplashAndProgressBar();
  // The level-or-world decision; runs at most once per loader.
  void LoadLevelOrWorld();

  GameLoaderState State() const { return _state; }
  bool LoadTriggered() const { return m_loadTriggered; }
  bool IsInTransition() const { return _isInTransition; }
  int LoadingTextState() const { return m_loadingTextState; }
  const std::string& LoadingText() const { return _loadingText; }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void UpdateFlavorText();
  platform::Routine HandOver();
  void OpenWorldMap(const std::string& reason);

  static inline GameLoader* s_instance = nullptr;

  Widgets m_widgets;
  float m_loadingTextInterval = kLoadingTextInterval;
  bool m_loadTriggered = false;
  float m_loadingTextTimer = 0.0f;
  int m_loadingTextState = 0;
  std::string _loadingText;
  const std::string _dotDotDot;
  bool _isInTransition = false;
  GameLoaderState _state = GameLoaderState::Uninitialized;
};

}  // namespace ashvale
