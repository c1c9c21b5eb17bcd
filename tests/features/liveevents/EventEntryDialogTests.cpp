// The event entry dialogs (teasers) as the player sees them: the teaser picture cut or whole, the
// action list on its labels, the dragon-power slider, the hand-off to the live dialog once a level
// event is Live while a camp event keeps its teaser, and the den form's way into the dens.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/liveevents/ui/Modal_EventEntry.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/HudText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;

// The engine clock is set to this value in SetUp and the record's times are offsets from it, so
// countdowns do not depend on the machine's clock.
constexpr std::int64_t kNow = 1'900'000'000;

// The shape handed to FeaturesFlagService::OnLoad. An empty record counts as loaded flags; a null
// pointer puts the service back to not loaded, which keeps events locked.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// The content's sample event, teased from an hour ago and live from startsIn seconds.
Json Record(std::int64_t startsIn, const std::string& level = "Level_Event_Harvest_1") {
  // Only the start moves with startsIn; teaser and end stay fixed around kNow. A positive startsIn
  // therefore gives an event that is still teased and turns live once the engine has advanced that
  // many seconds.
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_entry";
  record["TeaserStartDateTimestamp"] = kNow - 3600;
  record["StartDateTimestamp"] = kNow + startsIn;
  record["EndDateTimestamp"] = kNow + 86400;
  // The level decides the kind of event: the home level's id makes it a camp event, which keeps
  // its teaser when live, while another level makes it a level event.
  record["CustomParameters"]["levelName"] = level;
  // The fixture's default of 1000 dragon power clears this threshold, so a test that wants the
  // requirement shown lowers dragonPower below 25.
  record["CustomParameters"]["dragonPowerThreshold"] = 25;
  // One string holds the whole list; semicolons separate the parts, and each part goes to its own
  // label.
  record["Localizations"]["eventPopupActionsList"] = {{"en", "Merge crops;Heal the fields"}};
  return record;
}

class EventEntryDialog : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    // Set before any event is loaded, so the first state worked out for it already uses the fixed
    // time.
    engine.clock().SetUtcNowSeconds(static_cast<double>(kNow));
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    PlainDialogTemplates::Register(engine);
    QVEventManager::Services services;
    // The callbacks read the fixture's members when called, not when registered, so a test may
    // change dragonPower or inCamp after SetUp.
    services.campDragonPower = [this] { return dragonPower; };
    services.totalDragonPower = [this] { return dragonPower; };
    services.currentLevelIsHomeArea = [this] { return inCamp; };
    // Built here and not with the fixture because it needs the services filled in above.
    eventManager.emplace(services);
    EventScreenServices screens;
    // Keeps the frame number instead of a flag, so a test can check on which frame the panel was
    // toggled as well as whether it was.
    screens.toggleDensPanel = [this] { densToggledAtFrame = frame; };
    screens.openStorePage = [this] { ++storeOpenings; };
    screens.openEggShop = [this] { ++eggShopOpenings; };
    LiveEventScreens::RegisterTemplates(engine, EventScreenServices::Make(std::move(screens)));
  }
  void TearDown() override {
    // The service is a singleton, so the flags loaded in SetUp would otherwise still be there for
    // the next test.
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  // Makes the record the current event with the given fetch status. The definition is returned so
  // that a test can attach a teaser picture before opening the dialog.
  std::shared_ptr<QVEventDefinition> Load(const Json& record, QVEventManager::EventFetchStatus status =
                                                                  QVEventManager::EventFetchStatus::Success) {
    auto definition =
        std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    eventManager->Manager().SetCurrentEventForTests(definition, status);
    return definition;
  }
  // Shows the dialog by template name and returns it once settled. Callers check for null, and
  // name the dialog actually on screen when the expected one is not there.
  template <class Dialog = Modal_EventEntry>
  Dialog* Open(const char* name = Modal_EventEntry::kTemplate) {
    PopupManager::Show(ModalDialogDefinition::Create(name), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Dialog>();
  }
  std::string Dump() const { return platform::UIDump::Text(engine); }
  // The dump's line of the named object; "" when it is not shown.
  std::string Line(const std::string& name) const {
    const std::string dump = Dump();
    // The spaces on both sides make this a match on the whole name: "Label" does not find
    // "TimeLabel". The first match wins, and the result runs from the name to the end of its line.
    const std::size_t at = dump.find(" " + name + " ");
    return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at) - at - 1);
  }
  static bool Shows(const std::string& line, const std::string& text) {
    // The quotes are part of the search, so the whole text has to match: "0/25" is not found in a
    // line showing "10/25". An empty line, for an object not shown, gives false.
    return line.find("\"" + text + "\"") != std::string::npos;
  }
  void Frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) {
      // Counted before the step, so a callback that runs inside Advance sees the number of the
      // frame it runs in.
      ++frame;
      engine.Advance(dt);
    }
  }
  static std::shared_ptr<platform::Texture2D> Picture(int width, int height) {
    auto texture = std::make_shared<platform::Texture2D>(width, height, platform::TextureFormat::RGBA32, false);
    // The size goes into the name, which lets a test tell from the dump which picture is shown.
    texture->name = "teaser_" + std::to_string(width) + "x" + std::to_string(height);
    return texture;
  }

  std::optional<OwnEventManager> eventManager;
  // Mutable because the const helpers Dump and Line pass it on to UIDump::Text.
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
  std::int32_t dragonPower = 1000;
  int frame = 0;
  // -1 means the panel was never toggled; frame numbers start at 0.
  int densToggledAtFrame = -1;
  int storeOpenings = 0;
  int eggShopOpenings = 0;
  bool inCamp = false;
};

TEST_F(EventEntryDialog, TheTeaserPictureIsCutFromALargeTextureAndShownWholeFromASmallerOne) {
  struct Case {
    int width;
    int height;
    const char* cut;
  };
  // 1024x1024 is cut and 1024x1023 is not, which pins the limit to a single row of pixels. The
  // wider 2048x1024 gets the same 1024x264 cut, so the cut does not grow with the texture.
  for (const Case& c : {Case{1024, 1023, nullptr}, Case{2048, 1024, "cut=0,378,1024x264"}, Case{1024, 1024,
                                                                                           "cut=0,378,1024x264"}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    testing_support::DialogScene again(engine);
    Load(Record(3600))->SetEventTeaserTexture(Picture(c.width, c.height));
    Modal_EventEntry* dialog = Open();
    ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
    const std::string line = Line("TeaserImage");
    EXPECT_NE(line.find("texture=teaser_" + std::to_string(c.width)), std::string::npos) << line;
    if (c.cut) {
      EXPECT_NE(line.find(c.cut), std::string::npos) << line;
    } else {
      EXPECT_EQ(line.find("cut="), std::string::npos) << line;
      // Shown whole, the sprite covers the full texture, 1024 by 1023 from the corner.
      EXPECT_EQ(dialog->TeaserSprite()->rect(), (platform::Rect{0.0f, 0.0f, 1024.0f, 1023.0f}));
    }
    EXPECT_EQ(dialog->TeaserSprite()->pivot().x, 0.0f);
    // Each case closes its dialog, so the next Open does not stack on top of it.
    dialog->OnCancelClick();
    Frames(2);
  }
}

TEST_F(EventEntryDialog, TwoActionPartsSwitchOnTwoOfThreeLabelsAndTheCountdownReadsStartsIn) {
  Load(Record(3600));
  ASSERT_NE(Open(), nullptr) << testing_support::ShownDialogName();
  EXPECT_TRUE(Shows(Line("EventPopupActionInfoLabel_0"), "Merge crops")) << Dump();
  EXPECT_TRUE(Shows(Line("EventPopupActionInfoLabel_1"), "Heal the fields")) << Dump();
  EXPECT_EQ(Line("EventPopupActionInfoLabel_2"), "") << "the third label keeps its template state (off)";
  EXPECT_TRUE(Shows(Line("TimePrefix"), "Starts in")) << Dump();
  // The start is exactly one hour after kNow, but the frames spent settling the dialog take it
  // just under, hence 59 minutes.
  EXPECT_NE(Line("TimeLabel").find("59 minutes"), std::string::npos) << Line("TimeLabel");
  EXPECT_TRUE(Shows(Line("TitleLabel"), "Harvest Festival")) << Line("TitleLabel");
  // The two blocks exclude each other here: with the threshold met, the connection note shows and
  // the requirement block does not.
  EXPECT_NE(Line("ConnectionRequirement"), "") << "unlocked at 1000 dragon power";
  EXPECT_EQ(Line("EntryRequirementContainer"), "");
}

TEST_F(EventEntryDialog, MoreActionPartsThanLabelsAreLoggedAndDropped) {
  Json record = Record(3600);
  record["Localizations"]["eventPopupActionsList"] = {{"en", "a;b;c;d"}};
  Load(record);
  std::vector<std::string> lines;
  // Attached before Open because the labels are filled while the dialog is being shown.
  const int listener = platform::EngineLog::AddMessageListener(
      [&lines](const std::string& message, const std::string&, platform::LogType) { lines.push_back(message); });
  ASSERT_NE(Open(), nullptr);
  // Removed at once, since the listener holds a reference to the local list of lines.
  platform::EngineLog::RemoveMessageListener(listener);
  // The dropped part is "d", at index 3 when counting from 0, against three labels; "c" still gets
  // the last one.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "There are not enough labels d - 3 = 3"), lines.end());
  EXPECT_TRUE(Shows(Line("EventPopupActionInfoLabel_2"), "c"));
}

TEST_F(EventEntryDialog, TheRequirementSliderReadsPowerOverThresholdAndFullForAThresholdOfZero) {
  dragonPower = 10;
  Load(Record(3600));
  Modal_EventEntry* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shows(Line("EntryRequirementLabel"), "10/25")) << Dump();
  // 10 of 25 dragon power is 0.4 of the slider.
  EXPECT_FLOAT_EQ(dialog->EntryRequirementProgress.Get()->value(), 0.4f);
  EXPECT_TRUE(Shows(Line("Label"), "Reach 25 Dragon Power to play!")) << "the guide's bubble: " << Dump();
  dialog->OnCancelClick();
  Frames(2);

  // A threshold of 0 asks for nothing: the slider reads full while the block shows (here the
  // feature flags are not loaded, so events stay locked).
  FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  Json free = Record(3600);
  free["ID"] = "evt_free";
  free["CustomParameters"]["dragonPowerThreshold"] = 0;
  dragonPower = 0;
  Load(free);
  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // The block has to be on screen, or the two checks after it would say nothing about what the
  // player sees.
  ASSERT_NE(Line("EntryRequirementContainer"), "") << Dump();
  EXPECT_TRUE(Shows(Line("EntryRequirementLabel"), "0/0"));
  // 0 of 0 has no quotient, so the full slider is a case of its own and not the result of a
  // division.
  EXPECT_FLOAT_EQ(dialog->EntryRequirementProgress.Get()->value(), 1.0f);
}

TEST_F(EventEntryDialog, ALevelEventTurningLiveGivesWayToTheLiveDialogWithinASecond) {
  Load(Record(2));
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(testing_support::ShownDialogName(), "ModalEventEntry");
  // 55 frames of 1/30 second are about 1.83 seconds, just short of the start at 2 seconds.
  Frames(55, 1.0 / 30.0);
  EXPECT_EQ(testing_support::ShownDialogName(), "ModalEventEntry") << "still the countdown";
  // Live from 2 s on: the teaser is gone by 3 s.
  Frames(35, 1.0 / 30.0);
  EXPECT_EQ(testing_support::ShownDialogName(), "ModalDialog_LiveEvent") << Dump();
  EXPECT_FALSE(PopupManager::IsInQueue(std::string_view("ModalEventEntry"))) << "the teaser left the queue";
}

TEST_F(EventEntryDialog, ACampEventTurningLiveKeepsItsTeaserWithTheEndTimeAndPlay) {
  Load(Record(1, QVEventManager::kHomeLevelId));
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(Shows(Line("TitleLabel"), HudText("Script/CampEventPrefix") + " Harvest Festival")) << Line("TitleLabel");
  // 70 frames are about 2.33 seconds, more than a second past the start at 1 second, by which time
  // a level event would have given way to the live dialog.
  Frames(70, 1.0 / 30.0);
  EXPECT_EQ(testing_support::ShownDialogName(), "ModalEventEntry");
  EXPECT_TRUE(Shows(Line("TimePrefix"), "Ends in")) << Dump();
  EXPECT_EQ(testing_support::ShownDialog<Modal_EventEntry>()->ButtonLabel.Get()->text(), "Play") << Dump();
  // Live or not, the description still reads as it did on opening; only the time prefix and the
  // button follow the state.
  EXPECT_TRUE(Shows(Line("EventDescription"), HudText("Script/ComingSoonToCamp"))) << "the description is set once";
}

TEST_F(EventEntryDialog, WithAnUpdateNeededTheButtonOpensTheStorePage) {
  Load(Record(3600), QVEventManager::EventFetchStatus::ClientNeedsUpdate);
  Modal_EventEntry* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Shows(Line("EventDescription"), HudText("Script/UpdateToPlay"))) << Dump();
  dialog->OnAffirmativeButtonClick();
  EXPECT_EQ(storeOpenings, 1);
  EXPECT_FALSE(dialog->IsShowing());
}

TEST_F(EventEntryDialog, LockedInTheCampTheButtonGetsDragonsFromTheEggTabBeforeTheUpdate) {
  // Sets up both reasons at once: the event is locked, by low power and unloaded flags, and the
  // client needs an update. Being in the camp is what makes the egg tab the answer.
  inCamp = true;
  dragonPower = 10;
  FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  Load(Record(3600), QVEventManager::EventFetchStatus::ClientNeedsUpdate);
  Modal_EventEntry* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ButtonLabel.Get()->text(), HudText("Script/Button_GetDragons"));
  dialog->OnAffirmativeButtonClick();
  EXPECT_EQ(eggShopOpenings, 1);
  EXPECT_EQ(storeOpenings, 0) << "the egg tab takes precedence over the update";
}

TEST_F(EventEntryDialog, TheDenFormOutsideADenLeadsToTheDensPanelTwoFramesAfterItCloses) {
  // At this size the ordinary teaser would cut the picture, so the missing cut below is the den
  // form's own doing.
  Load(Record(3600))->SetEventTeaserTexture(Picture(2048, 1024));
  auto* dialog = Open<Modal_EventEntry_DenEvent>(Modal_EventEntry_DenEvent::kTemplate);
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  EXPECT_TRUE(Shows(Line("Label"), HudText("Script/Den_UnlockDialog_Why1"))) << Dump();
  EXPECT_EQ(dialog->ButtonLabel.Get()->text(), HudText("Script/Den_UnlockDialog_Why1")) << "on the affirmative button";
  const std::string teaser = Line("TeaserImage");
  EXPECT_NE(teaser.find("texture=teaser_2048"), std::string::npos) << teaser;
  EXPECT_EQ(teaser.find("cut="), std::string::npos) << "the den form shows the whole picture";
  EXPECT_EQ(Line("RootNeedsUpdate"), "");
  // Read before the click, so the frames are counted from the moment of closing.
  const int closedAt = frame;
  dialog->OnAffirmativeButtonClick();
  EXPECT_FALSE(dialog->IsShowing());
  Frames(1);
  EXPECT_EQ(densToggledAtFrame, -1);
  // Three frames have passed in all, one more than needed, so the check on the recorded number
  // proves the exact frame and not just an upper bound.
  Frames(2);
  EXPECT_EQ(densToggledAtFrame, closedAt + 2) << "toggled on the second frame after closing";
}

// A dialog made from templates registered without the screens' services answers through the unset
// set: each question it asks is an error line naming it, and nothing opens.
TEST_F(EventEntryDialog, DialogsMadeWithoutTheScreensServicesNameWhatTheyAskedAndOpenNothing) {
  // Takes the place of the templates registered in SetUp, so the fixture's counters must stay
  // untouched from here on.
  LiveEventScreens::RegisterTemplates(engine, nullptr);
  testing_support::LogCapture log;
  const std::string asked = "[EventScreens] an event screen made without the game's services asked for ";
  Load(Record(3600), QVEventManager::EventFetchStatus::ClientNeedsUpdate);
  Modal_EventEntry* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  dialog->OnAffirmativeButtonClick();
  EXPECT_EQ(log.Count(asked + "the store page"), 1);
  EXPECT_EQ(storeOpenings, 0);
  // Half a second for the first dialog to finish closing before the den form opens.
  Frames(30);

  Load(Record(3600));
  auto* den = Open<Modal_EventEntry_DenEvent>(Modal_EventEntry_DenEvent::kTemplate);
  ASSERT_NE(den, nullptr) << testing_support::ShownDialogName();
  // At least once, because the form may ask this more than once while it is shown; the click's own
  // questions are counted exactly.
  EXPECT_GE(log.Count(asked + "whether the player is in a den"), 1);
  den->OnAffirmativeButtonClick();
  // Three frames, because the panel is asked for only on the second frame after closing.
  Frames(3);
  EXPECT_EQ(log.Count(asked + "the dens panel"), 1) << "the unset answer is not in a den, so the panel is asked for";
  EXPECT_EQ(densToggledAtFrame, -1) << "the fixture's own panel is not the one asked";
}

}  // namespace
}  // namespace ashvale::liveevents_test
