#include <memory>
#include <utility>

#include "game/effects/FloatingTextManager.h"
#include "game/settings/Modal_Settings.h"
#include "game/settings/QVIdClipboardCopier.h"
#include "game/settings/SettingsServices.h"
#include "game/settings/SettingsTemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"

namespace ashvale {
namespace {

using settings_pieces::Listener;
using settings_pieces::ToolkitButton;
using settings_pieces::ToolkitChild;
using settings_pieces::ToolkitLabel;
using settings_pieces::ToolkitToggle;
using settings_pieces::TurnOnPress;

// The dialog is laid out in the older toolkit's units: the screen shows 720 of them on its height and
// at least 350 on its width (the narrowest phone, 1440 x 2960), so the window keeps inside 330 x 640
// and clear of a notch over the top. Its settings sit two to a row, and every row the dialog can
// show (all but the restore row, which Android never shows) fits in the window below its top bar:
// 13 rows, each with the stacking's gap below it, and the ids take 13 x (30 + 8) + 76 = 570 of the
// 588 between the bar and the window's bottom.
constexpr int kPanelDepth = 100;
constexpr int kRowDepth = 2;
constexpr int kWindowWidth = 330;
constexpr int kWindowHeight = 640;
constexpr int kRowWidth = 314;
constexpr int kRowHeight = 30;
constexpr int kIdsRowHeight = 76;
constexpr int kIdsLineHeight = 12;
constexpr float kIdsLinePitch = 14.0f;
constexpr int kControlWidth = 148;
constexpr int kControlHeight = 26;
// A switch's name and its on/off text share its width.
constexpr int kStateWidth = 36;
constexpr int kNameWidth = kControlWidth - 12 - kStateWidth - 4;
constexpr float kLeftCell = -78.0f;
constexpr float kRightCell = 78.0f;
// The rows begin below the window's top bar, which holds the Done button; the first row's top lies
// 8 above the content panel's origin.
constexpr float kTopBar = 52.0f;
constexpr float kContentTop = kWindowHeight * 0.5f - kTopBar;

template <auto Handler>
Listener On(Modal_Settings* dialog) {
  return Listener::Bind<Handler>(dialog);
}

// A row of the content panel: a widget of the row's size; its controls are its children.
platform::GameObject& Row(platform::GameObject& content, const char* name, int height = kRowHeight) {
  platform::GameObject& row = ToolkitChild(content, name, 0.0f, 0.0f);
  auto* sprite = row.AddComponent<platform::UISprite>();
  sprite->SetSpriteName("Settings_Row");
  sprite->SetDepth(kRowDepth);
  sprite->SetDimensions(kRowWidth, height);
  return row;
}

// A control's size and its label's.
template <class Control>
Control* Sized(Control* control, platform::UILabel* label = nullptr) {
  platform::GameObject& object = control->gameObject();
  object.template GetComponent<platform::UISprite>()->SetDimensions(kControlWidth, kControlHeight);
  if (!label) {
    platform::Transform* found = object.transform().Find("Label");
    label = found ? found->gameObject().template GetComponent<platform::UILabel>() : nullptr;
  }
  if (label) label->SetDimensions(kControlWidth - 12, kControlHeight - 8);
  return control;
}

// A switch: its setting's name (of the term given) on the left, its on/off text on the right.
ToggleButton* Toggle(Modal_Settings* dialog, platform::GameObject& row, const char* toggle, float x, const char* term,
                     TurnOnPress turn, Listener onToggled) {
  ToggleButton* made = Sized(ToolkitToggle(row, toggle, x, 0.0f, kRowDepth + 1, turn, onToggled));
  platform::GameObject& object = made->gameObject();
  if (platform::Transform* state = object.transform().Find("Label")) {
    state->SetLocalPosition({kControlWidth * 0.5f - 6.0f - kStateWidth * 0.5f, 0.0f, 0.0f});
    state->gameObject().GetComponent<platform::UILabel>()->SetDimensions(kStateWidth, kControlHeight - 8);
  }
  platform::UILabel* name =
      ToolkitLabel(object, "Name", -kControlWidth * 0.5f + 6.0f + kNameWidth * 0.5f, 0.0f, kRowDepth + 2, kNameWidth);
  name->SetHeight(kControlHeight - 8);
  dialog->m_termLabels.push_back({name, term});
  return made;
}

// A button with the text of its term; no term for a label the dialog fills itself.
platform::UIButton* Button(Modal_Settings* dialog, platform::GameObject& row, const char* button, float x,
                           const char* term, Listener onClick, platform::UILabel** label = nullptr) {
  platform::UILabel* text = nullptr;
  platform::UIButton* made = Sized(ToolkitButton(row, button, x, 0.0f, kRowDepth + 1, onClick, &text), text);
  if (term) dialog->m_termLabels.push_back({text, term});
  if (label) *label = text;
  return made;
}

}  // namespace

void Modal_Settings::RegisterTemplates(platform::Engine& engine, std::shared_ptr<const SettingsServices> services) {
  RegisterOpenedScreenTemplates(engine);
  RegisterDialogTemplate(engine, std::move(services));
}

void Modal_Settings::RegisterOpenedScreenTemplates(platform::Engine& engine) {
  // The id copier's floating text.
  FloatingTextManager::RegisterTemplatesFor(engine);
  // The redeem-code screen is the CRM redeems' own; the no-purchase mode dialogs are registered by
  // the game root with its services.
}

void Modal_Settings::RegisterDialogTemplate(platform::Engine& engine,
                                            std::shared_ptr<const SettingsServices> services) {
  // A later registration (the next game root's) replaces the template, so a dialog is made with
  // the services of the root that is running.
  engine.RegisterTemplate(kPrefabName, [services = std::move(services)](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kPanelDepth);
    auto* dialog = root.AddComponent<Modal_Settings>();
    dialog->m_services = services;
    // A backdrop over the whole screen takes every tap outside the window.
    auto* backdrop = platform::UIToolkit::AddWidget<platform::UISprite>(root, 0);
    backdrop->gameObject().SetName("Backdrop");
    backdrop->SetSpriteName("Dialog_Backdrop");
    backdrop->SetColor({0.0f, 0.0f, 0.0f, 0.6f});
    backdrop->SetAnchor(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    platform::UIToolkit::AddWidgetCollider(backdrop->gameObject());
    auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, 1);
    window->gameObject().SetName("Window");
    window->SetSpriteName("Dialog_Frame");
    window->SetDimensions(kWindowWidth, kWindowHeight);

    platform::GameObject& contentObject = ToolkitChild(root, "m_ContentPanel", 0.0f, kContentTop - 8.0f);
    auto* content = contentObject.AddComponent<platform::UIPanel>();
    content->SetDepth(kPanelDepth + 1);
    content->SetViewSize({static_cast<float>(kRowWidth), kContentTop + kWindowHeight * 0.5f});
    dialog->m_ContentPanel = content;

    platform::GameObject& sound = Row(contentObject, "SoundRow");
    dialog->m_soundToggle = Toggle(dialog, sound, "SoundToggle", kLeftCell, "Script/Settings_Sound", TurnOnPress::Yes,
                                   On<&Modal_Settings::Event_SoundToggled>(dialog));
    dialog->m_musicToggle = Toggle(dialog, sound, "MusicToggle", kRightCell, "Script/Settings_Music", TurnOnPress::Yes,
                                   On<&Modal_Settings::Event_MusicToggled>(dialog));
    platform::GameObject& sharing = Row(contentObject, "DataRow");
    dialog->m_dataToggle = Toggle(dialog, sharing, "DataToggle", kLeftCell, "Script/Label_Metrics", TurnOnPress::No,
                                  On<&Modal_Settings::Event_DataButtonPressed>(dialog));
    dialog->dataToggleContainer = &dialog->m_dataToggle.Get()->gameObject();
    dialog->m_noPurchaseModeToggle =
        Toggle(dialog, sharing, "ChildModeToggle", kRightCell, "Script/Settings_ActivatePurchases", TurnOnPress::No,
               On<&Modal_Settings::Event_NoPurchaseModeToggled>(dialog));
    // The notifications switch has a row of its own, shown only while the feature is on.
    platform::GameObject& notifications = Row(contentObject, "NotificationsRow");
    dialog->m_notificationsToggle =
        Toggle(dialog, notifications, "NotificationsToggle", kLeftCell, "Script/Settings_Notifications",
               TurnOnPress::No, On<&Modal_Settings::Event_NotificationsTogglePressed>(dialog));
    dialog->notificationsToggleContainer = &notifications;
    platform::GameObject& tutorial = Row(contentObject, "TutorialRow");
    dialog->m_tutorialToggle = Toggle(dialog, tutorial, "TutorialToggle", kLeftCell, "Script/Settings_Tutorial",
                                      TurnOnPress::Yes, On<&Modal_Settings::Event_TutorialToggled>(dialog));
    dialog->m_tapConfirmToggle = Toggle(dialog, tutorial, "TapConfirmToggle", kRightCell, "Script/Settings_TapConfirm",
                                        TurnOnPress::Yes, On<&Modal_Settings::Event_TapConfirmToggled>(dialog));
    platform::GameObject& campMerge = Row(contentObject, "CampMergeRow");
    dialog->m_campMergeRequiresOverlapToggle =
        Toggle(dialog, campMerge, "CampMergeOverlapToggle", kLeftCell, "Script/Settings_CampMergeOverlap",
               TurnOnPress::Yes, On<&Modal_Settings::Event_CampMergeOverlapToggled>(dialog));
    dialog->m_campAllowChainReactionsToggle =
        Toggle(dialog, campMerge, "CampAllowChainReactionsToggle", kRightCell, "Script/Settings_CampChainReactions",
               TurnOnPress::Yes, On<&Modal_Settings::Event_CampAllowChainReactionsToggled>(dialog));
    platform::GameObject& merge5 = Row(contentObject, "PreferMerge5Row");
    dialog->m_preferMerge5 = Toggle(dialog, merge5, "PreferMerge5Toggle", kLeftCell, "Script/Settings_PreferMerge5",
                                    TurnOnPress::Yes, On<&Modal_Settings::Event_PreferMerge5Toggled>(dialog));
    dialog->m_dragonHouseMergeRequiresOverlapToggle =
        Toggle(dialog, merge5, "DragonHouseMergeOverlapToggle", kRightCell, "Script/Settings_DragonHouseMergeOverlap",
               TurnOnPress::Yes, On<&Modal_Settings::Event_DragonHomeMergeOverlapToggled>(dialog));
    dialog->dragonHouseConfigsContainer = &dialog->m_dragonHouseMergeRequiresOverlapToggle.Get()->gameObject();
    platform::GameObject& battery = Row(contentObject, "BatteryRow");
    dialog->m_batteryMode = Toggle(dialog, battery, "BatteryButton", kLeftCell, "Script/Settings_Closed",
                                   TurnOnPress::No, On<&Modal_Settings::Event_BatterySettingsTapped>(dialog));
    platform::UILabel* language = nullptr;
    Button(dialog, battery, "LanguageButton", kRightCell, nullptr, On<&Modal_Settings::Event_LanguageTapped>(dialog),
           &language);
    dialog->m_languageButtonLabel = language;
    platform::GameObject& reset = Row(contentObject, "ResetTutorialRow");
    Button(dialog, reset, "ResetTutorialButton", kLeftCell, "Script/Button_ResetTutorial",
           On<&Modal_Settings::Event_ResetTutorialTapped>(dialog));
    Button(dialog, reset, "RedeemCodeButton", kRightCell, "Script/CRMRedeem_CodeHeader",
           On<&Modal_Settings::OnClick_CRMRedeemCode>(dialog));
    platform::GameObject& contact = Row(contentObject, "ContactUsRow");
    Button(dialog, contact, "ContactUsButton", kLeftCell, "Script/Settings_ContactUs",
           On<&Modal_Settings::Event_ContactUsTapped>(dialog));
    Button(dialog, contact, "EmailDeveloperButton", kRightCell, "Script/Button_EmailDev",
           On<&Modal_Settings::Event_EmailDeveloperTapped>(dialog));
    platform::GameObject& hints = Row(contentObject, "HintsRow");
    Button(dialog, hints, "OpenHintsButton", kLeftCell, "Script/Settings_Hints",
           On<&Modal_Settings::Event_OpenHintsPageTapped>(dialog));
    dialog->EditProfileContainer =
        &Button(dialog, hints, "EditProfileButton", kRightCell, "Script/Setting_Edit_Profile_Title",
                On<&Modal_Settings::OnShowEditProfileClicked>(dialog))
             ->gameObject();
    platform::GameObject& privacy = Row(contentObject, "PrivacyPolicyRow");
    Button(dialog, privacy, "PrivacyPolicyButton", kLeftCell, "Script/Settings_PrivacyPolicy",
           On<&Modal_Settings::OnPrivacyPolicyClick>(dialog));
    Button(dialog, privacy, "PrivacySettingsButton", kRightCell, "Script/Settings_PrivacySettings",
           On<&Modal_Settings::OnClick_GDRPPrivacyPolicyButton>(dialog));
    dialog->PrivacyPolicyContainer = &privacy;
    platform::GameObject& terms = Row(contentObject, "TermsRow");
    Button(dialog, terms, "TermsButton", kLeftCell, "Script/Settings_Terms", On<&Modal_Settings::OnTermsClick>(dialog));
    dialog->m_RestorePurchaseContainer = &Row(contentObject, "RestorePurchaseRow");
    platform::GameObject& logout = Row(contentObject, "LogoutRow");
    Button(dialog, logout, "LogoutButton", kLeftCell, "Script/Logout_Button",
           On<&Modal_Settings::Event_LogoutButtonPressed>(dialog));
    dialog->LogoutButton = &logout;

    // The build and the ids; a tap copies them.
    platform::GameObject& ids = Row(contentObject, "IdsRow", kIdsRowHeight);
    platform::UIToolkit::AddWidgetCollider(ids);
    auto* copier = ids.AddComponent<QVIdClipboardCopier>();
    ids.AddComponent<platform::UIButton>()->onClick().AddListener(Listener::Bind<&QVIdClipboardCopier::OnTap>(copier));
    constexpr int kLabelDepth = kRowDepth + 1;
    constexpr int kLineWidth = kRowWidth - 14;
    // Five lines from the row's middle, two above and two below.
    const auto line = [&ids](const char* name, float x, int fromMiddle, int width) {
      platform::UILabel* label =
          ToolkitLabel(ids, name, x, kIdsLinePitch * static_cast<float>(fromMiddle), kLabelDepth, width);
      label->SetHeight(kIdsLineHeight);
      return label;
    };
    dialog->m_versionLabel = line("VersionLabel", 0.0f, 2, kLineWidth);
    dialog->m_userID = line("UserIdLabel", 0.0f, 1, kLineWidth);
    dialog->m_NakamaId = line("NakamaIdLabel", 0.0f, 0, kLineWidth);
    dialog->m_Bxid = line("BxidLabel", 0.0f, -1, kLineWidth);
    dialog->m_abtest_variant = line("AbTestVariantLabel", -kLineWidth * 0.25f, -2, kLineWidth / 2);
    dialog->m_abtest_key = line("AbTestKeyLabel", kLineWidth * 0.25f, -2, kLineWidth / 2);

    // In the window's top bar, at its right.
    platform::UILabel* done = nullptr;
    Sized(ToolkitButton(root, "DoneButton", kWindowWidth * 0.5f - 16.0f - kControlWidth * 0.5f,
                        kWindowHeight * 0.5f - kTopBar * 0.5f, 3, On<&Modal_Settings::Event_Done>(dialog), &done),
          done);
    dialog->m_termLabels.push_back({done, "Script/Button_Done"});
  });
}

}  // namespace ashvale
