/*
 * Builds the cloud save dialogs and carries the player's answers to QVCloudSaveManager.
 * RegisterTemplates supplies builders that create the widgets, fill the dialogs' handles and bind
 * the buttons; InitFromDefinition later takes the save mismatch from the popup definition and
 * prepares the state. That state (mismatch, manager lookup, flags for confirmations already
 * answered) sits in a shared Retrieval or Choice object, because the confirmations replace the
 * dialog that opened them and must not depend on it. A decision ends in ResolveMismatch with load
 * remote, keep local and disconnect, or override remote. In the keep-local and upload paths the
 * stored mismatch is cleared, which marks the question as settled. A confirmed upload first passes
 * through the connected message and the first-connect gift, and the overwrite starts after them.
 */
#include "backend/cloud/CloudSaveDialogs.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <typeindex>
#include <utility>

#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "backend/cloud/CloudSaveMismatchPopupDefinition.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "backend/cloud/SaveData_CloudSaveGift.h"
#include "core/CurrencyID.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "net/UiAnalytics.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/consent/AppleTrackingOnboardingView.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/DialogComponents.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalDialog2ButtonDefinition_UGUI.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupAdditionMode.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Listener = platform::SerialEvent<>::Listener;
using Action = QVCloudSaveMismatch::Action;

// A term without a translation comes back unchanged, so plain text can go through the same path:
// the close box passes "X" and shows "X" when no such term exists.
std::string Localized(const std::string& term) {
  return ScriptLocalization::Has(term) ? ScriptLocalization::Get(term) : term;
}

// Replaces each occurrence of the token. The search resumes behind the inserted value, so a value
// that itself contains the token is not expanded again and the loop ends. The token must not be
// empty, since an empty one matches at every position.
std::string Replaced(std::string text, std::string_view token, const std::string& value) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
    text.replace(at, token.size(), value);
  return text;
}

void Send(const char* type, const char* screen, std::optional<std::string> details = std::nullopt) {
  QVAnalyticsHelper::SendCloudSaveEvent(type, screen, details);
}

// A handle that was never set, or whose label is gone, is skipped. That lets FillComparison serve
// dialogs that do not carry the full set of labels.
void SetLabel(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* shown = label.Get()) shown->SetText(std::move(text));
}

void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* found = object.Get()) found->SetActive(shown);
}

// The back button runs this before it hides the dialog.
void OnBackButton(platform::GameObject& object, std::function<void()> callback) {
  // Because the back button does the hiding itself, the callbacks given here only settle the
  // choice and do not call Hide. On an object without CloseWithBackButton the callback is dropped.
  if (auto* back = object.GetComponent<CloseWithBackButton>()) back->HideCallback = std::move(callback);
}

// The upload choice in place of the current dialog, for the same mismatch.
void ShowUploadChoice(const std::optional<QVCloudSaveMismatch>& mismatch) {
  auto choice = std::make_shared<CloudSaveMismatchPopupDefinition>(CloudSaveMismatchPopupDefinition::Type::LOCAL_CHOICE,
                                                                   mismatch, true);
  // The dialog's own buttons and the back button settle the mismatch or lead on to the upload. A
  // tap outside has no such handler here, so it must not close the dialog and leave the mismatch
  // open.
  choice->SetExternalTapClose(false);
  PopupManager::Show(std::move(choice), PopupAdditionMode::REPLACE);
}

// Without a running engine the network counts as reachable, so only a definite NotReachable blocks
// an upload.
bool NetworkReachable() {
  platform::Engine* engine = platform::Engine::Current();
  return !engine || engine->application().internetReachability != platform::NetworkReachability::NotReachable;
}

// --- Template pieces: the older toolkit's labels and buttons, the engine UI's.

platform::GameObject& ToolkitChild(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return *child;
}

// The toolkit's dialogs are laid out in its units (ToolkitDialogLayout.h): the cloud's column on the
// left, the device's on the right.
constexpr float kColumnX = 78.0f;
// With centred widgets the columns span -148 to -8 and 8 to 148, which leaves a gap of 16 units
// between them. Widening them beyond 156 makes them overlap.
constexpr int kColumnWidth = 140;

platform::UILabel* ToolkitLabel(platform::GameObject& parent, const char* name, float x, float y,
                                int width = toolkit_dialog::kLabelWidth) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  // One above the depth of the button sprites (11), so a button's text is drawn in front of its
  // background.
  label->SetDepth(12);
  label->SetDimensions(width, 20);
  return label;
}

// Takes a localisation term, not finished text, unlike EngineButton below, whose callers localise
// first.
void ToolkitButton(platform::GameObject& parent, const char* name, float x, float y, const std::string& term,
                   Listener onClick, int width = kColumnWidth, int height = toolkit_dialog::kButtonHeight) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(11);
  sprite->SetDimensions(width, height);
  // The collider is added after the sprite has its dimensions, because it is fitted to the widget;
  // adding it earlier would fit it to the default size.
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(std::move(onClick));
  // The label leaves 5 units free on each side: a 140 wide button gets a 130 wide label.
  ToolkitLabel(child, "Label", 0.0f, 0.0f, width - 10)->SetText(Localized(term));
}

void ToolkitCloseBox(platform::GameObject& parent, Listener onClick) {
  ToolkitButton(parent, "CloseButton", toolkit_dialog::kCloseBoxX, toolkit_dialog::kCloseBoxY, "X", std::move(onClick),
                toolkit_dialog::kCloseBoxSize, toolkit_dialog::kCloseBoxSize);
}

// The new object starts with a 500 by 80 rectangle. Callers that need another size set it
// afterwards, as EngineButton does.
platform::GameObject& EngineChild(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({500.0f, 80.0f});
  return *child;
}

platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = EngineChild(parent, name, x, y).AddComponent<platform::TextLabel>();
  // Labels take no raycasts, so a tap on a button's text reaches the button's image. It also keeps
  // a label wider than its button, such as the 500 wide one on the 80 by 80 close button, from
  // catching taps outside it.
  label->SetRaycastTarget(false);
  return label;
}

void EngineButton(platform::GameObject& parent, const char* name, float x, float y, const std::string& text,
                  Listener onClick, platform::Vector2 size = {500.0f, 80.0f}) {
  platform::GameObject& child = EngineChild(parent, name, x, y);
  child.GetComponent<platform::RectTransform>()->SetSizeDelta(size);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(std::move(onClick));
  EngineLabel(child, "Label", 0.0f, 0.0f)->SetText(text);
}

// Writes the gift's set; the preference mark follows once the set is written, so neither store
// ever holds the mark without the gems.
platform::Task<void> WriteGift(SaveSet set, std::weak_ptr<QVCloudSaveManager> manager) {
  // The write has to succeed before the preference is touched. On failure the coroutine ends here
  // and the mark stays unset.
  if (!co_await QVSaveLoad::TryWriteAsync(std::move(set), false)) {
    platform::EngineLog::LogError("[CloudSave] The first-connect gift was not saved");
    co_return;
  }
  // The manager is held weakly, so a pending write does not keep it alive. If it is gone by now
  // the preference stays unset, while the written set already holds the collected record.
  if (const std::shared_ptr<QVCloudSaveManager> owner = manager.lock())
    if (IPersistencyService* preferences = owner->Preferences())
      QVCloudSaveBonus::SetCollectedFirstTimeGemBonus(*preferences, true);
}

// Credits the first-connect gems and saves them with the gift's collected record in one set, without
// a cloud upload (an upload choice's overwrite waits for the gift dialog to close). False, with
// nothing credited, while the player file cannot be saved.
bool GrantFirstTimeGift(QVCloudSaveManager& manager) {
  // An entry for the player file counts only when it also has an object behind it; a null one
  // means there is nothing to write the gems into.
  const auto withPlayerFile = [](const SaveSet& set) {
    return std::any_of(set.Entries().begin(), set.Entries().end(), [](const SaveSet::Entry& entry) {
      return entry.first == QVSaveLoad::kPlayerDataFile && entry.second;
    });
  };
  // The test comes before the credit, so a refusal leaves the balance untouched and the caller can
  // simply go on without a gift.
  if (!withPlayerFile(QVSaveLoad::GetEssentialSaveObjects())) {
    platform::EngineLog::LogError("[CloudSave] The first-connect gift waits: the player file cannot be saved yet");
    return false;
  }
  Currencies::Credit(CurrencyID::Premium, QVCloudSaveBonus::FirstTimeConnectGemBonus);
  // The set is gathered a second time, after the credit, so that what is written comes from the
  // state that includes the gems. The set used for the test above was taken before them.
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  auto record = std::make_shared<SaveData_CloudSaveGift>();
  record->collected = true;
  record->gems = QVCloudSaveBonus::FirstTimeConnectGemBonus;
  set.Add(SaveData_CloudSaveGift::ID, std::move(record));
  // The write is started, not awaited: a return of true means the gems are credited and the save
  // is under way, not that it has finished.
  QVTaskExtensions::DoNotAwait(WriteGift(std::move(set), manager.weak_from_this()));
  return true;
}

// "dd/MM/yyyy" and "H:mm" of a UTC moment on the device's local clock.
std::pair<std::string, std::string> LocalDateAndTime(std::int64_t utcSeconds) {
  platform::Engine* engine = platform::Engine::Current();
  // The offset is added to the timestamp and the sum is then split as if it were UTC, which gives
  // local wall time. For example, 0 seconds with an offset of 3600 gives "01/01/1970" and "1:00".
  // Without an engine the result is plain UTC.
  const std::int64_t offset = engine ? engine->clock().UtcOffsetSeconds() : 0;
  const std::time_t local = static_cast<std::time_t>(utcSeconds + offset);
  std::tm parts{};
  gmtime_r(&local, &parts);
  char date[16];
  char time[8];
  // tm_mon counts from 0 and tm_year from 1900, hence the additions. A four-digit year needs 11
  // bytes with the terminator and the longest time, "23:59", needs 6, so both buffers have room.
  std::snprintf(date, sizeof date, "%02d/%02d/%04d", parts.tm_mday, parts.tm_mon + 1, parts.tm_year + 1900);
  std::snprintf(time, sizeof time, "%d:%02d", parts.tm_hour, parts.tm_min);
  return {date, time};
}

}  // namespace

// --- Templates ---

void CloudSaveDialogs::RegisterTemplates(platform::Engine& engine, CloudSaveManagerLookup manager) {
  // A template that is already registered is kept, so a repeated call neither replaces a builder
  // nor swaps the manager lookup it captured. The builders hold that lookup by value because they
  // run after this function has returned.
  if (!engine.HasTemplate(CloudSaveMismatchPopupDefinition::kSaveFoundTemplate)) {
    engine.RegisterTemplate(CloudSaveMismatchPopupDefinition::kSaveFoundTemplate, [manager](platform::GameObject& root) {
      root.AddComponent<platform::UIPanel>()->SetDepth(40);
      auto* dialog = root.AddComponent<Modal_CloudSaveFound>();
      dialog->Manager = manager;
      // The normal and the incompatible subheader occupy the same spot, as do the two cloud save
      // areas further down. FillTexts shows one of each pair and hides the other, so a new variant
      // has to be switched there too.
      platform::GameObject& normal = ToolkitChild(root, "SubHeader_Normal", -20.0f, 150.0f);
      ToolkitLabel(normal, "Label", 0.0f, 0.0f)->SetText(Localized("Script/CloudSave_SaveFound_SubHeader"));
      dialog->m_subheader_normal = &normal;
      platform::GameObject& incompatible = ToolkitChild(root, "SubHeader_Incompatible", -20.0f, 150.0f);
      dialog->m_subheader_incompatible = &incompatible;
      dialog->m_subheader_incompatible_label = ToolkitLabel(incompatible, "Label", 0.0f, 0.0f);
      // Placeholder text that still contains the version token; FillTexts sets it again with the
      // version filled in when the save is incompatible.
      dialog->m_subheader_incompatible_label.Get()->SetText(Localized("Script/CloudSave_SaveFound_Incompatible"));
      dialog->m_label_save_cloudHeader = ToolkitLabel(root, "Label_CloudHeader", -kColumnX, 110.0f, kColumnWidth);
      dialog->m_label_save_localHeader = ToolkitLabel(root, "Label_LocalHeader", kColumnX, 110.0f, kColumnWidth);
      dialog->m_label_dateTime = ToolkitLabel(root, "Label_DateTime", -kColumnX, 80.0f, kColumnWidth);
      dialog->m_label_starProgress_cloud = ToolkitLabel(root, "Label_Stars_Cloud", -kColumnX, 50.0f, kColumnWidth);
      dialog->m_label_starProgress_local = ToolkitLabel(root, "Label_Stars_Local", kColumnX, 50.0f, kColumnWidth);
      dialog->m_label_dragonPowerProgress_cloud =
          ToolkitLabel(root, "Label_DragonPower_Cloud", -kColumnX, 20.0f, kColumnWidth);
      dialog->m_label_dragonPowerProgress_local =
          ToolkitLabel(root, "Label_DragonPower_Local", kColumnX, 20.0f, kColumnWidth);
      platform::GameObject& area = ToolkitChild(root, "CloudSaveArea_Normal", -kColumnX, toolkit_dialog::kButtonY);
      ToolkitButton(area, "RetrieveButton", 0.0f, 0.0f, "Script/CloudSave_RetrieveCloudSave",
                    Listener::Bind<&Modal_CloudSaveFound::Event_ButtonPress_RetrieveCloudSave>(dialog));
      dialog->m_cloudSaveArea_normal = &area;
      platform::GameObject& old = ToolkitChild(root, "CloudSaveArea_Incompatible", -kColumnX, toolkit_dialog::kButtonY);
      ToolkitButton(old, "CheckForUpdatesButton", 0.0f, 0.0f, "Script/CloudSave_CheckForUpdates",
                    Listener::Bind<&Modal_CloudSaveFound::Event_ButtonPress_CheckForUpdates>(dialog));
      dialog->m_cloudSaveArea_incompatible = &old;
      ToolkitButton(root, "KeepLocalButton", kColumnX, toolkit_dialog::kButtonY, "Script/CloudSave_KeepCurrentGame",
                    Listener::Bind<&Modal_CloudSaveFound::Event_ButtonPress_KeepLocalSave>(dialog));
      ToolkitCloseBox(root, Listener::Bind<&Modal_CloudSaveFound::Event_ButtonPress_CloseX>(dialog));
    });
  }
  if (!engine.HasTemplate(CloudSaveMismatchPopupDefinition::kLocalChoiceTemplate)) {
    engine.RegisterTemplate(CloudSaveMismatchPopupDefinition::kLocalChoiceTemplate,
                            [manager](platform::GameObject& root) {
                              root.AddComponent<platform::UIPanel>()->SetDepth(40);
                              auto* dialog = root.AddComponent<Modal_CloudSaveUploadChoice>();
                              dialog->Manager = manager;
                              ToolkitLabel(root, "Label_Header", -20.0f, 150.0f, 240)
                                  ->SetText(Localized("Script/CloudSave_Upload_Header"));
                              ToolkitButton(
                                  root, "UploadButton", -kColumnX, toolkit_dialog::kButtonY, "Script/CloudSave_Upload",
                                  Listener::Bind<&Modal_CloudSaveUploadChoice::Event_ButtonPress_Upload>(dialog));
                              ToolkitButton(
                                  root, "KeepLocalButton", kColumnX, toolkit_dialog::kButtonY,
                                  "Script/CloudSave_DontUpload",
                                  Listener::Bind<&Modal_CloudSaveUploadChoice::Event_ButtonPress_KeepLocal>(dialog));
                              ToolkitCloseBox(
                                  root, Listener::Bind<&Modal_CloudSaveUploadChoice::Event_ButtonPress_CloseX>(dialog));
                            });
  }
  if (!engine.HasTemplate(Modal_CloudSaveSettings::kTemplate)) {
    engine.RegisterTemplate(Modal_CloudSaveSettings::kTemplate, [manager](platform::GameObject& root) {
      auto* rect = root.AddComponent<platform::RectTransform>();
      rect->SetSizeDelta({700.0f, 900.0f});
      root.AddComponent<platform::Image>();
      auto* dialog = root.AddComponent<Modal_CloudSaveSettings>();
      dialog->Manager = manager;
      dialog->Label_SubHeader = EngineLabel(root, "Label_SubHeader", 0.0f, 330.0f);
      // Captures root by reference, which is fine only because the helper is used inside this
      // builder call and is not stored.
      const auto container = [&root](const char* name, float y) { return &EngineChild(root, name, 0.0f, y); };
      platform::GameObject* notConnected = container("Container_NotConnected_CloudSave", 100.0f);
      EngineButton(*notConnected, "ConnectButton", 0.0f, 0.0f, Localized("Script/Cloud_Settings_Connect"),
                   Listener::Bind<&Modal_CloudSaveSettings::Event_ButtonPress_Connect>(dialog));
      dialog->Container_NotConnected_CloudSave = notConnected;
      // The connected and not-connected containers of one service share a height (cloud save 100,
      // Facebook 0, Apple -100), so no more than one of each group should be active at a time.
      // InitFromDefinition sets which ones are.
      dialog->Container_Connected_CloudSave = container("Container_Connected_CloudSave", 100.0f);
      dialog->Container_Connected_Facebook = container("Container_Connected_Facebook", 0.0f);
      dialog->Container_NotConnected_Facebook = container("Container_NotConnected_Facebook", 0.0f);
      dialog->Container_Connected_FacebookNoText = container("Container_Connected_FacebookNoText", 0.0f);
      dialog->Container_Connected_Apple = container("Container_Connected_Apple", -100.0f);
      dialog->Container_NotConnected_Apple = container("Container_NotConnected_Apple", -100.0f);
      dialog->Container_NotConnected_Android = container("Container_NotConnected_Android", -200.0f);
      dialog->Container_FirstTimeGemBonus = container("Container_FirstTimeGemBonus", 200.0f);
      EngineButton(root, "OkayButton", 0.0f, -330.0f, Localized("Script/Button_Okay"),
                   Listener::Bind<&Modal_CloudSaveSettings::Event_ButtonPress_Okay>(dialog));
      EngineButton(root, "CloseButton", 300.0f, 400.0f, "X",
                   Listener::Bind<&Modal_CloudSaveSettings::Event_ButtonPress_CloseX>(dialog), {80.0f, 80.0f});
    });
  }
  if (!engine.HasTemplate(Modal_OwnershipLostDefinition::kTemplate)) {
    // No manager lookup is captured here: this dialog only informs, and its button does nothing
    // but close it.
    engine.RegisterTemplate(Modal_OwnershipLostDefinition::kTemplate, [](platform::GameObject& root) {
      auto* rect = root.AddComponent<platform::RectTransform>();
      rect->SetSizeDelta({700.0f, 600.0f});
      root.AddComponent<platform::Image>();
      auto* dialog = root.AddComponent<Modal_OwnershipLost>();
      EngineLabel(root, "Label_Header", 0.0f, 200.0f)->SetText(Localized("Script/CloudSave_OwnershipLost_Header"));
      EngineLabel(root, "Label_Body", 0.0f, 50.0f)->SetText(Localized("Script/CloudSave_OwnershipLost_Body"));
      EngineButton(root, "CloseButton", 0.0f, -200.0f, Localized("Script/Button_Okay"),
                   Listener::Bind<&Modal_OwnershipLost::Close>(dialog));
    });
  }
}

// --- Save found ---

void Modal_CloudSaveFound::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  Send("save_found", kScreen);
  // A fresh object for each opening, so the answered flags of an earlier retrieval cannot block
  // this one. The confirmation callbacks share ownership of it and keep it alive after this dialog
  // is gone.
  m_retrieval = std::make_shared<Retrieval>();
  m_retrieval->manager = Manager;
  // Compatibility has to be stated by the definition. With a definition of another type, or none,
  // the dialog shows its incompatible form and has no mismatch to resolve.
  isCompatible = false;
  if (const auto* found = dynamic_cast<const CloudSaveMismatchPopupDefinition*>(definition.get())) {
    m_retrieval->mismatchData = found->Mismatch;
    isCompatible = found->IsCompatible;
  }
  FillTexts();
  // The callback holds a handle, not a raw this, and looks the dialog up when it runs, so it does
  // nothing if the dialog has been destroyed by then.
  const platform::Handle<Modal_CloudSaveFound> self = this;
  OnBackButton(gameObject(), [self] {
    if (Modal_CloudSaveFound* dialog = self.Get()) dialog->CloseChoice();
  });
  const std::shared_ptr<QVCloudSaveManager> manager = Manager ? Manager() : nullptr;
  if (isCompatible && m_retrieval->mismatchData && manager) {
    const QVSaveMetaData& local = m_retrieval->mismatchData->localMetadata;
    // An unset numLevelsWon service counts as zero wins, so the decision below then rests on stars
    // and dragon power alone.
    const int won = manager->Services().numLevelsWon ? manager->Services().numLevelsWon() : 0;
    // A brand-new local game takes the remote save without asking.
    if (local.stars == 0 && local.dragonPower == 0 && won == 0) {
      Hide();
      // The automatic path marks the first step as answered, and LoadRemote marks the second,
      // leaving the same flags as a player who confirmed twice. A local game with 0 stars, 0
      // dragon power and 1 level won does not get here and is asked.
      m_retrieval->_downloadConfirmStep1ActionTaken = true;
      Send("retrieve_save_confirm", kScreen);
      LoadRemote(*m_retrieval);
    }
  }
}

// Fills both columns from the mismatch when there is one. Without it only the local column gets
// values, taken from the manager's current metadata or, with no manager either, from a default
// QVSaveMetaData; the date is blanked and the other cloud labels keep their text.
void CloudSaveComparisonLabels::FillComparison(const std::optional<QVCloudSaveMismatch>& mismatchData,
                                               const CloudSaveManagerLookup& manager) {
  QVSaveMetaData local;
  if (mismatchData) {
    const QVSaveMetaData& remote = mismatchData->remoteMetadata;
    local = mismatchData->localMetadata;
    const auto [date, time] = LocalDateAndTime(remote.dateUnixSeconds);
    SetLabel(m_label_dateTime,
             Replaced(Replaced(Localized("Script/CloudSave_SaveFound_When"), "{DATE}", date), "{TIME}", time));
    SetLabel(m_label_starProgress_cloud,
             Replaced(Localized("Script/CloudSave_StarProgress"), "{STARCOUNT}", std::to_string(remote.stars)));
    SetLabel(m_label_dragonPowerProgress_cloud, Replaced(Localized("Script/CloudSave_DragonPowerProgress"),
                                                         "{DPCOUNT}", std::to_string(remote.dragonPower)));
    std::string localHeader = Localized("Script/CurrentGame");
    std::string cloudHeader = Localized("Script/CloudSave");
    const std::string most = " " + Localized("Script/CloudSave_SaveFound_MostProgress");
    // A side is marked as further along only when it leads in both stars and dragon power. With 10
    // stars and 200 power against 8 and 250 neither header gets the suffix, and a tie in either
    // value also gives none.
    if (local.stars > remote.stars && local.dragonPower > remote.dragonPower) localHeader += most;
    if (remote.stars > local.stars && remote.dragonPower > local.dragonPower) cloudHeader += most;
    SetLabel(m_label_save_localHeader, localHeader);
    SetLabel(m_label_save_cloudHeader, cloudHeader);
  } else {
    SetLabel(m_label_dateTime, "");
    if (const std::shared_ptr<QVCloudSaveManager> found = manager ? manager() : nullptr)
      local = found->CreateMetaData();
  }
  SetLabel(m_label_starProgress_local,
           Replaced(Localized("Script/CloudSave_StarProgress"), "{STARCOUNT}", std::to_string(local.stars)));
  SetLabel(m_label_dragonPowerProgress_local, Replaced(Localized("Script/CloudSave_DragonPowerProgress"), "{DPCOUNT}",
                                                       std::to_string(local.dragonPower)));
}

void Modal_CloudSaveFound::FillTexts() {
  const std::optional<QVCloudSaveMismatch>& mismatchData = m_retrieval->mismatchData;
  FillComparison(mismatchData, Manager);
  SetShown(m_subheader_normal, isCompatible);
  SetShown(m_cloudSaveArea_normal, isCompatible);
  SetShown(m_subheader_incompatible, !isCompatible);
  SetShown(m_cloudSaveArea_incompatible, !isCompatible);
  if (!isCompatible) {
    // Without a mismatch the version is empty, so the token disappears from the sentence instead
    // of being shown raw.
    const std::string version = mismatchData ? mismatchData->remoteMetadata.appVersion : std::string();
    SetLabel(m_subheader_incompatible_label,
             Replaced(Localized("Script/CloudSave_SaveFound_Incompatible"), k_VERSION_REPLACE_TOKEN, version));
  }
}

void Modal_CloudSaveFound::Event_ButtonPress_RetrieveCloudSave() {
  Hide();
  Send("retrieve_save", kScreen);
  // Only the shared retrieval is handed on. From here the confirmations work without this dialog,
  // which is already hiding.
  ShowFirstConfirmation(m_retrieval);
}

void Modal_CloudSaveFound::ShowFirstConfirmation(std::shared_ptr<Retrieval> retrieval) {
  // Both callbacks test and set one flag, so whichever runs first decides and later calls do
  // nothing. The flag is set before the second confirmation replaces this dialog; otherwise a
  // close callback fired by that replacement could run red and disconnect the player.
  const auto green = [retrieval] {
    if (retrieval->_downloadConfirmStep1ActionTaken) return;
    retrieval->_downloadConfirmStep1ActionTaken = true;
    Send("retrieve_save_confirm", kScreen);
    ShowSecondConfirmation(retrieval);
  };
  const auto red = [retrieval] {
    if (retrieval->_downloadConfirmStep1ActionTaken) return;
    retrieval->_downloadConfirmStep1ActionTaken = true;
    Send("retrieve_save_cancel", kScreen);
    KeepLocal(*retrieval);
  };
  // red is passed twice, so cancelling and dismissing have the same outcome: the local save is
  // kept and the cloud is disconnected.
  PopupManager::Show(ModalDialog2ButtonDefinition_UGUI::Presets::Simple2Button(
                         Localized("Script/RetrieveCloudSave_Header"), Localized("Script/RetrieveCloudSave_Body"),
                         Localized("Script/RetrieveCloudSave_ConfirmButton"), Localized("Script/Button_Cancel"), green,
                         red, red, false, true),
                     PopupAdditionMode::REPLACE);
}

void Modal_CloudSaveFound::ShowSecondConfirmation(std::shared_ptr<Retrieval> retrieval) {
  const auto green = [retrieval] {
    if (retrieval->_downloadConfirmStep2ActionTaken) return;
    // The step 2 flag is not set here because LoadRemote sets it as its first action, which also
    // covers the automatic path that skips both confirmations.
    LoadRemote(*retrieval);
  };
  const auto red = [retrieval] {
    if (retrieval->_downloadConfirmStep2ActionTaken) return;
    retrieval->_downloadConfirmStep2ActionTaken = true;
    Send("retrieve_save_cancel2", kScreen);
    KeepLocal(*retrieval);
  };
  PopupManager::Show(ModalDialog2ButtonDefinition_UGUI::Presets::Simple2Button(
                         Localized("Script/RetrieveCloudSave_Confirmed_Header"),
                         Localized("Script/RetrieveCloudSave_Confirmed_Body"), Localized("Script/Button_Continue"),
                         Localized("Script/Button_Cancel"), green, red, red, false, true),
                     PopupAdditionMode::REPLACE);
}

void Modal_CloudSaveFound::LoadRemote(Retrieval& retrieval) {
  // Set before anything else, so that a callback arriving while the transition opens or the
  // mismatch resolves can no longer choose to keep the local save.
  retrieval._downloadConfirmStep2ActionTaken = true;
  const std::shared_ptr<QVCloudSaveManager> manager = retrieval.manager ? retrieval.manager() : nullptr;
  // The waiting transition goes up before the resolution starts, so it already covers the screen
  // while the remote save is loaded.
  if (manager) manager->ShowRetrievalTransition(Localized("Dialogs/Event_Please_Wait"));
  Send("retrieve_save_confirm2", kScreen);
  if (manager && retrieval.mismatchData)
    manager->ResolveMismatch(*retrieval.mismatchData, Action::LoadFromRemote, nullptr);
}

void Modal_CloudSaveFound::KeepLocal(Retrieval& retrieval) {
  const std::shared_ptr<QVCloudSaveManager> manager = retrieval.manager ? retrieval.manager() : nullptr;
  if (manager && retrieval.mismatchData)
    manager->ResolveMismatch(*retrieval.mismatchData, Action::KeepLocalAndDisconnect, nullptr);
  // Clearing the mismatch, even when no manager was found, marks the question as settled:
  // CloseChoice returns early and a second KeepLocal sends no further resolution.
  retrieval.mismatchData.reset();
}

void Modal_CloudSaveFound::CloseChoice() {
  // Reached from both the close box and the back button. Once the mismatch has been settled or
  // handed on, a further close sends no event and resolves nothing.
  if (!m_retrieval->mismatchData) return;
  Send("retrieve_save_close", kScreen);
  KeepLocal(*m_retrieval);
}

void Modal_CloudSaveFound::Event_ButtonPress_CloseX() {
  Hide();
  CloseChoice();
}

void Modal_CloudSaveFound::Event_ButtonPress_KeepLocalSave() {
  Hide();
  Send("keep_current", kScreen);
  ShowUploadChoice(m_retrieval->mismatchData);
  // The upload choice now owns the decision. The mismatch is cleared only after it was passed on,
  // and it must be cleared, or closing this dialog would also resolve it as keep local and
  // disconnect.
  m_retrieval->mismatchData.reset();
}

void Modal_CloudSaveFound::Event_ButtonPress_CheckForUpdates() {
  // The store page is an optional hook and nothing happens while it is unset. The dialog stays
  // open and the mismatch unresolved, so the player can still choose after coming back.
  if (CloudSaveDialogs::OpenStorePage) CloudSaveDialogs::OpenStorePage();
}

// --- Version incompatible ---

Component_NGUI_UITransition* Modal_CloudSaveVersionIncompatible::Transition() {
  // Uses the cached transition while its handle is alive and otherwise fetches or adds the
  // component, so Show and Hide work in any order and also after the component was replaced.
  if (Component_NGUI_UITransition* transition = m_transition.Get()) return transition;
  Component_NGUI_UITransition* transition = EnsureComponent<Component_NGUI_UITransition>(gameObject());
  m_transition = transition;
  return transition;
}

void Modal_CloudSaveVersionIncompatible::Show(QVCloudSaveMismatch mismatch) {
  // Stored first, because everything below reads the member; the parameter has been moved from and
  // must not be used again.
  mismatchData = std::move(mismatch);
  FillComparison(mismatchData, Manager);
  SetLabel(m_label_remoteAppVersion, mismatchData->remoteMetadata.appVersion);
  platform::Engine* engine = platform::Engine::Current();
  SetLabel(m_label_localAppVersion, engine ? engine->application().version : std::string());
  Transition()->Show();
}

void Modal_CloudSaveVersionIncompatible::Hide() {
  Transition()->Hide();
}

void Modal_CloudSaveVersionIncompatible::Event_ButtonPress_CloseX() {
  Hide();
  mismatchData.reset();
}

void Modal_CloudSaveVersionIncompatible::Event_ButtonPress_KeepLocalSave() {
  // Reported under the screen name of the save found dialog, so the "keep current" presses of both
  // dialogs are counted together.
  Send("keep_current", Modal_CloudSaveFound::kScreen);
  ShowUploadChoice(mismatchData);
  mismatchData.reset();
}

// --- Upload choice ---

void Modal_CloudSaveUploadChoice::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Plays the same part as Retrieval does above: the confirmation's callbacks share this object,
  // and a new one per opening starts with the confirm flag clear.
  m_choice = std::make_shared<Choice>();
  m_choice->manager = Manager;
  if (const auto* choice = dynamic_cast<const CloudSaveMismatchPopupDefinition*>(definition.get()))
    m_choice->_mismatchData = choice->Mismatch;
  const platform::Handle<Modal_CloudSaveUploadChoice> self = this;
  OnBackButton(gameObject(), [self] {
    if (Modal_CloudSaveUploadChoice* dialog = self.Get()) dialog->CloseChoice();
  });
}

void Modal_CloudSaveUploadChoice::KeepLocal(Choice& choice) {
  const std::shared_ptr<QVCloudSaveManager> manager = choice.manager ? choice.manager() : nullptr;
  if (manager && choice._mismatchData)
    manager->ResolveMismatch(*choice._mismatchData, Action::KeepLocalAndDisconnect, nullptr);
  // After this reset the choice is settled, so a later close of the dialog or a repeated call does
  // not disconnect again.
  choice._mismatchData.reset();
}

void Modal_CloudSaveUploadChoice::CloseChoice() {
  // The mismatch is also gone once an upload was confirmed, so a close arriving after that cannot
  // resolve it as keep local while the upload is pending.
  if (!m_choice->_mismatchData) return;
  Send("close_ui", kScreen);
  KeepLocal(*m_choice);
}

void Modal_CloudSaveUploadChoice::Event_ButtonPress_CloseX() {
  Hide();
  CloseChoice();
}

void Modal_CloudSaveUploadChoice::Event_ButtonPress_KeepLocal() {
  Hide();
  Send("dont_upload", kScreen);
  KeepLocal(*m_choice);
}

// Stacked, not replacing, so the upload choice remains underneath and the player can try again
// when the connection is back.
void Modal_CloudSaveUploadChoice::ShowConnectionError() {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(Localized("Script/Dialog_Purchase_Fail_Title"),
                                                                           Localized("Dialogs/Friends_Connection_Error"),
                                                                           Localized("Script/Button_Okay")),
                     PopupAdditionMode::STACK);
}

void Modal_CloudSaveUploadChoice::Event_ButtonPress_Upload() {
  Send("upload_save", kScreen);
  // Checked before the confirmation opens and again when it is accepted, because the connection
  // can drop while the player reads it.
  if (!NetworkReachable()) {
    ShowConnectionError();
    return;
  }
  const std::shared_ptr<Choice> choice = m_choice;
  const auto green = [choice] {
    if (choice->_uploadConfirmActionTaken) return;
    if (!NetworkReachable()) {
      // Returns before the flag is set, so a lost connection does not count as an answer and both
      // callbacks still work.
      ShowConnectionError();
      return;
    }
    choice->_uploadConfirmActionTaken = true;
    Send("upload_save_confirm", kScreen);
    UploadConfirmed(*choice);
  };
  const auto red = [choice] {
    if (choice->_uploadConfirmActionTaken) return;
    choice->_uploadConfirmActionTaken = true;
    Send("upload_save_cancel", kScreen);
    KeepLocal(*choice);
  };
  PopupManager::Show(ModalDialog2ButtonDefinition_UGUI::Presets::Simple2Button(
                         "上传进度", "您当地游戏进度将现在上传到云端。", "上传", Localized("Script/Button_Cancel"),
                         green, red, red, false, true),
                     PopupAdditionMode::REPLACE);
}

// Runs once the player has agreed. The event below goes out before the overwrite starts, so it
// records the confirmed step; if the overwrite fails, "upload_fail" follows it.
void Modal_CloudSaveUploadChoice::UploadConfirmed(Choice& choice) {
  Send("upload_success", kScreen);
  // The queue is addressed by the type of the definition, not by a particular dialog, so this is
  // not limited to the confirmation opened above.
  PopupManager::RemoveFromQueue(std::type_index(typeid(ModalDialog2ButtonDefinition_UGUI)));
  const std::shared_ptr<QVCloudSaveManager> manager = choice.manager ? choice.manager() : nullptr;
  if (!manager || !choice._mismatchData) return;
  // The continuation may wait until the player closes the gift dialog, so it holds the manager
  // weakly and gives up if the manager no longer exists.
  std::weak_ptr<QVCloudSaveManager> weak = manager;
  // Copied out before the reset. The copy travels with the continuation, while the cleared
  // original keeps the dialog's close paths from disconnecting during the upload.
  QVCloudSaveMismatch mismatch = *choice._mismatchData;
  choice._mismatchData.reset();
  Modal_CloudSaveSettings::ShowCloudConnectedPopupAndAwardBonus(*manager, [weak, mismatch]() mutable {
    const std::shared_ptr<QVCloudSaveManager> owner = weak.lock();
    if (!owner) return;
    // A second copy, taken before the first is moved into the call below, because the failure
    // handler still needs the mismatch. As the move empties the captured one, this continuation
    // must run no more than once.
    QVCloudSaveMismatch kept = mismatch;
    owner->ResolveMismatch(std::move(mismatch), Action::OverrideRemoteWithLocal,
                           [weak, kept](bool success, std::optional<std::string> error) {
                             // Success needs nothing more. On failure the player is told, the
                             // error text is reported (empty when none was given) and the mismatch
                             // is resolved again, this time as keep local and disconnect.
                             if (success) return;
                             PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                                                    Localized("Script/CloudSave_Upload_UploadFail_Header"),
                                                    Localized("Script/CloudSave_Upload_UploadFail_Body")),
                                                PopupAdditionMode::REPLACE);
                             Send("upload_fail", kScreen, error.value_or(""));
                             if (const std::shared_ptr<QVCloudSaveManager> owner = weak.lock())
                               owner->ResolveMismatch(kept, Action::KeepLocalAndDisconnect, nullptr);
                           });
  });
}

// --- Settings, the connected message and the gift ---

void Modal_CloudSaveSettings::ShowCloudConnectedPopupAndAwardBonus(QVCloudSaveManager& manager,
                                                                   std::function<void()> then) {
  // The caller's continuation runs at most once: at once when there are no preferences, the gift
  // was already collected or it cannot be granted, otherwise when the gift dialog closes. If the
  // program is quitting at that moment it does not run at all.
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         Localized("Script/Cloud_Modal_ConnectFB_Success_Header"), kConnectedBody),
                     PopupAdditionMode::STACK);
  IPersistencyService* preferences = manager.Preferences();
  if (!preferences || QVCloudSaveBonus::CollectedFirstTimeGemBonus(*preferences)) {
    if (then) then();
    return;
  }
  // The plus sign is part of the inserted value: a bonus of 50 would turn {GEMAMOUNT} into "+50"
  // in both texts.
  const std::string amount = "+" + std::to_string(QVCloudSaveBonus::FirstTimeConnectGemBonus);
  auto gift = ModalGeneric1ButtonDefinition::Presets::Simple1Button(
      Replaced(Localized("Script/CloudSave_FirstTimeGems_Received_Header"), "{GEMAMOUNT}", amount),
      Replaced(Localized("Script/CloudSave_FirstTimeGems_Received_Body"), "{GEMAMOUNT}", amount),
      Localized("Script/Button_Okay"));
  // Collected at once, gems and mark saved together, so a second connected message never offers the
  // gift again and a quit or a kill while its dialog shows neither loses the gems nor keeps the mark
  // without them.
  if (!GrantFirstTimeGift(manager)) {
    // The gift dialog built above is dropped unseen, but the upload is not held back. Nothing was
    // marked as collected, so a later connect can offer the gift again.
    if (then) then();
    return;
  }
  Send("claim_gift", kScreen);
  // Shared on the heap because a std::function may be copied; all copies of the callback then see
  // the same flag, and closing twice neither plays the sound nor runs the continuation again.
  auto closed = std::make_shared<bool>(false);
  gift->CloseCallback = [closed, then = std::move(then)] {
    if (*closed) return;
    *closed = true;
    // A dialog that goes with the quitting program starts nothing: the gift is saved already.
    if (const platform::Engine* engine = platform::Engine::Current(); engine && engine->IsQuitRequested()) return;
    // Started before the continuation but not awaited, so the continuation cannot rely on this
    // save being finished.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
    AudioManager::Play(SoundClipId::SFX_PremiumPurchased);
    if (then) then();
  };
  // Queued instead of stacked, so the gift waits its turn behind the connected message and does
  // not cover it.
  PopupManager::Show(std::move(gift), PopupAdditionMode::ENQUEUE);
}

bool Modal_CloudSaveSettings::CloudSaveActive() const {
  const std::shared_ptr<QVCloudSaveManager> manager = (Manager ? Manager() : nullptr);
  // With no lookup set, or no manager behind it, cloud save counts as inactive.
  return manager && manager->IsActive();
}

void Modal_CloudSaveSettings::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Cleared on every opening, so a consent request that was never answered cannot leave the
  // connect buttons dead the next time the dialog is shown.
  _isWaitingForConsent = false;
  Send("open", "map");
  if (platform::TextLabel* subHeader = Label_SubHeader.Get())
    subHeader->SetText(Localized("Dialogs/Cloud_Settings_SubHeader_FB_NotConnected_iOS"));
  // Everything is first put into the not-connected state, whatever an earlier opening left behind.
  // The Android container is hidden here too and gets its final state below.
  for (const auto* container :
       {&Container_Connected_CloudSave, &Container_Connected_Facebook, &Container_NotConnected_Facebook,
        &Container_Connected_FacebookNoText, &Container_Connected_Apple, &Container_NotConnected_Apple,
        &Container_NotConnected_Android, &Container_FirstTimeGemBonus})
    SetShown(*container, false);
  SetShown(Container_NotConnected_CloudSave, true);
  const std::shared_ptr<QVCloudSaveManager> manager = (Manager ? Manager() : nullptr);
  // Both the manager and its service callback are optional; if either is absent the in-game login
  // container stays hidden.
  const bool inGameLogin =
      manager && manager->Services().inGameLoginSupported && manager->Services().inGameLoginSupported();
  SetShown(Container_NotConnected_Android, inGameLogin);
}

void Modal_CloudSaveSettings::Event_ButtonPress_Connect() {
  // The general connect button shares the Apple handler, so it also follows that handler's consent
  // guard and its analytics events.
  Event_ButtonPress_ConnectApple();
}

void Modal_CloudSaveSettings::Event_ButtonPress_ConnectApple() {
  // While a tracking consent request from the Facebook button is open, no second connect may
  // start.
  if (_isWaitingForConsent) return;
  Hide();
  Send("apple_connect", kScreen);
  const std::shared_ptr<QVCloudSaveManager> manager = (Manager ? Manager() : nullptr);
  if (!manager) return;
  // The login can finish after the dialog has gone, so neither callback touches the dialog, and
  // the success callback reaches the manager only if it still exists.
  const std::weak_ptr<QVCloudSaveManager> weak = manager;
  manager->Auth().Login(
      QVCloudSaveManager::AuthType::Custom,
      [weak] {
        if (const std::shared_ptr<QVCloudSaveManager> owner = weak.lock()) owner->TryFactoryReset();
      },
      [] {
        Send("apple_fail", kScreen);
        PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button_UGUI(
                               Localized("Script/Cloud_Modal_ConnectFB_Fail_Header"),
                               Localized("Dialogs/Cloud_Modal_ConnectApple_Fail_Body")),
                           PopupAdditionMode::REPLACE);
      });
}

void Modal_CloudSaveSettings::Event_ButtonPress_DisconnectApple() {
  Hide();
  if (const std::shared_ptr<QVCloudSaveManager> manager = (Manager ? Manager() : nullptr)) {
    try {
      manager->Auth().Logout(QVCloudSaveManager::AuthType::Apple);
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error);
    }
  }
  AudioManager::Play(SoundClipId::SFX_OptionToggleOff);
}

void Modal_CloudSaveSettings::Event_ButtonPress_ConnectFacebook() {
  if (_isWaitingForConsent) return;
  // Set before the consent request, which may answer much later. It blocks further presses until
  // ContinueFacebookConnect, an exception below or a new opening of the dialog clears it.
  _isWaitingForConsent = true;
  ServiceLocator& locator = ServiceLocator::Instance();
  // The service is looked up only after HasService confirms it; a build without it takes the same
  // direct path as a device that does not ask.
  INMBRCoreComplianceService* compliance =
      locator.HasService<INMBRCoreComplianceService>() ? &locator.GetService<INMBRCoreComplianceService>() : nullptr;
  // Where the device does not ask (as here) or the player already refused, the connect goes on.
  if (!compliance || !compliance->IsAppleAppTrackingSupportedOnCurrentDevice() ||
      compliance->IsAppleAppTrackingTransparencyConsentDeniedOrRestricted()) {
    ContinueFacebookConnect();
    return;
  }
  // The consent view can outlast this dialog, so its callback goes through a handle and does
  // nothing if the dialog was destroyed meanwhile.
  const platform::Handle<Modal_CloudSaveSettings> self(this);
  try {
    compliance->RequestUserConsentForAppleAppTrackingTransparency(
        std::make_shared<AppleTrackingOnboardingView>(Modal_Consent::ModalType::Cloud, [self] {
          if (Modal_CloudSaveSettings* dialog = self.Get()) dialog->ContinueFacebookConnect();
        }));
  } catch (const std::exception& error) {
    // If the request throws, its callback may never come. The flag is released here so the player
    // can press connect again.
    _isWaitingForConsent = false;
    ErrorReporting::RecordException(error);
  }
}

void Modal_CloudSaveSettings::ContinueFacebookConnect() {
  // The direct path and the consent callback both end here, so the waiting flag is released in one
  // place whichever way the player came.
  _isWaitingForConsent = false;
  Hide();
  AudioManager::Play(SoundClipId::SFX_OptionToggleOn);
  Send("fb_connect", kScreen);
}

void Modal_CloudSaveSettings::Event_ButtonPress_DisconnectFacebook() {
  Hide();
  AudioManager::Play(SoundClipId::SFX_OptionToggleOff);
}

void Modal_CloudSaveSettings::Event_ButtonPress_Okay() {
  Hide();
}

void Modal_CloudSaveSettings::Event_ButtonPress_CloseX() {
  Hide();
}

}  // namespace ashvale
