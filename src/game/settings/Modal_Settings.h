#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/widgets/ToggleButton.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

struct SettingsServices;

// The player's settings: sound, music, notifications, data sharing, tutorial, tap confirmation,
// the merge preferences and the no-purchase mode, the battery and language screens, the help desk,
// feedback and privacy screens, the build and the player's ids, logout and the tutorial reset. It
// holds no state of its own: each control reads the game's value when the dialog is initialised
// or enabled and writes back at once; the settings record is saved each time the dialog is
// disabled.
class Modal_Settings final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalSettings-China";
  static constexpr const char* kScreenName = "ModalSettings";
  static constexpr const char* kChildModeDialog = "ModalChildMode";
  static constexpr const char* kLanguageDialog = "ModalLanguageChooser_UGUI";
  static constexpr const char* kRedeemCodeDialog = "ModalCRMCodeRedeemPopupPrefab";
  static constexpr const char* kFeedbackSubject = "About Ashvale!";
  // The gap between stacked rows, in toolkit pixels.
  static constexpr float kRowGap = 8.0f;

  Modal_Settings() : NGUI_ModalDialog(platform::Ticks::Update) {}

  // The dialog with its rows, toggles, buttons and labels, and the screens it opens; each dialog
  // keeps the services given (the template registered last is the one made).
  static void RegisterTemplates(platform::Engine& engine, std::shared_ptr<const SettingsServices> services);
  // The screens the dialog opens (the id copier's floating text, the stand-ins of the child-mode and
  // redeem-code screens) and the dialog alone.
  static void RegisterOpenedScreenTemplates(platform::Engine& engine);
  static void RegisterDialogTemplate(platform::Engine& engine, std::shared_ptr<const SettingsServices> services);

  // What the dialog was made with; none for one made outside the template.
  std::shared_ptr<const SettingsServices> m_services;

  platform::Handle<ToggleButton> m_soundToggle;
  platform::Handle<ToggleButton> m_musicToggle;
  platform::Handle<ToggleButton> m_dataToggle;
  platform::Handle<ToggleButton> m_tutorialToggle;
  platform::Handle<ToggleButton> m_noPurchaseModeToggle;
  platform::Handle<ToggleButton> m_tapConfirmToggle;
  platform::Handle<ToggleButton> m_notificationsToggle;
  platform::Handle<ToggleButton> m_campMergeRequiresOverlapToggle;
  platform::Handle<ToggleButton> m_campAllowChainReactionsToggle;
  platform::Handle<ToggleButton> m_preferMerge5;
  platform::Handle<platform::UIPanel> m_ContentPanel;
  platform::Handle<platform::GameObject> dragonHouseConfigsContainer;
  platform::Handle<ToggleButton> m_dragonHouseMergeRequiresOverlapToggle;
  platform::Handle<platform::GameObject> dataToggleContainer;
  platform::Handle<platform::GameObject> notificationsToggleContainer;
  platform::Handle<platform::UILabel> m_languageButtonLabel;
  platform::Handle<platform::UILabel> m_versionLabel;
  platform::Handle<platform::UILabel> m_userID;
  platform::Handle<platform::UILabel> m_NakamaId;
  platform::Handle<platform::UILabel> m_Bxid;
  platform::Handle<platform::UILabel> m_abtest_variant;
  platform::Handle<platform::UILabel> m_abtest_key;
  platform::Handle<platform::GameObject> EditProfileContainer;
  platform::Handle<platform::GameObject> m_RestorePurchaseContainer;
  platform::Handle<ToggleButton> m_batteryMode;
  platform::Handle<platform::GameObject> LogoutButton;
  platform::Handle<platform::GameObject> PrivacyPolicyContainer;

  // A fixed label of the template (a button's text, a switch's name) and the term it shows; the
  // dialog writes the terms' translations each time it is initialised or enabled, so a language
  // chosen from it shows when it comes back.
  struct TermLabel {
    platform::Handle<platform::UILabel> label;
    std::string term;
  };
  std::vector<TermLabel> m_termLabels;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void Event_SoundToggled();
  void Event_MusicToggled();
  void Event_TapConfirmToggled();
  void Event_CampMergeOverlapToggled();
  void Event_DragonHomeMergeOverlapToggled();
  void Event_CampAllowChainReactionsToggled();
  void Event_PreferMerge5Toggled();
  void Event_TutorialToggled();
  void Event_ReceiveInviteToggled() {}
  void Event_NotificationsTogglePressed();
  void Event_NoPurchaseModeToggled();
  void Event_DataButtonPressed();
  void Event_ResetTutorialTapped();
  void Event_BatterySettingsTapped();
  void Event_LanguageTapped();
  // The localized language name the toolkit's popup list chose.
  void Event_LanguageValueChanged(const std::string& localizedLanguageName);
  void Event_ContactUsTapped();
  void Event_EmailDeveloperTapped();
  void Event_OpenHintsPageTapped();
  void Event_LogoutButtonPressed();
  void OnPrivacyPolicyClick();
  // The terms of service and privacy policy, with the account's deletion.
  void OnTermsClick();
  void OnClick_GDRPPrivacyPolicyButton();
  void OnClick_CRMRedeemCode();
  void OnShowEditProfileClicked();
  void Event_Done();

  // Places the active rows of the content panel from its top down, kRowGap apart.
  void StackRows();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The services made with, or the unset ones (every call logged) without.
  const SettingsServices& Services() const;
  void RefreshToggles();
  void LocalizeTermLabels();
  void Refresh();
  // The new state's toggle sound.
  static void PlayToggleSound(bool on);
  static bool ToggleState(const platform::Handle<ToggleButton>& toggle, bool fallback);
  static void Turn(const platform::Handle<ToggleButton>& toggle, bool on);
  static void SetActive(const platform::Handle<platform::GameObject>& object, bool active);
  static void SetText(const platform::Handle<platform::UILabel>& label, const std::string& text);

  bool m_initialised = false;
};

}  // namespace ashvale
