#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"
#include "save/records/SaveData_Settings.h"

namespace ashvale {

// The load steps of four essential save files whose records carry their own state: each loads its
// file (sync file first, the older binary file otherwise) and, from then on, every essential save
// writes the live state. A getter is registered only after its file was loaded, so no save before
// the load can write an empty record over the player's file.

// Module 39: the tutorial tips already seen ("Tutorial"), into the tome-tip manager's list.
class TutorialDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit TutorialDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Tutorial"; }
  int ScriptNumber() const override { return 28; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadTutorial; }
  float LoadScriptWeight() const override { return 0.5f; }

  // Loads the file into the seen list; without a file the list is empty (also the game's reload).
  static void LoadTutorial();

 protected:
  platform::Promise ProtectedRun() override;
};

// Module 41: the inner metrics ("_InnerMetrics"), kept by InnerMetrics.
class MetricsDataLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit MetricsDataLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Metrics"; }
  int ScriptNumber() const override { return 30; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadInnerMetrics; }
  float LoadScriptWeight() const override { return 0.2f; }

  // Loads the file into InnerMetrics; without a file it keeps a new record (also the game's reload).
  static void LoadMetrics();

 protected:
  platform::Promise ProtectedRun() override;
};

// Module 43: the eggs collected in the egg bank ("EggBank"), loaded into the bank.
class EggBankLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit EggBankLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return ""; }
  int ScriptNumber() const override { return 0; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadEggBank; }
  float LoadScriptWeight() const override { return 0.2f; }

  // Loads the file into the bank (also the game's reload from save).
  static void LoadEggBank();

 protected:
  platform::Promise ProtectedRun() override;
};

// Module 44: the purchase counts per item ("PurchaseHistory"); the record's import fills the store.
class PurchaseHistoryLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit PurchaseHistoryLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "Purchase History"; }
  int ScriptNumber() const override { return 33; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::LoadPurchaseHistory; }
  float LoadScriptWeight() const override { return 0.2f; }

  // Loads the file into the purchase history store (also the game's reload from save).
  static void LoadPurchaseHistory();

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
