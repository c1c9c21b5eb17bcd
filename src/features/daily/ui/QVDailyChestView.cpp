/*
 * Runs the daily chest's plinth. Start attaches the countdown bar and, while the dragon power is
 * still missing, creates a separate unlock bar. Update then polls QVDailyChestsManager, switches
 * the chest, flames and rays on each tick, and refreshes the bars about once a second. Both paths
 * share _nextMeterUpdateTime, the deadline before which the bars are left alone; a ready chest
 * pushes it out indefinitely, and a change in readiness resets it.
 */
#include "features/daily/ui/QVDailyChestView.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Timer.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/daily/QVDailyChestsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Collider2D.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIButton.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  // Update calls this on each tick, so SetActive is called only on a real change.
  if (platform::GameObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

platform::Handle<platform::GameObject> Part(platform::GameObject& parent, const char* name, bool active) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  child->SetActive(active);
  return child;
}

}  // namespace

// Only a negative time means ready; exactly 0 still shows a countdown. For chest 4 the result is
// the translated collect text followed by " (#4)".
std::string QVDailyChestView::MeterLabel(double secondsUntilReady, int nextChestNumber) {
  if (secondsUntilReady < 0) {
    std::string label = ReplaceAll("{0} (#{1})", "{0}", ScriptLocalization::Get("Script/Chest_Room_Collect"));
    return ReplaceAll(std::move(label), "{1}", std::to_string(nextChestNumber));
  }
  return ReplaceAll(ScriptLocalization::Get("Script/Event_Camp_Side_Button_Before"), "{0}",
                    Timer::GetDisplayString(secondsUntilReady, LeadingZeros::No, 3, ZeroValues::Keep));
}

void QVDailyChestView::Start() {
  auto* drawn = gameObject().GetComponent<DrawnObject>();
  // The bars need the drawn object, so without one neither is created and Update only switches the
  // parts.
  if (drawn == nullptr) return;
  meter = drawn->AttachProgressBar(kCountdownMeter, false, kMeterOffset, Chest.Get());
  // The bar follows the object it was placed relative to, which carries its meter.
  platform::GameObject& follow = Chest.Get() ? *Chest.Get() : drawn->Root();
  // Stays empty if the followed object has no meter or bar; Update and UpdateCountdownMeter both
  // allow for that.
  if (const auto* attached = follow.GetComponent<Component_ProgressMeter>(); attached && attached->ProgressBar())
    progressMeterRider = attached->ProgressBar()->GetComponent<Component_ProgressMeterRider>();
  // A camp that already has the dragon power never gets an unlock bar, so its handle stays empty.
  if (QVDailyChestsManager::IsUnlockedByDP()) return;
  Board* board = drawn->Context().Registries().board.Get();
  if (board == nullptr || !engine().HasTemplate(kUnlockMeter)) return;
  platform::GameObject* unlock = engine().InstantiateTemplate(kUnlockMeter, &board->InWorldUIRoot().transform());
  if (unlock == nullptr) return;
  unlock->transform().SetLocalScale(Component_ProgressMeter::k_NGUItoWorldProgressMeterScale);
  const platform::Vector3 at = gameObject().transform().position();
  unlock->transform().SetPosition({at.x, at.y, 0.0f});
  auto* bar = unlock->GetComponentInChildren<Component_NGUI_DragonPowerUnlockMeter>(platform::IncludeInactive::Yes);
  if (bar == nullptr) {
    // A plain in-world bar: the meter drives its slider and label.
    bar = unlock->AddComponent<Component_NGUI_DragonPowerUnlockMeter>();
    bar->_uiSlider = unlock->GetComponentInChildren<platform::UISlider>(platform::IncludeInactive::Yes);
    bar->_uiLabel = unlock->GetComponentInChildren<platform::UILabel>(platform::IncludeInactive::Yes);
  }
  _dpUnlockProgressBar = bar;
  // Set after the slider and label are in place, for a bar added here as well as for one from the
  // template.
  bar->SetData(QVDailyChestsManager::DragonPowerThreshold());
  // Starts hidden; the first Update shows it if the power is still missing.
  unlock->SetActive(false);
}

void QVDailyChestView::Update() {
  const bool ready = QVDailyChestsManager::IsDailyChestUnlocked();
  const bool unlocked = QVDailyChestsManager::IsUnlockedByDP();
  SetShown(Chest, ready);
  // Large flames need both a ready chest and the dragon power, whereas the rays need the power
  // alone. Small flames are the exact opposite of the large ones, so one pair is shown at a time.
  const bool large = ready && unlocked;
  SetShown(LeftFlameLarge, large);
  SetShown(RightFlameLarge, large);
  SetShown(SkyRays, unlocked);
  SetShown(LeftFlameSmall, !large);
  SetShown(RightFlameSmall, !large);
  // Clearing the deadline refreshes the bars in this same tick. It is also what ends the
  // indefinite hold after a ready chest has been taken.
  if (ready != _wasUnlocked) {
    _wasUnlocked = ready;
    _nextMeterUpdateTime = 0.0f;
  }
  Component_NGUI_DragonPowerUnlockMeter* unlockMeter = _dpUnlockProgressBar.Get();
  if (unlockMeter && !unlocked) unlockMeter->UpdateDisplay();  // hidden once unlocked
  const float now = static_cast<float>(engine().clock().time());
  if (now < _nextMeterUpdateTime) return;
  // Set before UpdateCountdownMeter, which may replace it with the indefinite hold; setting it
  // afterwards would undo that hold.
  _nextMeterUpdateTime = now + 1.0f;
  Component_ProgressMeterRider* rider = progressMeterRider.Get();
  if (unlocked) {
    if (unlockMeter) unlockMeter->gameObject().SetActive(false);
    if (rider) rider->gameObject().SetActive(true);
    UpdateCountdownMeter();
  } else {
    if (unlockMeter) unlockMeter->gameObject().SetActive(true);
    if (rider) rider->gameObject().SetActive(false);
  }
}

void QVDailyChestView::UpdateCountdownMeter() {
  const double seconds = DateTimeUtils::ToSeconds(QVDailyChestsManager::GetTimeUntilDailyChestUnlocked());
  // The bar's value stops at 0, but the seconds keep their sign because the label and the hold
  // below read a negative time as ready.
  const float value = static_cast<float>(std::max(0.0, QVDailyChestsManager::GetFractionOfTimeLeft()));
  // Skips changes too small to matter, so the meter isn't set again for an unchanged value.
  if (meter && std::fabs(meter->Value() - value) > 1e-6f) meter->SetValue(value);
  Component_ProgressMeterRider* rider = progressMeterRider.Get();
  if (!rider) return;
  if (platform::UILabel* label = rider->OptionalLabel_1.Get())
    label->SetText(MeterLabel(seconds, QVDailyChestsManager::GetTotalChestsCollected() + 1));
  // A ready chest's label holds until the chest is taken.
  if (seconds < 0) _nextMeterUpdateTime = std::numeric_limits<float>::max();
}

void QVDailyChestView::RegisterTemplate(platform::Engine& engine) {
  // Makes repeated calls harmless: the first registration stays.
  if (engine.HasTemplate(kPrefabName)) return;
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& go) {
    auto* drawn = go.AddComponent<DrawnObject>();
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(kPrefabName); definition && *definition)
      drawn->SetDefinition(*definition);
    go.AddComponent<platform::BoxCollider2D>();
    auto* view = go.AddComponent<QVDailyChestView>();
    // The parts start as Update would show them for a chest that is neither ready nor unlocked:
    // small flames on, the rest off.
    view->Chest = Part(go, "Chest", false);
    view->Chest.Get()->transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    view->LeftFlameLarge = Part(go, "LeftFlameLarge", false);
    view->RightFlameLarge = Part(go, "RightFlameLarge", false);
    view->LeftFlameSmall = Part(go, "LeftFlameSmall", true);
    view->RightFlameSmall = Part(go, "RightFlameSmall", true);
    view->SkyRays = Part(go, "SkyRays", false);
  });
}

}  // namespace ashvale
