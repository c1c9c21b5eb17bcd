#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 24: the building catalogue from "_Data_Catalog_Build". A missing sheet leaves it empty,
// with an error line; the load goes on.
class BuildMenuDataScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit BuildMenuDataScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Build Menu Data"; }
  int ScriptNumber() const override { return 14; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::BuildMenu_ItemDefinitions; }

 protected:
  platform::Promise ProtectedRun() override;
};

// Module 25: the shop catalogue from "_Data_Catalog_Shop", then the stored shop order overrides. A
// missing sheet leaves the catalogue empty, with an error line; the load goes on.
class ShopMenuDataScriptLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit ShopMenuDataScriptLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Shop Menu Data"; }
  int ScriptNumber() const override { return 15; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::ShopMenu_ItemDefinitions; }

 protected:
  platform::Promise ProtectedRun() override;
};

// Module 31: the timed shop's offers from "_Data_TimedShop". A missing sheet leaves the shop without
// offers, with an error line; the load goes on.
class TimedShopMenuDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit TimedShopMenuDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "Timed Shop Menu Data"; }
  int ScriptNumber() const override { return 21; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::TimedShopMenu_ItemDefinitions; }

 protected:
  platform::Promise ProtectedRun() override;
};

// Module 49: starts the real-money store (Billing::Initialize). The store's own start-up errors
// leave it in its Error state and never fail the load.
class BillingLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit BillingLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return true; }
  std::string ScriptDescription() const override { return "Billing"; }
  int ScriptNumber() const override { return 38; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::Billing; }

 protected:
  platform::Promise ProtectedRun() override;
};

class ShopV2Manager;

// Module 52: the tabbed shop's tables, item data and listeners (its save record came with the player
// data before it).
class ShopV2LoadModule final : public APromiseScriptLoadModule {
 public:
  ShopV2LoadModule(const LoadGameDataParameters& p, ShopV2Manager* manager)
      : APromiseScriptLoadModule(p.StepLabel), m_manager(manager) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  bool WaitOneFrameOnCompletion() const override { return false; }
  std::string ScriptDescription() const override { return "ShopV2"; }
  int ScriptNumber() const override { return 41; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::ShopV2; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  ShopV2Manager* m_manager;
};

}  // namespace ashvale
