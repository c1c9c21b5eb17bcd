#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ashvale {

// What the settings and battery screens ask of the game and of the services above the UI: the
// game's own switches, the dragon house's merge preference, the settings record's save, the
// tutorial file, the friends feature's profile screen, local notifications and the partner
// login. The game's root makes one set and registers the settings screen's template with it; each
// screen keeps the set it was made with, and a test makes its own. In a set a switch left empty
// keeps its value in the set, the dragon house is not loaded, saves go nowhere, the friends feature
// and local notifications are off and the partner SDK has no in-game login. Main thread only.
struct SettingsServices {
  // A switch of the game: read and written at once.
  struct Switch {
    std::function<bool()> get;
    std::function<void(bool)> set;
  };

  Switch tutorial;
  Switch tapConfirm;
  Switch campMergeRequiresOverlap;
  Switch campAllowChainReactions;
  Switch preferDragonMerge5;
  Switch dragonHouseMergeRequiresOverlap;
  std::function<bool()> noPurchaseModeOn;
  std::function<bool()> dragonHouseLoaded;

  // Writes the settings record of the live values.
  std::function<void()> saveSettings;
  // Clears the saved tutorial data (the game data file "Tutorial").
  std::function<void()> clearTutorialData;

  std::function<bool()> socialModuleEnabled;
  std::function<void(bool canClose, bool andAuthenticate)> showEditProfilePopup;

  std::function<bool()> notificationsFeatureEnabled;
  std::function<bool()> localNotificationsOn;
  std::function<void()> toggleLocalNotifications;

  std::function<bool()> inGameLoginSupported;
  // The vendor of the current login; the partner's local vendor is LoginVendorLocal.
  std::function<std::string()> loginVendorName;
  std::function<void()> doLogout;
  std::function<void()> showPartnerPrivacyPolicy;
  // Opens the terms dialog over the settings (in-game mode, with the account's deletion).
  std::function<void()> showTerms;

  static constexpr const char* LoginVendorLocal = "local";

  // The set of the members given, each switch left empty one that keeps its value in the set.
  static std::shared_ptr<const SettingsServices> Make(SettingsServices given = {});
  // What a screen made without a set answers: an error line on each call naming what it asked, the
  // switches' first values, nothing saved, shown or logged out.
  static const SettingsServices& Unset();

  // --- Null-safe reads and writes.
  static bool Get(const Switch& value, bool fallback);
  static void Set(const Switch& value, bool on);
};

}  // namespace ashvale
