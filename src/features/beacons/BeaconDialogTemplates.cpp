/*
 * Registers with the engine the templates the beacon dialogs are built from. Each registration
 * pairs a name with a builder that, given a root object, sizes it, adds the dialog's component,
 * creates the child objects and stores them in the component's fields, so the dialog never has to
 * look its children up by name. RegisterBeaconDialogTemplates is the entry point; the helpers
 * above it build the shared unlock layout and the Holdout variant. Buttons are bound to member
 * functions of the component just added, which is why the component comes before its buttons.
 */
#include "features/beacons/BeaconDialogTemplates.h"

#include <string>
#include <utility>

#include "features/beacons/BeaconDialogPieces.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "features/beacons/ModalBeaconUpgradeVariant_ProgressOptions.h"
#include "features/beacons/ModalEventUpgrade.h"
#include "game/PlayedBoard.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

using namespace beacon_dialog;  // NOLINT(google-build-using-namespace): the dialogs' shared pieces

// One layout serves several dialogs that differ only in template name and description term. The
// builder captures description as a bare pointer, so the string must outlive the registration; the
// callers here pass literals.
void UnlockTemplate(platform::Engine& engine, const char* name, const char* description) {
  // A name that is already registered keeps its first builder, so calling this again changes
  // nothing.
  if (engine.HasTemplate(name)) return;
  engine.RegisterTemplate(name, [description](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 500.0f});
    auto* dialog = root.AddComponent<Modal_UnlockDPFeature>();
    // The term is localised when the builder runs, not at registration, so the text follows the
    // language in use when the dialog is built.
    dialog->DescLabel = Label(root, "DescLabel", 0.0f, 120.0f, Localise(description));
    dialog->ProgressLabel = Label(root, "ProgressLabel", 0.0f, 20.0f);
    dialog->ProgressSprite = Fill(root, "ProgressSprite", 0.0f, -40.0f);
    (void)ButtonOf<&Modal_UnlockDPFeature::OnGetDragonsClick>(root, "GetDragonsButton", 0.0f, -160.0f, dialog);
    (void)ButtonOf<&UGUI_ModalDialog::Hide>(root, "CloseBox", 320.0f, 220.0f, static_cast<UGUI_ModalDialog*>(dialog));
  });
}

// Builds the variant as a child of the dialog's root. The main content and the confirmation are
// sibling groups under the variant, so either can be hidden without the other.
void HoldoutVariant(platform::GameObject& parent, const PlayedBoard& board) {
  platform::GameObject& root = EngineChild(parent, "ModalBeaconUpgradeVariant_Holdout", 0.0f, 0.0f, 900.0f, 1200.0f);
  auto* variant = root.AddComponent<ModalBeaconUpgradeVariant_Holdout>();
  platform::GameObject& main = Group(root, "MainContainer", 0.0f, 0.0f);
  variant->MainContainer = &main;
  variant->Title = Label(main, "Title", 0.0f, 500.0f);
  // And and Or share one position, so showing both at once would draw them over each other.
  variant->And = &Group(main, "And", 0.0f, 300.0f);
  variant->Or = &Group(main, "Or", 0.0f, 300.0f);
  variant->Tasks = Modal_BeaconUpgradeTask::MakeRows(main, 400.0f, board);
  variant->RewardName = Label(main, "RewardName", 0.0f, 0.0f);
  variant->Counter = &Group(main, "Counter", 150.0f, 0.0f);
  // The value is a child of Counter, so hiding the counter hides its number as well.
  variant->CounterValue = Label(*variant->Counter.Get(), "CounterValue", 0.0f, 0.0f);
  platform::GameObject& skip = Group(main, "SkipContainer", -200.0f, -150.0f);
  variant->SkipContainer = &skip;
  variant->SkipLabel = Label(skip, "SkipLabel", 0.0f, 40.0f);
  (void)ButtonOf<&ModalBeaconUpgradeVariant_Holdout::OnSkipFree>(skip, "SkipButton", 0.0f, 0.0f, variant);
  platform::GameObject& complete = Group(main, "CompleteContainer", 200.0f, -150.0f);
  variant->CompleteContainer = &complete;
  (void)ButtonOf<&ModalBeaconUpgradeVariant_Holdout::OnComplete>(complete, "CompleteButton", 0.0f, 0.0f, variant);
  // The tutorial's arrows over the claim and upgrade buttons, hidden until the tutorial points them.
  variant->ClaimArrow = &Group(complete, "ClaimArrow", 0.0f, 80.0f);
  variant->ClaimArrow.Get()->SetActive(false);
  AddUpgradeContainer(main, -350.0f, variant);
  (void)ButtonOf<&ModalBeaconUpgradeVariant_Holdout::OnInfo>(main, "InfoButton", 380.0f, 520.0f, variant);
  platform::GameObject& confirm = Group(root, "ConfirmModal", 0.0f, 0.0f);
  variant->ConfirmModal = &confirm;
  variant->ConfirmModalText = Label(confirm, "ConfirmModalText", 0.0f, 60.0f);
  // These two buttons are kept in the variant's fields, while the results of the other ButtonOf
  // calls here are discarded.
  variant->ConfirmModalBackButton =
      ButtonOf<&ModalBeaconUpgradeVariant_Holdout::HideConfirmModal>(confirm, "BackButton", -150.0f, -60.0f, variant);
  variant->ConfirmModalConfirmButton = ButtonOf<&ModalBeaconUpgradeVariant_Holdout::HideConfirmModal>(
      confirm, "ConfirmButton", 150.0f, -60.0f, variant);
}

}  // namespace

// The board is taken by value and copied into the builder, which therefore does not depend on the
// caller's object after this function returns.
void RegisterBeaconDialogTemplates(platform::Engine& engine, PlayedBoard board) {
  RegisterEventUpgradeTemplates(engine, board);
  if (!engine.HasTemplate(BeaconUpgradeDefinition::kTemplate)) {
    engine.RegisterTemplate(BeaconUpgradeDefinition::kTemplate, [board](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({900.0f, 1200.0f});
      auto* dialog = root.AddComponent<Modal_BeaconUpgrade>();
      // Both variants are built into the same dialog; nothing here chooses between them.
      HoldoutVariant(root, board);
      ProgressOptionsVariant(root, board);
      (void)ButtonOf<&Modal_BeaconUpgrade::Hide>(root, "CloseBox", 420.0f, 580.0f, dialog);
    });
  }
  // The last argument is a localisation term, not the text shown. A further dialog of this layout
  // needs only another line here.
  UnlockTemplate(engine, "Canvas-Grinding_Event_Unlock", "Dialogs/Beacon_Grinding_Event_Unlock_Desc");
  UnlockTemplate(engine, "Canvas-Grinding_Quick_Event_Unlock", "Dialogs/Beacon_Grinding_Quick_Event_Unlock_Desc");
  UnlockTemplate(engine, "Canvas-Camp_Event_Unlock", "Dialogs/Beacon_CampChill_Event_Unlock_Desc");
  UnlockTemplate(engine, "Canvas-RoyalPass_Beacon_Unlock", "Dialogs/Beacon_Seasons_Unlock_Desc");
  UnlockTemplate(engine, "Canvas-TreasureTower_Beacon_Unlock", "Dialogs/Beacon_TreasureTower_Unlock_Desc");
  // The name follows another pattern, but this dialog has the same layout and the same
  // Modal_UnlockDPFeature component as the ones above.
  UnlockTemplate(engine, "ModalDialog_QuickBeaconRewardDescription", "Dialogs/QuickEvents_MainEvents_Desc");
  if (!engine.HasTemplate(BeaconRewardDescriptionDefinition::kTemplate)) {
    // This builder captures nothing, because the layout has no task rows and so needs no board.
    engine.RegisterTemplate(BeaconRewardDescriptionDefinition::kTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 600.0f});
      auto* dialog = root.AddComponent<Modal_BeaconRewardDescription>();
      dialog->currentBeaconLevelValue = Label(root, "currentBeaconLevelValue", -200.0f, 100.0f);
      dialog->arrow = &Group(root, "arrow", 0.0f, 100.0f);
      platform::GameObject& next = Group(root, "nextBeaconParent", 200.0f, 100.0f);
      dialog->nextBeaconParent = &next;
      // The label hangs under nextBeaconParent, so hiding that group removes the next level's
      // number with it; the arrow is a separate object and must be hidden on its own.
      dialog->nextBeaconLevelValue = Label(next, "nextBeaconLevelValue", 0.0f, 0.0f);
      (void)ButtonOf<&Modal_BeaconRewardDescription::OnConfirm>(root, "ConfirmButton", 0.0f, -200.0f, dialog);
    });
  }
  if (!engine.HasTemplate(BeaconMissionSkipConfirmDefinition::kTemplate)) {
    engine.RegisterTemplate(BeaconMissionSkipConfirmDefinition::kTemplate, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 400.0f});
      auto* dialog = root.AddComponent<Modal_BeaconMissionSkipConfirm>();
      dialog->SkipLabel = Label(root, "SkipLabel", 0.0f, 60.0f);
      (void)ButtonOf<&Modal_BeaconMissionSkipConfirm::OnSkip>(root, "SkipButton", 0.0f, -100.0f, dialog);
      (void)ButtonOf<&UGUI_ModalDialog::Hide>(root, "CloseBox", 270.0f, 170.0f, static_cast<UGUI_ModalDialog*>(dialog));
    });
  }
}

}  // namespace ashvale
