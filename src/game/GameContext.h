#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/ContextSlot.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/GoalManager.h"
#include "game/InputManager.h"
#include "game/LevelDataHooks.h"
#include "game/LevelDataManager.h"
#include "game/chests/VictoryChestManager.h"
#include "game/chests/VictoryChestServices.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/PlayedBoard.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/TimedShopManager.h"
#include "game/tips/table/TomeTipManager.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {

class GameRoot;
struct GameFeatureHooks;
struct SettingsServices;

// The game's managers in one place: the wallet, the level table, the dragon house, the popup queue,
// input, the goals, the victory chests, the tips and the timed shop, each built with its services,
// and what the shops' catalogues and records ask of the game; the managers of the features above
// the game (the live events, the boutique), which a feature adds when it installs; also the hooks
// of the features above the game, which each feature fills from its Install(GameContext&), and the
// settings screens' services. The game's root owns one; a
// test may build several side by side. While a context is in use (Use) the managers' calls reach
// its members; otherwise they reach the process instances, which the game's root adopts into its
// own context when it is built. Main thread only.
class GameContext {
 public:
  // What the managers are built with; a member left at its default answers as a game without it.
  struct Services {
    WalletServices wallet;
    LevelDataHooks levels;
    // None: the house's defaults.
    std::shared_ptr<DragonHouseServices> dragonHouse;
    GoalLevelHooks goals;
    VictoryChestServices victoryChests;
    TomeTipHooks tips;
    ShopHooks shop;
  };

  explicit GameContext(Services services);
  // The context of the game's root: the process instances of every manager made so far, with what
  // was installed in them before the root existed. They go back to the process when it goes.
  static std::unique_ptr<GameContext> AdoptProcessManagers();
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  Currencies& Wallet() { return *m_wallet; }
  LevelDataManager& Levels() { return *m_levels; }
  DragonHouseManager& DragonHouse() { return *m_dragonHouse; }
  PopupQueue& Popups() { return *m_popups; }
  InputManager& Input() { return *m_input; }
  GoalManager& Goals() { return *m_goals; }
  VictoryChestManager& VictoryChests() { return *m_victoryChests; }
  TomeTipManager& Tips() { return *m_tips; }
  TimedShopManager& TimedShop() { return *m_timedShop; }
  // What the shops' catalogues and records ask of the game (ShopHooks::InUse while in use).
  ShopHooks& Shop() { return *m_shop; }
  // What the root asks of the features above the game, each set filled by its feature's Install.
  GameFeatureHooks& Features() { return *m_features; }
  // The board the game plays, as the managers and features are handed it (the game's own board
  // context unless a test gives one of its own).
  const PlayedBoard& BoardInPlay() const { return m_boardInPlay; }
  void SetBoardInPlay(PlayedBoard board) { m_boardInPlay = std::move(board); }
  // What the settings screens of the root are made with; none before the root has woken.
  const std::shared_ptr<const SettingsServices>& Settings() const { return m_settings; }
  void SetSettings(std::shared_ptr<const SettingsServices> settings) { m_settings = std::move(settings); }
  // The sets of the root's context; empty sets without a root (its link let go).
  static const GameFeatureHooks& FeaturesOf(GameRoot* root);

  // A feature's manager, built with the arguments (a feature's Install calls it); an earlier one of
  // the type is replaced, and the new one is reached wherever the one it replaced was. A manager of a
  // new type added while the context is the one in use (its use the latest) is reached at once.
  template <class T, class... Args>
  T& AddFeature(Args&&... arguments) {
    auto made = std::make_unique<T>(std::forward<Args>(arguments)...);
    T& added = *made;
    AddPart(Part{std::type_index(typeid(T)), made.release(),
                 [](void* instance) { delete static_cast<T*>(instance); },
                 [](void* instance) { return static_cast<void*>(ContextSlot<T>::Use(static_cast<T*>(instance))); },
                 nullptr});
    return added;
  }
  // The feature's manager; none when the feature did not install.
  template <class T>
  T* Feature() const {
    for (const Part& part : m_parts)
      if (part.type == std::type_index(typeid(T))) return static_cast<T*>(part.instance);
    return nullptr;
  }

  // Makes the context's managers the ones the calls reach, for the life of the object; the ones in
  // use before come back after it.
  class Use {
   public:
    explicit Use(GameContext& context);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    friend class GameContext;
    GameContext& m_context;
    // The context's use this one is nested in, and the latest use of any context before it.
    Use* m_outer;
    Use* m_before;
    // Each member's switch and the instance it replaced.
    std::vector<std::pair<void* (*)(void*), void*>> m_previous;
  };

 private:
  struct Part {
    std::type_index type;
    void* instance;
    void (*destroy)(void*);
    void* (*use)(void*);
    // Set for a process instance adopted by the root: hands it back instead of destroying it.
    void (*giveBack)(void*);
  };
  GameContext();
  void AddPart(Part part);
  // Every member as a part, in one order (Use swaps them all).
  std::vector<Part> Members();

  std::unique_ptr<Currencies> m_wallet;
  std::unique_ptr<LevelDataManager> m_levels;
  std::unique_ptr<DragonHouseManager> m_dragonHouse;
  std::unique_ptr<PopupQueue> m_popups;
  std::unique_ptr<InputManager> m_input;
  std::unique_ptr<GoalManager> m_goals;
  std::unique_ptr<VictoryChestManager> m_victoryChests;
  std::unique_ptr<TomeTipManager> m_tips;
  std::unique_ptr<TimedShopManager> m_timedShop;
  std::unique_ptr<ShopHooks> m_shop;
  std::unique_ptr<GameFeatureHooks> m_features;
  std::shared_ptr<const SettingsServices> m_settings;
  PlayedBoard m_boardInPlay;
  std::vector<Part> m_parts;
  // The innermost use of this context while one lasts, and the latest use of any context.
  Use* m_inUse = nullptr;
  static inline Use* s_latestUse = nullptr;
  bool m_adopted = false;
};

}  // namespace ashvale
