/*
 * Shows the game's settings as rows of toggles, labels and buttons, and passes each change on to
 * its owner. Refresh pulls the current values from the audio managers, the tracker and the hooks
 * in SettingsServices, then lays out the rows; it runs after initialisation and on each later
 * enable. The switch handlers mostly read their toggle and write the value straight back, while
 * larger changes go through stacked dialogs whose callbacks do the work. Disabling an initialised
 * dialog runs the save hook.
 */
#include "game/settings/Modal_Settings.h"

#include <string>
#include <utility>

#include "app/AVConsts.h"
#include "app/IComplianceService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "core/GlobalsTextUtils.h"
#include "game/settings/Modal_Battery.h"
#include "game/settings/SettingsIds.h"
#include "game/settings/SettingsServices.h"
#include "game/tips/table/TomeTipManager.h"
#include "net/QVHelpshiftUtils.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Application.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/Track.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Turns a missing services pointer into the shared unset object, so callers can use the result
// without a null check. The reference lives only as long as the pointer's owner when one was
// given.
const SettingsServices& Of(const std::shared_ptr<const SettingsServices>& services) {
  return services ? *services : SettingsServices::Unset();
}

// Calling an empty std::function throws, so a hook that was not supplied gives the fallback
// instead.
bool Ask(const std::function<bool()>& hook, bool fallback) {
  return hook ? hook() : fallback;
}

// The counterpart of Ask for hooks without a result: an empty one is skipped.
void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

std::string Term(const char* key) {
  return ScriptLocalization::Get(key);
}

// The one way this code opens a popup, which keeps the addition mode the same for all of them.
void ShowStacked(std::shared_ptr<ModalDialogDefinition> definition) {
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

// The header is a term key and is translated here; the body must arrive already translated,
// because callers join several terms into it.
void ShowOneButton(const char* header, std::string body) {
  ShowStacked(ModalGeneric1ButtonDefinition::Presets::Simple1Button(Term(header), std::move(body)));
}

}  // namespace

const SettingsServices& Modal_Settings::Services() const {
  return Of(m_services);
}

// --- Reading and showing.

bool Modal_Settings::ToggleState(const platform::Handle<ToggleButton>& toggle, bool fallback) {
  // When the handle yields no button the fallback stands. The callers pass either the live value
  // or the same default that RefreshToggles uses, so both sides agree on what a missing control
  // means.
  const ToggleButton* button = toggle.Get();
  return button ? button->isOn() : fallback;
}

void Modal_Settings::Turn(const platform::Handle<ToggleButton>& toggle, bool on) {
  if (ToggleButton* button = toggle.Get()) button->Turn(on);
}

void Modal_Settings::SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

void Modal_Settings::SetText(const platform::Handle<platform::UILabel>& label, const std::string& text) {
  if (platform::UILabel* target = label.Get()) target->SetText(text);
}

void Modal_Settings::PlayToggleSound(bool on) {
  AudioManager::Play(on ? SoundClipId::SFX_OptionToggleOn : SoundClipId::SFX_OptionToggleOff);
}

void Modal_Settings::RefreshToggles() {
  const SettingsServices& services = Services();
  Turn(m_soundToggle, AudioManager::IsSoundOn);
  Turn(m_musicToggle, MusicManager::IsMusicOn);
  Turn(m_dataToggle, Track::Enabled());
  Turn(m_tutorialToggle, SettingsServices::Get(services.tutorial, true));
  // Shown inverted: the toggle is on while purchases are allowed. Without the hook the mode counts
  // as off, so the toggle is turned on.
  Turn(m_noPurchaseModeToggle, !Ask(services.noPurchaseModeOn, false));
  Turn(m_tapConfirmToggle, SettingsServices::Get(services.tapConfirm, false));
  Turn(m_notificationsToggle, Ask(services.localNotificationsOn, false));
  Turn(m_campMergeRequiresOverlapToggle, SettingsServices::Get(services.campMergeRequiresOverlap, false));
  Turn(m_campAllowChainReactionsToggle, SettingsServices::Get(services.campAllowChainReactions, true));
  Turn(m_preferMerge5, SettingsServices::Get(services.preferDragonMerge5, false));
  Turn(m_dragonHouseMergeRequiresOverlapToggle, SettingsServices::Get(services.dragonHouseMergeRequiresOverlap, false));
  // Also inverted: this toggle stands for battery saving, so it is on when the frame rate mode is
  // the 30 fps one.
  Turn(m_batteryMode, !Modal_Battery::IsHighPerformance);
}

void Modal_Settings::LocalizeTermLabels() {
  for (const TermLabel& entry : m_termLabels) SetText(entry.label, Term(entry.term.c_str()));
}

void Modal_Settings::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  LocalizeTermLabels();
  SetText(m_languageButtonLabel, LanguageManager::GetCurrentLanguageName());
  RefreshToggles();
  SetActive(dataToggleContainer, false);
  SetActive(notificationsToggleContainer, Ask(Services().notificationsFeatureEnabled, false));
  // Until this is set, OnEnable does not refresh and OnDisable does not save, so a dialog that
  // never received its definition leaves the settings record untouched.
  m_initialised = true;
  // The template is enabled before its definition arrives: the enable pass runs again now.
  Refresh();
}

void Modal_Settings::OnEnable() {
  if (m_initialised) Refresh();
}

void Modal_Settings::Refresh() {
  const SettingsServices& services = Services();
  LocalizeTermLabels();
  SetText(m_languageButtonLabel, LanguageManager::GetCurrentLanguageName());
  RefreshToggles();
  // Without its hook this row stays hidden, as do the notifications and profile rows below: an
  // unanswered question counts as no.
  SetActive(dragonHouseConfigsContainer, Ask(services.dragonHouseLoaded, false));
  // The data-sharing switch stays in reach whatever the notifications feature: it is the player's
  // only way to turn the engine's own analytics off, and the feature is on by default.
  SetActive(dataToggleContainer, true);
  SetActive(notificationsToggleContainer, Ask(services.notificationsFeatureEnabled, false));
  SetActive(EditProfileContainer, Ask(services.socialModuleEnabled, false));
  SetText(m_versionLabel, SettingsIds::VersionLine());
  SetText(m_userID, SettingsIds::UserId());
  SetText(m_NakamaId, SettingsIds::FriendsId());
  // The label is cleared before the request because the answer can come during the call, as it
  // does when the id service is absent. Clearing afterwards would wipe it.
  SetText(m_Bxid, "");
  // The callback holds a copy of the handle and not the dialog, since the answer may arrive after
  // the dialog is gone; SetText then does nothing if the label no longer resolves.
  const platform::Handle<platform::UILabel> bxid = m_Bxid;
  SettingsIds::RequestBxid([bxid](const std::string& id) { SetText(bxid, id); });
  SetText(m_abtest_variant, "");
  SetText(m_abtest_key, "");
  SetActive(m_RestorePurchaseContainer, false);  // Android has no restore
  // The vendor hook is tested before it is called. Logout is offered only for a login through some
  // vendor other than the local one.
  const bool partnerLogin = Ask(services.inGameLoginSupported, false) && services.loginVendorName &&
                            services.loginVendorName() != SettingsServices::LoginVendorLocal;
  SetActive(LogoutButton, partnerLogin);
  SetActive(PrivacyPolicyContainer, true);  // the store's policy is always there
  // Has to come last: hidden rows take no space, so each SetActive above must be settled before
  // the rows are placed.
  StackRows();
}

void Modal_Settings::StackRows() {
  platform::UIPanel* panel = m_ContentPanel.Get();
  if (!panel) return;
  const float h = panel->viewSize().y;
  const float c = panel->clipOffset().y;
  // The two halves of the view height cancel, so the first top edge is the clip offset plus
  // kRowGap: an offset of 0 gives 8, whatever the height.
  float top = h * 0.5f + (c - h * 0.5f) + kRowGap;
  platform::Transform& content = panel->transform();
  for (int i = 0; i < content.childCount(); ++i) {
    platform::GameObject& row = content.GetChild(i)->gameObject();
    // An inactive row is passed over without moving top, so the rows after it close up and leave
    // no hole.
    if (!row.activeSelf()) continue;
    const platform::UIWidget* widget = row.GetComponent<platform::UIWidget>();
    // The widget's height is in its own units, so the row's vertical scale is applied: 100 at
    // scale 0.5 takes 50. A row without a widget counts as 0 high but still uses up one gap.
    const float height = (widget ? static_cast<float>(widget->height()) : 0.0f) * row.transform().localScale().y;
    platform::Vector3 at = row.transform().localPosition();
    // Positions the row by its middle. From a top of 8, a row 100 high goes to -42 and ends at
    // -92; the next top is 8 - 108 = -100, which leaves the gap of 8. Only y changes, x and z are
    // kept.
    at.y = top - height * 0.5f;
    row.transform().SetLocalPosition(at);
    top -= height + kRowGap;
  }
}

void Modal_Settings::Update() {
  const SettingsServices& services = Services();
  ToggleButton* toggle = m_notificationsToggle.Get();
  // With no hook there is no state to follow, so the toggle is left as it stands.
  if (!toggle || !services.localNotificationsOn) return;
  const bool on = services.localNotificationsOn();
  // The notifications handler only asks for a change, so the toggle is brought in line here once
  // the reported state differs. The comparison avoids turning it again on every frame.
  if (toggle->isOn() != on) toggle->Turn(on);
}

void Modal_Settings::OnDisable() {
  if (m_initialised) Run(Services().saveSettings);
}

// --- The switches.

void Modal_Settings::Event_SoundToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "Sound");
  // By the time this runs the toggle already shows the wanted state, so it is read and not
  // flipped. If it is missing, the current setting is written back unchanged.
  const bool on = ToggleState(m_soundToggle, AudioManager::IsSoundOn);
  AudioManager::ToggleSound(on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_MusicToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "Music");
  const bool on = ToggleState(m_musicToggle, MusicManager::IsMusicOn);
  MusicManager::ToggleMusic(on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_TapConfirmToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "TapConfirm");
  // Here the fallback is a fixed default, not the stored value: without a toggle, false is what
  // gets written.
  const bool on = ToggleState(m_tapConfirmToggle, false);
  SettingsServices::Set(Services().tapConfirm, on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_CampMergeOverlapToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "CampMergeOverlapToggle");
  const bool on = ToggleState(m_campMergeRequiresOverlapToggle, false);
  SettingsServices::Set(Services().campMergeRequiresOverlap, on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_DragonHomeMergeOverlapToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "DragonHouseMergeOverlapToggle");
  // Unlike the other merge switches, a missing toggle ends the call before anything is written or
  // played.
  if (!m_dragonHouseMergeRequiresOverlapToggle.Get()) return;
  const bool on = ToggleState(m_dragonHouseMergeRequiresOverlapToggle, false);
  SettingsServices::Set(Services().dragonHouseMergeRequiresOverlap, on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_CampAllowChainReactionsToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "CampAllowChainReactionsToggle");
  const bool on = ToggleState(m_campAllowChainReactionsToggle, true);
  SettingsServices::Set(Services().campAllowChainReactions, on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_PreferMerge5Toggled() {
  UiAnalytics::SendUIEvent(kScreenName, "PreferMerge5");
  const bool on = ToggleState(m_preferMerge5, false);
  SettingsServices::Set(Services().preferDragonMerge5, on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_TutorialToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "Tutorial");
  const bool on = ToggleState(m_tutorialToggle, true);
  SettingsServices::Set(Services().tutorial, on);
  PlayToggleSound(on);
}

void Modal_Settings::Event_NotificationsTogglePressed() {
  UiAnalytics::SendUIEvent(kScreenName, "Notifications");
  // The toggle's own state is not used: the hook does the switching, and Update shows the result.
  Run(Services().toggleLocalNotifications);
}

void Modal_Settings::Event_NoPurchaseModeToggled() {
  UiAnalytics::SendUIEvent(kScreenName, "ChildMode");
  // The mode does not change here; the tap only opens the child-mode dialog, and the toggle is set
  // from the real mode at the next refresh.
  ShowStacked(ModalDialogDefinition::Create(kChildModeDialog));
}

// --- The flows.

void Modal_Settings::Event_DataButtonPressed() {
  UiAnalytics::SendUIEvent(kScreenName, "Data");
  // This reading only picks the wording. With sharing on, the buttons read KeepOn and TurnOff;
  // with it off, TurnOn and KeepOff. Green therefore always means on and red always means off.
  const bool sharing = Track::Enabled();
  const std::string body = Term("Script/Setting_DataBody") + "\n" + Term("Script/Setting_YourCurrent") + " " +
                           Term(sharing ? "Script/OnCaps" : "Script/OffCaps");
  // Copied for the callbacks, which run after this method has returned and must not depend on the
  // dialog still being there.
  const platform::Handle<ToggleButton> toggle = m_dataToggle;
  auto green = [toggle] {
    UiAnalytics::SendUIEvent(kScreenName, "AnalyticsGreen");
    // Asked again at the press, because the state may have changed while the question was open. If
    // sharing is already on, nothing is announced.
    if (!Track::Enabled()) {
      Track::Enable();
      ShowOneButton("Script/Setting_Changed",
                    Term("Script/Setting_Data_NowOn_Part1") + "\n" + Term("Script/Setting_Data_NowOn_Part2"));
      PlayToggleSound(true);
    }
    // Done in either case, so the toggle ends up showing what the tracker reports even if the tap
    // that opened the question had flipped it.
    Turn(toggle, Track::Enabled());
  };
  auto red = [toggle] {
    UiAnalytics::SendUIEvent(kScreenName, "AnalyticsRed");
    // The mirror of the green branch: only a real change from on to off is announced.
    if (Track::Enabled()) {
      Track::Disable();
      ShowOneButton("Script/Setting_Changed",
                    Term("Script/Setting_Data_NowOff_Part1") + "\n" + Term("Script/Setting_Data_NowOff_Part2"));
      PlayToggleSound(false);
    }
    Turn(toggle, Track::Enabled());
  };
  ShowStacked(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
      Term("Script/Label_Metrics"), body, Term(sharing ? "Script/KeepOn" : "Script/TurnOn"),
      Term(sharing ? "Script/TurnOff" : "Script/KeepOff"), std::move(green), std::move(red), nullptr,
      /*closeWithExternalTap=*/true, /*obscureScreen=*/false));
}

void Modal_Settings::Event_ResetTutorialTapped() {
  const platform::Handle<ToggleButton> toggle = m_tutorialToggle;
  // Holding the shared pointer keeps the services alive until the player answers, even if this
  // dialog is destroyed first.
  auto reset = [toggle, services = m_services] {
    UiAnalytics::SendUIEvent(kScreenName, "ResetTutorial");
    // A reset also switches the tutorial back on; otherwise the cleared progress would sit behind
    // a disabled tutorial.
    SettingsServices::Set(Of(services).tutorial, true);
    Turn(toggle, true);
    TomeTipManager::ResetAllProgress();
    Run(Of(services).clearTutorialData);
    ShowOneButton("Script/SuccessExclamation", Term("Script/Dialog_ResetTutorialSuccess_Body"));
    AudioManager::Play(SoundClipId::SFX_OtherSettingTriggered);
  };
  // Cancel is the first button and has no callback; the reset is tied to the second.
  ShowStacked(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
      Term("Script/Button_ResetTutorialQuestion"), Term("Script/Dialog_ResetTutorial_Body"),
      Term("Script/Button_Cancel"), Term("Script/Button_ResetTutorial"), nullptr, std::move(reset), nullptr,
      /*closeWithExternalTap=*/true, /*obscureScreen=*/true));
}

void Modal_Settings::Event_BatterySettingsTapped() {
  UiAnalytics::SendUIEvent(kScreenName, "BatterySettings");
  auto definition = ModalDialogDefinition::Create(Modal_Battery::kPrefabName);
  // A tap outside must not close it: that would bypass the Okay and X handlers, which either store
  // the pending mode or put the toggle back.
  definition->SetExternalTapClose(false);
  ShowStacked(std::move(definition));
}

void Modal_Settings::Event_LanguageTapped() {
  UiAnalytics::SendUIEvent(kScreenName, "Language");
  auto definition = ModalDialogDefinition::Create(kLanguageDialog);
  definition->SetExternalTapClose(false);
  ShowStacked(std::move(definition));
}

void Modal_Settings::Event_LanguageValueChanged(const std::string& localizedLanguageName) {
  UiAnalytics::SendUIEvent(kScreenName, "LanguageValueChanged");
  LanguageManager::PlayerSelectedNewLanguage(localizedLanguageName);
  AudioManager::Play(SoundClipId::SFX_OtherSettingTriggered);
}

void Modal_Settings::Event_ContactUsTapped() {
  QVHelpshiftUtils::ShowHelpshift();
}

void Modal_Settings::Event_EmailDeveloperTapped() {
  UiAnalytics::SendUIEvent(kScreenName, "EmailDeveloper");
  // The mail is started only from the first button's callback; declining has none and changes
  // nothing.
  ShowStacked(ModalGeneric2ButtonDefinition::Presets::Simple2Button(
      Term("Script/Dialog_EmailTheDev_Title"), Term("Script/Dialog_EmailTheDev_Body"), Term("Script/Button_EmailDev"),
      Term("Script/Button_NoThanks"), [] { GlobalsTextUtils::SendFeedbackEmail_General(kFeedbackSubject); }, nullptr,
      nullptr, /*closeWithExternalTap=*/true, /*obscureScreen=*/true));
}

void Modal_Settings::Event_OpenHintsPageTapped() {
  UiAnalytics::SendUIEvent(kScreenName, "OpenHints");
  Hide();
  // The dialog is hidden either way; with no page configured, nothing is opened.
  if (const std::string& page = AVConsts::TIPS_PAGE_LINK(); !page.empty()) platform::Application::OpenURL(page);
}

void Modal_Settings::Event_LogoutButtonPressed() {
  platform::Engine* engine = platform::Engine::Current();
  // Without a current engine reachability cannot be checked, so the logout is tried. Only an
  // explicit NotReachable blocks it and shows the connection error.
  const bool reachable =
      !engine || engine->application().internetReachability != platform::NetworkReachability::NotReachable;
  if (reachable) {
    Run(Services().doLogout);
    return;
  }
  ShowStacked(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
      Term("Script/Dialog_Purchase_Fail_Title"), ScriptLocalization::Get("Dialogs/Friends_Connection_Error"),
      Term("Script/Button_Okay")));
}

void Modal_Settings::OnPrivacyPolicyClick() {
  Run(Services().showPartnerPrivacyPolicy);
}

void Modal_Settings::OnTermsClick() {
  Run(Services().showTerms);
}

void Modal_Settings::OnClick_GDRPPrivacyPolicyButton() {
  // The service is fetched only once it is known to be registered. Event_Done runs regardless, so
  // the button closes the settings and also reports a "Done" event.
  if (ServiceLocator::Instance().HasService<IComplianceService>())
    QVServices::GetComplianceService().ShowPrivacyPolicySettings();
  Event_Done();
}

void Modal_Settings::OnClick_CRMRedeemCode() {
  // The new dialog is requested before this one is hidden by Event_Done.
  ShowStacked(ModalDialogDefinition::Create(kRedeemCodeDialog));
  Event_Done();
}

void Modal_Settings::OnShowEditProfileClicked() {
  // An empty hook is skipped, but the settings still close.
  if (const auto& show = Services().showEditProfilePopup) show(true, true);
  Event_Done();
}

void Modal_Settings::Event_Done() {
  UiAnalytics::SendUIEvent(kScreenName, "Done");
  Hide();
}

}  // namespace ashvale
