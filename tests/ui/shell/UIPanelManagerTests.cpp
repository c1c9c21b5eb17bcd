// The UI shell stepped frame by frame: scene transitions with and without the UI scene, the HUD rule
// of each state, the layouts of the states and their errors, the load progress and the aspect class.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/shell/UILayoutManager.h"
#include "ui/shell/UILoadingScreen.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"

namespace ashvale {
namespace {

using State = UIPanelManager::State;

// Steps the UI shell through scene transitions, state changes and layout loading, by single calls
// or by frames. The calls under test are static: they work on the UIShellState in use and, where
// one exists, on the shell object in the engine. A test either builds the shell directly or starts
// without one and lets a transition load the UI scene. Setting a state drives the rest, since it
// tells the listeners, applies the HUD rule and swaps the layout. Faults come out as log lines,
// which the tests compare as a whole and in order.
class UIShellTest : public ::testing::Test {
 protected:
  // This only makes the UI scene known to the engine, and no shell exists yet. Tests of the
  // shell's absence rely on that, and a transition can still load the scene by itself.
  UIShellTest() { UISceneBuilder::Register(engine); }

  // The error lines with the logger's prefix (level, time and category) taken off.
  std::vector<std::string> Errors() const {
    std::vector<std::string> lines;
    for (const std::string& line : log.Errors()) {
      // The 16 is the length of "UIPanelManager] ". A line of another category is kept whole, so
      // an unexpected error from elsewhere still shows up in a comparison.
      const std::size_t category = line.find("UIPanelManager] ");
      lines.push_back(category == std::string::npos ? line : line.substr(category + 16));
    }
    return lines;
  }

  UIPanelManager& BuildShell() { return *UISceneBuilder::Build(engine); }

  // Polls the transition once a frame until it completes; the answers in order.
  std::vector<bool> RunTransition(State target, int maxCalls = 20) {
    // The poll comes before the frame, and no frame follows the answer true. A transition that
    // takes five calls therefore advances the engine four times. The limit on calls ends a
    // transition that never completes, which then shows as a list without a true.
    std::vector<bool> answers;
    for (int call = 0; call < maxCalls; ++call) {
      const bool done = UIPanelManager::UpdateSceneTransition(target);
      answers.push_back(done);
      if (done) break;
      engine.Advance(1.0 / 60.0);
    }
    return answers;
  }

  // Layouts whose object has been destroyed are skipped. The names carry the "(Clone)" suffix of
  // objects made from a template.
  static std::vector<std::string> LayoutNames(const UIPanelManager& shell) {
    std::vector<std::string> names;
    for (const auto& layout : shell.ActiveLayouts())
      if (const UILayoutRoot* live = layout.Get()) names.push_back(live->gameObject().Name());
    return names;
  }

  // Declared before the engine and so destroyed after it: the shell's objects go while their state
  // slot and the log still exist.
  testing_support::OwnSlot<UIShellState> shellState;
  testing_support::LogCapture log;
  platform::Engine engine;
};

TEST_F(UIShellTest, WithTheShellATransitionTakesFiveCallsAndSetsTheStateOnTheThird) {
  BuildShell();
  // A listener hears each state as it is set.
  std::vector<State> heard;
  // The action is held in a variable because the same one has to be handed to RemoveListener at
  // the end.
  const QuorAction<State> listener([&heard](State state) { heard.push_back(state); });
  UIPanelManager::StateChanged().AddListener(listener);
  EXPECT_TRUE(UIPanelManager::UpdateSceneTransition(State::InWorldMap)) << "no transition running";
  EXPECT_EQ(UIPanelManager::ActiveState(), State::Uninitialized) << "and the state is left alone";

  UIPanelManager::StartSceneTransition("Loading");
  EXPECT_EQ(UIPanelManager::ActiveState(), State::LoadingScene);
  std::vector<bool> answers;
  std::vector<State> states;
  // No frame is advanced between these calls. With the shell present the transition moves on by
  // calls alone, so the answers depend on their number and not on time.
  for (int call = 0; call < 5; ++call) {
    answers.push_back(UIPanelManager::UpdateSceneTransition(State::InWorldMap));
    states.push_back(UIPanelManager::ActiveState());
  }
  EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(states, (std::vector<State>{State::LoadingScene, State::LoadingScene, State::InWorldMap, State::InWorldMap,
                                        State::InWorldMap}));
  EXPECT_FALSE(UIPanelManager::IsTransitionRunning());
  UIPanelManager::StateChanged().RemoveListener(listener);
  // Each state is heard once: LoadingScene from the start of the transition and InWorldMap from
  // the third call. The two calls after that do not announce it again.
  EXPECT_EQ(heard, (std::vector<State>{State::LoadingScene, State::InWorldMap}));
}

// The state, the transition's step and the state's listeners are the UIShellState's in use: another
// game context's starts a run afresh and leaves this one's as it was.
TEST_F(UIShellTest, EachShellStateKeepsItsOwnStateTransitionAndListeners) {
  BuildShell();
  std::vector<State> heard;
  const QuorAction<State> listener([&heard](State state) { heard.push_back(state); });
  UIPanelManager::StateChanged().AddListener(listener);
  UIPanelManager::StartSceneTransition("Loading");
  {
    // While this slot lives it is the state in use, and the end of the block brings the outer one
    // back. The InWorldMap set inside must therefore be missing from what the outer listener
    // heard.
    testing_support::OwnSlot<UIShellState> other;
    EXPECT_FALSE(UIPanelManager::IsTransitionRunning());
    EXPECT_EQ(UIPanelManager::ActiveState(), State::Uninitialized);
    UIPanelManager::HideLoadTransition(State::InWorldMap);
    EXPECT_EQ(UIPanelManager::ActiveState(), State::InWorldMap);
  }
  EXPECT_TRUE(UIPanelManager::IsTransitionRunning());
  EXPECT_EQ(UIPanelManager::ActiveState(), State::LoadingScene);
  UIPanelManager::StateChanged().RemoveListener(listener);
  EXPECT_EQ(heard, std::vector<State>{State::LoadingScene});
}

TEST_F(UIShellTest, WithoutTheShellTheFirstTransitionLoadsTheUISceneOnceAndTakesTheExtraStep) {
  // A transition can be started before any shell exists, since its progress is kept in the
  // UIShellState and not in the shell object.
  UIPanelManager::StartSceneTransition("Loading");
  EXPECT_FALSE(UIPanelManager::UpdateSceneTransition(State::InWorldMap));
  // The UI scene is asked for; until its load has run, the transition waits.
  EXPECT_FALSE(UIPanelManager::UpdateSceneTransition(State::InWorldMap));
  EXPECT_FALSE(UIPanelManager::Exists());
  // Further calls without a frame in between only wait. The scene load that was asked for runs
  // when the engine advances, so polling in a tight loop would not get past this point.
  EXPECT_FALSE(UIPanelManager::UpdateSceneTransition(State::InWorldMap));
  EXPECT_FALSE(UIPanelManager::UpdateSceneTransition(State::InWorldMap));
  engine.Advance(1.0 / 60.0);
  ASSERT_TRUE(UIPanelManager::Exists());
  // The extra step 4, then the five-call tail of a transition with the shell.
  EXPECT_EQ(RunTransition(State::InWorldMap), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(UIPanelManager::ActiveState(), State::InWorldMap);

  // A scene load later keeps the shell, and no transition loads the UI scene again.
  engine.RegisterScene("Scene_Next", [](platform::Engine&) {});
  // The next scene is empty, so a shell found afterwards can only be the one carried over the
  // load. RunTransition's first frame lets the load happen.
  engine.LoadScene("Scene_Next");
  UIPanelManager::StartSceneTransition("Loading");
  EXPECT_EQ(RunTransition(State::InHomeCampLevel).size(), 5u);
  // A direct request while a shell exists must not add a second one. The frame after it gives a
  // wrongly requested load the chance to run before the roots are counted.
  UIPanelManager::LoadUIScene();
  engine.Advance(1.0 / 60.0);
  int shells = 0;
  for (platform::GameObject* root : engine.RootObjects())
    if (root->Name() == UISceneBuilder::k_rootName) ++shells;
  EXPECT_EQ(shells, 1);
  EXPECT_EQ(UIPanelManager::ActiveState(), State::InHomeCampLevel);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(UIShellTest, EachStateShowsHidesOrKeepsTheHud) {
  BuildShell();
  enum class Hud { Shown, Hidden, Kept };
  const struct {
    State state;
    Hud hud;
  } cases[] = {
      {State::InHomeCampLevel, Hud::Shown},     {State::InNormalLevel, Hud::Shown},
      {State::InChallengeLevel, Hud::Shown},    {State::InEventLevel, Hud::Shown},
      {State::InDragonHouseLevel, Hud::Shown},  {State::InWorldMap, Hud::Shown},
      {State::InFriendCamp, Hud::Shown},        {State::InDragonMissions, Hud::Shown},
      {State::InArcadiaLevel, Hud::Shown},      {State::InTreasureTower, Hud::Shown},
      {State::LoadingScene, Hud::Hidden},       {State::ErrorScene, Hud::Hidden},
      {State::InFertileFieldsLevel, Hud::Kept}, {State::Uninitialized, Hud::Kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    // Both starting values are needed to tell the rules apart. A HUD that was shown and still is
    // could be Shown or Kept, and only the run that starts hidden decides.
    for (const bool shownBefore : {true, false}) {
      UIPanelManager::ShowHUD(shownBefore);
      UIPanelManager::HideLoadTransition(State::InWorldMap);  // a state away from the one tried
      // Going to InWorldMap shows the HUD, so the wanted starting value has to be set again. When
      // InWorldMap is itself the state tried, the state does not change below, and a hidden HUD
      // must come up all the same.
      UIPanelManager::ShowHUD(shownBefore);
      // HideLoadTransition sets any state but Uninitialized; that one goes through a transition's
      // target instead.
      if (c.state == State::Uninitialized) {
        UIPanelManager::StartSceneTransition("");
        // The start of the transition enters LoadingScene, which hides the HUD. Without setting it
        // again, the run with the HUD shown before would begin from a hidden one.
        UIPanelManager::ShowHUD(shownBefore);
        RunTransition(c.state);
      } else {
        UIPanelManager::HideLoadTransition(c.state);
      }
      EXPECT_EQ(UIPanelManager::ActiveState(), c.state);
      const bool expected = c.hud == Hud::Shown ? true : c.hud == Hud::Hidden ? false : shownBefore;
      EXPECT_EQ(UIPanelManager::IsHUDShown(), expected) << "shown before: " << shownBefore;
    }
  }
}

TEST_F(UIShellTest, HidingTheHudHidesTheDarkenatorAndShowingItLeavesItAlone) {
  UIPanelManager& shell = BuildShell();
  // The darkenator is switched on first so that both halves mean something: showing the HUD must
  // leave it on, and hiding the HUD must switch it off.
  UIPanelManager::ShowDarkenator(true);
  EXPECT_TRUE(shell.Darkenator.Get()->activeSelf());
  UIPanelManager::ShowHUD(true);
  EXPECT_TRUE(shell.Darkenator.Get()->activeSelf());
  UIPanelManager::HideHUD();
  EXPECT_FALSE(shell.Darkenator.Get()->activeSelf());
  EXPECT_FALSE(UIPanelManager::IsHUDShown());
}

TEST_F(UIShellTest, AStateChangeSwapsTheLayoutAndEmptiesTheDynamicRoots) {
  UIPanelManager& shell = BuildShell();
  UIPanelManager::HideLoadTransition(State::InWorldMap);
  // An assertion and not an expectation, because the next line takes the first layout and must not
  // run on an empty list.
  ASSERT_EQ(LayoutNames(shell), (std::vector<std::string>{"Layout_InWorldMap(Clone)"}));
  platform::GameObject* layout = &shell.ActiveLayouts()[0].Get()->gameObject();
  EXPECT_EQ(layout->transform().parent(), UIPanelManager::GetRootTransform(UIPanelType::NGUI_HUD));
  // A toolkit layout fills its root, which stands for the screen.
  const auto* widget = layout->GetComponent<platform::UIWidget>();
  const platform::Rect onScreen = widget->ScreenRect();
  EXPECT_EQ(onScreen, (platform::Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));

  // Screens placed on the dynamic roots go with the state; the others stay.
  std::vector<platform::Handle<platform::GameObject>> dynamic;
  // Two screens on each root, so that clearing a root has to remove all its children and not just
  // the first.
  for (const UIPanelType type : {UIPanelType::UGUI_Canvas, UIPanelType::UGUI_Tooltip, UIPanelType::UGUI_DragonMissions})
    for (int i = 0; i < 2; ++i)
      dynamic.emplace_back(engine.CreateGameObject("Screen", UIPanelManager::GetRootTransform(type)));
  platform::GameObject* kept =
      engine.CreateGameObject("Dialog", UIPanelManager::GetRootTransform(UIPanelType::UGUI_Modal));

  UIPanelManager::HideLoadTransition(State::InHomeCampLevel);
  // The frame lets the destruction of the old layout and screens finish before the handles and the
  // child count are looked at.
  engine.Advance(1.0 / 60.0);
  EXPECT_EQ(LayoutNames(shell), (std::vector<std::string>{"Layout_InHomeCampLevel(Clone)"}));
  for (const auto& screen : dynamic) EXPECT_EQ(screen.Get(), nullptr);
  EXPECT_TRUE(platform::Handle<platform::GameObject>(kept).Get());
  // The old and the new layout hang on the same root, so a count of 1 means that the swap removed
  // one and did not merely add the other.
  int layoutsUnderHud = UIPanelManager::GetRootTransform(UIPanelType::NGUI_HUD)->childCount();
  EXPECT_EQ(layoutsUnderHud, 1) << "the world map's layout is gone";

  // A state without a layout clears the old one and shows nothing new.
  UIPanelManager::HideLoadTransition(State::ErrorScene);
  engine.Advance(1.0 / 60.0);
  EXPECT_TRUE(shell.ActiveLayouts().empty());
  EXPECT_EQ(UIPanelManager::GetRootTransform(UIPanelType::NGUI_HUD)->childCount(), 0);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(UIShellTest, ABrokenLayoutItemIsLoggedAndTheNextOneStillLoads) {
  UIPanelManager& shell = BuildShell();
  // This template exists but has no UILayoutRoot, so loading it fails with the same message as a
  // name that is not registered.
  engine.RegisterTemplate("NoMarker", [](platform::GameObject& object) { object.AddComponent<platform::UIWidget>(); });
  engine.RegisterTemplate("CanvasLayout", [](platform::GameObject& object) {
    object.AddComponent<UILayoutRoot>();
    // The canvas sits on a child and not on the layout's own object, so the loader has to search
    // below the root to give it a camera.
    platform::GameObject* inner = object.engine().CreateGameObject("Inner", &object.transform());
    inner->AddComponent<platform::RectTransform>();
    inner->AddComponent<platform::Canvas>();
  });
  // Without a root for engine-UI canvases, and with a layout list of every kind of fault.
  std::erase_if(shell.RootTransforms, [](const auto& entry) { return entry.PanelType == UIPanelType::UGUI_Tooltip; });
  auto* config = engine.CreateGameObject("Broken")->AddComponent<UILayoutConfig>();
  // The faulty items come first and the sound one last, so its layout appears only if each fault
  // skips its own item and lets the loop go on.
  config->Items = {
      {UIPanelType::UGUI_Tooltip, "Layout_InWorldMap"},
      {UIPanelType::NGUI_Panel, ""},
      {UIPanelType::NGUI_Panel, "NoMarker"},
      {UIPanelType::NGUI_Panel, "NoSuchTemplate"},
      {UIPanelType::UGUI_Canvas, "CanvasLayout"},
  };
  // Inserted at the front so that this list is met before any other entry for InFriendCamp.
  shell.LayoutManager.Get()->Layouts.insert(shell.LayoutManager.Get()->Layouts.begin(), {State::InFriendCamp, config});

  UIPanelManager::HideLoadTransition(State::InFriendCamp);
  // The missing tooltip root is reported twice, once while the old layout is cleared and once for
  // the first item, which then adds its own line about the null root. The empty name, the template
  // without a marker and the unknown template give one line each.
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          "Unhandled panel type: UGUI_Tooltip",  // the clearing of the old layout
                          "Unhandled panel type: UGUI_Tooltip",
                          "Invalid layout, state=InFriendCamp, root=UGUI_Tooltip.  Root transform is null.",
                          "Invalid layout, state=InFriendCamp, root=NGUI_Panel.  Layout prefab is null.",
                          "Failed to load layout root prefab: NoMarker",
                          "Failed to load layout root prefab: NoSuchTemplate",
                      }));
  EXPECT_EQ(LayoutNames(shell), (std::vector<std::string>{"CanvasLayout(Clone)"}));
  const platform::Canvas* canvas =
      shell.ActiveLayouts()[0].Get()->gameObject().GetComponentInChildren<platform::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->worldCamera(), UIPanelManager::GetUiCamera()) << "a canvas layout is shown by the UI camera";
}

TEST_F(UIShellTest, LoadProgressShowsARoundedUpPercentOnlyWithALoadingText) {
  UIPanelManager& shell = BuildShell();
  const struct {
    float progress;
    const char* text;
    const char* label;
  } cases[] = {
      {0.004f, "x", "1%"}, {0.5f, "", ""},        {0.0f, "x", ""},
      {0.5f, "x", "50%"},  {0.999f, "x", "100%"}, {1.0f, "x", "100%"},
  };
  // The percent is rounded up: 0.004 is 0.4 percent and shows 1%, and 0.999 shows 100%. The second
  // case follows one that showed 1%, so an empty text must clear the label and not merely leave
  // it. The bar takes the plain value in each case, whether or not there is a text.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress) + " " + c.text);
    UIPanelManager::SetLoadProgress(c.progress, c.text);
    EXPECT_EQ(shell.LoadTransitionProgressLabel.Get()->text(), c.label);
    EXPECT_FLOAT_EQ(shell.LoadTransitionProgressBar.Get()->value(), c.progress);
  }
}

TEST_F(UIShellTest, TheLegacyTransitionUsesTheShellsOwnScreenAndTheOtherTheLoadingScreen) {
  UIPanelManager& shell = BuildShell();
  UILoadingScreen* screen = UILoadingScreen::Build(engine);
  UIPanelManager::StartSceneTransition("Entering the camp");
  EXPECT_TRUE(screen->IsShowing());
  EXPECT_EQ(screen->LoadingText(), "Entering the camp");
  EXPECT_FALSE(shell.LoadTransitionScreen.Get()->activeSelf());
  RunTransition(State::InHomeCampLevel);
  EXPECT_FALSE(screen->IsShowing()) << "hidden at the end of the transition";

  shell.EnableLegacyTransition = true;
  // Leaves a half-filled bar and a "50%" label behind, so that the empty label and the zero below
  // show that starting a transition resets them.
  UIPanelManager::SetLoadProgress(0.5f, "x");
  UIPanelManager::StartSceneTransition("Entering a level");
  EXPECT_TRUE(shell.LoadTransitionScreen.Get()->activeSelf());
  EXPECT_EQ(shell.LoadTransitionLabel.Get()->text(), "Entering a level");
  EXPECT_EQ(shell.LoadTransitionProgressLabel.Get()->text(), "");
  EXPECT_EQ(shell.LoadTransitionProgressBar.Get()->value(), 0.0f);
  RunTransition(State::InNormalLevel);
  EXPECT_FALSE(shell.LoadTransitionScreen.Get()->activeSelf());
}

TEST_F(UIShellTest, TheAspectClassIsCutAt1_6777778AndKeptOnceFound) {
  const struct {
    float aspect;
    AspectRatio expected;
  } cases[] = {
      {1.3333f, AspectRatio::Aspect4x3},
      {1.5f, AspectRatio::Aspect4x3},
      {1.6777778f, AspectRatio::Aspect16x9},
      {1.7778f, AspectRatio::Aspect16x9},
  };
  // The aspect is read from the camera that carries the main camera tag. The name alone would not
  // make it the one that is found.
  platform::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
  cameraObject->SetTag(platform::Camera::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<platform::Camera>();
  // The cut itself belongs to the wide class: 1.6777778 gives 16x9, while 1.5 still counts as 4x3.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aspect);
    // Each case starts without an answer kept.
    testing_support::OwnSlot<UIShellState> fresh;
    camera->SetAspect(c.aspect);
    EXPECT_EQ(UIPanelManager::DeviceAspectRatio(), c.expected);
    // The camera is moved to the other class before the second question, so a fresh calculation
    // would give a different answer from the remembered one.
    camera->SetAspect(c.expected == AspectRatio::Aspect4x3 ? 1.7778f : 1.3333f);
    EXPECT_EQ(UIPanelManager::DeviceAspectRatio(), c.expected) << "the first answer is kept";
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(UIShellTest, WithoutAMainCameraTheAspectIs16x9UncachedAndLogged) {
  EXPECT_EQ(UIPanelManager::DeviceAspectRatio(), AspectRatio::Aspect16x9);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"Tried to query aspect ratio but there is no main camera in the scene!"}));
  platform::GameObject* cameraObject = engine.CreateGameObject("Main Camera");
  cameraObject->SetTag(platform::Camera::kMainCameraTag);
  cameraObject->AddComponent<platform::Camera>()->SetAspect(1.5f);
  // The 16x9 given without a camera was a fallback and must not be remembered. Had it been, this
  // camera's aspect of 1.5 would go unnoticed and the answer would stay 16x9.
  EXPECT_EQ(UIPanelManager::DeviceAspectRatio(), AspectRatio::Aspect4x3);
}

TEST_F(UIShellTest, WithoutAShellTheStaticCallsAnswerTheirDefaults) {
  // Without a shell the setters have no effect and the getters give false, null or a scale of one.
  // A missing shell is an ordinary condition here, so none of these calls logs an error.
  UIPanelManager::ShowHUD(true);
  UIPanelManager::ShowDarkenator(true);
  UIPanelManager::SetLoadProgress(0.5f, "x");
  EXPECT_FALSE(UIPanelManager::Exists());
  EXPECT_FALSE(UIPanelManager::IsHUDShown());
  EXPECT_EQ(UIPanelManager::GetRootTransform(UIPanelType::NGUI_HUD), nullptr);
  EXPECT_EQ(UIPanelManager::GetUiCamera(), nullptr);
  EXPECT_EQ(UIPanelManager::GetNGUIRoot(), nullptr);
  EXPECT_EQ(UIPanelManager::PopupScale(), (platform::Vector3{1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(Errors().empty());

  UIPanelManager& shell = BuildShell();
  // The popup scale is the local scale of the modal root, so a change to that transform shows in
  // the next call.
  UIPanelManager::GetRootTransform(UIPanelType::UGUI_Modal)->SetLocalScale({0.8f, 0.8f, 1.0f});
  EXPECT_EQ(UIPanelManager::PopupScale(), (platform::Vector3{0.8f, 0.8f, 1.0f}));
  // The shell goes at once, and Exists must answer false without a frame in between.
  engine.DestroyImmediate(&shell.gameObject());
  EXPECT_FALSE(UIPanelManager::Exists());
}

}  // namespace
}  // namespace ashvale
