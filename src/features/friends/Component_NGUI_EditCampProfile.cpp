/*
 * Builds and runs the dialog in which players set their camp name and picture. RegisterTemplates
 * lays out the widgets and wires their listeners, and InitFromDefinition fills them from the
 * friend service's user model. A save is a chain: local name check, asynchronous profanity check,
 * SetProfileInfo, then the success or error handler. While either request is out, _requestPending
 * makes further save clicks do nothing and keeps the exit click from hiding the dialog. A picture
 * is identified by its tile's name, which is also the value sent to the service.
 */
#include "features/friends/Component_NGUI_EditCampProfile.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <stdexcept>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "board/DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "features/dragonbook/DragonBookRules.h"
#include "features/friends/FriendTexts.h"
#include "features/friends/ProfanityFilter.h"
#include "features/social/QVFriendUtils.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/LevelDataManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// Base of the dialog's depths: the window uses 50, button sprites and pictures 51, labels 52,
// which keeps captions above the buttons they belong to.
constexpr int kDepth = 50;
using Self = Component_NGUI_EditCampProfile;

// Null while no friend service is registered, so callers test the result each time they ask.
ISocialModuleFriendService* FriendService() {
  return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() ? &QVServices::GetFriendService()
                                                                            : nullptr;
}

// Indices count from 0 and names from 1, so index 0 gives the prefix followed by 1. Profiles store
// these names, so a changed format would no longer match pictures already saved.
std::string PictureName(std::size_t index) { return Self::kPictureFormat + std::to_string(index + 1); }

// Makes a clickable 200 by 80 sprite without a caption; a caller that wants text adds a Label as
// its child.
platform::GameObject* Button(platform::GameObject& parent, const char* name, platform::Vector3 position,
                             platform::SerialEvent<>::Listener onClick) {
  platform::GameObject* button = platform::UIToolkit::AddChild(parent);
  button->SetName(name);
  button->transform().SetLocalPosition(position);
  auto* sprite = button->AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(200, 80);
  platform::UIToolkit::AddWidgetCollider(*button);
  button->AddComponent<platform::UIButton>()->onClick().AddListener(std::move(onClick));
  return button;
}

platform::UILabel* Label(platform::GameObject& parent, const char* name, platform::Vector3 position) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition(position);
  auto* label = child->AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(480, 60);
  return label;
}

void ShowOneButton(const std::string& header, const std::string& body, PopupAdditionMode mode) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         header, body, ScriptLocalization::Get("Script/Button_Okay"), true, nullptr, nullptr),
                     mode);
}

}  // namespace

void Self::RegisterTemplates(platform::Engine& engine, PlayedBoard board, ProfanityFilterSource filter) {
  // A repeated registration does nothing, so the board and filter source of the first call stay in
  // force.
  if (engine.HasTemplate(kPrefabName)) return;
  // The builder runs after this call may have returned, hence the captures by value. filter() is
  // called when the builder runs, not at registration.
  engine.RegisterTemplate(kPrefabName, [board, filter](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
    auto* dialog = root.AddComponent<Self>(ProfanityFilter(filter()));
    dialog->_board = board;
    auto* window = platform::UIToolkit::AddWidget<platform::UISprite>(root, kDepth);
    window->gameObject().SetName("Window");
    window->SetSpriteName("Dialog_Frame");
    window->SetDimensions(640, 900);
    Label(root, "Title", {0.0f, 390.0f, 0.0f})->SetText(ScriptLocalization::Get("Script/Setting_Edit_Profile_Title"));

    platform::GameObject* input = platform::UIToolkit::AddChild(root);
    input->SetName("CampNameInput");
    input->transform().SetLocalPosition({0.0f, 300.0f, 0.0f});
    auto* field = input->AddComponent<platform::UIInput>();
    field->label = Label(*input, "Label", {});
    field->onChange().AddListener(platform::SerialEvent<>::Listener::Bind<&Self::OnCampNameInputChange>(dialog));
    dialog->CampNameInput = field;

    platform::GameObject* pictures = platform::UIToolkit::AddChild(root);
    pictures->SetName("ProfilePics");
    for (std::size_t i = 0; i < kPictureCount; ++i) {
      platform::GameObject* tile = platform::UIToolkit::AddChild(*pictures);
      tile->SetName(PictureName(i));
      // Five tiles to a row. For i = 7 the column is 2 and the row 1, giving x = -240 + 240 = 0
      // and y = 150 - 130 = 20. The division for the row has to stay in integers, before the cast.
      const float x = -240.0f + 120.0f * static_cast<float>(i % 5);
      const float y = 150.0f - 130.0f * static_cast<float>(i / 5);
      tile->transform().SetLocalPosition({x, y, 0.0f});
      auto* picture = tile->AddComponent<Component_NGUI_CampProfilePic>();
      auto* image = tile->AddComponent<platform::UITexture>();
      image->SetDepth(kDepth + 1);
      image->SetDimensions(100, 100);
      picture->_profileImageFriendsUi = image;
      platform::GameObject* highlight = platform::UIToolkit::AddChild(*tile);
      highlight->SetName("Highlight");
      highlight->AddComponent<platform::UISprite>()->SetSpriteName("ProfilePicHighlight");
      picture->Highlight = highlight;
      platform::GameObject* frame = platform::UIToolkit::AddChild(*tile);
      frame->SetName("FbFrame");
      picture->FbFrame = frame;
      platform::UIToolkit::AddWidgetCollider(*tile);
      tile->AddComponent<platform::UIButton>()->onClick().AddListener(
          platform::SerialEvent<>::Listener::Bind<&Component_NGUI_CampProfilePic::OnPictureClicked>(picture));
      // The slot index and the tile's name come from the same i; InitFromDefinition relies on that
      // when it rebuilds the name from the index.
      dialog->ProfilePics[i] = picture;
    }

    platform::GameObject* reminder = platform::UIToolkit::AddChild(root);
    reminder->SetName("ChangeLaterReminder");
    reminder->transform().SetLocalPosition({0.0f, -150.0f, 0.0f});
    Label(*reminder, "Label", {})->SetText(ScriptLocalization::Get("Script/Setting_Edit_Profile_Change_Later"));
    dialog->ChangeLaterReminder = reminder;
    // Kept in a field because InitFromDefinition shows or hides it; the save button needs no such
    // handle.
    dialog->CloseButton = Button(root, "CloseButton", {280.0f, 410.0f, 0.0f},
                                 platform::SerialEvent<>::Listener::Bind<&Self::OnExitClicked>(dialog));
    platform::GameObject* save = Button(root, "SaveButton", {0.0f, -330.0f, 0.0f},
                                        platform::SerialEvent<>::Listener::Bind<&Self::OnCampProfileSaveClicked>(dialog));
    Label(*save, "Label", {})->SetText(ScriptLocalization::Get("Script/Button_Save"));
  });
}

// A set PlaySound takes the place of the audio manager for the sounds played through here.
void Self::Play(SoundClipId id) {
  if (PlaySound) {
    PlaySound(id);
    return;
  }
  AudioManager::Play(id);
}

void Self::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  ISocialModuleFriendService* service = FriendService();
  // Without a ready service there is no profile to edit, so the dialog switches itself off and
  // reports before any field or tile is filled.
  if (!service || !service->CanSetCampProfile()) {
    gameObject().SetActive(false);
    ErrorReporting::RecordException(
        std::runtime_error("Tried to show edit camp profile popup before friend service is ready"));
    return;
  }
  const auto me = service->GetMyUserModel();
  std::string campName = me ? me->CampName : std::string();
  const std::string picture = me ? me->ProfilePicUrl : std::string();
  const bool profileSet = service->HasCampProfileBeenSet();
  // An empty name, or no user model, gets a suggestion such as the default term followed by #4821.
  // It is only placed in the input and reaches the service when the player saves.
  if (campName.empty())
    campName = FriendTexts::Format("{0} #{1}", {ScriptLocalization::Get(kDefaultNameTerm),
                                                std::to_string(Globals::RandomInt(1000, 9999))});
  if (platform::UIInput* input = CampNameInput.Get()) {
    // Setting the text can raise the input's change event, and the flag keeps
    // OnCampNameInputChange from playing the typing sound for it.
    _opening = true;
    input->SetCharacterLimit(kNameLimit);
    input->SetDefaultText(campName);
    input->SetValue(campName);
    _opening = false;
  }
  urlToPictureDictionary.clear();
  for (std::size_t i = 0; i < kPictureCount; ++i) {
    Component_NGUI_CampProfilePic* tile = ProfilePics[i].Get();
    if (!tile) continue;
    const std::string name = PictureName(i);
    urlToPictureDictionary[name] = ProfilePics[i];
    // The callback holds a plain this, so a tile must not call it after the dialog is gone; the
    // tiles are children of the dialog's own object.
    tile->Init(name, [this](const std::string& chosen) { OnProfilePicChanged(chosen); });
    tile->SetIsActive(false);
  }
  // A stored picture that matches no tile, including an empty one, falls back to the first. All
  // tiles were switched off in the loop, so just the chosen one is lit.
  _pictureUrl = urlToPictureDictionary.contains(picture) ? picture : PictureName(0);
  if (Component_NGUI_CampProfilePic* chosen = urlToPictureDictionary[_pictureUrl].Get()) chosen->SetIsActive(true);
  // Until a profile has been set, the reminder is shown and the close button hidden; afterwards it
  // is the other way round.
  if (platform::GameObject* reminder = ChangeLaterReminder.Get()) reminder->SetActive(!profileSet);
  if (platform::GameObject* close = CloseButton.Get()) close->SetActive(profileSet);
}

void Self::OnProfilePicChanged(const std::string& picture) {
  if (picture == _pictureUrl) return;
  Play(SoundClipId::SFX_Friend_Profile_SelectPortrait);
  // The old tile is looked up through _pictureUrl, so it must be switched off before that field is
  // overwritten.
  if (Component_NGUI_CampProfilePic* old = urlToPictureDictionary[_pictureUrl].Get()) old->SetIsActive(false);
  _pictureUrl = picture;
  if (Component_NGUI_CampProfilePic* chosen = urlToPictureDictionary[_pictureUrl].Get()) chosen->SetIsActive(true);
}

void Self::OnCampNameInputChange() {
  if (!_opening) Play(SoundClipId::SFX_Friend_TextEntryCharacter);
}

// Accepts a name made only of letters, decimal digits, punctuation and whitespace that does not
// look like a link. "Red_Camp 7" passes, while "Camp+1" fails because the plus is a mathematical
// symbol.
bool Self::IsValidCampName(std::string_view utf8) {
  if (utf8.empty()) return false;
  const icu::UnicodeString text =
      icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
  for (std::int32_t i = 0; i < text.length(); ++i) {
    // The loop sees UTF-16 units, not whole characters. A character beyond U+FFFF, such as most
    // emoji, arrives as two surrogates and is refused. Combining marks are refused too: é passes
    // as one character but not as e plus an accent. Malformed UTF-8 becomes U+FFFD, a symbol, and
    // fails as well.
    const UChar unit = text.charAt(i);
    switch (u_charType(unit)) {
      case U_UPPERCASE_LETTER:
      case U_LOWERCASE_LETTER:
      case U_TITLECASE_LETTER:
      case U_MODIFIER_LETTER:
      case U_OTHER_LETTER:
      case U_DECIMAL_DIGIT_NUMBER:
      case U_CONNECTOR_PUNCTUATION:
      case U_DASH_PUNCTUATION:
      case U_START_PUNCTUATION:
      case U_END_PUNCTUATION:
      case U_INITIAL_PUNCTUATION:
      case U_FINAL_PUNCTUATION:
      case U_OTHER_PUNCTUATION:
        break;
      default:
        // Spaces, tabs and line breaks belong to none of the categories above and are let through
        // here. ICU does not count the no-break space as whitespace, so it is refused.
        if (!u_isWhitespace(unit)) return false;
    }
  }
  // These tests compare bytes, so letter case matters, and the first two look only at the very
  // start and end of the name.
  if (utf8.starts_with("www.") || utf8.ends_with(".com")) return false;
  return utf8.find("://") == std::string_view::npos;
}

void Self::ShowInvalidName() {
  Play(SoundClipId::SFX_Friend_Profile_ProfanityFound);
  ShowOneButton(ScriptLocalization::Get("Script/Setting_Edit_Profile_Title"),
                ScriptLocalization::Get("Script/String_Not_Valid"), PopupAdditionMode::STACK);
}

void Self::OnCampProfileSaveClicked() {
  if (_requestPending) return;
  platform::UIInput* input = CampNameInput.Get();
  // A missing input yields an empty name, which the check below refuses.
  std::string name = FriendTexts::Trim(input ? input->value() : std::string());
  // Removes line breaks inside the name, which IsValidCampName would accept as whitespace:
  // "Red\nCamp" becomes "RedCamp".
  std::erase(name, '\n');
  if (!IsValidCampName(name)) {
    ShowInvalidName();
    return;
  }
  // Set before the request goes out, so that a reply arriving during the call itself can still
  // clear it.
  _requestPending = true;
  // The replies may come after the dialog is destroyed, so the callbacks hold a handle and test it
  // instead of using this. The name is captured by value: the text that was checked is the text
  // that is saved, even if the input changes meanwhile.
  platform::Handle<Self> self(this);
  _filter.IsProfaneID(name, [self, name](const ProfaneIdResult& result) {
    Self* dialog = self.Get();
    if (!dialog) return;
    // Cleared first so that each early return below leaves the dialog usable; it is set again just
    // before the second request.
    dialog->_requestPending = false;
    if (!result.Success) {
      QVFriendUtils::ShowGenericErrorWithMode(PopupAdditionMode::REPLACE);
      return;
    }
    if (result.IsProfane) {
      dialog->ShowInvalidName();
      return;
    }
    ISocialModuleFriendService* service = FriendService();
    if (!service) {
      dialog->ErrorHandler();
      return;
    }
    dialog->_requestPending = true;
    // The picture is read at this point, so one chosen while the name was being checked is the one
    // sent.
    service->SetProfileInfo(
        name, dialog->_pictureUrl,
        [self] {
          if (Self* d = self.Get()) d->SetProfileInfoSuccessHandler();
        },
        [self] {
          if (Self* d = self.Get()) d->ErrorHandler();
        });
  });
}

void Self::SetProfileInfoSuccessHandler() {
  _requestPending = false;
  Play(SoundClipId::SFX_Friend_Profile_Save);
  // The name as the input holds it, untrimmed.
  platform::UIInput* input = CampNameInput.Get();
  QVAnalyticsHelper::SendProfileEvent(input ? input->value() : std::string());
  ISocialModuleFriendService* service = FriendService();
  // Asked for again after the save, so the confirmation shows the name the service now holds;
  // without a model it shows an empty one.
  const auto me = service ? service->GetMyUserModel() : nullptr;
  ShowOneButton(ScriptLocalization::Get("Script/Setting_Edit_Profile_Title"),
                FriendTexts::Format(ScriptLocalization::Get("Script/Settings_Change_Confirmation"),
                                    {me ? me->CampName : std::string()}),
                PopupAdditionMode::REPLACE);
  // The confirmation is already up, so a missing service only skips the statistics. Their outcome
  // is ignored, as both callbacks are empty.
  if (!service) return;
  service->SetUserStats(DrawnObject::GetCampDragonPower(_board.Context()),
                        LevelDataManager::TotalHomeStarsEarned(), GetCampScore(),
                        DragonBookRules::GetTotalDragonsDiscovered(), GetBestLevelId(), [] {}, [] {});
}

// Releases the pending flag, so the player can save again or close the dialog after a failure.
void Self::ErrorHandler() {
  _requestPending = false;
  QVFriendUtils::ShowGenericErrorWithMode(PopupAdditionMode::REPLACE);
}

std::int32_t Self::GetCampScore() { return Game::CampScore(); }

// In the world the highest unlocked location on the map decides. Elsewhere, or when the map has no
// manager or no such location, the level already stored in the user's profile is returned, and an
// empty string when there is no user model.
std::string Self::GetBestLevelId() const {
  if (Game::InWorld())
    if (const WorldMapManager* manager = WorldMapManager::TryGetInstance())
      if (const WorldMapLocation* highest = manager->GetHighestUnlockedLevel()) return highest->m_levelID;
  ISocialModuleFriendService* service = FriendService();
  const auto me = service ? service->GetMyUserModel() : nullptr;
  return me ? me->BestLevelId : std::string();
}

void Self::OnExitClicked() {
  PlayDialogClosedSound();
  // During a save the dialog stays open, so the reply still finds it and can show its result.
  if (!_requestPending) Hide();
}

}  // namespace ashvale
