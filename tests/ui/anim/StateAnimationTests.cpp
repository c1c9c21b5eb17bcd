// The state-animation model: the cache built once (states without actions left out, the later of
// two equal names kept, durations raised by clips and overwritten by tweens), entering states (the
// current one only with forcePlay, not while inactive when asked), the end callback through the
// last transform tween only, the actions' warnings, and an error that skips the state's rest.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "support/LogCapture.h"
#include "ui/anim/StateAnimation.h"

namespace ashvale {
namespace {

// Seconds per frame in these tests. The durations used are multiples of it, so a tween ends on a
// step.
constexpr double kStep = 0.05;

// Like the helpers below, it sets the kind of the action and fills the one data pointer that
// belongs to that kind.
StateActionModel SetActive(platform::GameObject* target, bool active) {
  StateActionModel action;
  action.uiAction = UiAction::SetActive;
  action.setActiveActionData = std::make_shared<SetActiveActionData>(SetActiveActionData{target, active});
  return action;
}

// The clip is given by name and has to be added to the owner's Animation under that name.
// Otherwise it adds nothing to the state's duration.
StateActionModel Clip(const char* name) {
  StateActionModel action;
  action.uiAction = UiAction::PlayAnimation;
  action.animationActionData = std::make_shared<AnimationActionData>();
  action.animationActionData->Clip = name;
  return action;
}

// Both colour kinds use the same data type and differ in the pointer that receives it. The kind
// has to be one of these two, since anything but TweenColor is stored as the shared one.
StateActionModel Color(UiAction kind, platform::Renderer* renderer, float seconds, int materialId = 0) {
  StateActionModel action;
  action.uiAction = kind;
  auto data = std::make_shared<TweenColorActionData>();
  data->Target = {renderer};
  data->TargetColor = {1.0f, 0.0f, 0.0f, 1.0f};
  data->MaterialId = materialId;
  data->Duration = seconds;
  (kind == UiAction::TweenColor ? action.tweenColorActionData : action.tweenSharedColorActionData) = std::move(data);
  return action;
}

// The preset has a default because it is chosen by just one test, the one with the Preset tween
// type.
StateActionModel Transform(platform::GameObject* target, TweenTransformType type, platform::Vector3 to, float seconds,
                           TweenPresetEnum preset = TweenPresetEnum::QuickScaleBounce) {
  StateActionModel action;
  action.uiAction = UiAction::TweenTransform;
  auto data = std::make_shared<TweenTransformActionData>();
  data->TweenType = type;
  data->Target = target;
  data->TargetVector = to;
  data->Duration = seconds;
  data->PresetType = preset;
  action.tweenTransformActionData = std::move(data);
  return action;
}

StateModel State(std::string name, std::vector<StateActionModel> actions) {
  StateModel model;
  model.State = std::move(name);
  model.StateActionModels = std::move(actions);
  return model;
}

class StateAnimationTest : public ::testing::Test {
 protected:
  // A default state is entered during creation, so the tests set up clips, meshes and materials
  // before they call this.
  StateAnimation* Make(std::vector<StateModel> states, std::string defaultState = {}) {
    return owner->AddComponent<StateAnimation>(std::move(states), std::move(defaultState));
  }
  void Seconds(double seconds) {
    // Twenty additions of 0.05 may end slightly below 1.0, and the loop would then run a step too
    // many. The small margin prevents that.
    for (double t = 0.0; t < seconds - 1e-9; t += kStep) engine.Advance(kStep);
  }

  testing_support::LogCapture log;
  platform::Engine engine;
  // These initializers use the members declared above them, so the order of engine, owner and part
  // must stay as it is.
  platform::GameObject* owner = engine.CreateGameObject("Widget");
  platform::GameObject* part = engine.CreateGameObject("Part", &owner->transform());
};

TEST_F(StateAnimationTest, ClipsRaiseAStatesDurationAndTweensOverwriteIt) {
  auto* clips = owner->AddComponent<platform::Animation>();
  clips->AddClip("Pulse", 1.0f);
  auto* mesh = part->AddComponent<platform::MeshRenderer>();
  mesh->SetSharedMaterial(std::make_shared<platform::Material>());
  // Actions are taken in order: a clip raises the duration to its length if that is greater, and a
  // tween replaces it. Pulse then a tween gives 1.0, then 0.3. The other way round gives 0.3, then
  // 1.0. Two tweens of 0.8 and 0.2 end at 0.2, although the first one lasts longer.
  StateAnimation* animation = Make({
      State("ClipThenTween", {Clip("Pulse"), Color(UiAction::TweenColor, mesh, 0.3f)}),
      State("TweenThenClip", {Color(UiAction::TweenColor, mesh, 0.3f), Clip("Pulse")}),
      State("TwoTweens", {Transform(part, TweenTransformType::Scale, {2, 2, 2}, 0.8f),
                          Color(UiAction::TweenSharedColor, mesh, 0.2f)}),
      State("UnknownClip", {Clip("Missing")}),
  });
  EXPECT_FLOAT_EQ(animation->GetStateDuration("ClipThenTween"), 0.3f);
  EXPECT_FLOAT_EQ(animation->GetStateDuration("TweenThenClip"), 1.0f);
  EXPECT_FLOAT_EQ(animation->GetStateDuration("TwoTweens"), 0.2f) << "the last tween decides";
  // Neither an unknown clip nor an unknown state is an error here. Both read as a duration of 0.
  EXPECT_FLOAT_EQ(animation->GetStateDuration("UnknownClip"), 0.0f);
  EXPECT_FLOAT_EQ(animation->GetStateDuration("Nowhere"), 0.0f);
  // Creating the component switches automatic play off, so a clip starts when a state plays it.
  EXPECT_FALSE(clips->playAutomatically);
  EXPECT_TRUE(clips->enabled()) << "states play clips";
}

TEST_F(StateAnimationTest, AnEmptyStateIsNotCachedAndTheLaterOfTwoEqualNamesWins) {
  auto* clips = owner->AddComponent<platform::Animation>();
  clips->AddClip("A", 0.5f);
  clips->AddClip("B", 0.5f);
  // A second object lets the test see which of the two equal names was entered: the earlier model
  // would switch off Part, the later one switches off Other.
  platform::GameObject* other = engine.CreateGameObject("Other");
  StateAnimation* animation = Make({
      State("Empty", {}),
      State("Twice", {Clip("A"), SetActive(part, false)}),
      State("Twice", {Clip("B"), SetActive(other, false)}),
  });
  animation->PlayState("Empty");
  // A state that is not cached cannot be entered, so the current state stays empty.
  EXPECT_EQ(animation->CurrentState(), "");
  EXPECT_EQ(animation->GetSimpleStateModel("Empty"), nullptr);
  animation->PlayState("Twice");
  EXPECT_EQ(animation->CurrentState(7), "Twice");
  EXPECT_TRUE(part->activeSelf()) << "the earlier model is not entered";
  EXPECT_FALSE(other->activeSelf());
  ASSERT_NE(animation->CachedClips("Twice"), nullptr);
  // The clip names of both models are collected under the shared name, although just the later
  // model is kept and plays its clip B.
  EXPECT_EQ(*animation->CachedClips("Twice"), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(clips->IsPlaying("B"));
  EXPECT_FALSE(clips->IsPlaying("A"));
}

TEST_F(StateAnimationTest, TheCurrentStateRunsAgainOnlyWithForcePlayAndNotWhileInactiveWhenAsked) {
  StateAnimation* animation = Make({State("Off", {SetActive(part, false)}), State("On", {SetActive(part, true)})}, "Off");
  EXPECT_EQ(animation->CurrentState(), "Off") << "the default state on creation";
  EXPECT_FALSE(part->activeSelf());
  // Undone by hand, so that the next call shows whether the state ran again.
  part->SetActive(true);
  animation->PlayState("Off");
  EXPECT_TRUE(part->activeSelf()) << "the current state without forcePlay does nothing";
  // The third argument is forcePlay. The second asks for the check that the object is active in
  // the hierarchy.
  animation->PlayState("Off", false, true, {});
  EXPECT_FALSE(part->activeSelf());

  owner->SetActive(false);
  animation->PlayState("On", true, false, {});
  // A refused call leaves the current state alone, so the same call below is a change of state and
  // needs no forcePlay.
  EXPECT_EQ(animation->CurrentState(), "Off") << "inactive in the hierarchy";
  owner->SetActive(true);
  animation->PlayState("On", true, false, {});
  EXPECT_EQ(animation->CurrentState(), "On");
  EXPECT_TRUE(part->activeSelf());
}

TEST_F(StateAnimationTest, TheEndCallbackRunsOnceWhenTheLastTransformTweenCompletes) {
  // With the owner at x = 1 the world and local positions of its child differ, so the test can
  // tell which of them is tweened: world 3 is local 3 - 1 = 2.
  owner->transform().SetPosition({1.0f, 0.0f, 0.0f});
  StateAnimation* animation = Make({
      State("Grow", {Transform(part, TweenTransformType::Scale, {2, 2, 2}, 0.5f),
                     Transform(part, TweenTransformType::LocalPosition, {3, 1, 0}, 0.5f)}),
      State("Tint", {SetActive(part, true)}),
      State("NoPreset", {Transform(part, TweenTransformType::Preset, {}, 0.0f, static_cast<TweenPresetEnum>(9))}),
  });
  int ended = 0;
  // Both tweens belong to one state. The second kills the first before any frame has run, so the
  // scale stays at 1, and the end callback hangs on the surviving tween.
  animation->PlayState("Grow", false, false, [&ended] { ++ended; });
  Seconds(1.0);
  EXPECT_EQ(ended, 1) << "the killed scale tween does not complete";
  EXPECT_FLOAT_EQ(part->transform().localScale().x, 1.0f) << "killed before it began";
  EXPECT_FLOAT_EQ(part->transform().position().x, 3.0f) << "the world position moves";
  EXPECT_FLOAT_EQ(part->transform().localPosition().x, 2.0f);
  // Tint has no transform tween, and the preset value 9 yields none either, so there is nothing to
  // complete and the callback is not called. Code that waits for the callback needs a state with a
  // transform tween.
  animation->PlayState("Tint", false, false, [&ended] { ++ended; });
  animation->PlayState("NoPreset", false, false, [&ended] { ++ended; });
  Seconds(1.0);
  EXPECT_EQ(ended, 1);
}

TEST_F(StateAnimationTest, SharedColoursOfNoDurationChangeAtOnceAndBadIndexesWarnAndGoOn) {
  auto* mesh = part->AddComponent<platform::MeshRenderer>();
  auto shared = std::make_shared<platform::Material>();
  mesh->SetSharedMaterial(shared);
  StateAnimation* animation = Make({
      State("Now", {Color(UiAction::TweenSharedColor, mesh, 0.0f)}),
      State("BadIndex", {Color(UiAction::TweenColor, mesh, 0.5f, 3), Color(UiAction::TweenSharedColor, mesh, 0.5f, -1),
                         SetActive(part, false)}),
      State("Own", {Color(UiAction::TweenColor, mesh, 0.5f)}),
  });
  animation->PlayState("Now");
  // Checked before any frame has advanced: a duration of 0 sets the colour inside PlayState.
  EXPECT_EQ(shared->GetColor("_BaseColor"), (platform::Color{1, 0, 0, 1}));
  // No tween is created for an immediate change. This has to be checked before the later states
  // start tweens of their own.
  EXPECT_EQ(animation->ColorTween(), nullptr);

  // The renderer has one material, so 0 is the one valid index. Past the end and below zero are
  // both tried, one with each colour kind, and the two kinds word their warnings differently.
  animation->PlayState("BadIndex");
  EXPECT_EQ(log.Count("Invalid index [3] for MaterialId in StateAnimation AnimateColor for gameObject: [Part]  Error: "), 1);
  EXPECT_EQ(log.Count("Invalid index [-1] for MaterialId AnimateColor for gameObject: [Part] error: "), 1);
  EXPECT_FALSE(part->activeSelf()) << "the state's other actions ran";

  // Back to black, since the shared material is still red from the first state and a wrong write
  // to it would not show.
  shared->SetColor("_BaseColor", {0, 0, 0, 1});
  animation->PlayState("Own");
  // Exactly the tween's duration, ten steps of 0.05, so the colour has reached its target.
  Seconds(0.5);
  EXPECT_EQ(shared->GetColor("_BaseColor"), (platform::Color{0, 0, 0, 1})) << "the renderer's own copy is tweened";
  EXPECT_FLOAT_EQ(mesh->material()->GetColor("_BaseColor").r, 1.0f);
}

TEST_F(StateAnimationTest, MissingTargetsWarnWhileAnErrorSkipsTheRestOfTheState) {
  auto* group = part->AddComponent<platform::CanvasGroup>();
  StateActionModel noTarget = SetActive(nullptr, true);
  StateActionModel fade;
  fade.uiAction = UiAction::UpdateCanvasGroup;
  fade.updateCanvasGroupActionData = std::make_shared<UpdateCanvasGroupActionData>();
  fade.updateCanvasGroupActionData->CanvasGroup = group;
  fade.updateCanvasGroupActionData->Alpha = 0.25f;
  StateActionModel badTargets;
  badTargets.uiAction = UiAction::SetTransformProperty;
  badTargets.setPropertyActionData = std::make_shared<SetPropertyActionData>();
  // The valid target comes first and the null one second, so the test can see that work done
  // before the error is kept.
  badTargets.setPropertyActionData->Targets = std::vector<platform::Handle<platform::GameObject>>{part, nullptr};
  badTargets.setPropertyActionData->TransformType = PropertyType::ScaleY;
  badTargets.setPropertyActionData->Value = 3.0f;
  StateActionModel noTransformTarget = Transform(nullptr, TweenTransformType::Scale, {2, 2, 2}, 1.0f);

  StateAnimation* animation = Make({
      State("Warned", {noTarget, noTransformTarget, fade}),
      State("Broken", {badTargets, SetActive(part, false)}),
  });
  animation->PlayState("Warned");
  EXPECT_EQ(log.Count("Your Target game object is missing in StateAnimation in Widget"), 1);
  EXPECT_EQ(log.Count("target is missing for transform tween on Widget"), 1);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);

  animation->PlayState("Broken");
  // PlayState catches the error and logs it with the names of the state and the object, so the
  // caller sees no exception.
  EXPECT_EQ(log.Count("Exception Playing State : Broken Object name: Widget"), 1);
  EXPECT_FLOAT_EQ(part->transform().localScale().y, 3.0f) << "the first target was set";
  EXPECT_TRUE(part->activeSelf()) << "the rest of the state is skipped";
  // The state counts as entered although it broke off, so playing it again would need forcePlay.
  EXPECT_EQ(animation->CurrentState(), "Broken");
}

TEST_F(StateAnimationTest, ASwappedMaterialFillsItsSlotAndAnIndexPastTheEndChangesNothing) {
  auto* mesh = part->AddComponent<platform::MeshRenderer>();
  auto first = std::make_shared<platform::Material>();
  auto second = std::make_shared<platform::Material>();
  auto swapped = std::make_shared<platform::Material>();
  // Two slots, so the valid indexes are 0 and 1, and index 2 is the first one past the end.
  mesh->SetSharedMaterials({first, second});
  auto swap = [&](int index) {
    StateActionModel action;
    action.uiAction = UiAction::SwapMaterial;
    action.changeMaterialActionData = std::make_shared<ChangeMaterialActionData>(ChangeMaterialActionData{mesh, index, swapped});
    return action;
  };
  StateAnimation* animation = Make({State("Past", {swap(2)}), State("Second", {swap(1)})});
  animation->PlayState("Past");
  // Shared pointers compare by address, so this checks that the very same materials are still in
  // their slots.
  EXPECT_EQ(mesh->sharedMaterials(), (std::vector<std::shared_ptr<platform::Material>>{first, second}));
  animation->PlayState("Second");
  // The other slot keeps its material: a swap writes back the whole list with one entry changed.
  EXPECT_EQ(mesh->sharedMaterials(), (std::vector<std::shared_ptr<platform::Material>>{first, swapped}));
}

TEST_F(StateAnimationTest, DestroyingTheComponentKillsItsTweensWithoutTheirCompletions) {
  StateAnimation* animation = Make({State("Grow", {Transform(part, TweenTransformType::Scale, {2, 2, 2}, 1.0f)})});
  int ended = 0;
  animation->PlayState("Grow", false, false, [&ended] { ++ended; });
  // Holding the sequence keeps it alive after the component is gone, so its state can still be
  // read.
  const std::shared_ptr<platform::Sequence> tween = animation->TransformTween();
  // Half of the tween's 1.0 second, so it is destroyed while running.
  Seconds(0.5);
  engine.Destroy(animation);
  // Together with the first half this makes 1.5 seconds. A tween that had survived would have
  // completed by now and raised ended to 1.
  Seconds(1.0);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace ashvale
