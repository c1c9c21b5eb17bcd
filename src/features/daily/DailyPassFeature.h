#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class DailyPassManager;
class GameContext;

// The daily gem pass's place in the game: its services (the device's UTC clock, the wallet, the
// error reporting, the collect dialog, the root's event queue, the gem catalogue), the store's grant
// of a subscription pack, the shops' and the HUD's view of the running pass, the shop record's pass,
// the CRM grant of a 30-day pack, and the templates of its confirmation and collect dialogs. Install
// adds the context's DailyPassManager and hands it to each of them.
class DailyPassFeature {
 public:
  static void Install(GameContext& context);
  static void RegisterTemplates(platform::Engine& engine);
  // The store's grant of a bought subscription pack starts the pass (part of Install); the hooks
  // in use answer as a game without the pass once it is gone.
  static void InstallStoreGrant(DailyPassManager& pass);
  // The shops', the shop record's and the HUD's view of the pass (part of Install), also answering
  // as without it once it is gone.
  static void InstallShopHooks(DailyPassManager& pass);
};

}  // namespace ashvale
