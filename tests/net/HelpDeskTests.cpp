/*
 * Exercises the help desk glue against an SDK record that the test owns, so installs, count
 * requests and screens can be read back without a real help desk. Adding the delegate component
 * installs the SDK from static settings; the SDK's messages are played by calling the delegate's
 * methods directly, and it passes unread counts on to its listeners, the mail marker among them.
 * The remaining tests turn player facts into the metadata and the contact option of the FAQ
 * screen. Settings and facts source are static, so they have to be set before use and cleared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/HUD_HelpshiftMailPip.h"
#include "net/QVHelpshiftDelegate.h"
#include "net/QVHelpshiftUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/support/HelpDeskSdk.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

const HelpDeskSettings kSettings{"ashvale_platform_1", "0f3a9c2e7b1d4e6f8a0b2c4d6e8f1a3b", "ashvale.helpdesk.example"};

class HelpDeskTest : public testing::Test {
 protected:
  // The help desk's record of the test's own: nothing installed or shown.
  platform::HelpDeskSdk::Own helpDesk;
  void SetUp() override {
    // The settings have to be in place before AddDelegate, because the install happens while the
    // component is being added.
    QVHelpshiftDelegate::SetInstallSettings(kSettings);
    QVHelpshiftUtils::SetPlayerFactsSource(nullptr);
  }
  void TearDown() override {
    QVHelpshiftDelegate::SetInstallSettings({});
    QVHelpshiftUtils::SetPlayerFactsSource(nullptr);
  }

  // The object bears the name that the install configuration gives as listenerObjectName. Tests
  // see the installation right after this call, with no frame run in between.
  QVHelpshiftDelegate* AddDelegate() {
    return m_engine.CreateGameObject(QVHelpshiftDelegate::kListenerObjectName)->AddComponent<QVHelpshiftDelegate>();
  }

  // Declared after the SDK record and therefore destroyed before it, so components that go with
  // the engine still find the test's own record.
  platform::Engine m_engine;
};

TEST_F(HelpDeskTest, TheDelegateInstallsTheSdkOnceWithItsSettings) {
  AddDelegate();
  const auto installs = platform::HelpDeskSdk::Installations();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].apiKey, kSettings.apiKey);
  EXPECT_EQ(installs[0].domainName, kSettings.domainName);
  EXPECT_EQ(installs[0].appId, kSettings.appId);
  // Comparing the dumped text pins the order of the keys and the "yes" strings as well as the
  // values.
  EXPECT_EQ(installs[0].config.dump(), R"({"listenerObjectName":"QVHelpshiftListener","enableInAppNotification":"yes",)"
                                       R"("enableInboxPolling":"yes","enableDefaultFallbackLanguage":"yes"})");
}

TEST_F(HelpDeskTest, IncompleteSettingsInstallNothing) {
  QVHelpshiftDelegate::SetInstallSettings({"app", "", "domain"});
  testing_support::LogCapture log;
  AddDelegate();
  EXPECT_TRUE(platform::HelpDeskSdk::Installations().empty());
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_FALSE(log.Contains(kSettings.apiKey));
}

TEST_F(HelpDeskTest, UnreadCountsReachEveryListener) {
  QVHelpshiftDelegate* helpDesk = AddDelegate();
  std::vector<int> first;
  std::vector<int> second;
  const QVHelpshiftDelegate::CountListener a = [&first](int count) { first.push_back(count); };
  const QVHelpshiftDelegate::CountListener b = [&second](int count) { second.push_back(count); };
  helpDesk->SubscribeToNotificationCountChange(a);
  helpDesk->SubscribeToNotificationCountChange(b);
  // Text that is not a whole number counts as 0 and is still passed on: "abc", "" and "2x" each
  // give 0. Spaces around a number are ignored, so " 7 " gives 7.
  for (const char* text : {"3", "abc", "", " 7 ", "2x"}) helpDesk->didReceiveUnreadMessagesCount(text);
  helpDesk->UnsubscribeToNotificationCountChange(a);
  // Only the second listener is left, so the final 1 appears in its list alone.
  helpDesk->didReceiveUnreadMessagesCount("1");
  EXPECT_EQ(first, (std::vector<int>{3, 0, 0, 7, 0}));
  EXPECT_EQ(second, (std::vector<int>{3, 0, 0, 7, 0, 1}));
}

TEST_F(HelpDeskTest, AnEndedSessionAsksForTheCountAgain) {
  QVHelpshiftDelegate* helpDesk = AddDelegate();
  helpDesk->helpshiftSessionEnded();
  // The list holds every request of the test, so this also shows that adding the delegate asks for
  // nothing by itself.
  EXPECT_EQ(platform::HelpDeskSdk::UnreadCountRequests(), (std::vector<bool>{true}));
}

TEST_F(HelpDeskTest, MailPipShowsWhileMessagesAreUnreadThenLeaves) {
  QVHelpshiftDelegate* helpDesk = AddDelegate();
  platform::GameObject* pip = m_engine.CreateGameObject("MailPip");
  std::vector<platform::SpriteRenderer*> sprites;
  for (const char* name : {"Envelope", "Badge"}) {
    // The sprites sit on child objects, so the marker has to switch the renderers below it and not
    // just those on its own object.
    platform::GameObject* child = m_engine.CreateGameObject(name, &pip->transform());
    sprites.push_back(child->AddComponent<platform::SpriteRenderer>());
  }
  auto* marker = pip->AddComponent<HUD_HelpshiftMailPip>();
  m_engine.Advance(0.02);  // Start
  for (auto* sprite : sprites) EXPECT_FALSE(sprite->enabled());
  // The first frame has hidden the sprites, subscribed the marker and asked for the count; nothing
  // shows until an answer above zero comes.
  EXPECT_EQ(helpDesk->ListenerCount(), 1u);
  EXPECT_EQ(platform::HelpDeskSdk::UnreadCountRequests(), (std::vector<bool>{true}));

  helpDesk->didReceiveUnreadMessagesCount("2");
  for (auto* sprite : sprites) EXPECT_TRUE(sprite->enabled());

  // The handle is taken while the marker still exists. It turns false once the component is gone,
  // whereas the raw pointer could no longer be used.
  platform::Handle<HUD_HelpshiftMailPip> handle(marker);
  helpDesk->didReceiveUnreadMessagesCount("0");
  // The sprites go dark inside the call itself; the marker's removal and the end of its
  // subscription are looked at a frame later.
  for (auto* sprite : sprites) EXPECT_FALSE(sprite->enabled());
  m_engine.Advance(0.02);
  EXPECT_FALSE(handle) << "the marker removes itself";
  EXPECT_EQ(helpDesk->ListenerCount(), 0u);
}

// The stamps are in seconds and are set back from the 1'700'000'000 that the test passes as the
// present: 216'000 / 86'400 gives 2.5 days since the last purchase, and 864'000 / 86'400 gives 10
// days since the first session.
HelpDeskPlayerFacts SampleFacts() {
  HelpDeskPlayerFacts facts;
  facts.iapSpentAmountDollars = 12;
  facts.numPurchasesMade = 2;
  facts.mostRecentSpend = 1'700'000'000ull - 216'000ull;  // two and a half days ago
  facts.gemsSpent = 340;
  facts.gemsPurchased = 500;
  facts.gemsAmount = 160;
  facts.firstSession = 1'700'000'000ull - 864'000ull;
  facts.dragonPower = 71;
  facts.moodPoints = 9;
  facts.totalStars = 48;
  facts.cloudSaveActive = true;
  facts.userId = "u-1";
  facts.appVersion = "1.4.0";
  facts.appBuild = 140;
  facts.cloudId = "p-9";
  facts.syncConnected = false;
  facts.syncErrorCode = "";
  facts.syncErrorMessage = "timeout";
  facts.assetSource = "R";
  facts.assetMapVersion = 31;
  return facts;
}

TEST_F(HelpDeskTest, MetadataMapKeepsItsKeysOrderAndTypes) {
  const auto map = QVHelpshiftUtils::GetMetadataMap(SampleFacts(), 1'700'000'000ull);
  // The types matter as much as the values: sync_connected is the text "False" while
  // cloud_save_active is a JSON boolean, and whole days still print as 10.0. An empty error code
  // becomes "none", an unset facebook_id stays "", and asset source "R" with version 31 joins to
  // "R_31".
  EXPECT_EQ(map.dump(),
            R"({"iap_spent_amount_dollars":12,"iap_num_purchase_made":2,"iap_most_recent_purchase":2.5,)"
            R"("gems_spent":340,"gems_purchased":500,"gems_amount":160,"engage_days_played":10.0,)"
            R"("engage_dragon_power":71,"engage_mood_points":9,"engage_total_stars":48,"cloud_save_active":true,)"
            R"("facebook_id":"","nimbrel_id":"u-1","app_version":"1.4.0","app_build":140,"cloud_id":"p-9",)"
            R"("sync_connected":"False","sync_error_code":"none","sync_error_message":"timeout",)"
            R"("bundle_version":"R_31"})");

  // A missing stamp leaves its key out altogether instead of writing 0 or null. The size being
  // smaller by exactly 2 shows that no other key is affected.
  HelpDeskPlayerFacts noStamps = SampleFacts();
  noStamps.mostRecentSpend.reset();
  noStamps.firstSession.reset();
  const auto without = QVHelpshiftUtils::GetMetadataMap(noStamps, 1'700'000'000ull);
  EXPECT_FALSE(without.contains("iap_most_recent_purchase"));
  EXPECT_FALSE(without.contains("engage_days_played"));
  EXPECT_EQ(without.size(), map.size() - 2);
}

// Dollars spent, gems purchased and the number of purchases are each tried alone, since one of
// them above zero is enough to change the option from "after_viewing_faqs" to "always".
TEST_F(HelpDeskTest, ContactUsIsOfferedAtOnceToPlayersWhoPaid) {
  const struct {
    int dollars;
    int gemsPurchased;
    int purchases;
    const char* contactUs;
  } cases[] = {
      {0, 0, 0, "after_viewing_faqs"},
      {5, 0, 0, "always"},
      {0, 100, 0, "always"},
      {0, 0, 1, "always"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contactUs);
    const platform::HelpDeskSdk::Own caseHelpDesk;  // only the case's screen
    // The lambda refers to the case of this round, so it must not be called after the loop; the
    // next round replaces it and TearDown removes the last one.
    QVHelpshiftUtils::SetPlayerFactsSource([&c] {
      HelpDeskPlayerFacts facts;
      facts.iapSpentAmountDollars = c.dollars;
      facts.gemsPurchased = c.gemsPurchased;
      facts.numPurchasesMade = c.purchases;
      return facts;
    });
    QVHelpshiftUtils::ShowHelpshift();
    const auto screens = platform::HelpDeskSdk::FaqScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]["enableContactUs"], c.contactUs);
    EXPECT_EQ(screens[0]["hs-custom-metadata"]["iap_spent_amount_dollars"], c.dollars);
  }
}

}  // namespace
}  // namespace ashvale
