/*
 * Builds the two kinds of hook set a settings screen can run on, and reads and writes their
 * switches. Make takes a caller's set and swaps each incomplete switch for one that holds its
 * value in memory, while Unset hands out one shared set whose hooks log an error and answer with
 * fixed values. Get and Set accept a switch with empty hooks, so their callers need not test it
 * first.
 */
#include "game/settings/SettingsServices.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// A switch that keeps its value in its set.
SettingsServices::Switch Local(bool initial) {
  // Both closures hold the same shared bool, so a write through set is seen by the next get, and
  // copies of the Switch go on sharing that one value.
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

// An empty hook of the given set keeps its default.
void Fill(SettingsServices::Switch& target, const SettingsServices::Switch& fallback) {
  // A switch given with only one of its hooks is replaced whole, since a getter and a setter from
  // different sources would not act on the same value.
  if (!target.get || !target.set) target = fallback;
}

void LogUnset(const char* what) {
  platform::EngineLog::LogError(std::string("Settings: a settings screen made without the game's services asked for ") +
                                what);
}

// A switch of the set-less screen: logged, then its first value.
SettingsServices::Switch Unanswered(const char* name, bool initial) {
  // The closures keep the bare pointer, so name must outlive them; the callers here pass string
  // literals. The setter drops the new value: after set(false) on the tutorial switch, get still
  // returns true.
  return {[name, initial] {
            LogUnset(name);
            return initial;
          },
          [name](bool) { LogUnset(name); }};
}

std::function<bool()> UnansweredQuestion(const char* name) {
  return [name] {
    LogUnset(name);
    return false;
  };
}

std::function<void()> UnansweredCall(const char* name) {
  return [name] { LogUnset(name); };
}

SettingsServices MakeUnset() {
  SettingsServices services;
  services.tutorial = Unanswered("the tutorial switch", true);
  services.tapConfirm = Unanswered("the tap confirmation switch", false);
  services.campMergeRequiresOverlap = Unanswered("the camp merge overlap switch", false);
  services.campAllowChainReactions = Unanswered("the camp chain reactions switch", true);
  services.preferDragonMerge5 = Unanswered("the dragon merge of five switch", false);
  services.dragonHouseMergeRequiresOverlap = Unanswered("the dragon house merge overlap switch", false);
  services.noPurchaseModeOn = UnansweredQuestion("the no-purchase mode");
  services.dragonHouseLoaded = UnansweredQuestion("whether the dragon house is loaded");
  services.saveSettings = UnansweredCall("the settings save");
  services.clearTutorialData = UnansweredCall("the tutorial data's reset");
  services.socialModuleEnabled = UnansweredQuestion("whether the friends feature is on");
  services.showEditProfilePopup = [](bool, bool) { LogUnset("the profile screen"); };
  services.notificationsFeatureEnabled = UnansweredQuestion("whether notifications are on");
  services.localNotificationsOn = UnansweredQuestion("the local notifications switch");
  services.toggleLocalNotifications = UnansweredCall("the local notifications toggle");
  services.inGameLoginSupported = UnansweredQuestion("whether the partner login is in the game");
  services.loginVendorName = [] {
    LogUnset("the login vendor");
    return std::string(SettingsServices::LoginVendorLocal);
  };
  services.doLogout = UnansweredCall("a logout");
  services.showPartnerPrivacyPolicy = UnansweredCall("the partner's privacy policy");
  return services;
}

}  // namespace

std::shared_ptr<const SettingsServices> SettingsServices::Make(SettingsServices given) {
  const SettingsServices defaults = Defaults();
  Fill(given.tutorial, defaults.tutorial);
  Fill(given.tapConfirm, defaults.tapConfirm);
  Fill(given.campMergeRequiresOverlap, defaults.campMergeRequiresOverlap);
  Fill(given.campAllowChainReactions, defaults.campAllowChainReactions);
  Fill(given.preferDragonMerge5, defaults.preferDragonMerge5);
  Fill(given.dragonHouseMergeRequiresOverlap, defaults.dragonHouseMergeRequiresOverlap);
  // Only the switches have been filled. Another hook left empty stays empty, and calling an empty
  // std::function throws, so test it before the call.
  return std::make_shared<const SettingsServices>(std::move(given));
}

const SettingsServices& SettingsServices::Unset() {
  // Built on the first call and never deleted, so the reference stays valid even while statics are
  // destroyed at exit.
  static const SettingsServices* unset = new SettingsServices(MakeUnset());
  return *unset;
}

bool SettingsServices::Get(const Switch& value, bool fallback) {
  // The fallback stands in for a missing getter only; a getter's own false is returned as it is.
  return value.get ? value.get() : fallback;
}

void SettingsServices::Set(const Switch& value, bool on) {
  if (value.set) value.set(on);
}

}  // namespace ashvale
