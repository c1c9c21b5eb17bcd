/*
 * Builds and drives a mission's success gauge, made of pips, two fill bars, a needle and a start
 * hint. The template builder stores the child objects in the meter's public handles, which the
 * other methods then draw through. Init has to run first, because it loads the tier thresholds
 * that SetProgress compares points with. SetProgress turns points into lit pips, pip counts into
 * bar fills and the booster's fill into a needle angle. Refresh changes the supercharged look, the
 * hint and the main bar's colour without touching progress.
 */
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"

#include <algorithm>
#include <string>

#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "features/dragon_missions/ui/MeterPieces.h"
#include "game/effects/FloatingText.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

// The fill table in RegisterTemplate holds one entry more than this, the first for no pip earned,
// so a new count needs a new table and new pip spacing too.
constexpr int kPips = 3;

using meter_pieces::Part;
using meter_pieces::Picture;

platform::Image& Bar(platform::GameObject& parent, const char* name, const char* sprite, platform::Color color) {
  platform::Image& bar = Picture(parent, name, {0.0f, 0.0f}, {520.0f, 40.0f}, sprite);
  bar.SetType(platform::Image::Type::Filled);
  bar.SetFillAmount(0.0f);
  bar.SetColor(color);
  return bar;
}

StateSwitch::StateContainer State(const char* name, std::vector<platform::GameObject*> objects) {
  StateSwitch::StateContainer container{name, {}};
  for (platform::GameObject* object : objects) container.GameObjects.emplace_back(object);
  return container;
}

}  // namespace

// Each template has its own check, so a repeated call registers nothing twice. The text template
// comes first because the second check returns from the method.
void ModalDragonMissions_SuccessMeter::RegisterTemplate(platform::Engine& engine) {
  if (!engine.HasTemplate(k_superchargedTextTemplate)) {
    engine.RegisterTemplate(k_superchargedTextTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({400.0f, 80.0f});
      root.AddComponent<platform::TextLabel>();
    });
  }
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 200.0f});
    auto* meter = root.AddComponent<ModalDragonMissions_SuccessMeter>();
    meter->ProgressBarBooster =
        &Bar(root, "ProgressBarBooster", "DM_SuccessMeter_BarBooster", {0.55f, 0.85f, 1.0f, 1.0f});
    meter->ProgressBar = &Bar(root, "ProgressBar", "DM_SuccessMeter_Bar", {0.35f, 0.8f, 0.3f, 1.0f});
    for (int i = 0; i < kPips; ++i) {
      const float x = -180.0f + 180.0f * static_cast<float>(i);
      platform::Image& frame = Picture(root, "Pip", {x, 50.0f}, {56.0f, 56.0f}, "DM_SuccessMeter_PipFrame");
      frame.gameObject().SetName("Pip" + std::to_string(i));
      meter->PipContainers.emplace_back(&frame.gameObject());
      // The lit and supercharged pips are children of the frame, so a frame hidden by Init hides
      // both, whatever their own active flags say.
      platform::Image& lit = Picture(frame.gameObject(), "Active", {0.0f, 0.0f}, {48.0f, 48.0f}, "DM_SuccessMeter_Pip");
      lit.gameObject().SetActive(false);
      meter->ActivePips.emplace_back(&lit.gameObject());
      platform::Image& charged =
          Picture(frame.gameObject(), "Supercharged", {0.0f, 0.0f}, {48.0f, 48.0f}, "DM_SuccessMeter_PipSupercharged");
      charged.gameObject().SetActive(false);
      meter->SuperchargedPips.emplace_back(&charged.gameObject());
    }
    // The fills of 0 to 3 pips along the bar.
    meter->RenderedProgressAmounts = {0.0f, 0.3f, 0.65f, 1.0f};

    platform::GameObject& pointer = Part(root, "PointerContainer", {0.0f, -70.0f}, {20.0f, 90.0f});
    Picture(pointer, "Needle", {0.0f, 30.0f}, {12.0f, 70.0f}, "DM_SuccessMeter_Needle");
    meter->PointerContainer = &pointer;

    platform::GameObject& plain =
        Picture(root, "DefaultLook", {0.0f, 0.0f}, {560.0f, 60.0f}, "DM_SuccessMeter_Frame").gameObject();
    platform::GameObject& charged =
        Picture(root, "SuperchargedLook", {0.0f, 0.0f}, {560.0f, 60.0f}, "DM_SuccessMeter_FrameSupercharged")
            .gameObject();
    auto* supercharge = Part(root, "SuperchargeStateSwitch", {0.0f, 0.0f}, {0.0f, 0.0f}).AddComponent<StateSwitch>();
    supercharge->States = {State("Supercharged", {&charged}), State("Default", {&plain})};
    meter->SuperchargeStateSwitch = supercharge;

    platform::GameObject& addDragons =
        Picture(root, "HintAddDragons", {0.0f, -130.0f}, {300.0f, 50.0f}, "DM_SuccessMeter_HintAddDragons")
            .gameObject();
    platform::GameObject& notEnough =
        Picture(root, "HintNotEnoughPower", {0.0f, -130.0f}, {300.0f, 50.0f}, "DM_SuccessMeter_HintNotEnoughPower")
            .gameObject();
    auto* hint = Part(root, "FailureReasonCTA", {0.0f, 0.0f}, {0.0f, 0.0f}).AddComponent<StateSwitch>();
    hint->States = {State("AddDragons", {&addDragons}), State("NotEnoughPower", {&notEnough}), State("", {})};
    meter->FailureReasonCTA = hint;

    platform::GameObject& arrow = Picture(root, "TapArrow", {0.0f, 120.0f}, {60.0f, 60.0f}, "TapArrow").gameObject();
    arrow.SetActive(false);
    meter->TapArrow = &arrow;
    meter->SuperchargeTextAnchor = &Part(root, "SuperchargeTextAnchor", {0.0f, 100.0f}, {10.0f, 10.0f});
  });
}

// Must come before SetProgress, which lights no pip while the tier list is empty. A null mission
// leaves the meter as it was. Fills, needle and lit pips are not reset here and keep their state
// until the next SetProgress.
void ModalDragonMissions_SuccessMeter::Init(const DragonMission* mission,
                                            const DragonMissionMasteryLevelConfig* masteryConfig) {
  if (mission == nullptr) return;
  _successTiers = DragonMissionsManager::GetSuccessMeterValues(mission, masteryConfig);
  // Read before RenderFailureReason below paints the bar with this field; otherwise the bar would
  // get the field's initial white instead of the template's colour.
  if (const platform::Image* bar = ProgressBar.Get()) _progressBarDefaultColor = bar->color();
  const std::size_t shownFrames = mission->SuccessMeterTierValues.size();
  for (std::size_t i = 0; i < PipContainers.size(); ++i) UIUtils::SafeSetActive(PipContainers[i], i < shownFrames);
  RenderTapArrow(false);
  RenderSupercharge(false);
  RenderFailureReason(true, true);
}

void ModalDragonMissions_SuccessMeter::Refresh(bool isSupercharged, bool enoughDragons, bool enoughPower) {
  RenderSupercharge(isSupercharged);
  RenderFailureReason(enoughDragons, enoughPower);
}

void ModalDragonMissions_SuccessMeter::RenderSupercharge(bool isSupercharged) {
  UIUtils::SafeSetState(SuperchargeStateSwitch, isSupercharged ? "Supercharged" : "Default");
  UIUtils::SafeSetActive(SuperchargedPips, isSupercharged);
}

// Missing dragons take precedence over missing power in the choice of hint. The bar's colour looks
// at power alone: with both missing, the hint is AddDragons and the bar still takes the
// not-enough-power colour.
void ModalDragonMissions_SuccessMeter::RenderFailureReason(bool enoughDragons, bool enoughPower) {
  UIUtils::SafeSetState(FailureReasonCTA, !enoughDragons ? "AddDragons" : !enoughPower ? "NotEnoughPower" : "");
  UIUtils::SafeSetColor(ProgressBar, enoughPower ? _progressBarDefaultColor : ProgressBarNotEnoughPowerColor);
}

// The main bar follows assigned; the lit pips, booster bar, needle and sound follow withSelected.
// With tiers 100, 200 and 300, assigned 120 and withSelected 250, one tier is reached and two pips
// light up, giving fills of 0.37 and 0.825.
void ModalDragonMissions_SuccessMeter::SetProgress(std::int32_t assigned, std::int32_t withSelected, bool tween,
                                                   bool playSFX) {
  _progressRendered = assigned;
  std::int32_t reached = 0;
  std::int32_t shown = 0;
  for (std::size_t i = 0; i < ActivePips.size(); ++i) {
    // Pips past the last tier are switched off rather than skipped, so none stays lit from a
    // mission with more tiers.
    if (i >= _successTiers.size()) {
      UIUtils::SafeSetActive(ActivePips[i], false);
      continue;
    }
    const bool lit = withSelected >= _successTiers[i];
    UIUtils::SafeSetActive(ActivePips[i], lit);
    if (assigned >= _successTiers[i]) ++reached;
    if (lit) ++shown;
  }
  const float fillA = CalculateFillAmount(reached, assigned);
  const float fillB = CalculateFillAmount(shown, withSelected);
  if (playSFX) AudioManager::Play(SoundForPips(shown));

  if (!tween) {
    UIUtils::SafeSetFillAmount(ProgressBarBooster, fillB);
    UIUtils::SafeSetFillAmount(ProgressBar, fillA);
    RenderPointer(fillB);
    return;
  }
  // Running tweens are left to finish; each new one takes over the bar from where it is.
  if (platform::Image* booster = ProgressBarBooster.Get()) {
    // The tween may outlive the image or the meter, so its step holds handles and looks both up
    // again for each value instead of keeping raw pointers.
    const platform::Handle<platform::Image> bar(booster);
    const platform::Handle<ModalDragonMissions_SuccessMeter> self(this);
    _tweenProgressBarBooster =
        platform::Tweening::Value(booster->gameObject(), booster->fillAmount(), fillB, k_tweenSeconds,
                                  platform::Ease::Linear, [bar, self](float value) {
                                    if (platform::Image* image = bar.Get()) image->SetFillAmount(value);
                                    if (ModalDragonMissions_SuccessMeter* meter = self.Get())
                                      meter->RenderPointer(value);
                                  });
  }
  if (platform::Image* main = ProgressBar.Get()) {
    const platform::Handle<platform::Image> bar(main);
    _tweenProgressBar = platform::Tweening::Value(main->gameObject(), main->fillAmount(), fillA, k_tweenSeconds,
                                                  platform::Ease::Linear, [bar](float value) {
                                                    if (platform::Image* image = bar.Get()) image->SetFillAmount(value);
                                                  });
  }
}

// Interpolates between the fill of the last earned pip and that of the next, by how far the points
// lie between the two thresholds. Tiers must ascend, since earnedTiers serves as the index of the
// next one. For tiers 100, 200 and 300 with 120 points and one tier earned: low 0.3, high 0.65, t
// = 1 - 80/100 = 0.2, fill 0.37.
float ModalDragonMissions_SuccessMeter::CalculateFillAmount(std::int32_t earnedTiers, std::int32_t points) const {
  if (RenderedProgressAmounts.empty() || earnedTiers < 0) return 0.0f;
  // A template with fewer entries than the tiers need keeps to its last entry.
  const auto last = static_cast<std::int32_t>(RenderedProgressAmounts.size()) - 1;
  const float low = RenderedProgressAmounts[static_cast<std::size_t>(std::min(earnedTiers, last))];
  const float high = RenderedProgressAmounts[static_cast<std::size_t>(std::min(last, earnedTiers + 1))];
  const auto tiers = static_cast<std::int32_t>(_successTiers.size());
  const std::int32_t top =
      tiers == 0 ? 0 : _successTiers[static_cast<std::size_t>(earnedTiers < tiers ? earnedTiers : tiers - 1)];
  const std::int32_t bottom =
      earnedTiers == 0 || tiers == 0 ? 0 : _successTiers[static_cast<std::size_t>(std::min(earnedTiers, tiers) - 1)];
  if (points > top) return 1.0f;
  // With all tiers earned, top and bottom are both the last threshold; taking t as 1 then avoids a
  // division by zero.
  const float t = top == bottom ? 1.0f : 1.0f - static_cast<float>(top - points) / static_cast<float>(top - bottom);
  float fill = low + (high - low) * t;
  // Keeps a small start visible: with a first tier of 100, 1 point gives 0.3 * 0.01 = 0.003, which
  // is raised to 0.02. A fill of zero stays empty.
  if (fill > 0.0f) fill = std::max(fill, MinProgress);
  return fill;
}

// The linear range is wider than the hard limits, so the needle rests at a stop near both ends.
// With the default values, fill 0 gives -140, clamped to -110, fill 0.5 gives 0, and fills from
// about 0.89 up give 110.
float ModalDragonMissions_SuccessMeter::PointerAngle(float fill) const {
  return std::clamp(MinPointerAngle + (MaxPointerAngle - MinPointerAngle) * fill, HardMinPointerAngle,
                    HardMaxPointerAngle);
}

void ModalDragonMissions_SuccessMeter::RenderPointer(float fill) {
  if (platform::GameObject* needle = PointerContainer.Get()) needle->transform().SetLocalRotationZ(-PointerAngle(fill));
}

// The steps are 0 to 2 pips, 3 to 4, and 5 or more.
SoundClipId ModalDragonMissions_SuccessMeter::SoundForPips(std::int32_t shownPips) {
  if (shownPips < 3) return SoundClipId::SFX_StarAppearsOnWinScreen_Star1;
  if (shownPips < 5) return SoundClipId::SFX_StarAppearsOnWinScreen_Star2;
  return SoundClipId::SFX_StarAppearsOnWinScreen_Star3;
}

void ModalDragonMissions_SuccessMeter::PlaySuperchargedTextEffect() {
  platform::GameObject* anchor = SuperchargeTextAnchor.Get();
  if (anchor == nullptr) return;
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(SuperchargedTextTemplate);
  FloatingText::CreateOverUGUI(ScriptLocalization::Get(k_superchargedTerm), prefab.get(), *anchor, 0.0f, 0.5f, 6.0f,
                               0.4f);
}

void ModalDragonMissions_SuccessMeter::RenderTapArrow(bool on) {
  UIUtils::SafeSetActive(TapArrow, on);
}

// Each field holds the id of its bar's latest tween and is emptied after cancelling, so a second
// call does not cancel the same id again.
void ModalDragonMissions_SuccessMeter::CancelTweens() {
  if (_tweenProgressBar) platform::Tweening::Cancel(*_tweenProgressBar);
  if (_tweenProgressBarBooster) platform::Tweening::Cancel(*_tweenProgressBarBooster);
  _tweenProgressBar.reset();
  _tweenProgressBarBooster.reset();
}

}  // namespace ashvale
