#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// Module 8: starts the key-value experiment store (the cache now, the fetches in the background)
// and goes on at once; it never waits for an answer.
class KvStoreManagerLoadModule final : public APromiseScriptLoadModule {
 public:
  explicit KvStoreManagerLoadModule(const LoadGameDataParameters& p) : APromiseScriptLoadModule(p.StepLabel) {}

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Loading; }
  std::string ScriptDescription() const override { return "KvStore Manager (Vireq Replacement)"; }
  ashvale::LoadScriptID LoadScriptID() const override { return ashvale::LoadScriptID::KvStore; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;
};

}  // namespace ashvale
