/*
 * Builds the object trees of the reward discs for two UI toolkits in code and registers each
 * builder with the engine under a template name. ToolkitDisc and EngineDisc lay out the parts
 * common to their toolkit's discs and return the disc component, so that the slot variants can add
 * a number wheel and the den variant its unlock and goal parts. Each builder stores the children
 * it makes in the component's fields, and ticks, highlights and glows start hidden.
 */
#include "features/liveevents/ui/RewardDiscTemplates.h"

#include <memory>
#include <string>

#include "features/dens/emblem/DensEmblemTemplates.h"
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_UGUI_LiveEvent_RewardDisc.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using template_pieces::ToolkitChild;

// Base depth that a toolkit disc's parts are offset from, which keeps their order fixed: the
// highlight at 63 lies behind the frame at 64, then come the glow at 65, the tick at 68, the count
// at 69 and the number strips at 71. Moving this value shifts the whole stack together.
constexpr int kDepth = 64;

// Each call makes a separate texture and sets its name, so two discs do not share a strip even
// when the names are equal. No pixels are written here.
std::shared_ptr<platform::Texture2D> Strip(const char* name) {
  auto texture = std::make_shared<platform::Texture2D>(64, 1024, platform::TextureFormat::RGBA32, false);
  texture->name = name;
  return texture;
}

// The look is made inactive, so it stays out of sight until something activates it.
platform::GameObject& ToolkitLook(platform::GameObject& parent, const char* name, int depth) {
  platform::GameObject& child = ToolkitChild(parent, name, 0.0f, 0.0f);
  child.AddComponent<platform::UISprite>()->SetDepth(depth);
  child.SetActive(false);
  return child;
}

// The wheel's glow and its two number strips, sharp and blurred.
void ToolkitWheel(platform::GameObject& go, RewardDiscWheel& wheel) {
  wheel.FrameGlow = &ToolkitLook(go, "FrameGlow", kDepth + 1);
  // Both strips get the same position, size and depth, so they overlap exactly and either can take
  // the other's place.
  const auto strip = [&go](const char* name, const char* texture) {
    auto* widget = ToolkitChild(go, name, 0.0f, -28.0f).AddComponent<platform::UITexture>();
    widget->SetDepth(kDepth + 7);
    widget->SetDimensions(18, 22);
    widget->SetMainTexture(Strip(texture));
    return widget;
  };
  wheel.UnblurredImage = strip("UnblurredImage", RewardDiscTemplates::kNumbersTexture);
  wheel.BlurredNumbers = strip("BlurredNumbers", RewardDiscTemplates::kBlurredNumbersTexture);
  wheel.SetDoubled(false);
}

// Disc has to be Component_NGUI_LiveEvent_RewardDisc or derive from it, since its fields are
// filled here and the click is bound through that base.
template <class Disc>
Disc* ToolkitDisc(platform::GameObject& go) {
  auto* frame = go.AddComponent<platform::UISprite>();
  frame->SetDepth(kDepth);
  // A disc along a toolkit dialog's track of six tiers (in the toolkit's units: the discs stand
  // about 40 apart).
  frame->SetDimensions(36, 36);
  platform::UIToolkit::AddWidgetCollider(go);
  auto* disc = go.AddComponent<Disc>();
  disc->rewardIcon =
      Component_NGUI_DrawnObjectIcon::AddWithFrame(ToolkitChild(go, "RewardIcon", 0.0f, 0.0f), 28.0f, kDepth + 2);
  disc->tickImage = &ToolkitLook(go, "Tick", kDepth + 4);
  disc->highlight = &ToolkitLook(go, "Highlight", kDepth - 1);
  // The count sits off centre towards a corner, above the icon and tick in depth, and starts
  // hidden.
  auto* count = ToolkitChild(go, "CountLabel", 12.0f, -12.0f).AddComponent<platform::UILabel>();
  count->SetDepth(kDepth + 5);
  count->SetDimensions(20, 14);
  count->gameObject().SetActive(false);
  disc->countLabel = count;
  // The cast to the base gives the listener the same pointer type for every Disc, so the plain and
  // slot discs share one OnClick.
  go.AddComponent<platform::UIButton>()->onClick().AddListener(
      Bound<&Component_NGUI_LiveEvent_RewardDisc::OnClick>(static_cast<Component_NGUI_LiveEvent_RewardDisc*>(disc)));
  return disc;
}

// Takes the starting state as a parameter, unlike ToolkitLook, because the unticked look has to
// start visible while the others start hidden.
platform::GameObject& EngineLook(platform::GameObject& parent, const char* name, bool active) {
  platform::GameObject& child = EngineChild(parent, name, 0.0f, 0.0f, 100.0f, 100.0f);
  child.AddComponent<platform::Image>();
  child.SetActive(active);
  return child;
}

// The counterpart of ToolkitDisc for the engine's own UI, with the same demand on Disc: it must be
// or derive from Component_UGUI_LiveEvent_RewardDisc.
template <class Disc>
Disc* EngineDisc(platform::GameObject& go) {
  go.AddComponent<platform::RectTransform>()->SetSizeDelta({120.0f, 120.0f});
  go.AddComponent<platform::Image>();
  auto* disc = go.AddComponent<Disc>();
  disc->rewardIconV2 = EngineChild(go, "RewardIconV2", 0.0f, 0.0f, 90.0f, 90.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
  // Tick and Unticked are the same size and place and start in opposite states, so a new disc
  // reads as not yet ticked.
  disc->tickImage = &EngineLook(go, "Tick", false);
  disc->untickedImage = &EngineLook(go, "Unticked", true);
  // The highlight is a list here, where the toolkit disc has a single object, so the look is
  // appended rather than assigned.
  disc->highlight.emplace_back(&EngineLook(go, "Highlight", false));
  auto* base = static_cast<Component_UGUI_LiveEvent_RewardDisc*>(disc);
  go.AddComponent<platform::Button>()->onClick().AddListener(Bound<&Component_UGUI_LiveEvent_RewardDisc::OnClick>(base));
  return disc;
}

// Fills the same RewardDiscWheel fields as ToolkitWheel, at larger sizes and without setting
// depths.
void EngineWheel(platform::GameObject& go, RewardDiscWheel& wheel) {
  wheel.FrameGlow = &EngineLook(go, "FrameGlow", false);
  // The strips are older-toolkit textures in both generations.
  const auto strip = [&go](const char* name, const char* texture) {
    auto* widget = ToolkitChild(go, name, 0.0f, -70.0f).AddComponent<platform::UITexture>();
    widget->SetDimensions(40, 50);
    widget->SetMainTexture(Strip(texture));
    return widget;
  };
  wheel.UnblurredImage = strip("UnblurredImage", RewardDiscTemplates::kNumbersTexture);
  wheel.BlurredNumbers = strip("BlurredNumbers", RewardDiscTemplates::kBlurredNumbersTexture);
  wheel.SetDoubled(false);
}

platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float y) {
  return EngineChild(parent, name, 0.0f, y, 200.0f, 40.0f).AddComponent<platform::TextLabel>();
}

// Starts from the plain engine disc and adds two alternative bodies at the same place: the item
// parent stays active and the unlock parent starts hidden. Highlight, emblem and score hang under
// the unlock parent, so they appear and vanish with it.
void DenRewardsDisc(platform::GameObject& go) {
  auto* disc = EngineDisc<Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards>(go);
  disc->_parentRewardItem = &EngineChild(go, "ParentRewardItem", 0.0f, 0.0f, 100.0f, 100.0f);
  platform::GameObject& unlock = EngineChild(go, "ParentRewardUnlock", 0.0f, 0.0f, 100.0f, 100.0f);
  unlock.SetActive(false);
  disc->_parentRewardUnlock = &unlock;
  disc->_highlightUnlock = &EngineLook(unlock, "HighlightUnlock", false);
  disc->_emblemContainer = DensEmblemTemplates::AddContainer(unlock, "EmblemContainer", 0.0f, 0.0f, 80.0f, true);
  disc->_textScore = EngineLabel(unlock, "TextScore", -70.0f);
  platform::GameObject& goals = EngineChild(go, "ParentGoals", 0.0f, 120.0f, 240.0f, 120.0f);
  disc->_parentGoals = &goals;
  // The rows are 60 apart and 50 high, which leaves a gap of 10 between them. The second starts
  // hidden, so a disc with one goal needs no change.
  platform::GameObject& goal1 = EngineChild(goals, "ParentGoal1", 0.0f, 30.0f, 240.0f, 50.0f);
  platform::GameObject& goal2 = EngineChild(goals, "ParentGoal2", 0.0f, -30.0f, 240.0f, 50.0f);
  disc->_parentGoal1 = &goal1;
  disc->_parentGoal2 = &goal2;
  disc->_textGoal1 = EngineLabel(goal1, "TextGoal1", 0.0f);
  disc->_textGoal2 = EngineLabel(goal2, "TextGoal2", 0.0f);
  goal2.SetActive(false);
  // The goals' looks: the message while locked or unlocked, and the goals themselves.
  platform::GameObject& states = EngineChild(goals, "GoalsState", 0.0f, 0.0f, 0.0f, 0.0f);
  auto* goalsState = states.AddComponent<StateSwitch>();
  const char* names[] = {"InfoLocked", "InfoUnlocked", "Locked", "Unlocked"};
  // Whatever states the switch was constructed with are dropped, leaving just the four added
  // below, in the order of the names.
  goalsState->States.clear();
  for (const char* name : names) {
    // One name serves as both the child object's name and the state's key, so renaming an entry
    // changes both. All four looks start inactive.
    platform::GameObject& look = EngineLook(states, name, false);
    goalsState->States.emplace_back(StateSwitch::StateContainer{name, {platform::Handle<platform::GameObject>(&look)}});
  }
  disc->_goalsState = goalsState;
  go.AddComponent<platform::Button>();
}

}  // namespace

void RewardDiscTemplates::Register(platform::Engine& engine) {
  engine.RegisterTemplate(kDisc, [](platform::GameObject& go) { ToolkitDisc<Component_NGUI_LiveEvent_RewardDisc>(go); });
  engine.RegisterTemplate(kSlotDisc, [](platform::GameObject& go) {
    // The disc is built first because the wheel being filled is a member of its component.
    auto* disc = ToolkitDisc<Component_NGUI_LiveEvent_RewardDisc_Slot>(go);
    ToolkitWheel(go, disc->wheel);
  });
  engine.RegisterTemplate(kDiscUGUI, [](platform::GameObject& go) { EngineDisc<Component_UGUI_LiveEvent_RewardDisc>(go); });
  engine.RegisterTemplate(kSlotDiscUGUI, [](platform::GameObject& go) {
    auto* disc = EngineDisc<Component_UGUI_LiveEvent_RewardDisc_Slot>(go);
    EngineWheel(go, disc->wheel);
  });
  // The den disc takes its emblem container from DensEmblemTemplates, so that class's templates
  // are registered along with the discs.
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kDenRewardsDiscUGUI, DenRewardsDisc);
}

}  // namespace ashvale
