// The camp profile editor: the name rule, the first opening, refusals and the save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/ServiceLocator.h"
#include "core/TermTable.h"
#include "core/AbstractService.h"
#include "features/friends/Component_NGUI_EditCampProfile.h"
#include "features/friends/ProfanityFilter.h"
#include "net/IHttpAdapter.h"
#include "app/IBXIDService.h"
#include "services/MockBxidService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Editor = Component_NGUI_EditCampProfile;

// The test's own filter connection (its OwnSlot), as the game's root answers the one in use.
ProfanityFilterConnection& FilterConnectionInUse() {
  return ProfanityFilterConnection::Current();
}

TEST(CampNameRuleTest, AcceptsLettersDigitsPunctuationAndSpaceOnly) {
  struct Case {
    const char* name;
    bool valid;
  };
  const Case cases[] = {
      {"Camp 12", true},
      {"Ärger-Lager", true},           // Latin with diaeresis, a hyphen
      {"Лагерь", true},                // Cyrillic
      {"営地", true},                  // CJK
      {"Ἀθῆναι", true},                // Greek with precomposed breathings
      {"«Camp» (2)!", true},           // quotes, brackets, other punctuation
      {"ABCDEFGHIJKLMNOP", true},      // 16 characters
      {"ABCDEFGHIJKLMNOPQ", true},     // 17: the input cuts it, the rule does not count
      {"", false},
      {"Camp $", false},               // currency sign
      {"Camp €", false},
      {"Camp 1+1", false},             // maths symbol
      {"Camp \xF0\x9F\x90\x89", false},  // an emoji: two surrogate halves
      {"Cafe\xCC\x81", false},         // a combining acute accent
      {"Camp \xC2\xBD", false},        // a vulgar fraction (other number)
      {"Camp\t\x01", false},           // a control character
      {"www.x", false},
      {"x.com", false},
      {"a://b", false},
      {"WWW.x", true},
      {"x.COM", true},
      {"my www.x", true},              // only at the start
  };
  // The name is streamed into the failure message because the loop would otherwise not tell which
  // row failed.
  for (const Case& c : cases) EXPECT_EQ(Editor::IsValidCampName(c.name), c.valid) << c.name;
}

// The limit counts UTF-16 units although the strings are UTF-8. "Лагерь" cut at 4 keeps four
// letters, which are eight bytes, so a byte count would fail here. In the emoji case 15 letters
// plus 2 units make 17, one over the limit, and the whole character is dropped.
TEST(CampNameRuleTest, TheInputCutsAtSixteenUtf16UnitsWithoutSplittingACharacter) {
  EXPECT_EQ(platform::UIInput::Limited("ABCDEFGHIJKLMNOPQ", 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(platform::UIInput::Limited("Лагерь", 4), "Лаге");
  // The emoji is two units: at 16 units it does not fit after 15 letters.
  EXPECT_EQ(platform::UIInput::Limited("ABCDEFGHIJKLMNO\xF0\x9F\x90\x89", 16), "ABCDEFGHIJKLMNO");
}

// A friend service with the social module on and a profile that can be set; it records the save and
// the statistics and answers as told.
class ProfileFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  bool IsSocialModuleEnabled() override { return true; }
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return me; }
  bool CanSetCampProfile() override { return true; }
  // Derived from the name alone, so a player counts as new until a save succeeds or a test fills
  // in CampName.
  bool HasCampProfileBeenSet() override { return !me->CampName.empty(); }
  // The attempt is recorded before the outcome is decided, so a refused save appears in saves as
  // well. The answer comes inside the call, through one of the two callbacks, and the model
  // already holds the new values when success runs.
  void SetProfileInfo(std::string campName, std::string picture, Callback success, Callback error) override {
    saves.push_back(campName + "|" + picture);
    if (!saveSucceeds) {
      if (error) error();
      return;
    }
    me->CampName = campName;
    me->ProfilePicUrl = picture;
    if (success) success();
  }
  // Keeps just the best level and drops both callbacks, so the editor never gets an answer to its
  // statistics here.
  void SetUserStats(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::string best, Callback,
                    Callback) override {
    stats.push_back(best);
  }
  // CampName stays empty, which makes this a first-time player by default. BestLevelId is what the
  // save test expects to find in the statistics.
  std::shared_ptr<QVUserModel::Player> me = [] {
    auto player = std::make_shared<QVUserModel::Player>();
    player->Id = "me-1";
    player->BestLevelId = "Level_3";
    return player;
  }();
  bool saveSucceeds = true;
  std::vector<std::string> saves;
  std::vector<std::string> stats;
};

// The filter's transport: answers the name check at once (profane when the name holds "Darn"), or
// holds the answer; records the names asked about.
class FilterAnswers final : public IHttpAdapter {
 public:
  // Builds the JSON reply with the verdict under data.profane. Tests that hold a check use it to
  // make the answer they deliver later.
  static ResponseData Answer(bool profane) {
    ResponseData response;
    response.Body = nlohmann::json{{"status_code", 200}, {"data", {{"profane", profane}}}}.dump();
    return response;
  }
  void Get(const std::string& url, HttpResponseHandler callback, ResponseBodyMode, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {
    // The 4 is the length of "?id=", so the cut starts at the first character of the name and ends
    // before "&languageCodes=". The name is percent-decoded, which lets tests compare plain text.
    const std::size_t from = url.find("?id=") + 4;
    const std::string id = Decoded(url.substr(from, url.find("&languageCodes=") - from));
    // Recorded before the hold is looked at, so a check still in flight is already counted.
    checks.push_back(id);
    if (hold) {
      // There is room for one callback; a second held check would replace the first.
      held = std::move(callback);
      return;
    }
    // Answered inside the call, so without hold the whole save has run by the time the click
    // handler returns. The match is case-sensitive: "Darn Camp" is profane, "darn" would pass.
    callback(Answer(id.find("Darn") != std::string::npos));
  }
  void Post(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {
    // Marks the test as failed but does not stop it, and the callback is not run.
    ADD_FAILURE() << "the name check is a GET";
  }
  void Post(const std::string&, std::string_view, HttpResponseHandler, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {
    ADD_FAILURE() << "the name check is a GET";
  }
  void Put(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  void Put(const std::string&, std::string_view, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}

  std::vector<std::string> checks;
  bool hold = false;
  HttpResponseHandler held;

 private:
  // Undoes percent-encoding byte by byte, so multi-byte UTF-8 characters come back whole. A plus
  // sign is copied as it is.
  static std::string Decoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Two characters must follow the percent sign; a "%" nearer the end is copied literally.
      if (text[i] == '%' && i + 2 < text.size()) {
        // For "%20", stoi reads "20" in base 16 as 32, a space. Adding 2 here and 1 in the loop
        // header steps over all three characters.
        out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
        i += 2;
      } else {
        out.push_back(text[i]);
      }
    }
    return out;
  }
};

// Runs the editor with an in-memory friend service and filter transport, so a click on save is
// carried through synchronously unless the test sets holdAnswer. Each test opens the editor
// itself, after preparing the model.
class EditCampProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(friends);
    batch.Add<IBXIDService>(std::make_shared<MockBxidService>());
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    Editor::RegisterTemplates(engine, PlayedBoard(), FilterConnectionInUse);
    // The hook is static and captures this fixture, so TearDown has to clear it before the fixture
    // goes away.
    Editor::PlaySound = [this](SoundClipId id) { sounds.push_back(id); };
    // The requests go to the given transport, so the address is never contacted.
    filterConnection->Configure({"https://filter.test", "5895959", "seed", "secret"}, filter);
    // The recorder is static and may still hold events from an earlier test.
    AnalyticsRecorder::Clear();
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Setting_Edit_Profile_Default_Name": {"en": "Camp"},
        "Script/Settings_Change_Confirmation": {"en": "Now called {0}."},
        "Script/String_Not_Valid": {"en": "Not valid"},
        "Script/Friend_Generic_Error": {"en": "Generic error"}}})",
                                        "editor terms"));
    platform::LocalizationRuntime::MarkInitialized();
  }
  void TearDown() override {
    Editor::PlaySound = nullptr;
    // Dialogs are closed while the services they use are still loaded.
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }

  // Shows a new editor and waits until it has settled. After CloseAll a test must take the pointer
  // from a new call and not reuse the old one.
  Editor* Open() {
    PopupManager::Show(ModalDialogDefinition::Create(Editor::kPrefabName), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Editor>();
  }
  std::string Dump() { return platform::UIDump::Text(engine); }
  // The one-button dialog queued above the editor: its body, "" without one.
  std::string QueuedBody() {
    // The cast gives null for other kinds of dialog, such as the editor's own definition, so these
    // are passed over. The first match wins.
    for (const auto& definition : PopupManager::Queue())
      if (auto one = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition)) return one->BodyText;
    // With no match in the queue, the dialog now on screen is tried, as a one-button dialog may
    // already have been promoted to it.
    if (auto one = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(PopupManager::CurrentDefinition()))
      return one->BodyText;
    return {};
  }
  // Counts the queue alone, not the dialog on screen, so it is meaningful while the editor is
  // still the current dialog.
  std::size_t OneButtonCount() {
    std::size_t count = 0;
    for (const auto& definition : PopupManager::Queue())
      if (std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition)) ++count;
    return count;
  }

  // Declared before scene, which takes the engine by reference: members are built in declaration
  // order and destroyed in reverse.
  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<ProfileFriends> friends = std::make_shared<ProfileFriends>();
  std::vector<SoundClipId> sounds;
  std::shared_ptr<FilterAnswers> filter = std::make_shared<FilterAnswers>();
  // This and the next two are references into the filter transport, so filter has to be declared
  // above them. Setting holdAnswer changes the transport directly.
  std::vector<std::string>& checks = filter->checks;
  bool& holdAnswer = filter->hold;
  HttpResponseHandler& held = filter->held;
  // The filter's settings and transport, the test's.
  testing_support::OwnSlot<ProfanityFilterConnection> filterConnection;
};

TEST_F(EditCampProfileTest, AFirstTimePlayerGetsAProposedNameThePictureOneAndTheReminder) {
  Editor* editor = Open();
  ASSERT_NE(editor, nullptr);
  const std::string value = editor->CampNameInput->value();
  const std::string prefix = ScriptLocalization::Get(Editor::kDefaultNameTerm) + " #";
  ASSERT_EQ(prefix, "Camp #");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(value.rfind(prefix, 0), 0u) << value;
  // What follows the prefix is the number: "Camp #4821" gives 4821. The bounds below require four
  // digits with no leading zero.
  const int number = std::stoi(value.substr(prefix.size()));
  EXPECT_GE(number, 1000);
  EXPECT_LE(number, 9999);
  EXPECT_EQ(editor->PictureUrl(), "Profile_picture_1");
  const std::string dump = Dump();
  EXPECT_THAT(dump, HasSubstr(value));
  EXPECT_THAT(dump, HasSubstr("ChangeLaterReminder"));
  EXPECT_THAT(dump, testing::Not(HasSubstr("CloseButton")));
  // The highlight has to agree with PictureUrl: index 0 is picture 1.
  EXPECT_TRUE(editor->ProfilePics[0]->Highlight->activeSelf());
  EXPECT_FALSE(editor->ProfilePics[1]->Highlight->activeSelf());
}

TEST_F(EditCampProfileTest, AStoredProfileShowsItsNameAndPictureAndTheCloseButton) {
  friends->me->CampName = "Ember Hollow";
  friends->me->ProfilePicUrl = "Profile_picture_4";
  Editor* editor = Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->CampNameInput->value(), "Ember Hollow");
  EXPECT_EQ(editor->PictureUrl(), "Profile_picture_4");
  const std::string dump = Dump();
  EXPECT_THAT(dump, HasSubstr("CloseButton"));
  EXPECT_THAT(dump, testing::Not(HasSubstr("ChangeLaterReminder")));
  // The open editor has already read the model, so it is closed and a new one opened to pick up
  // the changed picture.
  PopupManager::CloseAll();

  // A remote picture is not one of the ten: picture 1 is chosen.
  friends->me->ProfilePicUrl = "https://pictures.example/me.png";
  editor = Open();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->PictureUrl(), "Profile_picture_1");

  // Opening sets the name without a keystroke sound.
  EXPECT_TRUE(sounds.empty());
  // Picture 1 is already chosen, and choosing it again makes no sound.
  editor->OnProfilePicChanged("Profile_picture_1");
  EXPECT_TRUE(sounds.empty());
  // The array counts from 0 and the picture names from 1, so index 5 selects "Profile_picture_6".
  editor->ProfilePics[5]->OnPictureClicked();
  EXPECT_EQ(editor->PictureUrl(), "Profile_picture_6");
  EXPECT_FALSE(editor->ProfilePics[0]->Highlight->activeSelf());
  EXPECT_TRUE(editor->ProfilePics[5]->Highlight->activeSelf());
  EXPECT_THAT(sounds, ElementsAre(SoundClipId::SFX_Friend_Profile_SelectPortrait));
}

TEST_F(EditCampProfileTest, ALocalRefusalAndARemoteProfanityShowOneDialogAndOneSound) {
  const std::string invalid = ScriptLocalization::Get("Script/String_Not_Valid");
  for (const char* name : {"   ", "Camp $", "www.camp", "Darn Camp"}) {
    SCOPED_TRACE(name);
    Editor* editor = Open();
    ASSERT_NE(editor, nullptr);
    editor->CampNameInput->SetValue(name);
    // Drops sounds made while the name was set, so only those of the save are compared.
    sounds.clear();
    editor->OnCampProfileSaveClicked();
    EXPECT_EQ(QueuedBody(), invalid);
    EXPECT_EQ(OneButtonCount(), 1u);
    EXPECT_THAT(sounds, ElementsAre(SoundClipId::SFX_Friend_Profile_ProfanityFound));
    // The pending flag must be cleared after a refusal too, since it blocks further saves and
    // closing.
    EXPECT_FALSE(editor->RequestPending());
    EXPECT_TRUE(friends->saves.empty());
    // Empties the queue so that the next name's dialog is counted alone.
    PopupManager::CloseAll();
  }
  // Only the name that passed the local rule reached the remote filter.
  EXPECT_THAT(checks, ElementsAre("Darn Camp"));
}

// ".net" inside the name gets past the local rule but is stopped before the request. It ends in
// the generic error, not the "not valid" text of a local refusal.
TEST_F(EditCampProfileTest, AWebAddressThatPassesLocallyIsNeverSentAndShowsTheGenericError) {
  Editor* editor = Open();
  ASSERT_NE(editor, nullptr);
  editor->CampNameInput->SetValue("Ember.net Camp");
  editor->OnCampProfileSaveClicked();
  EXPECT_TRUE(checks.empty());
  EXPECT_EQ(QueuedBody(), ScriptLocalization::Get("Script/Friend_Generic_Error"));
  EXPECT_TRUE(friends->saves.empty());
  EXPECT_FALSE(editor->RequestPending());
  PopupManager::CloseAll();

  // The address check is case-sensitive: capitals go to the filter, which passes them.
  editor = Open();
  ASSERT_NE(editor, nullptr);
  editor->CampNameInput->SetValue("WWW.CAMP");
  editor->OnCampProfileSaveClicked();
  // Reaching the filter shows that neither address check matched the capitals. The save below
  // carries picture 1 because none was stored or clicked.
  EXPECT_THAT(checks, ElementsAre("WWW.CAMP"));
  EXPECT_THAT(friends->saves, ElementsAre("WWW.CAMP|Profile_picture_1"));
}

// Holding the filter's answer splits the save in two, so the test can act while the check is
// pending and then release the rest by hand.
TEST_F(EditCampProfileTest, ASaveStoresTrimmedNameAndPictureThenConfirmsAndSendsTheStatistics) {
  Editor* editor = Open();
  ASSERT_NE(editor, nullptr);
  editor->ProfilePics[2]->OnPictureClicked();
  // The outer blanks are trimmed and the line feed is removed without leaving a space, which gives
  // "EmberHollow".
  editor->CampNameInput->SetValue("  Ember\nHollow ");
  sounds.clear();
  holdAnswer = true;
  editor->OnCampProfileSaveClicked();
  editor->OnCampProfileSaveClicked();  // ignored while the check is in flight
  editor->OnExitClicked();             // so is closing
  ASSERT_THAT(checks, ElementsAre("EmberHollow"));
  EXPECT_TRUE(editor->RequestPending());
  // Delivering a clean verdict runs the rest inside this call: the profile is stored, then the
  // statistics are sent and the confirmation is queued.
  held(FilterAnswers::Answer(false));

  EXPECT_THAT(friends->saves, ElementsAre("EmberHollow|Profile_picture_3"));
  EXPECT_THAT(friends->stats, ElementsAre("Level_3"));
  EXPECT_THAT(sounds, testing::Contains(SoundClipId::SFX_Friend_Profile_Save));
  // The stored name, not the typed one, replaces {0} in the confirmation term.
  EXPECT_EQ(QueuedBody(), "Now called EmberHollow.");
  // The event says a profile was saved, with the name as typed.
  bool sawProfile = false;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "profile") {
      sawProfile = true;
      ASSERT_TRUE(event.data.contains("name"));
      EXPECT_EQ(event.data.at("name"), "  Ember\nHollow ");
    }
  // Without this the loop above would pass even if no profile event had been recorded.
  EXPECT_TRUE(sawProfile);
}

// The filter passes the name, so the refusal comes from the friend service. The statistics follow
// only a successful save, hence the empty list.
TEST_F(EditCampProfileTest, AFailedSaveShowsTheGenericErrorAndFreesTheButtons) {
  friends->saveSucceeds = false;
  Editor* editor = Open();
  ASSERT_NE(editor, nullptr);
  editor->CampNameInput->SetValue("Ember Hollow");
  editor->OnCampProfileSaveClicked();
  EXPECT_EQ(QueuedBody(), ScriptLocalization::Get("Script/Friend_Generic_Error"));
  EXPECT_FALSE(editor->RequestPending());
  EXPECT_TRUE(friends->stats.empty());
}

}  // namespace
}  // namespace ashvale
