#pragma once

#include <string>

#include "app/APromiseScriptLoadModule.h"
#include "app/LoadGameDataParameters.h"

namespace ashvale {

class GameRoot;

// Runs the post-boot registrations of the services: the scheduled offer of the camp entry.
class PostServicesInitModule final : public APromiseScriptLoadModule {
 public:
  static constexpr const char* kCampEntryOfferScheduleExperiment = "av_camp_entry_offer_schedule";
  static constexpr const char* kCampEntryOfferSetExperiment = "av_camp_entry_offer_set";

  explicit PostServicesInitModule(const LoadGameDataParameters& p);

  ashvale::GameLoaderState GameLoaderState() const override { return ashvale::GameLoaderState::Services; }
  std::string ScriptDescription() const override { return "Run additional service post-inits"; }
  float LoadScriptWeight() const override { return 1.0f; }

 protected:
  platform::Promise ProtectedRun() override;

 private:
  // The root whose world map HUD is refreshed; none when the load was started by something else.
  GameRoot* m_game;
};

}  // namespace ashvale
