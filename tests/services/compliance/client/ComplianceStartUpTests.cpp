// The start-up checks offline: which dialogs the queue holds for which player and locale, and the
// boot signal that follows them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComplianceServiceScene.h"
#include "services/compliance/Phrase.h"
#include "services/compliance/client/AdNetworkList.h"
#include "services/compliance/client/ComplianceUtil.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_client_test {
namespace {

using S = ComplianceService;

// The phrase as far as its first placeholder: what a dialog shows of it whatever fills it.
std::string PhraseStart(const std::string& key) {
  const std::string text = Translator::Instance().GetPhrase(key);
  // A '{' at index 10 gives the first ten characters. Without a placeholder find() returns npos
  // and the cut falls at 24; substr() shortens that for a shorter phrase.
  return text.substr(0, std::min<std::size_t>(text.find('{'), 24));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct StartCase {
  const char* name;
  const char* language;
  const char* country;
  std::function<void(Preferences&)> stored;  // what earlier starts left
  bool skipConsent;
  std::vector<Type> shown;
  ConsentStatus bootStatus;  // after agreeing to every consent shown
};

class StartUpQueue : public ComplianceServiceScene, public ::testing::WithParamInterface<StartCase> {};

// A player who answered everything in en_US, with the ad networks of this version consented.
void Answered(Preferences& p, const char* locale, ConsentStatus consent) {
  p.bools[S::kTermsStatus] = true;
  p.bools[S::kTermsSynced] = true;
  // Both locale keys take the given locale, so a boot in any other one is a change of locale.
  p.strings[S::kOriginalLocale] = locale;
  p.strings[S::kLastLocale] = locale;
  p.ints[S::kConsentStatus] = static_cast<int>(consent);
  // NoResponse describes a player who was not shown the consent, so this flag follows from the
  // status.
  p.bools[S::kConsentShowedOnce] = consent != ConsentStatus::NoResponse;
  // The stored list equals the shipped one, so no change of networks is seen. Rows that need a
  // difference overwrite it and also set the list's app version, which is left unset here.
  p.strings[S::kLastReadNetworkList] = kNetworkList;
}

// A first start queues the notice, and inside the area the consent follows unless it is skipped.
// Where no consent is shown, the boot reports the stored status: NoResponse for a new player in
// the United States, Deny for the unchanged player in Germany.
const StartCase kStartCases[] = {
    {"FirstStartInGermany", "de", "DE", [](Preferences&) {}, false, {Type::Notice, Type::GDPRConsent},
     ConsentStatus::Accept},
    {"FirstStartInTheUnitedStates", "en", "US", [](Preferences&) {}, false, {Type::Notice}, ConsentStatus::NoResponse},
    {"ALanguageWithoutCountryIsNeverInTheArea", "en", "", [](Preferences&) {}, false, {Type::Notice},
     ConsentStatus::NoResponse},
    {"LowerCaseCountryCodesCount", "fr", "fr", [](Preferences&) {}, false, {Type::Notice, Type::GDPRConsent},
     ConsentStatus::Accept},
    {"EverythingAnsweredAndUnchanged", "de", "DE", [](Preferences& p) { Answered(p, "de_DE", ConsentStatus::Deny); },
     false, {}, ConsentStatus::Deny},
    {"ANewNetworkListAsksAnAnsweredPlayerAgain", "de", "DE",
     [](Preferences& p) {
       // The stored list below names one network and the shipped one two, so the consent is asked
       // again. The stored Deny turns into Accept because the test agrees to it.
       Answered(p, "de_DE", ConsentStatus::Deny);
       p.strings[S::kLastReadNetworkList] = R"({"localNetworkList": ["quor_analytics"]})";
       p.strings[S::kNetworkListAppVersion] = "0.9.0";
     },
     false, {Type::GDPRConsent}, ConsentStatus::Accept},
    {"TheSameNetworksInAnotherOrderAreUnchanged", "de", "DE",
     [](Preferences& p) {
       // The same two networks in reverse order and without the partner lists: neither difference
       // counts, so nothing is asked.
       Answered(p, "de_DE", ConsentStatus::Accept);
       p.strings[S::kLastReadNetworkList] = R"({"localNetworkList": ["appsflyer", "quor_analytics"]})";
       p.strings[S::kNetworkListAppVersion] = "0.9.0";
     },
     false, {}, ConsentStatus::Accept},
    {"SkippingTheConsentLeavesTheNotice", "de", "DE", [](Preferences&) {}, true, {Type::Notice},
     ConsentStatus::NoResponse},
    {"ANewLocaleOutsideTheAreaAsksNothing", "en", "US",
     [](Preferences& p) { Answered(p, "en_GB", ConsentStatus::Accept); }, false, {}, ConsentStatus::Accept},
};

TEST_P(StartUpQueue, QueuesTheNoticeBeforeTheConsentAndSignalsTheBootAFrameAfterTheQueue) {
  const StartCase& c = GetParam();
  // Locale, reachability, stored answers and the skip flag must all be in place before Boot(),
  // when the start-up checks read them.
  SetLocale(c.language, c.country);
  Online(false);
  c.stored(*preferences);
  Context::GetInstance().PutData(ComplianceServiceConsts::ContextName, S::kGDPRSkipConsentKey, c.skipConsent,
                                 IfExists::Update);
  Boot();
  // A first Boot() in a scene runs no frame, so an entry here would mean the signal was raised
  // while loading.
  EXPECT_TRUE(boots.empty()) << "the boot signal waits at least a frame";
  EXPECT_EQ(AnswerStartUpDialogs(), c.shown);
  Frames(1);
  // An assertion rather than an expectation, since front() on an empty vector is undefined.
  ASSERT_EQ(boots.size(), 1u) << "one boot signal";
  EXPECT_EQ(boots.front(), c.bootStatus);
  EXPECT_FALSE(Showing("")) << "nothing left on the canvas";
  // The device's language and country joined as the app reads them ("en_" without a country).
  const std::string locale = std::string(c.language) + "_" + c.country;
  EXPECT_EQ(preferences->strings[S::kLastLocale], locale);
  // A boot in a new locale rewrites the original locale too: the last row stores en_GB and ends
  // with en_US. A change on resume moves just the last locale, as a later test expects.
  EXPECT_EQ(preferences->strings[S::kOriginalLocale], locale);
  Frames(3);
  EXPECT_EQ(boots.size(), 1u) << "raised once";
}

// Takes the suffix from the row, so a failure reads ".../FirstStartInGermany" instead of an index.
INSTANTIATE_TEST_SUITE_P(Players, StartUpQueue, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComplianceServiceScene, NothingToAskCompletesAtOnceAndSignalsOnTheNextFrame) {
  SetLocale("en", "US");
  Online(false);
  Answered(*preferences, "en_US", ConsentStatus::NoResponse);
  Boot();
  EXPECT_EQ(Current(), Type::None);
  EXPECT_TRUE(boots.empty());
  Frames(1);
  // Comparing the whole vector checks the status and that there was exactly one signal.
  EXPECT_EQ(boots, std::vector<ConsentStatus>{ConsentStatus::NoResponse});
  EXPECT_TRUE(analytics->funnel.empty());
}

TEST_F(ComplianceServiceScene, AnExistingPlayerWithoutAStoredLocaleSeesTheNoticeForExistingPlayersAndResendsIt) {
  SetLocale("en", "US");
  Online(false);
  Answered(*preferences, "en_US", ConsentStatus::NoResponse);
  // Removing this one key is what brings the notice back; the stored acceptance itself stays true.
  preferences->strings.erase(S::kOriginalLocale);
  Boot();
  Frames(2);
  ASSERT_EQ(Current(), Type::Notice);
  // Searches the dumped text for the phrase's start, because the rest may contain filled
  // placeholders.
  EXPECT_NE(platform::UIDump::Text(engine).find(PhraseStart(Phrase::Notice_BodyForExistingPlayers)),
            std::string::npos)
      << platform::UIDump::Text(engine);
  // Answered() stored true, so false shows that the service reset the flag, here while the notice
  // is still open.
  EXPECT_FALSE(preferences->bools[S::kTermsSynced]) << "the acceptance is sent again";
}

TEST_F(ComplianceServiceScene, AnswersAreStoredAndTheFunnelFollowsTheDialogs) {
  SetLocale("de", "DE");
  Online(false);
  Boot();
  // Declining concerns the consent alone; the helper accepts the notice either way.
  EXPECT_EQ(AnswerStartUpDialogs(/*agree=*/false), (std::vector<Type>{Type::Notice, Type::GDPRConsent}));
  EXPECT_TRUE(preferences->bools[S::kTermsStatus]);
  EXPECT_EQ(preferences->ints[S::kConsentStatus], static_cast<int>(ConsentStatus::Deny));
  // Offline, the answer is stored but not confirmed by a server, so it stays marked as unsynced.
  EXPECT_FALSE(preferences->bools[S::kConsentSynced]);
  EXPECT_TRUE(preferences->bools[S::kConsentShowedOnce]);
  EXPECT_EQ(preferences->strings[S::kLastReadNetworkList], kNetworkList);
  EXPECT_EQ(preferences->strings[S::kNetworkListAppVersion], ApplicationInfo::Version());
  EXPECT_EQ(gdprChanges, std::vector<ConsentStatus>{ConsentStatus::Deny});
  EXPECT_GE(preferences->persisted, 1);
  // The events carry no legal version here, hence no "@" suffix.
  EXPECT_EQ(analytics->funnel, (std::vector<std::string>{"tos_notice/visible", "tos_notice/accept",
                                                         "consent_notice/visible", "consent_notice/deny"}));
  Frames(1);
  EXPECT_EQ(boots, std::vector<ConsentStatus>{ConsentStatus::Deny});
  EXPECT_EQ(service->GetCurrentComplianceConsentStatus(), ConsentStatus::Deny);
  EXPECT_TRUE(service->IsAnyComplianceApplies());
}

TEST_F(ComplianceServiceScene, AChangedLocaleOnResumeAsksTheConsentOfTheNewRegion) {
  SetLocale("en", "US");
  Online(false);
  Answered(*preferences, "en_US", ConsentStatus::NoResponse);
  Boot();
  Frames(2);
  // The start-up has to be finished first, so that a later dialog can be put down to the resume.
  ASSERT_EQ(boots.size(), 1u);
  // This first pause and resume is the control: with the locale unchanged nothing may open.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  Frames(2);
  EXPECT_EQ(Current(), Type::None) << "the same locale asks nothing";
  // Replaces the application info under the running service, as if the player changed the device
  // settings while the app was paused.
  SetLocale("de", "AT");
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  Frames(2);
  EXPECT_EQ(Current(), Type::GDPRConsent);
  EXPECT_EQ(preferences->strings[S::kOriginalLocale], "en_US");
  EXPECT_EQ(preferences->strings[S::kLastLocale], "de_AT");
  Controller()->HideDialogWithConsentResult(true);
  Frames(2);
  EXPECT_EQ(Current(), Type::None);
  EXPECT_EQ(preferences->ints[S::kConsentStatus], static_cast<int>(ConsentStatus::Accept));
  EXPECT_EQ(boots.size(), 1u) << "the boot signal is not raised again";
}

TEST_F(ComplianceServiceScene, WithoutThePreferenceStoreTheBootStillComesWithNoAnswer) {
  testing_support::LogCapture log;
  // Bypasses Boot(), which would register the preference store and the other services; here the
  // locator gets the compliance service alone.
  service = std::make_shared<ComplianceService>();
  service->AddOnBootChecksCompleted(
      [this](IComplianceService*, const ComplianceEventArgs& args) { boots.push_back(args.ConsentStatus()); });
  ServiceBatch batch;
  batch.Add<IComplianceService>(service);
  ServiceLocator::Instance().LoadServices(batch);
  Frames(1);
  EXPECT_EQ(boots, std::vector<ConsentStatus>{ConsentStatus::NoResponse});
  EXPECT_TRUE(log.Contains("Service dependency did not work"));
  // No dialog controller exists in this state, which is a case the scene's Controller() callers
  // must allow for.
  EXPECT_EQ(Controller(), nullptr);
}

TEST(ComplianceRegion, TheAreaIsReadFromTheLocalesCountry) {
  // The country decides, not the language: en_GB is inside and en_US outside. Lower case counts
  // (nb_no), and a locale without a country is outside, not an error.
  const struct {
    const char* locale;
    bool eea;
  } cases[] = {{"de_DE", true}, {"en_GB", true}, {"nb_no", true}, {"de_CH", true}, {"en_US", false},
               {"en", false},   {"fr_CA", false}, {"_", false},   {"pt_BR_x", false}};
  for (const auto& c : cases) EXPECT_EQ(Util::IsEEAUser(std::string(c.locale)), c.eea) << c.locale;
  try {
    (void)Util::IsEEAUser(std::string());
    // A try block instead of EXPECT_THROW, so that the message and the parameter name can be
    // checked on the caught exception.
    FAIL() << "an empty locale is refused";
  } catch (const ComplianceArgumentException& error) {
    EXPECT_STREQ(error.what(), "Locale is not a valid string.");
    EXPECT_EQ(error.ParamName(), "currentLocale");
  }
}

TEST(ComplianceAdNetworks, OnlyTheLocalNetworksAreCompared) {
  // value() throws when the text does not parse, so a broken literal fails the test at once.
  const auto list = [](const char* json) { return AdNetworkList::Parse(json).value(); };
  const AdNetworkList shipped = list(R"({"localNetworkList": ["a", "b"], "partnerNetworkList": ["x"]})");
  // Order is ignored, and so is the partner list that only one side has.
  EXPECT_TRUE(shipped.Equals(list(R"({"localNetworkList": ["b", "a"]})")));
  EXPECT_FALSE(shipped.Equals(list(R"({"localNetworkList": ["a"]})")));
  // The same number of networks but one differs, so comparing sizes would not be enough.
  EXPECT_FALSE(shipped.Equals(list(R"({"localNetworkList": ["a", "c"]})")));
  // A top-level array and a network that is not a string are both refused as a whole, with no
  // partial list.
  EXPECT_FALSE(AdNetworkList::Parse("[1]").has_value());
  EXPECT_FALSE(AdNetworkList::Parse(R"({"localNetworkList": [1]})").has_value());
  const AdNetworkList made = AdNetworkList::FromLocalNetworks({"a"});
  // The caller gives just the local networks; the two partner lists are filled in by
  // FromLocalNetworks().
  EXPECT_EQ(made.partnerNetworkList.size(), 19u);
  EXPECT_EQ(made.mopubPartnerNetworkList.size(), 14u);
  // The trip through JSON and back is compared by Equals(), and so by the local networks.
  EXPECT_TRUE(list(made.ToJson().c_str()).Equals(made));
}

}  // namespace
}  // namespace ashvale::compliance_client_test
