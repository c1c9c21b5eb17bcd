#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

// The load modules whose features are not in this build yet, each under its own class name with
// its loader status, weight and frame wait, so the load keeps its order, its bar and its frames.
// Each resolves at once after writing at Info that its feature is not in this build, and sends no
// load-funnel event. A feature's own module replaces its entry here when the feature lands.
//
// Also not in this build (skipped by the built modules, each with an Info line):
// - finalisation: the attribution launch, the pending cloud upload, the
//   one-time no-purchase-mode and device-information events, the Android path, camp upload and
//   settings events and the force-update check.

// Writes at Info that a part of the load is not in this build.
void LogNotInThisBuild(std::string_view where, std::string_view feature);

enum class FrameWait { No, Yes };

// What a pending module shows and weighs.
struct PendingModuleSpec {
  GameLoaderState state = GameLoaderState::Loading;
  float weight = 1.0f;
  FrameWait frame = FrameWait::No;
  ashvale::LoadScriptID id = ashvale::LoadScriptID::NONE;
  int number = 0;
  std::string_view description;
  std::string_view feature;  // what is missing, for the log line
};

class PendingScriptLoadModule : public APromiseScriptLoadModule {
 public:
  ashvale::GameLoaderState GameLoaderState() const override { return m_spec.state; }
  bool WaitOneFrameOnCompletion() const override { return m_spec.frame == FrameWait::Yes; }
  float LoadScriptWeight() const override { return m_spec.weight; }
  std::string ScriptDescription() const override { return std::string(m_spec.description); }
  int ScriptNumber() const override { return m_spec.number; }
  ashvale::LoadScriptID LoadScriptID() const override { return m_spec.id; }
  std::string_view MissingFeature() const { return m_spec.feature; }

 protected:
  PendingScriptLoadModule(platform::Handle<platform::Component> label, const PendingModuleSpec& spec)
      : APromiseScriptLoadModule(std::move(label)), m_spec(spec) {}

  platform::Promise ProtectedRun() override;

 private:
  PendingModuleSpec m_spec;
};

// Module 60.
class DenChestConfigManagerLoadModule final : public PendingScriptLoadModule {
 public:
  explicit DenChestConfigManagerLoadModule(const LoadGameDataParameters& p)
      : PendingScriptLoadModule(
            p.StepLabel, {GameLoaderState::Loading, 1.0f, FrameWait::Yes, LoadScriptID::DenChestConfigManager, 0, "",
                          "the den-chest event manager (den chest)"}) {}
};

}  // namespace ashvale
