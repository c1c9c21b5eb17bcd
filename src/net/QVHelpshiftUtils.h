#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/support/HelpDeskSdk.h"

namespace ashvale {

// The player facts that the support staff see beside a conversation, gathered from the game's
// managers by the source the game installs.
struct HelpDeskPlayerFacts {
  int iapSpentAmountDollars = 0;
  int numPurchasesMade = 0;
  std::optional<std::uint64_t> mostRecentSpend;  // Unix seconds
  int gemsSpent = 0;
  int gemsPurchased = 0;
  int gemsAmount = 0;
  std::optional<std::uint64_t> firstSession;  // Unix seconds
  int dragonPower = 0;
  int moodPoints = 0;
  int totalStars = 0;
  bool cloudSaveActive = false;
  std::string userId;
  std::string appVersion;
  int appBuild = 0;
  std::string cloudId;
  bool syncConnected = false;
  std::string syncErrorCode;
  std::string syncErrorMessage;
  std::string assetSource;  // L, R, C or O
  std::int64_t assetMapVersion = 0;
};

// Opens the help desk's FAQ screen with the player's facts attached.
class QVHelpshiftUtils {
 public:
  // Called on each request; it loads the inner metrics first when they are not loaded.
  using PlayerFactsSource = std::function<HelpDeskPlayerFacts()>;
  static void SetPlayerFactsSource(PlayerFactsSource source);
  // Fills cloud save's facts (active, the login's id as cloud save gives it) into the others.
  using CloudFactsSource = std::function<HelpDeskPlayerFacts(HelpDeskPlayerFacts facts)>;
  static void SetCloudFactsSource(CloudFactsSource source);

  // "hs-custom-metadata" = GetMetadataMap(); "enableContactUs" = "always" once the player has paid,
  // otherwise "after_viewing_faqs".
  static void ShowHelpshift();
  // The facts by key, in a fixed order; the two day counts only when their time stamp exists.
  static platform::HelpDeskConfig GetMetadataMap();
  static platform::HelpDeskConfig GetMetadataMap(const HelpDeskPlayerFacts& facts, std::uint64_t nowUnixSeconds);

 private:
  static HelpDeskPlayerFacts CurrentFacts();
  static inline PlayerFactsSource s_source;
  static inline CloudFactsSource s_cloudSource;
};

}  // namespace ashvale
