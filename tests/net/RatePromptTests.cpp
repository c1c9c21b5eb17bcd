/*
 * Presses the buttons of a rate-the-app dialog and the link component, then checks what reached
 * the outside. The dialog's hooks and the analytics sender are replaced by lambdas that write into
 * fixture fields, while ratings and opened URLs are read back from the platform classes. A test
 * opens a dialog on the fixture's engine, calls one handler directly and compares those records.
 * The records outlive a single dialog, so the looping tests reset them before each case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/Component_NGUI_ModalRateApp.h"
#include "net/OpenUrlHandler.h"
#include "net/QVAppRateUtils.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/support/RatingPackage.h"

namespace ashvale {
namespace {

using UiEvent = std::pair<std::string, std::string>;

// The sender and the hooks are static and their lambdas capture this fixture, so SetUp installs
// them for each test and TearDown must replace them before the fixture is destroyed. Otherwise a
// later call would write into a dead object.
class RatePromptTest : public testing::Test {
 protected:
  // The rating package's record of the test's own: no answer yet.
  platform::RatingPackage::Own rating;
  void SetUp() override {
    platform::Application::ClearOpenedUrls();
    UiAnalytics::SetSender(
        [this](const std::string& screen, const std::string& button) { m_uiEvents.emplace_back(screen, button); });
    RateAppDialogHooks hooks;
    // The two queries, this one and iconHolderHasObject, read fixture flags at call time, so a
    // test can change the dialog's surroundings by setting a bool, even after SetUp.
    hooks.isWorldMap = [this] { return m_onWorldMap; };
    hooks.hideWorldMapRateButton = [this] { ++m_rateButtonHidden; };
    hooks.trackRatingPopUp = [this](RatingPopUpAnswer answer) { m_tracked.push_back(answer); };
    hooks.showSuccessDialog = [this](const std::string& title, const std::string& body) {
      m_successDialogs.emplace_back(title, body);
    };
    hooks.iconHolderHasObject = [this] { return m_iconShown; };
    hooks.createRewardIcon = [this](const std::string& name) { m_icons.push_back(name); };
    Component_NGUI_ModalRateApp::SetHooks(std::move(hooks));
  }
  void TearDown() override {
    UiAnalytics::SetSender(nullptr);
    Component_NGUI_ModalRateApp::SetHooks({});
  }

  Component_NGUI_ModalRateApp* OpenDialog() {
    auto* dialog = m_engine.CreateGameObject("Modal_RateApp")->AddComponent<Component_NGUI_ModalRateApp>();
    // One short frame runs before the dialog is returned, because the tests read the reward text
    // and the created icons straight afterwards.
    m_engine.Advance(0.02);
    return dialog;
  }

  platform::Engine m_engine;
  bool m_onWorldMap = true;
  bool m_iconShown = false;
  int m_rateButtonHidden = 0;
  std::vector<UiEvent> m_uiEvents;
  std::vector<RatingPopUpAnswer> m_tracked;
  std::vector<UiEvent> m_successDialogs;
  std::vector<std::string> m_icons;
};

TEST_F(RatePromptTest, StartShowsTheRewardAndItsIconOnce) {
  Component_NGUI_ModalRateApp* dialog = OpenDialog();
  EXPECT_EQ(dialog->RewardAmountText(), "+55");
  EXPECT_EQ(m_icons, (std::vector<std::string>{"Dragon_Crimson_1_Root"}));
  // From here the holder reports an object, so the second dialog must not ask for another icon.
  // The list is never cleared, so its size staying at 1 proves it.
  m_iconShown = true;
  OpenDialog();
  EXPECT_EQ(m_icons.size(), 1u);
}

TEST_F(RatePromptTest, YesRatesNowAndShowsTheThanks) {
  Component_NGUI_ModalRateApp* dialog = OpenDialog();
  dialog->Event_Button_Yes();
  EXPECT_EQ(m_uiEvents, (std::vector<UiEvent>{{"RateApp", "Yes"}}));
  EXPECT_EQ(m_rateButtonHidden, 1);
  EXPECT_EQ(platform::RatingPackage::Answers(), (std::vector<platform::RatingAnswer>{platform::RatingAnswer::RateNow}));
  // RateNow is the answer that also opens the store page, so both the recorded answer and the
  // opening count are checked.
  EXPECT_EQ(platform::RatingPackage::StorePageOpenings(), 1);
  EXPECT_EQ(m_tracked, (std::vector<RatingPopUpAnswer>{RatingPopUpAnswer::Okay}));
  EXPECT_FALSE(dialog->gameObject().activeSelf());
  EXPECT_EQ(m_successDialogs,
            (std::vector<UiEvent>{{"Script/Dialog_Rate_Success_Title", "Script/Dialog_Rate_Success_Body"}}));
}

TEST_F(RatePromptTest, EachAnswerReachesAnalyticsAndThePackage) {
  using Handler = void (Component_NGUI_ModalRateApp::*)();
  // Each row pairs a handler with its effects. The rate button is hidden only for a final answer
  // given on the world map: "no on the map" expects 1, "no elsewhere" 0, and "remind me" 0
  // although it is on the map. The close box must act exactly like RemindMe, down to the button
  // name sent to analytics.
  const struct {
    const char* name;
    Handler handler;
    bool onWorldMap;
    const char* button;
    platform::RatingAnswer answer;
    RatingPopUpAnswer tracked;
    int buttonHidden;
  } cases[] = {
      {"no on the map", &Component_NGUI_ModalRateApp::Event_Button_No, true, "No", platform::RatingAnswer::Decline,
       RatingPopUpAnswer::Never, 1},
      {"no elsewhere", &Component_NGUI_ModalRateApp::Event_Button_No, false, "No", platform::RatingAnswer::Decline,
       RatingPopUpAnswer::Never, 0},
      {"yes elsewhere", &Component_NGUI_ModalRateApp::Event_Button_Yes, false, "Yes", platform::RatingAnswer::RateNow,
       RatingPopUpAnswer::Okay, 0},
      {"remind me", &Component_NGUI_ModalRateApp::Event_Button_RemindMe, true, "RemindMe",
       platform::RatingAnswer::RemindLater, RatingPopUpAnswer::RemindMe, 0},
      {"close box", &Component_NGUI_ModalRateApp::Event_CloseBoxPressed, true, "RemindMe",
       platform::RatingAnswer::RemindLater, RatingPopUpAnswer::RemindMe, 0},
  };
  std::optional<platform::RatingPackage::Own> caseRating;  // the latest case's answers
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // emplace destroys the previous case's record before it builds the next, so Answers() holds
    // one entry per case instead of growing with the loop.
    caseRating.emplace();  // only the case's answer
    m_uiEvents.clear();
    m_tracked.clear();
    m_rateButtonHidden = 0;
    m_onWorldMap = c.onWorldMap;
    Component_NGUI_ModalRateApp* dialog = OpenDialog();
    (dialog->*c.handler)();
    EXPECT_EQ(m_uiEvents, (std::vector<UiEvent>{{"RateApp", c.button}}));
    EXPECT_EQ(platform::RatingPackage::Answers(), (std::vector<platform::RatingAnswer>{c.answer}));
    EXPECT_EQ(m_tracked, (std::vector<RatingPopUpAnswer>{c.tracked}));
    EXPECT_EQ(m_rateButtonHidden, c.buttonHidden);
    EXPECT_FALSE(dialog->gameObject().activeSelf());
  }
  // The last row answered RemindLater, and its record is still alive because the optional is
  // declared outside the loop. Reordering the rows could change this result.
  EXPECT_TRUE(platform::RatingPackage::IsWaitingForReminder());
  EXPECT_FALSE(QVAppRateUtils::SupportsInsideAppReview);
}

TEST_F(RatePromptTest, OpenUrlSendsItsEventEvenWithoutAUrl) {
  // The two outcomes are independent. The event needs both a parent and a target, while opening
  // depends on the URL alone: "Settings" with "Privacy" and no URL gives one event and no opening,
  // and an empty parent with a URL gives the reverse.
  const struct {
    const char* parent;
    const char* target;
    const char* url;
    bool event;
    bool opened;
  } cases[] = {
      {"Settings", "Privacy", "", true, false},
      {"Settings", "Terms", "https://ashvale.example.invalid/terms", true, true},
      {"", "Terms", "https://ashvale.example.invalid/terms", false, true},
      {"Settings", "", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.parent) + "/" + c.target);
    m_uiEvents.clear();
    // Opened URLs are kept in static state, so without this the second opening would count as 2.
    platform::Application::ClearOpenedUrls();
    auto* handler = m_engine.CreateGameObject("Link")->AddComponent<OpenUrlHandler>();
    handler->Parent = c.parent;
    handler->Target = c.target;
    handler->Url = c.url;
    handler->OpenUrl();
    EXPECT_EQ(m_uiEvents.size(), c.event ? 1u : 0u);
    EXPECT_EQ(platform::Application::OpenedUrls().size(), c.opened ? 1u : 0u);
  }
}

}  // namespace
}  // namespace ashvale
