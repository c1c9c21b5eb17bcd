/*
 * Registers the template that builds the settings dialog in code: a backdrop, a window, a content
 * panel of rows and a done button. The helpers at the top make a row sprite and hang a toggle or a
 * button on it, and the builder function calls them one after another on the root it is given. It
 * adds the Modal_Settings component before any row, because the listeners bind to that pointer and
 * its fields are filled with the widgets as they are made.
 */
#include "ui/settings/Modal_Settings.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/effects/FloatingTextManager.h"
#include "ui/settings/QVIdClipboardCopier.h"
#include "ui/settings/SettingsTemplatePieces.h"

namespace ashvale {
namespace {

using settings_pieces::Listener;
using settings_pieces::ToolkitButton;
using settings_pieces::ToolkitChild;
using settings_pieces::ToolkitLabel;
using settings_pieces::ToolkitToggle;
using settings_pieces::TurnOnPress;

// The root panel takes 100 and the content panel 101. Panel depth is compared before widget depth,
// so the rows draw over the backdrop and the window although their own depths are just as small.
constexpr int kPanelDepth = 100;
// Row sprites sit at 2 and their controls at kRowDepth + 1, which is 3, so a control is drawn in
// front of its row.
constexpr int kRowDepth = 2;
constexpr int kRowWidth = 900;
constexpr int kRowHeight = 70;
constexpr int kIdsRowHeight = 300;
// Measured from the row's middle: half of the 900 wide row is 450, so a control at 300 has its
// centre 150 units inside the right edge.
constexpr float kControlX = 300.0f;

// The handler is fixed at compile time and just the dialog pointer is passed at run time, so the
// component has to exist before the first row is made.
template <auto Handler>
Listener On(Modal_Settings* dialog) {
  return Listener::Bind<Handler>(dialog);
}

// A row of the content panel: a widget of the row's size; its controls are its children.
platform::GameObject& Row(platform::GameObject& content, const char* name, int height = kRowHeight) {
  // Every row is created at the content panel's origin, so its place in the list does not come
  // from these coordinates.
  platform::GameObject& row = ToolkitChild(content, name, 0.0f, 0.0f);
  auto* sprite = row.AddComponent<platform::UISprite>();
  sprite->SetSpriteName("Settings_Row");
  sprite->SetDepth(kRowDepth);
  sprite->SetDimensions(kRowWidth, height);
  return row;
}

// Returns the toggle for the dialog's field. The row object itself is handed out through rowObject
// for callers that need the whole row as a container; null means the caller does not want it.
ToggleButton* ToggleRow(platform::GameObject& content, const char* row, const char* toggle, TurnOnPress turn,
                        Listener onToggled, platform::GameObject** rowObject = nullptr) {
  platform::GameObject& object = Row(content, row);
  if (rowObject) *rowObject = &object;
  return ToolkitToggle(object, toggle, kControlX, 0.0f, kRowDepth + 1, turn, onToggled);
}

// Returns nothing, as the button itself is not kept. Both out parameters are optional: rowObject
// is checked here, while label goes on to ToolkitButton as it is, null included.
void ButtonRow(platform::GameObject& content, const char* row, const char* button, Listener onClick,
               platform::GameObject** rowObject = nullptr, platform::UILabel** label = nullptr) {
  platform::GameObject& object = Row(content, row);
  if (rowObject) *rowObject = &object;
  ToolkitButton(object, button, kControlX, 0.0f, kRowDepth + 1, onClick, label);
}

}  // namespace

void Modal_Settings::RegisterTemplates(platform::Engine& engine) {
  // The id copier's floating text.
  FloatingTextManager::RegisterTemplatesFor(engine);
  // The child-mode and redeem-code screens stand as plain dialogs until they are in the build.
  for (const char* standIn : {kChildModeDialog, kRedeemCodeDialog})
    if (!engine.HasTemplate(standIn)) NGUI_GenericPopupDialog::RegisterTemplate(engine, standIn);
  // Comes after the other registrations, so those are still made when the settings template
  // already exists.
  if (engine.HasTemplate(kPrefabName)) return;
  // Captures nothing, so each root gets its own tree, with its listeners bound to the dialog on
  // that same root.
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kPanelDepth);
    auto* dialog = root.AddComponent<Modal_Settings>();
    // A backdrop over the whole screen takes every tap outside the window.
    auto* backdrop = platform::UIToolkit::AddWidget<platform::UISprite>(root, 0);
    backdrop->gameObject().SetName("Backdrop");
    backdrop->SetSpriteName("Dialog_Backdrop");
    backdrop->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    backdrop->SetAnchor(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    // The backdrop gets a collider but no button or listener, so a tap outside the window is
    // swallowed here and does not close the dialog.
    platform::UIToolkit::AddWidgetCollider(backdrop->gameObject());
    auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, 1);
    window->gameObject().SetName("Window");
    window->SetSpriteName("Dialog_Frame");
    window->SetDimensions(960, 1700);

    platform::GameObject& contentObject = ToolkitChild(root, "m_ContentPanel", 0.0f, 0.0f);
    auto* content = contentObject.AddComponent<platform::UIPanel>();
    content->SetDepth(kPanelDepth + 1);
    // Against the 960 by 1700 window this leaves 20 units at each side and 100 above and below.
    // The rows, 900 wide, fit with 10 to spare on both sides, and the done button at y 880 lies
    // above the view's upper edge at 750.
    content->SetViewSize({920.0f, 1500.0f});
    dialog->m_ContentPanel = content;

    dialog->m_soundToggle =
        ToggleRow(contentObject, "SoundRow", "SoundToggle", TurnOnPress::Yes, On<&Modal_Settings::Event_SoundToggled>(dialog));
    dialog->m_musicToggle =
        ToggleRow(contentObject, "MusicRow", "MusicToggle", TurnOnPress::Yes, On<&Modal_Settings::Event_MusicToggled>(dialog));
    // Shared by the rows below that are kept as containers. Each call given &row overwrites it, so
    // it must be copied to the dialog's field before the next such call.
    platform::GameObject* row = nullptr;
    // The data, notifications, child-mode and battery rows pass TurnOnPress::No and the other
    // toggles Yes, so a row copied from its neighbour needs this value chosen anew.
    dialog->m_dataToggle = ToggleRow(contentObject, "DataRow", "DataToggle", TurnOnPress::No,
                                     On<&Modal_Settings::Event_DataButtonPressed>(dialog), &row);
    dialog->dataToggleContainer = row;
    dialog->m_notificationsToggle = ToggleRow(contentObject, "NotificationsRow", "NotificationsToggle", TurnOnPress::No,
                                              On<&Modal_Settings::Event_NotificationsTogglePressed>(dialog), &row);
    dialog->notificationsToggleContainer = row;
    dialog->m_tutorialToggle = ToggleRow(contentObject, "TutorialRow", "TutorialToggle", TurnOnPress::Yes,
                                         On<&Modal_Settings::Event_TutorialToggled>(dialog));
    // The field and the handler speak of no-purchase mode, while the objects in the tree are named
    // ChildModeRow and ChildModeToggle.
    dialog->m_noPurchaseModeToggle = ToggleRow(contentObject, "ChildModeRow", "ChildModeToggle", TurnOnPress::No,
                                               On<&Modal_Settings::Event_NoPurchaseModeToggled>(dialog));
    dialog->m_tapConfirmToggle = ToggleRow(contentObject, "TapConfirmRow", "TapConfirmToggle", TurnOnPress::Yes,
                                           On<&Modal_Settings::Event_TapConfirmToggled>(dialog));
    dialog->m_campMergeRequiresOverlapToggle =
        ToggleRow(contentObject, "CampMergeOverlapRow", "CampMergeOverlapToggle", TurnOnPress::Yes,
                  On<&Modal_Settings::Event_CampMergeOverlapToggled>(dialog));
    dialog->m_campAllowChainReactionsToggle =
        ToggleRow(contentObject, "CampChainReactionsRow", "CampAllowChainReactionsToggle", TurnOnPress::Yes,
                  On<&Modal_Settings::Event_CampAllowChainReactionsToggled>(dialog));
    dialog->m_preferMerge5 = ToggleRow(contentObject, "PreferMerge5Row", "PreferMerge5Toggle", TurnOnPress::Yes,
                                       On<&Modal_Settings::Event_PreferMerge5Toggled>(dialog));
    dialog->m_dragonHouseMergeRequiresOverlapToggle =
        ToggleRow(contentObject, "DragonHouseRow", "DragonHouseMergeOverlapToggle", TurnOnPress::Yes,
                  On<&Modal_Settings::Event_DragonHomeMergeOverlapToggled>(dialog), &row);
    dialog->dragonHouseConfigsContainer = row;
    // A toggle like the others, in spite of its object's name BatteryButton.
    dialog->m_batteryMode = ToggleRow(contentObject, "BatteryRow", "BatteryButton", TurnOnPress::No,
                                      On<&Modal_Settings::Event_BatterySettingsTapped>(dialog));
    // Filled by ButtonRow with the button's label, which the dialog keeps so that the text can be
    // changed later.
    platform::UILabel* language = nullptr;
    ButtonRow(contentObject, "LanguageRow", "LanguageButton", On<&Modal_Settings::Event_LanguageTapped>(dialog), nullptr,
              &language);
    dialog->m_languageButtonLabel = language;
    ButtonRow(contentObject, "ResetTutorialRow", "ResetTutorialButton",
              On<&Modal_Settings::Event_ResetTutorialTapped>(dialog));
    ButtonRow(contentObject, "ContactUsRow", "ContactUsButton", On<&Modal_Settings::Event_ContactUsTapped>(dialog));
    ButtonRow(contentObject, "EmailDeveloperRow", "EmailDeveloperButton",
              On<&Modal_Settings::Event_EmailDeveloperTapped>(dialog));
    ButtonRow(contentObject, "HintsRow", "OpenHintsButton", On<&Modal_Settings::Event_OpenHintsPageTapped>(dialog));
    // Built without ButtonRow because it holds two buttons, mirrored at -300 and 300. Both hang on
    // one row, so PrivacyPolicyContainer covers them together.
    platform::GameObject& privacy = Row(contentObject, "PrivacyPolicyRow");
    ToolkitButton(privacy, "PrivacyPolicyButton", -kControlX, 0.0f, kRowDepth + 1,
                  On<&Modal_Settings::OnPrivacyPolicyClick>(dialog));
    ToolkitButton(privacy, "PrivacySettingsButton", kControlX, 0.0f, kRowDepth + 1,
                  On<&Modal_Settings::OnClick_GDRPPrivacyPolicyButton>(dialog));
    dialog->PrivacyPolicyContainer = &privacy;
    ButtonRow(contentObject, "RedeemCodeRow", "RedeemCodeButton", On<&Modal_Settings::OnClick_CRMRedeemCode>(dialog));
    ButtonRow(contentObject, "EditProfileRow", "EditProfileButton", On<&Modal_Settings::OnShowEditProfileClicked>(dialog),
              &row);
    dialog->EditProfileContainer = row;
    dialog->m_RestorePurchaseContainer = &Row(contentObject, "RestorePurchaseRow");
    ButtonRow(contentObject, "LogoutRow", "LogoutButton", On<&Modal_Settings::Event_LogoutButtonPressed>(dialog), &row);
    dialog->LogoutButton = row;

    // The build and the ids; a tap copies them.
    platform::GameObject& ids = Row(contentObject, "IdsRow", kIdsRowHeight);
    // The whole 900 by 300 row is the tap target, so the collider goes on the row and not on the
    // single labels.
    platform::UIToolkit::AddWidgetCollider(ids);
    auto* copier = ids.AddComponent<QVIdClipboardCopier>();
    // Bound to the copier and not to the dialog, unlike the other listeners in this builder.
    ids.AddComponent<platform::UIButton>()->onClick().AddListener(Listener::Bind<&QVIdClipboardCopier::OnTap>(copier));
    constexpr int kLabelDepth = kRowDepth + 1;
    // The lines are 55 units apart, from 110 down to -110, which leaves 40 units to the row's
    // edges at 150 and -150.
    dialog->m_versionLabel = ToolkitLabel(ids, "VersionLabel", 0.0f, 110.0f, kLabelDepth, 800);
    dialog->m_userID = ToolkitLabel(ids, "UserIdLabel", 0.0f, 55.0f, kLabelDepth, 800);
    dialog->m_NakamaId = ToolkitLabel(ids, "NakamaIdLabel", 0.0f, 0.0f, kLabelDepth, 800);
    dialog->m_Bxid = ToolkitLabel(ids, "BxidLabel", 0.0f, -55.0f, kLabelDepth, 800);
    // The two test labels share the last line, at -200 and 200, so they do not take the 800 width
    // of the labels above.
    dialog->m_abtest_variant = ToolkitLabel(ids, "AbTestVariantLabel", -200.0f, -110.0f, kLabelDepth);
    dialog->m_abtest_key = ToolkitLabel(ids, "AbTestKeyLabel", 200.0f, -110.0f, kLabelDepth);

    // Above the content panel's rows, in the window's upper right corner.
    ToolkitButton(root, "DoneButton", 360.0f, 880.0f, 3, On<&Modal_Settings::Event_Done>(dialog));
  });
}

}  // namespace ashvale
