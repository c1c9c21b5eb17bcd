/*
 * Runs the two fog-unlocked dialogs from their set-up to the dismissing tap. Each dialog fills in
 * its own pieces from its definition and then calls StartEntry, which stores the finish callback
 * and starts a delayed routine. The routine plays the entry state, whose behaviour reports back
 * through OnEntryAnimationStarted; from that moment the tap delay is measured. An accepted tap
 * hides the dialog and runs the callback. The templates share one frame and differ in the children
 * they add.
 */
#include "features/arcadia/ModalArcadiaFogUnlocked.h"

#include <utility>

#include "features/arcadia/ArcadiaUtils.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Tells the dialog that its "Entry" state was entered.
class EntryStarted final : public platform::StateMachineBehaviour {
 public:
  explicit EntryStarted(platform::Handle<ArcadiaFogUnlockedDialog> dialog) : m_dialog(std::move(dialog)) {}
  // The dialog is reached through a handle that is checked on each call, since the animator may
  // enter the state when the dialog is already gone.
  void OnStateEnter(platform::Animator&, const platform::AnimatorStateInfo&) override {
    if (ArcadiaFogUnlockedDialog* dialog = m_dialog.Get()) dialog->OnEntryAnimationStarted();
  }
  std::unique_ptr<platform::StateMachineBehaviour> Clone() const override {
    // The copy keeps the same handle and so reports to the same dialog.
    return std::make_unique<EntryStarted>(m_dialog);
  }

 private:
  platform::Handle<ArcadiaFogUnlockedDialog> m_dialog;
};

std::string ReplaceFirstPlaceholder(std::string text, const std::string& with) {
  // Replaces the three characters of the first "{0}" only: "Found {0}!" with "Orb" becomes "Found
  // Orb!". A text without the placeholder comes back unchanged.
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, with);
  return text;
}

}  // namespace

double ArcadiaFogUnlockedDialog::Now() const {
  return gameObject().engine().clock().realtimeSinceStartup();
}

void ArcadiaFogUnlockedDialog::StartEntry(std::function<void()> finishCallback) {
  _callback = std::move(finishCallback);
  // Cleared so that a dialog set up again ignores taps until its new entry has started.
  _entryStarted = false;
  // A routine still waiting from an earlier set-up would otherwise start the entry too soon.
  if (m_entry) StopRoutine(m_entry);
  m_entry = StartRoutine(PlayEntryLater());
}

platform::Routine ArcadiaFogUnlockedDialog::PlayEntryLater() {
  co_await platform::WaitForSeconds{k_entryDelay};
  // The wait is over, so the handle is cleared before the entry starts; OnDisable and StartEntry
  // then have no routine to stop.
  m_entry = {};
  // Without the animation the entry starts here.
  if (platform::Animator* animator = unlockAnimator.Get())
    animator->Play(k_entryState);
  else
    OnEntryAnimationStarted();
}

void ArcadiaFogUnlockedDialog::OnEntryAnimationStarted() {
  _enterAnimationStartTime = static_cast<float>(Now());
  _entryStarted = true;
}

void ArcadiaFogUnlockedDialog::OnPointerClick(platform::PointerEventData&) {
  // Taps before the entry has started count as early too.
  if (!_entryStarted || Now() - _enterAnimationStartTime <= EnterAnimationDuration) return;
  // The callback is taken first: hiding may end the dialog.
  std::function<void()> callback = std::move(_callback);
  _callback = nullptr;
  Hide();
  if (callback) callback();
}

void ArcadiaFogUnlockedDialog::OnDisable() {
  // Stops an entry that is still waiting. The finish callback is not run from here: it belongs to
  // the tap alone.
  if (m_entry) StopRoutine(m_entry);
  m_entry = {};
}

void ModalArcaneFogUnlocked::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto arcane = std::dynamic_pointer_cast<ModalArcaneFogUnlockedDefinition>(definition);
  if (!arcane) {
    platform::EngineLog::LogError("Arcadia: the arcane fog dialog was opened with another dialog's definition");
    // Leaves before StartEntry, so with a wrong definition no entry is scheduled and no finish
    // callback is stored.
    Hide();
    return;
  }
  if (platform::TextLabel* text = LevelText.Get()) text->SetText(std::to_string(arcane->Level));
  StartEntry(arcane->FinishCallback);
}

void ModalRelicFogUnlocked::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto relic = std::dynamic_pointer_cast<ModalRelicFogUnlockedDefinition>(definition);
  if (!relic) {
    platform::EngineLog::LogError("Arcadia: the relic fog dialog was opened with another dialog's definition");
    Hide();
    return;
  }
  if (platform::Image* image = relicImage.Get()) ArcadiaUtils::SetImageOfPrefab(*image, relic->RelicPrefabName);
  // The relic's name goes into the localised sentence, which lets each language place it where it
  // needs to.
  if (platform::TextLabel* text = descriptionText.Get())
    text->SetText(ReplaceFirstPlaceholder(ScriptLocalization::Get(k_descriptionTerm), relic->Name));
  StartEntry(relic->FinishCallback);
}

// --- Templates

namespace {

using template_pieces::EngineChild;

// The dialog's full-screen tap area and its unlock animation: "Idle" until "Entry" is played.
template <class Dialog>
Dialog& FogUnlockedFrame(platform::GameObject& root) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
  root.AddComponent<platform::Image>();
  // Added before the animator, because the entry state's behaviour needs a handle to the dialog.
  auto* dialog = root.AddComponent<Dialog>();
  platform::GameObject& animated = EngineChild(root, "UnlockAnimation", 0.0f, 0.0f, 800.0f, 800.0f);
  auto* animator = animated.AddComponent<platform::Animator>();
  animator->AddState("Idle");
  animator->AddState(ArcadiaFogUnlockedDialog::k_entryState, 1.0f);
  animator->AddStateBehaviour<EntryStarted>(ArcadiaFogUnlockedDialog::k_entryState,
                                            platform::Handle<ArcadiaFogUnlockedDialog>(dialog));
  dialog->unlockAnimator = animator;
  return *dialog;
}

}  // namespace

// Each template is checked separately, so one that is already registered does not keep the other
// from being added.
void RegisterArcadiaFogUnlockedTemplates(platform::Engine& engine) {
  if (!engine.HasTemplate(ModalArcaneFogUnlockedDefinition::k_template))
    engine.RegisterTemplate(ModalArcaneFogUnlockedDefinition::k_template, [](platform::GameObject& root) {
      auto& dialog = FogUnlockedFrame<ModalArcaneFogUnlocked>(root);
      // The handle is used unchecked because FogUnlockedFrame has just set it. The text becomes a
      // child of the animated object and so moves with the animation.
      platform::GameObject& animated = dialog.unlockAnimator.Get()->gameObject();
      dialog.LevelText = EngineChild(animated, "LevelText", 0.0f, 0.0f, 300.0f, 120.0f).AddComponent<platform::TextLabel>();
    });
  if (!engine.HasTemplate(ModalRelicFogUnlockedDefinition::k_template))
    engine.RegisterTemplate(ModalRelicFogUnlockedDefinition::k_template, [](platform::GameObject& root) {
      auto& dialog = FogUnlockedFrame<ModalRelicFogUnlocked>(root);
      platform::GameObject& animated = dialog.unlockAnimator.Get()->gameObject();
      dialog.relicImage = EngineChild(animated, "RelicImage", 0.0f, 120.0f, 300.0f, 300.0f).AddComponent<platform::Image>();
      dialog.descriptionText =
          EngineChild(animated, "DescriptionText", 0.0f, -200.0f, 700.0f, 120.0f).AddComponent<platform::TextLabel>();
    });
}

}  // namespace ashvale
