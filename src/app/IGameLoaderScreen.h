#pragma once

namespace ashvale {

// The status the loader screen shows while a load module runs.
enum class GameLoaderState : int {
  Uninitialized = 0,
  Services = 1,
  CheckingForUpdates = 2,
  DownloadingUpdates = 3,
  Loading = 4,
  Done = 5,
};

// What the game-data load asks of the loader screen: its status and its progress bar. The loader
// scene's screen registers itself as the current one while it exists; the load reads it through
// Instance() at each step, so a step that needs the screen fails while there is none.
class IGameLoaderScreen {
 public:
  virtual ~IGameLoaderScreen() = default;
  virtual void SetGameLoaderState(GameLoaderState state) = 0;
  // The bar fill, 0 to 1.
  virtual void SetLoadProgressTo(float progress) = 0;

  // The current loader screen; none while no loader scene is up. Main thread only.
  static IGameLoaderScreen* Instance() { return s_instance; }
  static void SetInstance(IGameLoaderScreen* screen) { s_instance = screen; }
  // Clears the slot only when it still holds this screen (a screen going away calls this).
  static void ClearInstance(const IGameLoaderScreen* screen) {
    if (s_instance == screen) s_instance = nullptr;
  }

 private:
  static inline IGameLoaderScreen* s_instance = nullptr;
};

}  // namespace ashvale
