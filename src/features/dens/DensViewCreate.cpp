/*
 * Runs the form on which a player founds a den or edits the one they are in, with the same
 * controls for both. Show picks the mode from the player's current den; a confirm then reads and
 * checks the fields, passes name and description through the profanity filter, and only afterwards
 * calls the group service. Founding charges Emblems before the request and gives them back if it
 * fails, while editing costs nothing. The button state follows this path: Loading hides the
 * confirm buttons while an answer is awaited, and a failure brings them back. Answers arrive
 * later, so callbacks reach the panel through a handle and skip it when it is gone.
 */
#include "features/dens/DensViewCreate.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/dens/DensUI.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "features/friends/ProfanityFilter.h"
#include "game/Game.h"
#include "game/PlayerFileSave.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/LocalizationRuntime.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using Api = QVNakamaGroupApi;
// Must equal the number of entries in kLabels, which SetCreatePlayType indexes after wrapping by
// this count.
constexpr int kPlayTypeCount = 3;
constexpr int kTierCount = static_cast<int>(QVDenUtils::DenDragonPowerTier.size());
constexpr const char* kErrorTitle = "Script/CloudSave_Upload_UploadFail_Header";

// Built on first use, so the defaults are not made during static initialisation. SetServices
// writes into this same object, and a callback that reads the slot late sees the newest set.
DensViewCreate::Services& ServicesSlot() {
  static DensViewCreate::Services services = DensViewCreate::DefaultServices();
  return services;
}

void Click(const char* element) {
  QVDenAnalyticsHelper::TrackDenUIClick(element);
}

// Gives an empty string until localization is initialised, so a label filled before then stays
// blank until its setter runs again.
std::string Text(const char* term) {
  return platform::LocalizationRuntime::IsInitialized() ? ScriptLocalization::Get(term) : std::string();
}

void SetLabel(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* present = label.Get()) present->SetText(std::move(text));
}

// Strips ASCII white space at both ends only. Text made of nothing but spaces comes back empty,
// which is how ReadForm catches a blank name or description.
std::string Trimmed(const std::string& text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && space(text[begin])) ++begin;
  while (end > begin && space(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Counts code points rather than bytes, so a letter that takes several bytes still counts as one
// against the length rules.
std::size_t Characters(const std::string& text) {
  return platform::InputField::ToUtf32(text).size();
}

// Accepts the text only if all of it is one number that fits 32 bits: " 250 " gives 250, while "",
// "12a", "1-2" and "9999999999" give 0. The leading plus is skipped by hand because from_chars
// does not take one.
std::int32_t NumberOr0(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  std::int32_t value = 0;
  const char* first = trimmed.data();
  if (!trimmed.empty() && trimmed.front() == '+') ++first;
  const auto [end, error] = std::from_chars(first, trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return 0;
  return value;
}

// Takes localization terms, not finished text. Without a DensUI instance nothing is shown.
void ShowError(const char* title, const char* message) {
  if (DensUI* ui = DensUI::Instance()) ui->ShowErrorPopup(Text(title), Text(message));
}

// Coins given back after the server refused a den: all of them, past the cap if need be.
void Refund(Currencies::Amount cost) {
  // Credit answers the part that did not fit. If the cap were 1000 with 950 held and 100 to
  // return, 50 would be credited and 50 left, and the amount is then set outright to 1050.
  const Currencies::Amount left = Currencies::Credit(CurrencyID::Emblems, cost);
  if (left > 0)
    Currencies::SetCurrencyAmount(CurrencyID::Emblems, Currencies::GetCurrencyAmount(CurrencyID::Emblems) + left, true);
}

}  // namespace

// isProfaneId is not assigned here; while it is empty, AfterFilter uses the filter the panel was
// made with.
DensViewCreate::Services DensViewCreate::DefaultServices() {
  Services s;
  s.createGroup = [](Api::CreateGroupRequest request) {
    return QVNakamaGroupService::CreateGroupAsync(std::move(request));
  };
  s.updateGroup = [](Api::UpdateGroupProfileRequest request) {
    return QVNakamaGroupService::UpdateGroupProfileAsync(std::move(request));
  };
  s.saveWallet = [] { SavePlayerFileOnceLoaded(Game::Instance()); };
  return s;
}

// Replaces the whole set instead of merging. An empty createGroup or updateGroup acts as an
// UnknownError answer, and an empty saveWallet skips the save.
void DensViewCreate::SetServices(Services services) {
  ServicesSlot() = std::move(services);
}

// Without a provider the power counts as 0, so a minimum above 0 is then neither offered by the
// toggle nor accepted by ReadForm.
std::int32_t DensViewCreate::CampDragonPower() {
  const auto& power = QVDenUtils::GetServices().campDragonPower;
  return power ? power() : 0;
}

void DensViewCreate::Awake() {
  InitControls();
}

// --- Setting up and filling

void DensViewCreate::InitControls() {
  // Filled only while empty, so a repeated call adds no duplicates and a stored language index
  // keeps its meaning.
  if (_knownLanguages.empty())
    for (const auto& row : LanguageManager::LocalizedLanguageNameToCode) _knownLanguages.emplace_back(row.Name);
  if (platform::InputField* name = _createInputName.Get()) {
    name->SetValidator(&QVDenUtils::ValidateDenNameInput);
    name->SetText("");
  }
  if (platform::InputField* description = _createInputDesc.Get()) {
    description->SetValidator(&QVDenUtils::ValidateDenDescriptionInput);
    description->SetText("");
    // The listener keeps a handle, not a bare pointer, so an event raised after the panel is
    // destroyed does nothing.
    const platform::Handle<DensViewCreate> self(this);
    description->onValueChanged().AddListener([self](const std::string&) {
      if (DensViewCreate* view = self.Get()) view->Event_Input_UpdateDescription();
    });
  }
  SetLabel(_textDescLength, "0/" + std::to_string(kDescriptionLimit));
  UpdateCostText();
  DrawEmblem(DensEmblemDefinition::Randomize());
  SetCreatePlayType(0);
  SetCreateMinDpIndex(1);
  SetCreateHidden(false);
  if (platform::InputField* minDp = _createInputMinDp.Get()) minDp->SetText(std::to_string(CampDragonPower()));
  // A current language missing from the list leaves both the index and the label as they were.
  const std::string current = LanguageManager::GetCurrentLanguageName();
  const auto found = std::find(_knownLanguages.begin(), _knownLanguages.end(), current);
  if (found != _knownLanguages.end()) SetCreateLanguageIndex(static_cast<int>(found - _knownLanguages.begin()));
}

void DensViewCreate::Show() {
  // The den is read once, so the fields and the button mode rest on the same answer. ShowButton
  // also clears a Loading state that a successful save left behind.
  const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup();
  ResetControls(den);
  ShowButton(den ? ButtonState::Edit : ButtonState::Create);
}

void DensViewCreate::ResetControls(const std::shared_ptr<const Group>& group) {
  // With a den, the form is overwritten from its saved profile. Without one, typed text and chosen
  // options stay as they are and only a new random emblem is drawn.
  if (group) {
    const Api::Metadata metadata = group->GetMetadata();
    if (platform::InputField* name = _createInputName.Get()) name->SetText(group->Name);
    if (platform::InputField* description = _createInputDesc.Get()) description->SetText(group->Description);
    // Index 0 stands for a typed amount, so only then does the field show the saved value. For a
    // fixed tier it is filled with the camp's own power, ready if the player switches to a typed
    // amount.
    const int index = QVDenUtils::GetDragonPowerIndexFromValue(metadata.MinDP);
    if (platform::InputField* minDp = _createInputMinDp.Get())
      minDp->SetText(std::to_string(index != 0 ? CampDragonPower() : metadata.MinDP));
    SetCreatePlayType(metadata.PlayType);
    // A saved tier above this player's camp power falls back to index 0 here, and the field then
    // appears with the camp power set above.
    SetCreateMinDpIndex(index);
    SetCreateHidden(metadata.IsHidden);
    DrawEmblem(DensEmblemCode::OfMetadata(metadata));
    // A language code with no known name, or a name that is not in the list, keeps the language
    // chosen before.
    const std::string language = LanguageManager::GetLanguageNameFromLanguageCode(group->LangTag);
    const auto found = std::find(_knownLanguages.begin(), _knownLanguages.end(), language);
    if (!language.empty() && found != _knownLanguages.end())
      SetCreateLanguageIndex(static_cast<int>(found - _knownLanguages.begin()));
  } else {
    DrawEmblem(DensEmblemDefinition::Randomize());
  }
  UpdateCostText();
}

// Affordability changes only the colour of the price; the button stays tappable.
// Event_Button_Create therefore checks the balance again, and Charge has the final say.
void DensViewCreate::UpdateCostText() {
  const std::int32_t cost = QVDenUtils::CREATE_GROUP_COST();
  const bool affordable = Currencies::CanAfford(CurrencyID::Emblems, cost);
  const char* format = affordable ? "{0} {1}<color=#ffdd15>{2}</color>" : "{0} {1}<color=#ff2222>{2}</color>";
  SetLabel(_textCreateCost, TextFormat::Format(format, Text("Script/Den_Create"),
                                               QVDenUtils::GetInlineIconString(InlineIcon::DensIconCoin), cost));
}

// Shows exactly one of the three groups. As Loading hides both confirm buttons, a second tap
// cannot start another request while one is pending.
void DensViewCreate::ShowButton(ButtonState state) {
  _buttonState = state;
  UIUtils::SafeSetActive(_buttonCreate.Get(), state == ButtonState::Create);
  UIUtils::SafeSetActive(_buttonsEdit.Get(), state == ButtonState::Edit);
  UIUtils::SafeSetActive(_loadingParent.Get(), state == ButtonState::Loading);
}

// The drawn emblem is the form's only record of the chosen design, so the editor and ReadForm both
// read it back from here. If nothing is drawn the result is a default config.
DensEmblemConfig DensViewCreate::ShownEmblem() const {
  const DensEmblemContainer* container = _emblem.Get();
  const DensEmblemItem* item = container ? container->Emblem() : nullptr;
  return item ? item->EmblemConfig() : DensEmblemConfig{};
}

void DensViewCreate::DrawEmblem(const DensEmblemConfig& config) {
  if (DensEmblemContainer* container = _emblem.Get()) container->SetEmblem(config);
}

// --- Options

void DensViewCreate::SetCreatePlayType(int value) {
  // Wraps at both ends, so a toggle can simply pass the current value plus one: 3 becomes 0 and -1
  // becomes 2. The label lookup below relies on the value being in range.
  if (value >= kPlayTypeCount) value = 0;
  if (value < 0) value = kPlayTypeCount - 1;
  _createPlayType = value;
  static constexpr const char* kLabels[] = {"Script/Den_Type_Casual", "Script/Den_Type_Intermediate",
                                            "Script/Den_Type_Hardcore"};
  SetLabel(_textOptionPlayType, Text(kLabels[value]));
}

// Wraps like the play type. With no languages it returns before touching the index, so ReadForm
// must test for an empty list before using it.
void DensViewCreate::SetCreateLanguageIndex(int index) {
  const int count = static_cast<int>(_knownLanguages.size());
  if (count == 0) return;
  if (index >= count) index = 0;
  if (index < 0) index = count - 1;
  _createLangIndex = index;
  SetLabel(_textOptionLanguage, _knownLanguages[static_cast<std::size_t>(index)]);
}

void DensViewCreate::SetCreateHidden(bool hidden) {
  _createHidden = hidden;
  SetLabel(_textOptionHidden, Text(hidden ? "Script/Den_Hidden" : "Script/Den_Public"));
}

// Index 0 is a typed amount, 1 is no minimum and the rest are fixed tiers. A tier out of reach
// turns into 0, so tapping never skips past it: if the tier at 4 is above the camp's power, a tap
// on 3 leads to 0 and the next tap tries 1.
void DensViewCreate::SetCreateMinDpIndex(int index) {
  if (index >= kTierCount) index = 0;
  if (index < 0) index = kTierCount - 1;
  // A tier above the founder's own camp is never offered.
  if (CampDragonPower() < QVDenUtils::DenDragonPowerTier[static_cast<std::size_t>(index)]) index = 0;
  _createMinDpIndex = index;
  if (index == 0) {
    SetLabel(_textOptionMinDp, Text("Dialogs/Report_Option_Others"));
  } else if (index == 1) {
    SetLabel(_textOptionMinDp, Text("Script/Den_NoMinDP"));
  } else {
    SetLabel(_textOptionMinDp,
             TextFormat::Format("{0:n0}", QVDenUtils::DenDragonPowerTier[static_cast<std::size_t>(index)]));
  }
  // The field is only hidden for a fixed tier; its text is kept and reappears when index 0 comes
  // round again.
  if (platform::InputField* custom = _createInputMinDp.Get()) custom->gameObject().SetActive(index == 0);
}

// --- Taps

void DensViewCreate::Event_Button_Create() {
  Click("Create:Confirm");
  // Too few coins end the tap silently, before the form is checked. This is only an early test,
  // since the balance can still change while the filter works.
  if (Currencies::CanAfford(CurrencyID::Emblems, QVDenUtils::CREATE_GROUP_COST())) DoCreateGroup();
}

void DensViewCreate::Event_Button_SaveAndClose() {
  Click("Create:Save");
  DoEditGroup();
}

void DensViewCreate::Event_Button_Cancel() {
  Click("Create:Cancel");
  if (DensUI* ui = DensUI::Instance()) ui->ShowMainPanel(DensUI::DensPanelType::Members);
}

void DensViewCreate::Event_Button_EditEmblem() {
  Click("Create:EditEmblem");
  // The editor may save long after this tap, so the callback goes through a handle and is ignored
  // if the form is gone by then.
  const platform::Handle<DensViewCreate> self(this);
  if (DensUI* ui = DensUI::Instance())
    ui->ShowEmblemEditor(ShownEmblem(), [self](const DensEmblemConfig& config) {
      if (DensViewCreate* view = self.Get()) view->OnSaveEmblem(config);
    });
}

// Changes only what this form shows; the design reaches the server when the form is confirmed.
void DensViewCreate::OnSaveEmblem(const DensEmblemConfig& config) {
  DrawEmblem(config);
  if (DensEmblemContainer* container = _emblem.Get()) container->PlaySheen();
}

void DensViewCreate::Event_Button_Toggle_PlayType() {
  Click("Create:TogglePlayType");
  SetCreatePlayType(_createPlayType + 1);
}

void DensViewCreate::Event_Button_Toggle_Language() {
  Click("Create:ToggleLanguage");
  SetCreateLanguageIndex(_createLangIndex + 1);
}

void DensViewCreate::Event_Button_Toggle_Hidden() {
  Click("Create:ToggleHidden");
  SetCreateHidden(!_createHidden);
}

void DensViewCreate::Event_Button_Toggle_MinDp() {
  Click("Create:ToggleMinDP");
  SetCreateMinDpIndex(_createMinDpIndex + 1);
}

// Counts the text as typed, including outer spaces that ReadForm later trims, so the counter can
// show more than the length that is sent.
void DensViewCreate::Event_Input_UpdateDescription() {
  const platform::InputField* description = _createInputDesc.Get();
  const std::size_t length = description ? Characters(description->text()) : 0;
  SetLabel(_textDescLength, std::to_string(length) + "/" + std::to_string(kDescriptionLimit));
}

void DensViewCreate::Event_Help_PlayType() {
  Click("Create:Help_PlayType");
  // The error popup doubles as the help window here, with a help text as its message.
  ShowError("Script/Den_Type", "Script/Den_Type_Help");
}

void DensViewCreate::Event_Help_Hidden() {
  Click("Create:Help_Hidden");
  ShowError("Script/Den_Visibility", "Script/Den_Visibility_Help");
}

// --- Reading, checking and sending

std::optional<DensViewCreate::Form> DensViewCreate::ReadForm() {
  Form form;
  form.name = Trimmed(_createInputName.Get() ? _createInputName.Get()->text() : std::string());
  form.description = Trimmed(_createInputDesc.Get() ? _createInputDesc.Get()->text() : std::string());
  // The index is used only when the list has entries; an empty list gives an empty name, which
  // falls to the default code below.
  const std::string languageName =
      _knownLanguages.empty() ? std::string() : _knownLanguages[static_cast<std::size_t>(_createLangIndex)];
  form.language = LanguageManager::GetLanguageCodeFromLanguageName(languageName);
  if (form.language.empty()) form.language = "en";
  // Index 0 takes the typed amount, where unreadable text counts as 0; other indexes take the
  // tier's own value.
  form.minDp = _createMinDpIndex == 0
                   ? NumberOr0(_createInputMinDp.Get() ? _createInputMinDp.Get()->text() : std::string())
                   : QVDenUtils::DenDragonPowerTier[static_cast<std::size_t>(_createMinDpIndex)];
  // The field lets a minus sign through, so a typed "-50" arrives here as -50 and is sent as 0,
  // meaning no minimum.
  form.minDp = std::max<std::int32_t>(form.minDp, 0);
  form.emblem = DensEmblemDefinition::ConvertConfigToString(ShownEmblem());
  // The first broken rule wins and is the only one reported, so an empty name hides a missing
  // description. A minimum equal to the camp's power passes: with a power of 5000, 5000 is
  // accepted and 5001 is refused.
  const char* fault = nullptr;
  if (form.name.empty()) {
    fault = "Script/Den_Error_Profile_NoName";
  } else if (Characters(form.name) < static_cast<std::size_t>(kNameMinLength)) {
    fault = "Script/Den_Error_Profile_NameTooShort";
  } else if (form.description.empty()) {
    fault = "Script/Den_Error_Profile_NoDesc";
  } else if (CampDragonPower() < form.minDp) {
    fault = "Script/Den_Error_Profile_MinDp";
  }
  if (fault) {
    ShowError(kErrorTitle, fault);
    return std::nullopt;
  }
  return form;
}

// Both request types share these field names, so one template fills either. The toggled options
// are read from the view at this moment. MotD is left to the callers, because founding and editing
// take it from different places.
template <class Request>
Request DensViewCreate::FromForm(const Form& form) const {
  Request request;
  request.Name = form.name;
  request.Desc = form.description;
  request.Language = form.language;
  request.Metadata.IsHidden = _createHidden;
  request.Metadata.MinDP = form.minDp;
  request.Metadata.PlayType = _createPlayType;
  request.Metadata.Emblem = form.emblem;
  request.Metadata.BlockedIds = std::nullopt;
  return request;
}

// Sends one text to the filter and hands its verdict, with the request, to the given member. The
// request travels inside the callback, so what is sent later is what was checked, even if the
// fields change meanwhile. If the panel is gone when the verdict comes, the request is dropped
// before any coins are charged.
template <class Request>
void DensViewCreate::AfterFilter(const Form& form, Request request,
                                 void (DensViewCreate::*answer)(const ProfaneIdResult&, const Request&)) {
  const platform::Handle<DensViewCreate> self(this);
  // Name and description are judged together in one call; the space keeps the last word of one
  // from joining the first word of the other.
  const std::string text = form.name + " " + form.description;
  auto verdict = [self, request = std::move(request), answer](const ProfaneIdResult& result) {
    if (DensViewCreate* view = self.Get()) (view->*answer)(result, request);
  };
  // A filter set through the services takes precedence over the panel's own.
  if (const auto& filter = ServicesSlot().isProfaneId) {
    filter(text, std::move(verdict));
  } else {
    _filter.IsProfaneID(text, std::move(verdict));
  }
}

void DensViewCreate::DoCreateGroup() {
  const std::optional<Form> form = ReadForm();
  if (!form) return;
  // Loading starts only after the form has passed, so a faulty form leaves the buttons ready for
  // another try.
  ShowButton(ButtonState::Loading);
  Api::CreateGroupRequest request = FromForm<Api::CreateGroupRequest>(*form);
  // The form has no field for the MotD, so a new den starts with this localised text.
  request.Metadata.MotD = Text("Script/Button_Awesome");
  AfterFilter(*form, std::move(request), &DensViewCreate::OnCreateFilterAnswer);
}

void DensViewCreate::OnCreateFilterAnswer(const ProfaneIdResult& result, const Api::CreateGroupRequest& request) {
  // A filter that could not answer counts as a refusal, not as a pass, so no unchecked name goes
  // further and no coins are touched.
  if (!result.Success) {
    ShowButton(ButtonState::Create);
    QVDenAnalyticsHelper::TrackDenCreateRejected(request.Name, request.Desc);
    ShowError(kErrorTitle, "Script/Friend_Generic_Error");
    return;
  }
  if (result.IsProfane) {
    ShowButton(ButtonState::Create);
    ShowError("Script/Den_Create_Text_NotAllowed_Header", "Script/Den_Create_Text_NotAllowed_Body");
    return;
  }
  const Services& services = ServicesSlot();
  // The coins go before the den is asked for, saved with the wallet, so a den is never had for free;
  // a refusal gives them back the same way.
  const Currencies::Amount cost = QVDenUtils::CREATE_GROUP_COST();
  // A price of zero or less stops here, before Charge is called with it.
  if (cost <= 0) {
    platform::EngineLog::LogError("[Dens] The den creation cost " + std::to_string(cost) +
                                  " is no price; no den is created");
    ShowButton(ButtonState::Create);
    ShowError(kErrorTitle, "Script/Friend_Generic_Error");
    return;
  }
  // The balance may have dropped since the tap, while the filter was working. The price label is
  // redrawn so that its colour matches the present balance.
  if (!Currencies::Charge(CurrencyID::Emblems, cost).charged) {
    ShowButton(ButtonState::Create);
    UpdateCostText();
    return;
  }
  if (services.saveWallet) services.saveWallet();
  // Without a createGroup service an already finished UnknownError task stands in, so this case
  // takes the same refund path as a refusal.
  platform::Task<RpcResponseCode> created =
      services.createGroup ? services.createGroup(request)
                           : platform::Task<RpcResponseCode>::FromResult(RpcResponseCode::UnknownError);
  const platform::Handle<DensViewCreate> self(this);
  // The cost is captured by value, so the refund equals what was charged even if the price changes
  // meanwhile. The work runs on the main thread, where it may touch the wallet and the panel.
  created.ContinueWith(
      [self, cost](const platform::Task<RpcResponseCode>& answered) {
        // Result is read only from a task that ran to completion. A failed or cancelled task keeps
        // UnknownError and so leads to a refund too.
        RpcResponseCode code = RpcResponseCode::UnknownError;
        if (answered.Status() == platform::TaskStatus::RanToCompletion) code = answered.Result();
        if (code == RpcResponseCode::Success) {
          // On success this handler leaves the panel in its Loading state and shows nothing
          // itself.
          QVDenAnalyticsHelper::TrackDenCreateSpend();
          return;
        }
        // Refund and save stand outside the handle check on purpose: the coins must come back even
        // if the panel was destroyed while waiting.
        Refund(cost);
        if (const auto& save = ServicesSlot().saveWallet) save();
        platform::EngineLog::Log("[Dens] The den was not created (" + std::string(RpcResponseCodeName(code)) +
                                 "); the " + std::to_string(cost) + " coins are given back");
        if (DensViewCreate* view = self.Get()) {
          view->ShowButton(ButtonState::Create);
          view->UpdateCostText();
        }
      },
      platform::Executor::MainThread);
}

// Follows the same path as founding, without a price.
void DensViewCreate::DoEditGroup() {
  const std::optional<Form> form = ReadForm();
  if (!form) return;
  ShowButton(ButtonState::Loading);
  Api::UpdateGroupProfileRequest request = FromForm<Api::UpdateGroupProfileRequest>(*form);
  // The request carries metadata of its own and the form does not edit the MotD, so the den's
  // present one is copied in; otherwise the update would go out without it.
  if (const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup())
    request.Metadata.MotD = den->GetMetadata().MotD;
  AfterFilter(*form, std::move(request), &DensViewCreate::OnEditFilterAnswer);
}

// No coins are involved, so a refusal only has to bring back the edit buttons.
void DensViewCreate::OnEditFilterAnswer(const ProfaneIdResult& result, const Api::UpdateGroupProfileRequest& request) {
  if (!result.Success) {
    ShowButton(ButtonState::Edit);
    ShowError(kErrorTitle, "Script/Friend_Generic_Error");
    return;
  }
  if (result.IsProfane) {
    ShowButton(ButtonState::Edit);
    ShowError("Script/Dialog_ProfaneName_Header", "Script/Dialog_ProfaneName_Body");
    return;
  }
  const auto& update = ServicesSlot().updateGroup;
  platform::Task<RpcResponseCode> updated =
      update ? update(request) : platform::Task<RpcResponseCode>::FromResult(RpcResponseCode::UnknownError);
  const platform::Handle<DensViewCreate> self(this);
  updated.ContinueWith(
      [self](const platform::Task<RpcResponseCode>& answered) {
        RpcResponseCode code = RpcResponseCode::UnknownError;
        if (answered.Status() == platform::TaskStatus::RanToCompletion) code = answered.Result();
        if (code == RpcResponseCode::Success) {
          // DensUI is looked up afresh, so the switch to the member list does not depend on this
          // panel still existing.
          if (DensUI* ui = DensUI::Instance()) ui->ShowMainPanel(DensUI::DensPanelType::Members);
          return;
        }
        // A failed update brings back the buttons without a popup; the typed text stays for
        // another try.
        if (DensViewCreate* view = self.Get()) view->ShowButton(ButtonState::Edit);
      },
      platform::Executor::MainThread);
}

// --- Template

namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;
using template_pieces::EngineLabel;

// A text input with its text and its placeholder label.
platform::InputField* Input(platform::GameObject& parent, const char* name, float x, float y, float width, float height,
                            std::size_t limit) {
  // Text and placeholder are separate children, both 20 units narrower than the box, so a 700 wide
  // input has 680 wide labels. The placeholder gets no text here.
  platform::GameObject& object = EngineChild(parent, name, x, y, width, height);
  object.AddComponent<platform::Image>();
  auto* input = object.AddComponent<platform::InputField>();
  input->SetCharacterLimit(limit);
  input->SetTextComponent(
      EngineChild(object, "Text", 0.0f, 0.0f, width - 20.0f, height).AddComponent<platform::TextLabel>());
  platform::TextLabel* hint =
      EngineChild(object, "Placeholder", 0.0f, 0.0f, width - 20.0f, height).AddComponent<platform::TextLabel>();
  input->SetPlaceholder(&hint->gameObject());
  return input;
}

// Gives back the label, not the button, because the option setters write the current choice into
// it.
platform::TextLabel* Option(platform::GameObject& parent, const char* name, float y,
                            platform::SerialEvent<>::Listener onTap) {
  platform::GameObject& button = EngineButton(parent, name, -150.0f, y, 420.0f, 90.0f, std::move(onTap));
  return EngineLabel(button, "Label", 0.0f, 0.0f);
}

}  // namespace

void DensViewCreate::RegisterTemplate(platform::Engine& engine, ProfanityFilterSource filter) {
  // A repeated call does nothing, so the filter source of the first registration stays in use.
  if (engine.HasTemplate(kTemplateName)) return;
  DensEmblemTemplates::Register(engine);
  // The source is captured by value and asked once for each panel built, so each panel gets its
  // own ProfanityFilter object.
  engine.RegisterTemplate(kTemplateName, [filter](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    // The view is added before the controls because their tap handlers are bound to it and its
    // handles are filled in as the parts are made.
    auto* view = root.AddComponent<DensViewCreate>(ProfanityFilter(filter()));
    platform::GameObject& canvasObject = EngineChild(root, "Canvas", 0.0f, 0.0f, 1080.0f, 1920.0f);
    auto* canvas = canvasObject.AddComponent<platform::Canvas>();
    canvas->SetSortingLayerName(RootCanvasSortingLayerName);
    canvas->SetSortingOrder(RootCanvasSortingOrder);
    canvasObject.AddComponent<platform::CanvasScaler>();
    canvasObject.AddComponent<platform::GraphicRaycaster>();
    platform::GameObject& rootPanel = EngineChild(canvasObject, "RootPanel", 0.0f, -150.0f, 900.0f, 1300.0f);
    rootPanel.AddComponent<platform::Image>();
    view->_rootPanel = rootPanel.GetComponent<platform::RectTransform>();
    platform::GameObject& panel = EngineChild(rootPanel, "MainPanel", 0.0f, 0.0f, 860.0f, 1250.0f);
    view->_mainPanel = panel.GetComponent<platform::RectTransform>();

    // The emblem: a tap opens the editor.
    view->_emblem = DensEmblemTemplates::AddContainer(panel, "Emblem", 0.0f, 520.0f, 160.0f, false);
    platform::GameObject& emblemTap = EngineButton(panel, "EmblemButton", 0.0f, 520.0f, 170.0f, 170.0f,
                                                   Bound<&DensViewCreate::Event_Button_EditEmblem>(view));
    // Fully transparent: the image stays on the button while the emblem at the same spot remains
    // visible.
    emblemTap.GetComponent<platform::Image>()->SetColor(platform::Color{1.0f, 1.0f, 1.0f, 0.0f});

    view->_createInputName = Input(panel, "NameInput", 0.0f, 390.0f, 700.0f, 90.0f, kNameLimit);
    view->_createInputDesc = Input(panel, "DescriptionInput", 0.0f, 250.0f, 700.0f, 160.0f, kDescriptionLimit);
    view->_textDescLength = EngineLabel(panel, "DescriptionLength", 280.0f, 150.0f);

    view->_textOptionPlayType =
        Option(panel, "PlayTypeButton", 90.0f, Bound<&DensViewCreate::Event_Button_Toggle_PlayType>(view));
    EngineButton(panel, "PlayTypeHelp", 200.0f, 90.0f, 80.0f, 80.0f, Bound<&DensViewCreate::Event_Help_PlayType>(view));
    view->_textOptionLanguage =
        Option(panel, "LanguageButton", -20.0f, Bound<&DensViewCreate::Event_Button_Toggle_Language>(view));
    view->_textOptionHidden =
        Option(panel, "HiddenButton", -130.0f, Bound<&DensViewCreate::Event_Button_Toggle_Hidden>(view));
    EngineButton(panel, "HiddenHelp", 200.0f, -130.0f, 80.0f, 80.0f, Bound<&DensViewCreate::Event_Help_Hidden>(view));
    view->_textOptionMinDp =
        Option(panel, "MinDpButton", -240.0f, Bound<&DensViewCreate::Event_Button_Toggle_MinDp>(view));
    // Seven characters allow at most 9999999, which fits a 32 bit integer.
    view->_createInputMinDp = Input(panel, "MinDpInput", 250.0f, -240.0f, 220.0f, 90.0f, 7);
    // Answering 0 drops the character. A minus sign is let through at any position, so "1-2" can
    // be typed; NumberOr0 reads that as 0.
    view->_createInputMinDp.Get()->SetValidator([](const std::u32string&, std::size_t, char32_t c) -> char32_t {
      return (c >= U'0' && c <= U'9') || c == U'-' ? c : 0;
    });

    // The create button, the edit buttons and the loading mark share the same height on the panel,
    // which works because ShowButton has only one of them active.
    platform::GameObject& create = EngineButton(panel, "CreateButton", 0.0f, -450.0f, 500.0f, 110.0f,
                                                Bound<&DensViewCreate::Event_Button_Create>(view));
    view->_buttonCreate = &create;
    view->_textCreateCost = EngineLabel(create, "Label", 0.0f, 0.0f);
    platform::GameObject& edit = EngineChild(panel, "EditButtons", 0.0f, -450.0f, 860.0f, 110.0f);
    view->_buttonsEdit = &edit;
    EngineLabel(EngineButton(edit, "SaveButton", 180.0f, 0.0f, 300.0f, 110.0f,
                             Bound<&DensViewCreate::Event_Button_SaveAndClose>(view)),
                "Label", 0.0f, 0.0f)
        ->SetText("Save");
    EngineLabel(EngineButton(edit, "CancelButton", -180.0f, 0.0f, 300.0f, 110.0f,
                             Bound<&DensViewCreate::Event_Button_Cancel>(view)),
                "Label", 0.0f, 0.0f)
        ->SetText("Cancel");
    // The edit buttons and the loading mark start hidden, so a fresh panel matches the Create
    // state until Show chooses the mode.
    edit.SetActive(false);
    platform::GameObject& loading = EngineChild(panel, "Loading", 0.0f, -450.0f, 110.0f, 110.0f);
    loading.AddComponent<platform::Image>()->SetSprite(std::string("Dens_Loading"));
    view->_loadingParent = &loading;
    loading.SetActive(false);
  });
}

}  // namespace ashvale
