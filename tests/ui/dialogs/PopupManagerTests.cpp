// The popup queue stepped frame by frame: one dialog at a time under its panel root, the three
// addition modes, the same-frame follow-up, the sounds, the end-of-queue event, the kept dialogs,
// the definitions that cannot be shown and the counter of dialogs on screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/audio/AudioManager.h"
#include "assets/audio/AudioTables.h"
#include "core/SystemEventType.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWidget.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/widgets/tooltips/TooltipManager.h"
#include "ui/widgets/tooltips/UGUITooltip.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// An engine-UI dialog that counts how often it was asked to show.
class EngineDialog final : public UGUI_ModalDialog {
 public:
  // The count goes up before the base does its work, so a call is counted whatever the base then
  // does. The kept-dialog case reads it to tell how many times one object was asked to show.
  void Show() override {
    ++shows;
    UGUI_ModalDialog::Show();
  }
  int shows = 0;
};
// It adds nothing of its own; what differs between the templates that carry it is what stands
// beside it. With a UIPanel it comes up, without one it is expected to be refused.
class ToolkitDialog final : public NGUI_ModalDialog {};
class RejectingDialog final : public UGUI_ModalDialog {
 public:
  // The throw happens while the queue is preparing the dialog. The case that uses it expects the
  // failure to end up in the log and the definition to be dropped, with the next one still getting
  // its turn.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>&) override {
    throw ModalDialogFailure("not my definition");
  }
};
// A dialog that names a root the queue does not put dialogs under.
class PanelRootDialog final : public UGUI_ModalDialog {
 public:
  UIPanelType PanelType() const override { return UIPanelType::NGUI_Panel; }
};

// Each test gets a fresh engine, dialog scene and set of templates from this fixture, with the
// queue driven by Frame(). The tests change the queue through PopupManager and then read it back
// through the static helpers, which look at whichever queue is in use at that moment.
class PopupQueueTest : public ::testing::Test {
 public:
  PopupQueueTest() : engine(platform::EngineOptions{{}, ASHVALE_CONTENT_DIR, {}, 0}) {
    UIGameHooks hooks;
    // The hook captures the fixture and counts into allClosed. It is therefore heard only through
    // the scene's set of hooks; a queue given another set leaves this counter alone.
    hooks.raiseSystemEvent = [this](SystemEventType type, BoxedValue) {
      if (type == SystemEventType::AllPopupsClosed) ++allClosed;
    };
    dialogs = std::make_unique<testing_support::DialogScene>(engine, std::move(hooks));

    // The sounds: the content's tables, played at the camera.
    AudioManager::IsSoundOn = true;
    AudioManager::RegisterPlayerTemplate(engine);
    platform::GameObject* camera = engine.CreateGameObject("Camera");
    camera->SetTag(platform::Camera::kMainCameraTag);
    camera->AddComponent<platform::Camera>();
    AudioTables tables;
    // A fatal assertion returns from the function and so cannot be used in a constructor. A failed
    // load is reported here and the set-up carries on with whatever the tables hold.
    EXPECT_TRUE(tables.Load(engine.resources()).Ok());
    engine.CreateGameObject("Audio")->AddComponent<AudioManager>()->SetSoundTables(tables.soundClips,
                                                                                   tables.soundClipBundles);

    // The four templates are built alike, so a test can tell their dialogs apart by template name
    // alone, and any difference in behaviour comes from the queue and the definition.
    for (const char* name : {"DialogA", "DialogB", "DialogC", "Kept"})
      Register(name, [](platform::GameObject& root) {
        root.AddComponent<platform::RectTransform>();
        root.AddComponent<EngineDialog>();
      });
    Register("Toolkit", [](platform::GameObject& root) {
      root.AddComponent<platform::UIPanel>();
      root.AddComponent<ToolkitDialog>();
    });
    // This template and the next three are there to be refused: no dialog component at all, a
    // toolkit dialog without its panel, a dialog that throws on its definition, and one that asks
    // for a different root.
    Register("NotADialog", [](platform::GameObject&) {});
    Register("NoWidget", [](platform::GameObject& root) { root.AddComponent<ToolkitDialog>(); });
    Register("Rejecting", [](platform::GameObject& root) { root.AddComponent<RejectingDialog>(); });
    Register("PanelRoot", [](platform::GameObject& root) { root.AddComponent<PanelRootDialog>(); });
    // The two canvas templates lead to different ends: this one comes up without a parent, while
    // the toolkit one below is logged and dropped.
    Register("EngineCanvas", [](platform::GameObject& root) {
      root.AddComponent<platform::Canvas>();
      root.AddComponent<EngineDialog>();
    });
    Register("ToolkitCanvas", [](platform::GameObject& root) {
      root.AddComponent<platform::UIPanel>();
      root.AddComponent<platform::Canvas>();
      root.AddComponent<ToolkitDialog>();
    });
    // The root ends up inactive, so a tip found active after ShowTooltip was switched on by that
    // call and not by its template.
    Register("Tip", [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>();
      root.AddComponent<UGUITooltip>();
      root.SetActive(false);
    });
    // The generic dialog is the one the tests use to run a callback on closing; the small dialogs
    // above have no callback handling of their own.
    NGUI_GenericPopupDialog::RegisterTemplate(engine, "Generic");
    engine.CreateGameObject("Tooltips")->AddComponent<TooltipManager>();
  }
  ~PopupQueueTest() override {
    // The scene is released by hand so that it goes before the clips are unloaded. Left to member
    // destruction, it would go only after this body had finished.
    dialogs.reset();
    AudioManager::UnloadAllClips();
  }

  void Register(const char* name, std::function<void(platform::GameObject&)> build) {
    engine.RegisterTemplate(name, std::move(build));
  }
  // One call is one step of a sixtieth of a second. The tests count these calls: changes made by
  // PopupManager::Show are visible in the queue at once, but a dialog comes on screen in a later
  // step.
  void Frame() { engine.Advance(1.0 / 60.0); }
  // Tests that need the same definition twice, or need to change it before it is shown, hold on to
  // the pointer instead of calling this again by name.
  static std::shared_ptr<ModalDialogDefinition> Def(const char* name) { return ModalDialogDefinition::Create(name); }
  static void Show(const char* name, PopupAdditionMode mode) { PopupManager::Show(Def(name), mode); }
  // The template of the dialog on screen, "" without one.
  static std::string Shown() { return testing_support::ShownDialogName(); }
  // Names are listed front first, and a dialog stays in the list while it is on screen. With
  // DialogB up, DialogA waiting and DialogC just enqueued, it reads DialogB, DialogA, DialogC.
  static std::vector<std::string> Queued() {
    std::vector<std::string> names;
    for (const auto& definition : PopupManager::Queue()) names.push_back(definition->PrefabName);
    return names;
  }
  // A dialog must be up, as the pointer is used without a check. Hiding does not bring up the next
  // dialog; that takes the following Frame().
  static void HideShown() { PopupManager::CurrentDialog()->Hide(); }
  // The result is a running total over the effects channel, so callers take a reading first and
  // compare the difference. Searching backwards from position 0 can match only at the start, which
  // makes it a prefix test.
  static int PageFlips() {
    using Channel = platform::AudioRecord::Channel;
    const platform::AudioRecord& heard = platform::AudioRecord::Heard();
    int count = 0;
    for (const std::string& clip : heard.Clips(Channel::Effects))
      if (clip.rfind("page_flip", 0) == 0) count += heard.Count(Channel::Effects, clip);
    return count;
  }
  // An empty handle counts as off, so the answer is false both when there is no darkenator object
  // and when it is inactive.
  static bool DarkenatorOn() {
    const platform::GameObject* darkenator = UIPanelManager::Instance()->Darkenator.Get();
    return darkenator && darkenator->activeSelf();
  }
  // The dialog interface and the engine component are reached from one another by a cross-cast.
  // With no dialog up the cast of null gives null, and so does this method.
  static platform::GameObject* ShownObject() {
    auto* component = dynamic_cast<platform::Component*>(testing_support::ShownDialog());
    return component ? &component->gameObject() : nullptr;
  }

  // Declared before the engine, the capture is built first and destroyed last, so it is in place
  // throughout the engine's set-up and teardown.
  LogCapture log;
  platform::Engine engine;
  // It is built from a reference to the engine and must not outlive it, hence its place after the
  // engine among the members.
  std::unique_ptr<testing_support::DialogScene> dialogs;
  int allClosed = 0;
};

// The main road through the queue: A comes up, B is stacked over it and gives B, A, closing B
// brings A back, and closing A empties the queue. Hiding the covered dialog happens inside Show,
// while building and showing happen in the next frame.
TEST_F(PopupQueueTest, AStackedDialogHidesTheOneOnScreenWhichComesBackInTheFrameTheNewOneCloses) {
  TooltipManager::ShowTooltip("Tip", {}, {}, RectTransformPresets::MiddleCenter);
  UGUITooltip* tip = TooltipManager::GetTooltip("Tip");
  ASSERT_TRUE(tip->gameObject().activeSelf());
  // A baseline is taken so that only sounds played from here on are counted.
  int flips = PageFlips();

  Show("DialogA", PopupAdditionMode::STACK);
  EXPECT_EQ(Shown(), "") << "nothing before the queue's next step";
  Frame();
  ASSERT_EQ(Shown(), "DialogA");
  platform::GameObject* a = ShownObject();
  EXPECT_EQ(a->transform().parent(), UIPanelManager::GetRootTransform(UIPanelType::UGUI_Modal));
  EXPECT_TRUE(DarkenatorOn());
  EXPECT_EQ(PageFlips() - flips, 1) << "the queue's opening sound";
  EXPECT_FALSE(tip->gameObject().activeSelf()) << "a dialog hides every tooltip";
  EXPECT_TRUE(ModalDialogCounter::AreAnyPopupsShowing());

  Show("DialogB", PopupAdditionMode::STACK);
  EXPECT_FALSE(a->activeSelf()) << "hidden at once";
  EXPECT_EQ(Queued(), (std::vector<std::string>{"DialogB", "DialogA"}));
  Frame();
  EXPECT_EQ(Shown(), "DialogB");
  // A step with B still up must change nothing: both entries stay, since an entry leaves the queue
  // when its dialog closes and not when it is shown.
  Frame();
  EXPECT_EQ(PopupManager::Queue().size(), 2u);

  HideShown();
  Frame();
  ASSERT_EQ(Shown(), "DialogA") << "rebuilt in the frame in which B closed";
  EXPECT_NE(ShownObject(), a) << "a new object from the same definition";
  EXPECT_TRUE(DarkenatorOn());
  EXPECT_EQ(allClosed, 0);

  HideShown();
  Frame();
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(DarkenatorOn());
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
  EXPECT_EQ(allClosed, 1) << "once, when the queue ran empty";
  // A further step on an empty queue must not raise the event a second time.
  Frame();
  EXPECT_EQ(allClosed, 1);

  // A toolkit dialog comes up under the toolkit's root and plays the page flip twice: its fade and
  // the queue.
  flips = PageFlips();
  auto toolkit = Def("Toolkit");
  toolkit->SetObscureScreen(false);
  PopupManager::Show(toolkit, PopupAdditionMode::ENQUEUE);
  Frame();
  ASSERT_EQ(Shown(), "Toolkit");
  EXPECT_EQ(ShownObject()->transform().parent(), UIPanelManager::GetRootTransform(UIPanelType::NGUI_Modal));
  EXPECT_FALSE(DarkenatorOn()) << "the definition keeps the screen clear";
  EXPECT_EQ(PageFlips() - flips, 2);
  EXPECT_TRUE(log.Errors().empty());
}

// The cases run one after another on a single fixture, with the queue closed and the log cleared
// between them. Counters are not reset, so a case that reads allClosed has to compare with its
// value at the start.
TEST_F(PopupQueueTest, TheEdgeCasesOfTheModesTheCacheAndTheDefinitionsThatCannotBeShown) {
  struct Case {
    const char* name;
    std::function<void(PopupQueueTest&)> run;
  };
  const Case cases[] = {
      {"a mode other than the three leaves the queue alone",
       [](PopupQueueTest&) {
         // The number matches none of the three modes, so it has to be cast in. The queue can be
         // checked without a frame because Show changes it straight away.
         Show("DialogA", static_cast<PopupAdditionMode>(7));
         EXPECT_TRUE(Queued().empty());
       }},
      {"two stacks in a frame: the first keeps the dialog on screen queued, the second drops it",
       [](PopupQueueTest& t) {
         Show("DialogA", PopupAdditionMode::STACK);
         t.Frame();
         Show("DialogB", PopupAdditionMode::STACK);
         // No frame has run since B was stacked, so B is first in line but not yet on screen. The
         // first call made the list B, A; this one takes A out and leaves C, B.
         Show("DialogC", PopupAdditionMode::STACK);
         EXPECT_EQ(Queued(), (std::vector<std::string>{"DialogC", "DialogB"}));
         t.Frame();
         EXPECT_EQ(Shown(), "DialogC");
       }},
      {"stack goes ahead of everything, enqueue behind the dialog on screen",
       [](PopupQueueTest& t) {
         Show("DialogA", PopupAdditionMode::ENQUEUE);
         // Nothing is on screen yet, so A is merely waiting. Stacking still puts B ahead of it,
         // and C, enqueued later, goes to the very end and not just behind B.
         Show("DialogB", PopupAdditionMode::STACK);
         EXPECT_EQ(Queued(), (std::vector<std::string>{"DialogB", "DialogA"}));
         t.Frame();
         Show("DialogC", PopupAdditionMode::ENQUEUE);
         EXPECT_EQ(Queued(), (std::vector<std::string>{"DialogB", "DialogA", "DialogC"}));
         EXPECT_EQ(Shown(), "DialogB");
       }},
      {"replace drops the dialog on screen; with none it only goes first",
       [](PopupQueueTest& t) {
         Show("DialogA", PopupAdditionMode::ENQUEUE);
         Show("DialogB", PopupAdditionMode::REPLACE);
         EXPECT_EQ(Queued(), (std::vector<std::string>{"DialogB", "DialogA"}));
         t.Frame();
         // Now B is on screen, so it is B that goes: B, A becomes C, A. In the earlier call A was
         // only waiting and was kept, which gave B, A.
         Show("DialogC", PopupAdditionMode::REPLACE);
         EXPECT_EQ(Queued(), (std::vector<std::string>{"DialogC", "DialogA"}));
         t.Frame();
         EXPECT_EQ(Shown(), "DialogC");
       }},
      {"a definition that cannot be shown is logged with its template and dropped, one a frame",
       [](PopupQueueTest& t) {
         for (const char* name : {"NoSuchTemplate", "NotADialog", "NoWidget", "Rejecting", "PanelRoot", "DialogA"})
           Show(name, PopupAdditionMode::ENQUEUE);
         // Five definitions fail before DialogA, and each uses up one frame. Frames one to five
         // therefore show nothing, and the sixth brings up DialogA.
         for (int frame = 0; frame < 5; ++frame) {
           t.Frame();
           EXPECT_EQ(Shown(), "");
         }
         t.Frame();
         EXPECT_EQ(Shown(), "DialogA");
         // NoSuchTemplate is left out of this list; for it the case checks just that no dialog
         // came up in its frame.
         for (const char* name : {"NotADialog", "NoWidget", "Rejecting", "PanelRoot"})
           EXPECT_TRUE(t.log.Contains("PopupManager: the dialog '" + std::string(name) + "' could not be shown"))
               << name;
         EXPECT_EQ(t.engine.Find("NoWidget(Clone)"), nullptr) << "a failed object is not left in the scene";
         // The loop that runs the cases expects no errors at the end of each one, so a case that
         // provokes errors has to clear them itself after checking them.
         t.log.Clear();
       }},
      {"a template with a canvas: the toolkit one has no parent and is dropped, the engine-UI one comes up",
       [](PopupQueueTest& t) {
         Show("ToolkitCanvas", PopupAdditionMode::ENQUEUE);
         Show("EngineCanvas", PopupAdditionMode::ENQUEUE);
         t.Frame();
         EXPECT_TRUE(
             t.log.Contains("Popup 'ToolkitCanvas' has a Canvas. This should be removed. Use UIPanelManager instead."));
         EXPECT_EQ(Shown(), "");
         t.Frame();
         ASSERT_EQ(Shown(), "EngineCanvas");
         EXPECT_EQ(ShownObject()->transform().parent(), nullptr);
         t.log.Clear();
       }},
      {"a persisted dialog is kept by its template and shown again, twice asked to show",
       [](PopupQueueTest& t) {
         auto kept = Def("Kept");
         kept->SetPersist(true);
         PopupManager::Show(kept, PopupAdditionMode::ENQUEUE);
         // One definition added twice gets two turns on screen. Hiding the first lets the next
         // frame start the second turn, which is served by the kept object instead of a new one.
         PopupManager::Show(kept, PopupAdditionMode::ENQUEUE);
         t.Frame();
         auto* first = testing_support::ShownDialog<EngineDialog>();
         ASSERT_NE(first, nullptr);
         EXPECT_EQ(first->shows, 1);
         HideShown();
         t.Frame();
         auto* second = testing_support::ShownDialog<EngineDialog>();
         EXPECT_EQ(second, first) << "the same object";
         EXPECT_EQ(first->shows, 3) << "once by the cache, once by the queue";
       }},
      {"the last shown template stays the one showing after everything closed",
       [](PopupQueueTest& t) {
         Show("DialogA", PopupAdditionMode::ENQUEUE);
         t.Frame();
         PopupManager::CloseAll();
         // IsShowing answers by the last template shown and does not tell whether a dialog is up.
         // For that, CurrentDialog has to be asked, which is null here.
         EXPECT_TRUE(PopupManager::IsShowing("DialogA"));
         EXPECT_EQ(PopupManager::CurrentDialog(), nullptr);
         t.Frame();
         EXPECT_TRUE(PopupManager::IsShowing("DialogA"));
       }},
      {"close-all destroys the dialog on screen and the kept ones, and always tells",
       [](PopupQueueTest& t) {
         // Earlier cases and the closing of the queue between them have already raised the event,
         // so the count is measured from this value.
         const int before = t.allClosed;
         PopupManager::CloseAll();
         EXPECT_EQ(t.allClosed, before + 1) << "even with nothing open";
         auto kept = Def("Kept");
         kept->SetPersist(true);
         PopupManager::Show(kept, PopupAdditionMode::ENQUEUE);
         t.Frame();
         platform::GameObject* keptObject = ShownObject();
         HideShown();
         // DialogB is queued before the next step, so the queue does not run empty when Kept is
         // hidden and no event is raised. The total stays at before + 1 until the second CloseAll
         // makes it before + 2.
         Show("DialogB", PopupAdditionMode::ENQUEUE);
         t.Frame();
         ASSERT_EQ(Shown(), "DialogB");
         // Handles are taken while both objects still exist. After they are destroyed a raw
         // pointer could not be asked anything, whereas a handle then gives null.
         const platform::Handle<platform::GameObject> kept1(keptObject);
         const platform::Handle<platform::GameObject> shown(ShownObject());
         PopupManager::CloseAll();
         EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
         t.Frame();
         EXPECT_EQ(kept1.Get(), nullptr) << "the kept dialog is not left hidden in the scene";
         EXPECT_EQ(shown.Get(), nullptr);
         EXPECT_EQ(ModalDialogCounter::Count(), 0u) << "a later disable takes nothing below zero";
         EXPECT_EQ(t.allClosed, before + 2);
       }},
      {"remove-from-queue hides the dialog on screen for good",
       [](PopupQueueTest& t) {
         Show("DialogA", PopupAdditionMode::ENQUEUE);
         Show("DialogB", PopupAdditionMode::ENQUEUE);
         t.Frame();
         EXPECT_TRUE(PopupManager::IsInQueue("DialogA"));
         EXPECT_TRUE(PopupManager::IsInQueue<ModalDialogDefinition>());
         PopupManager::RemoveFromQueue("DialogA");
         EXPECT_EQ(Queued(), std::vector<std::string>{"DialogB"});
         t.Frame();
         EXPECT_EQ(Shown(), "DialogB");
       }},
      {"a dialog removed from the queue whose close callback stacks another keeps the new one",
       [](PopupQueueTest& t) {
         auto generic = Def("Generic");
         // The queue is checked right after RemoveFromQueue, without a frame between, so this
         // callback has to run during the removal. The removal must take out the generic entry and
         // leave the DialogB entry that was added meanwhile.
         generic->SetCallbacks({}, [] { Show("DialogB", PopupAdditionMode::STACK); });
         PopupManager::Show(generic, PopupAdditionMode::ENQUEUE);
         t.Frame();
         ASSERT_EQ(Shown(), "Generic");
         PopupManager::RemoveFromQueue("Generic");
         EXPECT_EQ(Queued(), std::vector<std::string>{"DialogB"});
         t.Frame();
         EXPECT_EQ(Shown(), "DialogB");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run(*this);
    // Closing everything and stepping once gives the next case an empty screen and lets the
    // destroyed objects go. Errors from this clean-up also count against the case, since the log
    // is checked afterwards.
    PopupManager::CloseAll();
    Frame();
    EXPECT_TRUE(log.Errors().empty());
    log.Clear();
  }
}

TEST_F(PopupQueueTest, TheCounterIsTheSetOfDialogObjectsEnabledNow) {
  platform::GameObject* first = engine.CreateGameObject("First");
  first->AddComponent<ModalDialogCounter>();
  platform::GameObject* second = engine.CreateGameObject("Second");
  second->AddComponent<ModalDialogCounter>();
  EXPECT_EQ(ModalDialogCounter::Count(), 2u);
  first->SetActive(false);
  first->SetActive(false);
  EXPECT_EQ(ModalDialogCounter::Count(), 1u) << "a second disable counts nothing";
  ModalDialogCounter::Clear();
  // The object was enabled when the set was cleared and is no longer in it, so disabling it must
  // leave the count at zero. Enabling it again below puts it back.
  second->SetActive(false);
  EXPECT_EQ(ModalDialogCounter::Count(), 0u);
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
  second->SetActive(true);
  EXPECT_TRUE(ModalDialogCounter::AreAnyPopupsShowing());
  // Destroying an enabled object has to take it out of the set as disabling does; this is checked
  // after a frame has passed.
  engine.Destroy(second);
  Frame();
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
}

// The count is the queue's in use: a dialog enabled under another game context's queue is not on
// screen for this one, and clearing the other's count leaves this one's.
TEST_F(PopupQueueTest, EachQueueCountsOnlyTheDialogObjectsEnabledWhileItIsInUse) {
  engine.CreateGameObject("Here")->AddComponent<ModalDialogCounter>();
  {
    // The second queue is in use until the closing brace, and then the fixture's queue is back.
    // "Here" was enabled under the fixture's queue and "There" under this one, so each has a count
    // of one and Clear empties this one alone.
    testing_support::OwnSlot<PopupQueue> other;
    EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing());
    engine.CreateGameObject("There")->AddComponent<ModalDialogCounter>();
    EXPECT_EQ(ModalDialogCounter::Count(), 1u);
    ModalDialogCounter::Clear();
  }
  EXPECT_EQ(ModalDialogCounter::Count(), 1u);
}

}  // namespace
}  // namespace ashvale

namespace ashvale {
namespace {

// What a listener of the queue and the tooltips hears, one line each.
struct RoadListener {
  RoadListener() {
    PopupQueue::Current().DialogShown.AddListener(shown);
    PopupQueue::Current().DialogClosed.AddListener(closed);
    TooltipManager::TooltipShown.AddListener(tooltip);
  }
  ~RoadListener() {
    PopupQueue::Current().DialogShown.RemoveListener(shown);
    PopupQueue::Current().DialogClosed.RemoveListener(closed);
    TooltipManager::TooltipShown.RemoveListener(tooltip);
  }
  std::vector<std::string> heard;
  QuorAction<const ModalDialogDefinition&, PopupAdditionMode> shown{
      [this](const ModalDialogDefinition& definition, PopupAdditionMode mode) {
        heard.push_back("shown " + definition.PrefabName + " (" + ToString(mode) + ")");
      }};
  QuorAction<const ModalDialogDefinition&> closed{
      [this](const ModalDialogDefinition& definition) { heard.push_back("closed " + definition.PrefabName); }};
  QuorAction<const std::string&> tooltip{[this](const std::string& name) { heard.push_back("tooltip " + name); }};
};

// Two queues, as two game contexts hold them: each keeps its own definitions, dialog on screen and
// listeners, and the one component steps whichever is in use; the process queue stays empty.
TEST_F(PopupQueueTest, EachQueueKeepsItsOwnDialogsAndListenersAndTheComponentStepsTheOneInUse) {
  PopupQueue first;
  PopupQueue second;
  std::vector<std::string> heardFirst;
  std::vector<std::string> heardSecond;
  QuorAction<const ModalDialogDefinition&, PopupAdditionMode> onFirst{
      [&heardFirst](const ModalDialogDefinition& definition, PopupAdditionMode) {
        heardFirst.push_back(definition.PrefabName);
      }};
  QuorAction<const ModalDialogDefinition&, PopupAdditionMode> onSecond{
      [&heardSecond](const ModalDialogDefinition& definition, PopupAdditionMode) {
        heardSecond.push_back(definition.PrefabName);
      }};
  first.DialogShown.AddListener(onFirst);
  second.DialogShown.AddListener(onSecond);
  // The name is given only when the queue in use has a current definition and also a dialog
  // showing; otherwise the result is empty.
  auto onScreen = [] {
    const auto& definition = PopupManager::CurrentDefinition();
    return definition && PopupManager::AnyDialogShowing() ? definition->PrefabName : std::string();
  };

  // Both queues tell of their dialogs closing through the scene's hooks.
  first.gameHooks = second.gameHooks = dialogs->GameHooks();
  // Use returns the queue that was in use before, which is kept to be put back at the end. The
  // slot must not be left pointing at first or second, as both are gone when the test returns.
  PopupQueue* process = ContextSlot<PopupQueue>::Use(&first);
  Show("DialogA", PopupAdditionMode::ENQUEUE);
  Show("DialogB", PopupAdditionMode::ENQUEUE);
  Frame();
  EXPECT_EQ(onScreen(), "DialogA");

  // From here PopupManager speaks for the second queue. The first keeps DialogA on screen and
  // DialogB waiting, though neither can be seen through the manager until the first is in use
  // again.
  ContextSlot<PopupQueue>::Use(&second);
  EXPECT_TRUE(Queued().empty());
  EXPECT_EQ(onScreen(), "");
  Show("DialogC", PopupAdditionMode::STACK);
  Frame();
  EXPECT_EQ(onScreen(), "DialogC");
  HideShown();
  Frame();
  EXPECT_EQ(onScreen(), "");
  EXPECT_EQ(allClosed, 1) << "the second queue ran empty";

  ContextSlot<PopupQueue>::Use(&first);
  EXPECT_EQ(onScreen(), "DialogA") << "the second queue's closing touched the first's dialog";
  EXPECT_EQ(Queued(), (std::vector<std::string>{"DialogA", "DialogB"}));
  HideShown();
  Frame();
  EXPECT_EQ(onScreen(), "DialogB");
  // PopupManager acts on the queue in use, so the first queue has to be emptied before the process
  // queue is put back.
  PopupManager::CloseAll();

  ContextSlot<PopupQueue>::Use(process);
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  EXPECT_FALSE(PopupManager::CurrentDefinition());
  EXPECT_EQ(heardFirst, (std::vector<std::string>{"DialogA", "DialogB"}));
  EXPECT_EQ(heardSecond, (std::vector<std::string>{"DialogC"}));
}

// The game's hooks go with the queue: each queue hands its own set to the dialogs it makes and
// tells that its dialogs all closed through it; a dialog made outside a queue answers with none.
TEST_F(PopupQueueTest, EachQueueHandsItsOwnGameHooksToItsDialogsAndTellsThroughThemThatAllClosed) {
  // The hooks capture the address of a Side to count into it, so both objects must stay in place
  // while their queues have hooks.
  struct Side {
    PopupQueue queue;
    int allClosed = 0;
  };
  Side first;
  Side second;
  for (auto [side, level] : {std::pair{&first, "Level_Home"}, std::pair{&second, "Level_Start_1"}}) {
    UIGameHooks hooks;
    // A structured binding cannot be captured by name in C++17, so side and level are passed
    // through captures with initialisers. The level is copied into a string that the hook owns.
    hooks.currentLevelId = [level = std::string(level)] { return level; };
    // It answers true for the first side and false for the second, so the answer shows whose hooks
    // a dialog is using.
    hooks.canMakePurchase = [side = side, &first] { return side == &first; };
    hooks.raiseSystemEvent = [side = side](SystemEventType type, BoxedValue) {
      if (type == SystemEventType::AllPopupsClosed) ++side->allClosed;
    };
    side->queue.gameHooks = std::make_shared<const UIGameHooks>(std::move(hooks));
  }
  auto shownDialog = [] { return PopupManager::CurrentDialog(); };

  PopupQueue* process = ContextSlot<PopupQueue>::Use(&first.queue);
  Show("DialogA", PopupAdditionMode::ENQUEUE);
  Frame();
  IModalDialog* fromFirst = shownDialog();
  ASSERT_NE(fromFirst, nullptr);
  ContextSlot<PopupQueue>::Use(&second.queue);
  Show("DialogB", PopupAdditionMode::ENQUEUE);
  Frame();
  IModalDialog* fromSecond = shownDialog();
  ASSERT_NE(fromSecond, nullptr);
  ASSERT_NE(fromSecond, fromFirst);
  // Asked while the second queue is in use, the first's dialog still answers with the first's set.
  EXPECT_EQ(fromFirst->GameHooks().CurrentLevelId(), "Level_Home");
  EXPECT_TRUE(fromFirst->GameHooks().CanMakePurchase());
  EXPECT_EQ(fromSecond->GameHooks().CurrentLevelId(), "Level_Start_1");
  EXPECT_FALSE(fromSecond->GameHooks().CanMakePurchase());

  HideShown();
  Frame();
  EXPECT_EQ(second.allClosed, 1);
  EXPECT_EQ(first.allClosed, 0) << "the first queue's dialog is still up";
  ContextSlot<PopupQueue>::Use(&first.queue);
  HideShown();
  Frame();
  EXPECT_EQ(first.allClosed, 1);
  EXPECT_EQ(second.allClosed, 1);
  EXPECT_EQ(allClosed, 0) << "the process queue's set heard nothing";
  ContextSlot<PopupQueue>::Use(process);

  // Made outside any queue: no level, purchases allowed, no back key.
  platform::GameObject* outsideObject = engine.CreateGameObject("Outside");
  outsideObject->AddComponent<platform::RectTransform>();
  // The component is added straight to an object, with no queue involved, so no set of hooks is
  // handed to it and the answers below are the defaults.
  auto* outside = outsideObject->AddComponent<EngineDialog>();
  EXPECT_EQ(outside->GameHooks().CurrentLevelId(), "");
  EXPECT_TRUE(outside->GameHooks().CanMakePurchase());
  EXPECT_FALSE(outside->GameHooks().BackButtonReleased());
}

// A dialog belongs to the queue that made it: it counts as on screen in that queue and its back-key
// closer reads that queue's hooks, whichever queue is in use when it closes.
TEST_F(PopupQueueTest, ADialogCountsInTheQueueThatMadeItAndClosesByThatQueuesBackKey) {
  PopupQueue first;
  PopupQueue second;
  // This flag plays the back key for the first queue, while the second uses the scene's own. Each
  // key can thus be pressed without the other.
  bool firstBack = false;
  UIGameHooks firstHooks;
  firstHooks.backButtonReleased = [&firstBack] { return firstBack; };
  first.gameHooks = std::make_shared<const UIGameHooks>(std::move(firstHooks));
  second.gameHooks = dialogs->GameHooks();  // the engine's escape key

  PopupQueue* process = ContextSlot<PopupQueue>::Use(&first);
  Show("DialogA", PopupAdditionMode::ENQUEUE);
  Frame();
  // A handle is used because the dialog may be destroyed once it closes, and it is still asked
  // about after that.
  const platform::Handle<platform::Component> fromFirst(dynamic_cast<platform::Component*>(PopupManager::CurrentDialog()));
  ASSERT_NE(fromFirst.Get(), nullptr);
  EXPECT_TRUE(ModalDialogCounter::AreAnyPopupsShowing());
  // A dialog that is gone and one that is merely hidden both answer false: the cast of a null
  // component gives null, and IsShowing is not called.
  const auto showing = [&fromFirst] {
    auto* dialog = dynamic_cast<IModalDialog*>(fromFirst.Get());
    return dialog && dialog->IsShowing();
  };

  ContextSlot<PopupQueue>::Use(&second);
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing()) << "the second queue counts no dialog of the first";
  Frame();  // the closer's first run
  dialogs->PressBack();
  Frame();
  EXPECT_TRUE(showing()) << "the back key of the queue in use is not the dialog's";
  // The second queue is still in use here, so the closing shows that the dialog listens to its
  // maker's hooks. The flag is lowered after one frame, which makes it a single press.
  firstBack = true;
  Frame();
  firstBack = false;
  EXPECT_FALSE(showing()) << "the back key of the queue that made it closes it";
  EXPECT_EQ(ModalDialogCounter::Count(), 0u);

  ContextSlot<PopupQueue>::Use(&first);
  EXPECT_FALSE(ModalDialogCounter::AreAnyPopupsShowing()) << "closed while another queue was in use, it left its own count";
  // The dialog closed while the first queue was not being stepped. This frame lets that queue take
  // note of it, after which it has no current dialog.
  Frame();
  EXPECT_EQ(PopupManager::CurrentDialog(), nullptr);
  PopupManager::CloseAll();
  ContextSlot<PopupQueue>::Use(process);
}

// Covering a dialog is told as a closing, and its return as a new showing with the mode it was
// added with. DialogA is thus heard as shown, closed when B is stacked, and shown again as ENQUEUE
// after B closes.
TEST_F(PopupQueueTest, ListenersHearEachDialogComeOnScreenWithItsModeAndGoAndEachTooltipShown) {
  RoadListener road;
  TooltipManager::ShowTooltip("Tip", {}, {}, RectTransformPresets::MiddleCenter);
  Show("DialogA", PopupAdditionMode::ENQUEUE);
  Frame();
  Show("DialogB", PopupAdditionMode::STACK);
  Frame();
  HideShown();
  Frame();  // B goes and A comes back, still as it was added
  Show("DialogC", PopupAdditionMode::REPLACE);
  Frame();
  Show("NotADialog", PopupAdditionMode::STACK);
  Frame();  // C is hidden for it, but it cannot be shown
  Frame();  // C comes back
  // The same definition added again is told by its latest mode.
  const auto again = Def("DialogA");
  PopupManager::Show(again, PopupAdditionMode::ENQUEUE);
  // Stacking hides C at once, which is its second closing in the list. The definition now carries
  // STACK although it was enqueued first, and CloseAll then ends its turn with the last "closed
  // DialogA".
  PopupManager::Show(again, PopupAdditionMode::STACK);
  Frame();
  PopupManager::CloseAll();
  Frame();
  EXPECT_EQ(road.heard,
            (std::vector<std::string>{
                "tooltip Tip", "shown DialogA (ENQUEUE)", "closed DialogA", "shown DialogB (STACK)", "closed DialogB",
                "shown DialogA (ENQUEUE)", "closed DialogA", "shown DialogC (REPLACE)", "closed DialogC",
                "shown DialogC (REPLACE)", "closed DialogC", "shown DialogA (STACK)", "closed DialogA"}));
  EXPECT_EQ(log.Errors().size(), 1u) << "the template without a dialog";
}

}  // namespace
}  // namespace ashvale
