// The tip dialogs stepped frame by frame through the popup queue: the standard tip's page count,
// arrows and back key, the custom tip's glide between anchors with a registered icon lifted and put
// back, the register's refusals, and the tome object's blocker.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ExcelTextDataObject.h"
#include "core/TermTable.h"
#include "game/Component_TomeTipObj.h"
#include "game/tips/TomeTipDialogs.h"
#include "game/tips/TomeTipTemplates.h"
#include "game/tips/UGUI_CustomTomeTip.h"
#include "game/tips/table/ObjectsRegisterHandler.h"
#include "game/tips/table/TomeTipManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// Puts tips into a table, shows them through the popup queue and checks the dialogs, the manager's
// records and the finish event after taps, back presses and counted frames. AddTip writes to the
// manager that is current at that moment, so a test that wants its own table makes its slot first.
// ShowDialog then asks for the tip by id, Shown runs a few frames and hands back the dialog, and
// the test drives it by its methods or through the engine's input. The fixture's counter rises
// through the manager's hook as tips finish.
std::shared_ptr<TomeTip> AddTip(const std::string& id, std::vector<std::string> bodies, TomeTipSettings settings = {},
                                const std::string& speaker = "") {
  // The constructor makes page 1 out of the first body, so the list must hold at least one;
  // front() on an empty list is undefined.
  auto tip = std::make_shared<TomeTip>(&TomeTipManager::Current(), id, std::move(settings), speaker, "",
                                       HelpArrowTypeID::NONE, "Tips/Merge_Header", bodies.front());
  // Starts at 1 because the constructor has used body 0: three bodies give page 1 above and two
  // added steps.
  for (std::size_t i = 1; i < bodies.size(); ++i) tip->AddStep("", "", HelpArrowTypeID::NONE, "", bodies[i]);
  TomeTipManager::Tips().Add(id, tip);
  return tip;
}

// The order of the members matters, since they are destroyed in reverse: the engine goes before
// the manager's slot, the log capture and the terms, so objects that end with the engine still
// find those in place.
class TomeTipDialogsTest : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  TomeTipDialogsTest() {
    // The content's terms, as the start-up selects them.
    EXPECT_TRUE(TermTable::LoadFromJson(
        testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json"),
        "content terms"));
    LanguageManager::SelectStartupLanguage(engine);
    LanguageManager::Initialize(engine);
    scene = std::make_unique<testing_support::DialogScene>(engine);
    TomeTipTemplates::Register(engine);
  }
  // Ends the scene while the engine, the manager and the counter that the hook writes to are all
  // still alive.
  ~TomeTipDialogsTest() override {
    scene.reset();
  }
  // The tips tell that one finished through their manager's own hooks (a fresh manager has none).
  TomeTipHooks TipHooks() {
    TomeTipHooks hooks;
    // Holds a pointer to the fixture and reads the counter only when an event comes, so it can be
    // handed to the slot before the counter is initialised. Other event types are let through
    // uncounted.
    hooks.raiseSystemEvent = [this](SystemEventType type, BoxedValue) {
      if (type == SystemEventType::TomeTipFinishedShowing) ++finished;
    };
    return hooks;
  }
  // Time passes only here, so tests choose how far a fade or glide has got: 30 frames at the
  // default step are half a second.
  void Frames(int count, double dt = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) engine.Advance(dt);
  }
  // Gives the queue 15 frames (a quarter of a second) to bring the dialog up, then looks for it by
  // type. The result can be null, so callers assert on it before use.
  template <class T>
  T* Shown() {
    Frames(15);
    return testing_support::ShownDialog<T>();
  }
  // Looks the expected text up in the loaded terms instead of spelling it out, so the tests
  // survive a change of wording. The check for empty text keeps a missing term from matching an
  // empty label.
  static std::string Term(const char* key) {
    std::string text = ScriptLocalization::Get(key);
    EXPECT_FALSE(text.empty()) << key;
    return text;
  }
  // A UI object's local position: its rectangle's anchored position.
  static platform::Vector2 Local(platform::Transform& transform) {
    return transform.gameObject().GetComponent<platform::RectTransform>()->anchoredPosition();
  }
  // Looks at the object's own flag, not at its parents'. An unset or dead handle counts as
  // inactive, so an expected false does not prove that the object exists.
  static bool Active(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }

  LogCapture log;
  testing_support::OwnSlot<TomeTipManager> tips{TipHooks()};
  platform::Engine engine{platform::EngineOptions{{}, ASHVALE_CONTENT_DIR, {}, 0}};
  std::unique_ptr<testing_support::DialogScene> scene;
  int finished = 0;
};

TEST_F(TomeTipDialogsTest, TheStandardTipPagesWithItsCountAndArrowsAndCompletesOnce) {
  // Three pages are the fewest that show a first, a middle and a last page. The taps go 1/3, 2/3,
  // back to 1/3, then 2/3 and 3/3, and one more tap on the last page completes the tip.
  const auto tip = AddTip("Tip_Three", {"Tips/Merge_1", "Tips/Merge_2", "Tips/Merge_3"});
  ASSERT_TRUE(TomeTipManager::ShowDialog("Tip_Three"));
  NGUI_TomeTip* dialog = Shown<NGUI_TomeTip>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->HeaderLabel->text(), Term("Tips/Merge_Header"));
  EXPECT_EQ(dialog->PageCountLabel->text(), "1/3");
  EXPECT_EQ(dialog->TextWideLabel->text(), Term("Tips/Merge_1"));
  EXPECT_TRUE(Active(dialog->TextWideContainer));
  EXPECT_FALSE(Active(dialog->TextNarrowContainer));
  EXPECT_FALSE(Active(dialog->PrevArrow));
  EXPECT_TRUE(Active(dialog->NextArrow));
  EXPECT_FALSE(Active(dialog->DoneCheckmark));
  dialog->Tapped();
  EXPECT_EQ(dialog->PageCountLabel->text(), "2/3");
  EXPECT_TRUE(Active(dialog->PrevArrow));
  dialog->PreviousTapped();
  EXPECT_EQ(dialog->PageCountLabel->text(), "1/3");
  dialog->Tapped();
  dialog->Tapped();
  EXPECT_EQ(dialog->TextWideLabel->text(), Term("Tips/Merge_3"));
  EXPECT_TRUE(Active(dialog->DoneCheckmark));
  EXPECT_FALSE(Active(dialog->NextArrow));
  dialog->Tapped();
  EXPECT_TRUE(tip->DialogComplete);
  // A second tap while it fades only hides: the tip is neither advanced nor finished again.
  dialog->Tapped();
  // No frame has run since the completing tap, so the dialog is still there to take the extra one;
  // a second finish event would make this 2.
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(TomeTipManager::TipsShownBefore(), std::vector<std::string>{"Tip_Three"});
  // Half a second lets the fade end, after which the manager must no longer report a tip as
  // showing.
  Frames(30);
  EXPECT_FALSE(TomeTipManager::AnyTutorialShowing());

  // A one-page tip: no page count, no arrows, the check mark; one tap completes it.
  AddTip("Tip_One", {"Tips/Merge_1"});
  ASSERT_TRUE(TomeTipManager::ShowDialog("Tip_One"));
  dialog = Shown<NGUI_TomeTip>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Active(dialog->PageCountContainer));
  EXPECT_FALSE(Active(dialog->PrevArrow));
  EXPECT_FALSE(Active(dialog->NextArrow));
  EXPECT_TRUE(Active(dialog->DoneCheckmark));
  dialog->Tapped();
  // The counter runs on through the test: one from the three-page tip and one from this.
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

TEST_F(TomeTipDialogsTest, TheBackKeyCompletesEveryKindOfTipDialog) {
  for (const char* layout : {"", "TomeTipContainer_UGUI", TomeTipTemplates::kNarrative}) {
    SCOPED_TRACE(layout);
    // A fresh manager for each layout keeps the same tip id from meeting the previous round's
    // entry, and lets the list of shown tips be compared with exactly one id below.
    testing_support::OwnSlot<TomeTipManager> caseTips{TipHooks()};
    TomeTipSettings settings;
    settings.LayoutPrefab = layout;
    const auto tip = AddTip("Tip_Three", {"Tips/Merge_1", "Tips/Merge_2", "Tips/Merge_3"}, settings);
    ASSERT_TRUE(TomeTipManager::ShowDialog("Tip_Three"));
    Frames(15);
    // Asks for a dialog of whatever type, because the layouts do not share one dialog class.
    ASSERT_NE(testing_support::ShownDialog(), nullptr);
    // The fixture's counter is not reset between layouts, so the check is on the difference: 0 to
    // 1, then 1 to 2, then 2 to 3.
    const int before = finished;
    scene->PressBack();
    Frames(30);
    EXPECT_TRUE(tip->DialogComplete);
    // The back key is pressed on page 1, yet the tip must end on its last page: it is run through
    // to the end, not dropped where it stood.
    EXPECT_EQ(tip->CurrentStep().PageNumber, 3);
    EXPECT_EQ(finished, before + 1);
    EXPECT_EQ(TomeTipManager::TipsShownBefore(), std::vector<std::string>{"Tip_Three"});
    EXPECT_FALSE(TomeTipManager::AnyTutorialShowing());
  }
}

// A finger on the middle of a tip, where its words are, turns its page: the text lies over the
// continue button and lets the tap through, in both generations of the standard tip.
TEST_F(TomeTipDialogsTest, ATapOnATipsTextTurnsItsPage) {
  // The taps of this test enter as raw input and must find their target on screen, so it needs an
  // event system; the other tests call the dialog's or button's own handlers.
  engine.CreateGameObject("EventSystem")->AddComponent<platform::EventSystem>();
  for (const char* layout : {"", "TomeTipContainer_UGUI"}) {
    SCOPED_TRACE(std::string("layout ") + layout);
    // Each layout's tip goes into a table of its own (with the default hooks).
    testing_support::OwnSlot<TomeTipManager> caseTips;
    TomeTipSettings settings;
    settings.LayoutPrefab = layout;
    const auto tip = AddTip("Tip_Two", {"Tips/Merge_1", "Tips/Merge_2"}, settings);
    ASSERT_TRUE(TomeTipManager::ShowDialog("Tip_Two"));
    Frames(15);
    platform::GameObject* words = nullptr;
    // The two layouts yield different dialog classes, so both are tried. If neither is up, the
    // pointer stays null and the assertion below stops the test.
    if (auto* engineTip = testing_support::ShownDialog<UGUI_TomeTip>())
      words = &engineTip->TextWideLabel.Get()->gameObject();
    else if (auto* toolkitTip = testing_support::ShownDialog<NGUI_TomeTip>())
      words = &toolkitTip->TextWideLabel.Get()->gameObject();
    ASSERT_NE(words, nullptr);
    // The rectangle is measured once, on page 1, and its middle is used for both taps.
    const auto rect = platform::UIDump::ScreenRectOf(*words);
    ASSERT_TRUE(rect.has_value());
    // Two pages take two taps: the first turns to page 2, the second completes the tip. A tap
    // swallowed by the text would leave the tip incomplete.
    for (int page = 1; page <= 2; ++page) {
      // Press and release are put in separate frames so that the input is seen as down and then as
      // up; the frames after it let the tap take effect.
      engine.input().PressAt(0, {rect->x + rect->width / 2, rect->y + rect->height / 2});
      Frames(1);
      engine.input().Release(0);
      Frames(3);
    }
    EXPECT_TRUE(tip->DialogComplete);
    Frames(30);
    EXPECT_FALSE(TomeTipManager::AnyTutorialShowing());
  }
}

// The move list has one entry for each page, in page order. The two entries differ on purpose: the
// first holds a speech tip and a zero speaker anchor, the second a tooltip arrow, a zero text box
// anchor and the id of the icon to lift.
TEST_F(TomeTipDialogsTest, TheCustomTipGlidesBetweenAnchorsAndLiftsThePointedIconForItsPage) {
  engine.resources().AddText("Moves_Test", R"({"MovePositions": [
      {"Dragon": [0, 0], "Textbox": [10, 20], "SpeechTip": {"IsActive": true, "Position": [5, 5]}},
      {"Dragon": [100, 50], "Textbox": [0, 0], "TooltipArrow": {"IsActive": true, "Position": [0, 30],
       "HUDIconPivotName": "ShopIcon"}}]})");
  platform::GameObject* icon = engine.CreateGameObject("ShopIcon");
  // The object stays inactive until its id is set, because it registers on becoming active;
  // activated earlier, it would register without the id.
  icon->SetActive(false);
  auto* canvas = icon->AddComponent<platform::Canvas>();
  auto* raycaster = icon->AddComponent<platform::GraphicRaycaster>();
  icon->AddComponent<Component_CustomTomeTip_IconHighlight>()->_registerID = "ShopIcon";
  icon->SetActive(true);
  // A second object under the same id is refused; the first stays.
  platform::GameObject* other = engine.CreateGameObject("Other");
  other->SetActive(false);
  other->AddComponent<Component_RegisterObject>()->_registerID = "ShopIcon";
  other->SetActive(true);
  EXPECT_TRUE(log.Contains("ShopIcon already registered."));
  ASSERT_NE(ObjectsRegisterHandler::Instance(), nullptr);
  EXPECT_EQ(&ObjectsRegisterHandler::Instance()->GetObject("ShopIcon")->gameObject(), icon);
  other->SetActive(false);
  EXPECT_EQ(&ObjectsRegisterHandler::Instance()->GetObject("ShopIcon")->gameObject(), icon)
      << "the refused object going away leaves the first registered";

  TomeTipSettings settings;
  settings.LayoutPrefab = TomeTipManager::k_customPrefab;
  // Must equal the name under which the move list was added to the resources above.
  settings.CinematicsID = "Moves_Test";
  settings.ForceEvenIfTutorialIsOff = true;
  const auto tip = AddTip("Tip_Custom", {"Tips/Merge_1", "Tips/Merge_2"}, settings, "Tutorial_Zudu_UGUI");
  ASSERT_TRUE(TomeTipManager::ShowDialog("Tip_Custom"));
  UGUI_CustomTomeTip* dialog = Shown<UGUI_CustomTomeTip>();
  ASSERT_NE(dialog, nullptr);
  platform::Transform& speaker = dialog->SpeakerPosition->transform();
  platform::Transform& box = dialog->TextBoxPosition->transform();
  // Page 1: a (0, 0) speaker anchor keeps the template's place; the text box moves.
  EXPECT_EQ(Local(speaker).x, -400.0f);
  EXPECT_EQ(Local(box).x, 10.0f);
  EXPECT_EQ(Local(box).y, 20.0f);
  ASSERT_NE(dialog->TextBoxInstance(), nullptr);
  Tutorial_Textbox* text = dialog->TutorialTextBox.Get();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->TextLabel->text(), Term("Tips/Merge_1"));
  EXPECT_TRUE(Active(text->SpeechTip));
  EXPECT_TRUE(Active(text->NextArrow));

  text->ContinueButton->onClick().Invoke();
  // The glide: 2 s with the text box hidden; page 2's (0, 0) text box anchor is taken as it is.
  EXPECT_FALSE(dialog->TextBoxInstance()->activeSelf());
  EXPECT_EQ(Local(box).x, 0.0f);
  // Thirty frames of 1/30 s are 1 s, half of the glide, so the speaker must be strictly between
  // its start at -400 and its goal at 100.
  Frames(30, 1.0 / 30.0);
  EXPECT_FALSE(dialog->TextBoxInstance()->activeSelf());
  EXPECT_GT(Local(speaker).x, -400.0f);
  EXPECT_LT(Local(speaker).x, 100.0f);
  EXPECT_TRUE(canvas->enabled() && !canvas->overrideSorting()) << "not lifted before the page is up";
  // Brings the total to 65 frames, about 2.17 s, just past the 2 s glide, so the speaker has
  // arrived and page 2 is up.
  Frames(35, 1.0 / 30.0);
  EXPECT_TRUE(dialog->TextBoxInstance()->activeSelf());
  EXPECT_EQ(Local(speaker).x, 100.0f);
  EXPECT_EQ(Local(speaker).y, 50.0f);
  EXPECT_EQ(Local(text->TooltipArrow->transform()).y, 30.0f);
  EXPECT_TRUE(canvas->overrideSorting()) << "the pointed icon is lifted";
  EXPECT_FALSE(raycaster->enabled()) << "and takes no taps";
  EXPECT_TRUE(Active(text->DoneCheckmark));

  // Confirms the last page. The icon's sorting and taps are checked before another frame runs, so
  // they must be restored within the click itself.
  text->ContinueButton->onClick().Invoke();
  EXPECT_TRUE(tip->DialogComplete);
  EXPECT_FALSE(canvas->overrideSorting()) << "put back when its page is confirmed";
  EXPECT_TRUE(raycaster->enabled());
  EXPECT_EQ(finished, 1);
  Frames(5);
  EXPECT_FALSE(TomeTipManager::AnyTutorialShowing());
}

TEST_F(TomeTipDialogsTest, ALockingTomeObjectBlocksInputUntilItsTipIsRead) {
  // The source belongs to the class, not to one object, so it is set before the component is made
  // and cleared at the end to keep it out of later tests.
  Component_TomeTipObj::SetLevelDataSource([] { return std::optional<LevelTomeTip>(LevelTomeTip{"Tip_Tome", true}); });
  TomeTipSettings settings;
  settings.LockInput = true;
  const auto tip = AddTip("Tip_Tome", {"Tips/Merge_1"}, settings);
  platform::GameObject* object = engine.CreateGameObject("Tome");
  platform::GameObject* arrow = engine.CreateGameObject("Arrow", &object->transform());
  platform::GameObject* blocker = engine.CreateGameObject("Blocker", &object->transform());
  // Starts switched off, so finding it active after one frame shows that the tome object turned it
  // on.
  blocker->SetActive(false);
  auto* tome = object->AddComponent<Component_TomeTipObj>();
  tome->m_bouncingArrow = arrow;
  tome->m_blockAllInputObject = blocker;
  Frames(1);
  EXPECT_EQ(tome->Tip(), tip);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_TRUE(blocker->activeSelf()) << "waiting with a locking tip";
  tome->DrawnObjectTapped();
  NGUI_TomeTip* dialog = Shown<NGUI_TomeTip>();
  ASSERT_NE(dialog, nullptr);
  // The tip has one page, so a single tap reads it to the end; the blocker must go off in that
  // same call, with no frame in between.
  dialog->Tapped();
  EXPECT_TRUE(tip->EverViewed);
  EXPECT_FALSE(blocker->activeSelf()) << "a read tip lets the board take input again";
  Component_TomeTipObj::SetLevelDataSource(nullptr);
}

}  // namespace
}  // namespace ashvale
