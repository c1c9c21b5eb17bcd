/*
 * Checks each dialog's texts, layout and reported answers, mostly by showing it with options,
 * tapping its buttons and comparing the event log. Options choose the wording, the footer and the
 * starting state, while a tap raises a result event, opens a related dialog or only closes. A
 * dialog replaced by another logs no Hide, so the expected lists also tell a replacement from a
 * close. Table-driven tests reuse one canvas for their cases, so each case has to leave the dialog
 * hidden or replaced before the next show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComplianceCanvasScene.h"
#include "platform/ui/RectTransform.h"
#include "services/compliance/Phrase.h"
#include "services/compliance/ui/ConsentDialog.h"
#include "services/compliance/ui/PersonalDataDialogs.h"
#include "services/compliance/ui/SwitchButton.h"

namespace ashvale::compliance_ui_test {
namespace {

using Events = std::vector<std::string>;

class ComplianceDialogsTest : public ComplianceCanvasScene {
 protected:
  // The switch that lets the player change a stored consent; it sits in the footer with the OK
  // button, not in the one with Allow and Deny.
  static constexpr const char* kSwitch = "ConsentDialog/FooterOk/ConsentChangeStatusButton";

  // Goes through the controller's dialog object and its field instead of a UI path. It therefore
  // works while the dialog is hidden, which the consent cases need when they reset the switch
  // before showing it.
  SwitchButton* Switch() {
    auto* dialog = controller->DialogObject(Type::GDPRConsent)->GetComponent<ConsentDialog>();
    return dialog->consentChangeStatusButton.Get()->gameObject().GetComponent<SwitchButton>();
  }
  // Looks the knob up by path, so the consent dialog must be on screen with its OK footer.
  float HandleX() {
    return Object(std::string(kSwitch) + "/Handle")->GetComponent<platform::RectTransform>()->anchoredPosition().x;
  }
  // The anchored position is relative to the object's anchors in its parent, not a screen
  // coordinate. The object must be shown, as the lookup result is used directly.
  platform::Vector2 Place(const std::string& below) {
    return Object(below)->GetComponent<platform::RectTransform>()->anchoredPosition();
  }
};

// --- GDPR consent ---

TEST_F(ComplianceDialogsTest, TheConsentOkReportsAChangeOnlyWhenTheSwitchEndsAwayFromTheStoredStatus) {
  // The changed flag compares the final switch position with the stored status and does not count
  // taps. From Accept, two taps end on Accept and report false, while one tap ends on Deny and
  // reports true.
  struct Case {
    const char* name;
    ConsentStatus stored;
    int switchTaps;
    const char* reported;
  };
  // In the last row the switch is off, yet OK reports NoResponse and not Deny: leaving the switch
  // alone is not taken as a refusal.
  const Case cases[] = {
      {"accepted, untouched", ConsentStatus::Accept, 0, "ConsentSync false Accept"},
      {"accepted, off and on again", ConsentStatus::Accept, 2, "ConsentSync false Accept"},
      {"accepted, turned off", ConsentStatus::Accept, 1, "ConsentSync true Deny"},
      {"no answer, turned on", ConsentStatus::NoResponse, 1, "ConsentSync true Accept"},
      {"no answer, untouched", ConsentStatus::NoResponse, 0, "ConsentSync false NoResponse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The switch keeps its place between showings; each case starts from off.
    Switch()->SetIsChecked(false);
    controller->ShowDialog(Type::GDPRConsent, Controller::Options{{Option::GdprConsentStatus, c.stored}});
    EXPECT_TRUE(Shown("ConsentDialog/FooterOk/OkButton"));
    EXPECT_FALSE(Shown("ConsentDialog/FooterAllowDeny"));
    // Only a stored Accept turns the switch on. NoResponse looks the same as off, although it is
    // reported differently.
    const bool on = c.stored == ConsentStatus::Accept;
    EXPECT_EQ(Switch()->IsChecked(), on);
    EXPECT_EQ(LabelText("ConsentDialog/FooterOk/ConsentStatusTitle"),
              Text(on ? Phrase::Consent_On : Phrase::Consent_Off));
    for (int tap = 0; tap < c.switchTaps; ++tap) Tap(kSwitch);
    // Drops the Show line, so the comparison below covers just what OK causes.
    TakeEvents();
    Tap("ConsentDialog/FooterOk/OkButton");
    EXPECT_EQ(TakeEvents(), (Events{c.reported, "Hide GDPRConsent"}));
  }
}

TEST_F(ComplianceDialogsTest, TheSwitchMovesItsKnobAndCaptionAndTheBodyLinksOpenTheAdvertisingDocument) {
  // Without options the dialog opens with the OK footer and the switch off.
  controller->ShowDialog(Type::GDPRConsent);
  EXPECT_FLOAT_EQ(HandleX(), SwitchButton::kHandleOff);
  EXPECT_TRUE(Shown(std::string(kSwitch) + "/BackgroundOff"));
  Tap(kSwitch);
  EXPECT_FLOAT_EQ(HandleX(), SwitchButton::kHandleOn);
  EXPECT_TRUE(Shown(std::string(kSwitch) + "/BackgroundOn"));
  EXPECT_FALSE(Shown(std::string(kSwitch) + "/BackgroundOff"));
  EXPECT_EQ(LabelText("ConsentDialog/FooterOk/ConsentStatusTitle"), Text(Phrase::Consent_On));

  const std::string body = LabelText("ConsentDialog/Body");
  // The search is case-sensitive, so it does not match the capital P in quorPrivacyPolicyLink. The
  // direct call at the end of this test covers both link names.
  EXPECT_EQ(body.find("privacyPolicyLink"), std::string::npos);
  // The body takes the height its wrapped lines need, its top edge kept below the panel's.
  auto* label = Object("ConsentDialog/Body")->GetComponent<platform::TextLabel>();
  // Gives the layout a frame to settle before heights and positions are read.
  Frames(1);
  // Taking 1.2 times the font size as a line's height, the text must need more than three lines.
  // This makes sure it really wraps, so the height check that follows means something.
  EXPECT_GT(label->PreferredHeight(), 3.0f * label->fontSize() * 1.2f);
  EXPECT_FLOAT_EQ(label->rectTransform()->rect().height, label->PreferredHeight());
  const platform::Rect panel = *platform::UIDump::ScreenRectOf(*Object("ConsentDialog"));
  const platform::Rect shown = *platform::UIDump::ScreenRectOf(label->gameObject());
  // Screen y grows upwards here, so y + height is a rectangle's top edge. The body's top must lie
  // 130 below the panel's.
  EXPECT_FLOAT_EQ(panel.y + panel.height - (shown.y + shown.height), 130.0f);
  // Called directly with a short text, so the result does not depend on the translated phrase.
  // Both link names become legalAds, and the captions between the tags stay as they are.
  EXPECT_EQ(ConsentDialog::BodyWithLegalAdsLinks(
                "<link=\"privacyPolicyLink\">a</link> <link=\"quorPrivacyPolicyLink\">b</link>"),
            "<link=\"legalAds\">a</link> <link=\"legalAds\">b</link>");
}

TEST_F(ComplianceDialogsTest, AskedWithAgreeAndDeclineTheConsentReportsTheAnswer) {
  // The two buttons share the same steps and differ only in name, caption and reported answer.
  for (const auto& [button, reported] :
       {std::pair{"AcceptButton", "Consent true"}, std::pair{"DenyButton", "Consent false"}}) {
    SCOPED_TRACE(button);
    // This option swaps the OK footer for the one with two buttons. The answer then arrives as
    // Consent, without the changed flag that ConsentSync carries.
    controller->ShowDialog(Type::GDPRConsent, Controller::Options{{Option::ShowWithAllowDeny, true}});
    EXPECT_FALSE(Shown("ConsentDialog/FooterOk"));
    EXPECT_EQ(Caption(std::string("ConsentDialog/FooterAllowDeny/") + button),
              Text(std::string(button) == "AcceptButton" ? Phrase::Consent_Accept : Phrase::Consent_Deny));
    TakeEvents();
    Tap(std::string("ConsentDialog/FooterAllowDeny/") + button);
    EXPECT_EQ(TakeEvents(), (Events{reported, "Hide GDPRConsent"}));
  }
}

// --- CCPA ---

TEST_F(ComplianceDialogsTest, TheCCPATextsFollowTheStatusAndConfirmingTurnsItOver) {
  // The texts offer the opposite of the current status, and confirming reports that opposite.
  // NoResponse counts as sharing turned on, so it offers turning ads off and reports Deny; Deny
  // offers turning them on and reports Accept.
  struct Case {
    ConsentStatus status;
    const char* title;
    const char* ok;
    const char* confirmationTitle;
    const char* reported;
  };
  const Case cases[] = {
      {ConsentStatus::NoResponse, Phrase::CCPA_DontSellMyPersonalInformation_Title, Phrase::CCPA_TurnOffRelevantAds,
       Phrase::CCPA_DontSellMyPersonalInformationConfirmation_Title, "CCPASync true Deny"},
      {ConsentStatus::Deny, Phrase::CCPA_EnableLimitedDataSharing_Title, Phrase::CCPA_TurnOnRelevantAds,
       Phrase::CCPA_EnableLimitedDataSharingConfirmation_Title, "CCPASync true Accept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(StatusName(c.status));
    controller->ShowDialog(Type::CCPAConsent, Controller::Options{{Option::CcpaConsentStatus, c.status}});
    EXPECT_EQ(LabelText("CCPAConsentDialog/Title"), Text(c.title));
    EXPECT_EQ(Caption("CCPAConsentDialog/OkButton"), Text(c.ok));
    const std::string body = LabelText("CCPAConsentDialog/Body");
    // The body must keep the quorPrivacyPolicyLink tag and contain no privacyPolicyLink tag,
    // unlike the GDPR body, where both are rewritten.
    EXPECT_NE(body.find("<link=\"quorPrivacyPolicyLink\">"), std::string::npos) << body;
    EXPECT_EQ(body.find("<link=\"privacyPolicyLink\">"), std::string::npos) << body;
    // OK does not report anything yet; it replaces this dialog with the confirmation, whose button
    // makes the change.
    Tap("CCPAConsentDialog/OkButton");
    EXPECT_EQ(LabelText("CCPAConsentConfirmationDialog/Title"), Text(c.confirmationTitle));
    EXPECT_EQ(Caption("CCPAConsentConfirmationDialog/CancelButton"), Text(Phrase::CCPA_Back));
    // Drops the Show lines of both dialogs, leaving the result and the hide to compare.
    TakeEvents();
    Tap("CCPAConsentConfirmationDialog/ConfirmButton");
    EXPECT_EQ(TakeEvents(), (Events{c.reported, "Hide CCPAConsentConfirmation"}));
  }
}

// Going back passes no options in the test, so the unchanged title shows that the confirmation
// carried the Deny status back. The three dialogs replace one another without a Hide, and Close
// then reports the status with a false changed flag before hiding.
TEST_F(ComplianceDialogsTest, BackFromTheCCPAConfirmationAndCloseReportTheStatusUnchanged) {
  controller->ShowDialog(Type::CCPAConsent, Controller::Options{{Option::CcpaConsentStatus, ConsentStatus::Deny}});
  Tap("CCPAConsentDialog/OkButton");
  Tap("CCPAConsentConfirmationDialog/CancelButton");
  EXPECT_EQ(LabelText("CCPAConsentDialog/Title"), Text(Phrase::CCPA_EnableLimitedDataSharing_Title));
  Tap("CCPAConsentDialog/CloseButton");
  EXPECT_EQ(TakeEvents(), (Events{"Show CCPAConsent", "Show CCPAConsentConfirmation", "Show CCPAConsent",
                                  "CCPASync false Deny", "Hide CCPAConsent"}));
}

// --- privacy settings ---

TEST_F(ComplianceDialogsTest, ThePrivacySettingsLeaveOutTheSkippedConsentButtonsAndShrink) {
  // Each skipped button takes 100 off the panel height: 760, 660, 560. When GDPR is skipped, the
  // CCPA button moves down from 328 to 220, the place the GDPR button would have had.
  struct Case {
    const char* name;
    Controller::OptionalOptions options;
    bool ccpaShown;
    bool gdprShown;
    float height;
    float ccpaY;
  };
  // Missing options and an empty set must give the same full panel. In the last row ccpaY is not
  // used, because the button is not shown.
  const Case cases[] = {
      {"no options", std::nullopt, true, true, 760.0f, 328.0f},
      {"neither skipped", Controller::Options{}, true, true, 760.0f, 328.0f},
      {"CCPA skipped", Controller::Options{{Option::SkipCcpaConsent, true}}, false, true, 660.0f, 328.0f},
      {"GDPR skipped", Controller::Options{{Option::SkipGdprConsent, true}}, true, false, 660.0f, 220.0f},
      {"both skipped", Controller::Options{{Option::SkipCcpaConsent, true}, {Option::SkipGdprConsent, true}}, false,
       false, 560.0f, 328.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->ShowDialog(Type::PrivacySettings, c.options);
    EXPECT_EQ(Shown("PrivacySettingsDialog/CCPAButton"), c.ccpaShown);
    EXPECT_EQ(Shown("PrivacySettingsDialog/GDPRButton"), c.gdprShown);
    EXPECT_FLOAT_EQ(Object("PrivacySettingsDialog")->GetComponent<platform::RectTransform>()->sizeDelta().y, c.height);
    // Positions are read only for shown buttons, since Place cannot look up a hidden one.
    if (c.ccpaShown) {
      EXPECT_FLOAT_EQ(Place("PrivacySettingsDialog/CCPAButton").x, -69.5f);
      EXPECT_FLOAT_EQ(Place("PrivacySettingsDialog/CCPAButton").y, c.ccpaY);
    }
    if (c.gdprShown) EXPECT_FLOAT_EQ(Place("PrivacySettingsDialog/GDPRButton").y, 220.0f);
    // Needed between cases: showing a dialog that is already up keeps its old options, so the next
    // row would otherwise test this one's layout again.
    controller->HideDialog(true);
  }
}

TEST_F(ComplianceDialogsTest, ThePrivacySettingsOpenTheConsentDialogsWithTheStoredStatuses) {
  // Both statuses are given to the settings dialog alone. The checks below show that it hands them
  // on to the consent dialogs it opens.
  const Controller::Options stored{{Option::CcpaConsentStatus, ConsentStatus::Deny},
                                   {Option::GdprConsentStatus, ConsentStatus::Accept}};
  controller->ShowDialog(Type::PrivacySettings, stored);
  EXPECT_EQ(Caption("PrivacySettingsDialog/CCPAButton"), Text(Phrase::PrivacySettings_EnableLimitedDataSharing));
  Tap("PrivacySettingsDialog/CCPAButton");
  EXPECT_EQ(LabelText("CCPAConsentDialog/Title"), Text(Phrase::CCPA_EnableLimitedDataSharing_Title));

  // The settings are shown again before each tap, because every button leads away from them.
  controller->ShowDialog(Type::PrivacySettings, stored);
  Tap("PrivacySettingsDialog/GDPRButton");
  // The stored options do not ask for Allow and Deny, so the footer with the switch appears,
  // turned on by the stored Accept.
  EXPECT_TRUE(Shown("ConsentDialog/FooterOk")) << "opened for a change, with the switch and OK";
  EXPECT_TRUE(Switch()->IsChecked());

  controller->ShowDialog(Type::PrivacySettings, stored);
  Tap("PrivacySettingsDialog/TermsOfServiceButton");
  controller->ShowDialog(Type::PrivacySettings, stored);
  Tap("PrivacySettingsDialog/PrivacyPolicyButton");
  controller->ShowDialog(Type::PrivacySettings, stored);
  Tap("PrivacySettingsDialog/ShowMyDataButton");
  controller->ShowDialog(Type::PrivacySettings, stored);
  Tap("PrivacySettingsDialog/DeleteMyDataButton");
  EXPECT_TRUE(Shown("DeleteMyDataDialog"));
  Tap("DeleteMyDataDialog/YesButton");
  // The settings get no Hide when a consent or the delete dialog replaces them. The terms, the
  // policy and the data request only raise an event, and there the settings hide themselves.
  EXPECT_EQ(TakeEvents(),
            (Events{"Show PrivacySettings", "Show CCPAConsent", "Show PrivacySettings", "Show GDPRConsent",
                    "Show PrivacySettings", "OpenTerms PrivacySettings", "Hide PrivacySettings", "Show PrivacySettings",
                    "OpenPrivacy PrivacySettings", "Hide PrivacySettings", "Show PrivacySettings", "ShowMyDataRequest",
                    "Hide PrivacySettings", "Show PrivacySettings", "Show DeleteMyData", "DeleteData true",
                    "Hide DeleteMyData"}));
}

// --- notice, error and the farewell flows ---

TEST_F(ComplianceDialogsTest, TheNoticeBodyFitsThePlayer) {
  // The text for existing players names both the product and Brellix, so the expected phrase is
  // built with the engine's own product name.
  const std::string product = engine.application().productName;
  const std::string newPlayers = Text(Phrase::Notice_BodyForNewPlayers, {"Brellix"});
  const std::string existing = Text(Phrase::Notice_BodyForExistingPlayers, {product, "Brellix"});
  struct Case {
    const char* name;
    Controller::OptionalOptions options;
    std::string body;
  };
  // The legal update adds a sentence and a space in front of the text for new players. For an
  // existing player it changes nothing, as the last row shows.
  const Case cases[] = {
      {"new player", std::nullopt, newPlayers},
      {"legal update", Controller::Options{{Option::IsLegalAmendedSinceClientAccepts, true}},
       Text(Phrase::Notice_BodyForLegalUpdate) + " " + newPlayers},
      {"existing player", Controller::Options{{Option::ExistingPlayerFirstTimeAfterBrellix, true}}, existing},
      {"existing player and legal update",
       Controller::Options{{Option::ExistingPlayerFirstTimeAfterBrellix, true},
                           {Option::IsLegalAmendedSinceClientAccepts, true}},
       existing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controller->ShowDialog(Type::Notice, c.options);
    EXPECT_EQ(LabelText("NoticeDialog/Body"), c.body);
    EXPECT_EQ(Caption("NoticeDialog/AcceptButton"), Text(Phrase::Notice_Accept));
    // Without this hide the next show would keep the current dialog and ignore the new row's
    // options.
    controller->HideDialog(true);
  }
  // Expected and shown texts come from the same translator, so they would agree even if the
  // arguments were never filled in. These two checks make sure the names really appear in the
  // text.
  EXPECT_NE(existing.find(product), std::string::npos);
  EXPECT_NE(existing.find("Brellix"), std::string::npos);
}

TEST_F(ComplianceDialogsTest, TheErrorDialogUsesTheConnectionTextsOnlyWhenAsked) {
  // The third round repeats the first to show that the connection texts do not linger once the
  // option is gone.
  for (const bool connection : {false, true, false}) {
    SCOPED_TRACE(connection);
    Controller::OptionalOptions options;
    if (connection) options = Controller::Options{{Option::ConnectionError, true}};
    controller->ShowDialog(Type::Error, options);
    EXPECT_EQ(LabelText("ErrorDialog/Title"), Text(connection ? Phrase::Connection_Error_Title : Phrase::Error_Title));
    EXPECT_EQ(LabelText("ErrorDialog/Body"), Text(connection ? Phrase::Connection_Error_Body : Phrase::Error_Body));
    EXPECT_EQ(Caption("ErrorDialog/OkButton"), Text(connection ? Phrase::Connection_Error_Ok : Phrase::Error_Ok));
    // Closes the dialog so that the next round's options take effect.
    Tap("ErrorDialog/OkButton");
  }
}

// Cancel is an answer and reports false before the hide. Close reports no answer and leaves only a
// hide marked as closed. The first question and its confirmation report under different names,
// DeleteData and DeleteDataConfirmed, so a listener can tell the two steps apart.
TEST_F(ComplianceDialogsTest, TheDeleteFlowReportsEachAnswerAndItsCloseButtonsOnlyClose) {
  controller->ShowDialog(Type::DeleteMyData);
  EXPECT_EQ(LabelText("DeleteMyDataDialog/Title"), Text(Phrase::DeleteMyData_Title));
  Tap("DeleteMyDataDialog/CancelButton");
  controller->ShowDialog(Type::DeleteMyData);
  Tap("DeleteMyDataDialog/CloseButton");
  controller->ShowDialog(Type::DeleteMyDataConfirmation);
  EXPECT_EQ(Caption("DeleteMyDataConfirmationDialog/YesButton"), Text(Phrase::DeleteMyDataConfirmation_Yes));
  Tap("DeleteMyDataConfirmationDialog/YesButton");
  controller->ShowDialog(Type::DeleteMyDataConfirmation);
  Tap("DeleteMyDataConfirmationDialog/CancelButton");
  // The farewell dialog has nothing to decide; its OK button only raises DeletedData and hides.
  controller->ShowDialog(Type::DeletedData);
  Tap("DeletedDataDialog/OkButton");
  EXPECT_EQ(TakeEvents(),
            (Events{"Show DeleteMyData", "DeleteData false", "Hide DeleteMyData", "Show DeleteMyData",
                    "Hide DeleteMyData closed", "Show DeleteMyDataConfirmation", "DeleteDataConfirmed true",
                    "Hide DeleteMyDataConfirmation", "Show DeleteMyDataConfirmation", "DeleteDataConfirmed false",
                    "Hide DeleteMyDataConfirmation", "Show DeletedData", "DeletedData", "Hide DeletedData"}));
}

// --- the address and the code ---

TEST(ComplianceEmailCheck, AddressesAreCheckedAsAWhole) {
  // The check must match the complete text, so a trailing space or a second @ fails it. The domain
  // needs a dot, and the cases bound the length of its last part: "cd" and "info" pass, while "c"
  // and "abcde" do not.
  struct Case {
    const char* address;
    bool valid;
  };
  const Case cases[] = {
      {"a@b.cd", true},         {"first.last-name@mail-host.example.org", true},
      {"x_y@a.b.c.info", true}, {"a@b.c", false},
      {"a@b.abcde", false},     {"a@bcd", false},
      {"@b.cd", false},         {"", false},
      {"a b@c.de", false},      {"a@b.cd ", false},
      {"a@@b.cd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowMyDataDialog::IsValidEmail(c.address), c.valid) << '"' << c.address << '"';
}

TEST_F(ComplianceDialogsTest, AnInvalidAddressShowsTheErrorUntilThePlayerTypesAndAValidOneIsSent) {
  controller->ShowDialog(Type::ShowMyData);
  EXPECT_FALSE(Shown("ShowMyDataDialog/ErrorMessage"));
  // The domain has no dot, so the check refuses this address.
  TypeInto("ShowMyDataDialog/EmailInputField", "player@mail");
  Tap("ShowMyDataDialog/SubmitButton");
  EXPECT_TRUE(Shown("ShowMyDataDialog/ErrorMessage"));
  EXPECT_EQ(LabelText("ShowMyDataDialog/ErrorMessage"), Text(Phrase::ShowMyData_EmailMessage));
  // Frames without typing must not clear the error; only a changed text does.
  Frames(2);
  EXPECT_TRUE(Shown("ShowMyDataDialog/ErrorMessage")) << "the text has not changed";
  // The error goes as soon as the text changes, before anything is submitted again.
  TypeInto("ShowMyDataDialog/EmailInputField", "player@mail.com");
  EXPECT_FALSE(Shown("ShowMyDataDialog/ErrorMessage"));
  Tap("ShowMyDataDialog/SubmitButton");
  // The refused submit left no trace in the log: neither a result nor a hide stands before the
  // valid address.
  EXPECT_EQ(TakeEvents(), (Events{"Show ShowMyData", "ShowMyData player@mail.com", "Hide ShowMyData"}));
}

TEST_F(ComplianceDialogsTest, EnterCodePassesTheAddressOnlyWhenValid) {
  // Unlike Submit, this button goes on with an invalid address. It passes no address instead,
  // raises no error message and hides the dialog.
  for (const auto& [typed, reported] :
       {std::pair{"player@mail.com", "RequestCode player@mail.com"}, std::pair{"player", "RequestCode (none)"}}) {
    SCOPED_TRACE(typed);
    controller->ShowDialog(Type::ShowMyData);
    TypeInto("ShowMyDataDialog/EmailInputField", typed);
    TakeEvents();
    Tap("ShowMyDataDialog/EnterCodeButton");
    EXPECT_EQ(TakeEvents(), (Events{reported, "Hide ShowMyData"}));
  }
}

TEST_F(ComplianceDialogsTest, TheAddressDialogReopenedWithItsErrorKeepsItUntilThePlayerTypesAgain) {
  controller->ShowDialog(Type::ShowMyData);
  // Leaves text in the field, so the reopening below has something to clear.
  TypeInto("ShowMyDataDialog/EmailInputField", "player@mail.com");
  controller->HideDialog(true);
  controller->ShowDialog(Type::ShowMyData, Controller::Options{{Option::ShowEnterEmailError, true}});
  // Opening the dialog empties the field, and the address typed before is not offered again.
  EXPECT_EQ(Object("ShowMyDataDialog/EmailInputField")->GetComponent<platform::InputField>()->text(), "");
  // Emptying the field is itself a change of text. If it were taken for typing, the error asked
  // for by the option would vanish within these frames.
  Frames(3);
  EXPECT_TRUE(Shown("ShowMyDataDialog/ErrorMessage"));
  TypeInto("ShowMyDataDialog/EmailInputField", "p");
  EXPECT_FALSE(Shown("ShowMyDataDialog/ErrorMessage"));
}

TEST_F(ComplianceDialogsTest, TheCodeDialogNeedsAnAddressAndACode) {
  // Without an address the player is sent back to enter one.
  controller->ShowDialog(Type::Confirmation, Controller::Options{{Option::ConfirmationEmail, std::string()}});
  EXPECT_EQ(controller->CurrentDialogType(), Type::ShowMyData);
  EXPECT_TRUE(Shown("ShowMyDataDialog/ErrorMessage"));
  EXPECT_FALSE(Shown("ConfirmationDialog"));

  // A usable address lets the code dialog replace the address dialog, which is why no Hide
  // ShowMyData is logged.
  controller->ShowDialog(Type::Confirmation, Controller::Options{{Option::ConfirmationEmail, std::string("p@m.com")}});
  EXPECT_FALSE(Shown("ShowMyDataDialog"));
  // Submitting without a code shows the error and keeps the dialog open. As in the address dialog,
  // typing clears the message.
  Tap("ConfirmationDialog/SubmitButton");
  EXPECT_TRUE(Shown("ConfirmationDialog/ErrorMessage"));
  EXPECT_EQ(LabelText("ConfirmationDialog/ErrorMessage"), Text(Phrase::Confirmation_CodeMessage));
  TypeInto("ConfirmationDialog/CodeInputField", "1234");
  EXPECT_FALSE(Shown("ConfirmationDialog/ErrorMessage"));
  Tap("ConfirmationDialog/SubmitButton");
  controller->ShowDialog(Type::Confirmation, Controller::Options{{Option::ConfirmationEmail, std::string("q@m.com")}});
  EXPECT_EQ(Object("ConfirmationDialog/CodeInputField")->GetComponent<platform::InputField>()->text(), "");
  // Asking for a new code needs no typed code, so the empty field raises no error here.
  Tap("ConfirmationDialog/RequestNewCodeButton");
  EXPECT_EQ(TakeEvents(),
            (Events{"Show ShowMyData", "Show Confirmation", "Confirmation p@m.com 1234", "Hide Confirmation",
                    "Show Confirmation", "RequestNewCode q@m.com", "Hide Confirmation"}));
}

}  // namespace
}  // namespace ashvale::compliance_ui_test
