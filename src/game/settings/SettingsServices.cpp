#include "game/settings/SettingsServices.h"

#include <memory>
#include <utility>

namespace ashvale {
namespace {

// A switch that keeps its value here, for a game that installed none.
SettingsServices::Switch Local(bool initial) {
  auto value = std::make_shared<bool>(initial);
  return {[value] { return *value; }, [value](bool on) { *value = on; }};
}

SettingsServices Defaults() {
  SettingsServices services;
  services.tutorial = Local(true);
  services.tapConfirm = Local(false);
  services.campMergeRequiresOverlap = Local(false);
  services.campAllowChainReactions = Local(true);
  services.preferDragonMerge5 = Local(false);
  services.dragonHouseMergeRequiresOverlap = Local(false);
  return services;
}

SettingsServices& Installed() {
  static SettingsServices services = Defaults();
  return services;
}

// An empty hook of the installed table keeps its default.
void Fill(SettingsServices::Switch& target, const SettingsServices::Switch& fallback) {
  if (!target.get || !target.set) target = fallback;
}

}  // namespace

const SettingsServices& SettingsServices::Current() {
  return Installed();
}

void SettingsServices::Install(SettingsServices services) {
  const SettingsServices defaults = Defaults();
  Fill(services.tutorial, defaults.tutorial);
  Fill(services.tapConfirm, defaults.tapConfirm);
  Fill(services.campMergeRequiresOverlap, defaults.campMergeRequiresOverlap);
  Fill(services.campAllowChainReactions, defaults.campAllowChainReactions);
  Fill(services.preferDragonMerge5, defaults.preferDragonMerge5);
  Fill(services.dragonHouseMergeRequiresOverlap, defaults.dragonHouseMergeRequiresOverlap);
  Installed() = std::move(services);
}

void SettingsServices::Reset() {
  Installed() = Defaults();
}

bool SettingsServices::Get(const Switch& value, bool fallback) {
  return value.get ? value.get() : fallback;
}

void SettingsServices::Set(const Switch& value, bool on) {
  if (value.set) value.set(on);
}

}  // namespace ashvale
