/*
 * Turns the cloud-save manager's flags into one display state per frame and shows it on two HUD
 * widgets: the button switches containers on and off, the indicator writes a translated text. Both
 * Update methods ask their Manager source for the pointer again each time and hand it to a static
 * GetState, which accepts null and only reads. The two GetState methods weigh the flags
 * differently, so the widgets can disagree about the same manager. The indicator's texts come from
 * a table that Start fills.
 */
#include "backend/cloud/CloudSaveHud.h"

#include "backend/cloud/QVCloudSaveManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// A term without a translation is shown as the term itself, so the label is not left blank.
std::string Localized(const std::string& term) {
  return ScriptLocalization::Has(term) ? ScriptLocalization::Get(term) : term;
}

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* found = object.Get()) found->SetActive(shown);
}

void SetShownIfChanged(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* found = object.Get(); found && found->activeSelf() != shown) found->SetActive(shown);
}

}  // namespace

using ButtonState = HUD_Button_CloudSettings::eCloudSaveDisplayState;
using IndicatorState = HUD_CloudIndicator::CloudSaveDisplayState;

ButtonState HUD_Button_CloudSettings::GetState(const QVCloudSaveManager* manager) {
  if (!manager) return ButtonState::Disconnected;
  // Busy is tested before any failure, so a running retry shows the spinner even when the last
  // sync failed.
  if (manager->IsBusy()) return ButtonState::Saving;
  if (manager->DidBuildStorage()) {
    if (!manager->IsActive()) return ButtonState::Disconnected;
    // Storage that is active but not ready counts as a failure, even if no sync has failed yet.
    return manager->IsReady() && !manager->didLastSyncFail() ? ButtonState::Connected : ButtonState::SavingFailed;
  }
  if (manager->IsActive()) return ButtonState::Saving;  // a relink is pending
  return manager->didLastSyncFail() ? ButtonState::SavingFailed : ButtonState::Disconnected;
}

void HUD_Button_CloudSettings::Update() {
  const ButtonState state = GetState(Manager ? Manager() : nullptr);
  SetShown(Container_Connected, state == ButtonState::Connected);
  SetShown(Container_Disconnected, state == ButtonState::Disconnected);
  SetShownIfChanged(Container_Spinner, state == ButtonState::Saving);
  SetShownIfChanged(Container_SyncFailed, state == ButtonState::SavingFailed);
}

IndicatorState HUD_CloudIndicator::GetState(const QVCloudSaveManager* manager) {
  if (!manager || !manager->IsActive()) return IndicatorState::Disconnected;
  // Failures outrank work here: with one failure and a busy manager this gives SavingFailed, while
  // the button gives Saving.
  if (manager->GetFailedCount() >= 1) return IndicatorState::SavingFailed;
  return manager->IsBusy() ? IndicatorState::Saving : IndicatorState::Connected;
}

void HUD_CloudIndicator::Start() {
  SetShown(Container_Connected, false);
  SetShown(Container_Uploading, false);
  SetShown(Container_SyncFailed, false);
  _stateIcons = {{IndicatorState::Connected, Container_Connected},
                 {IndicatorState::Saving, Container_Uploading},
                 {IndicatorState::SavingFailed, Container_SyncFailed}};
  _stateLabels = {{IndicatorState::Connected, Localized("Script/Cloudsave_Status_OK")},
                  {IndicatorState::Saving, Localized("Script/Cloudsave_Status_Uploading")},
                  {IndicatorState::SavingFailed, Localized("Script/Cloudsave_Status_Fail")}};
}

void HUD_CloudIndicator::Update() {
  platform::UILabel* label = Label_State.Get();
  if (!label) return;
  // Disconnected has no entry in the table, so the lookup misses and the label is emptied.
  const auto found = _stateLabels.find(GetState(Manager ? Manager() : nullptr));
  label->SetText(found == _stateLabels.end() ? std::string() : found->second);
}

}  // namespace ashvale
