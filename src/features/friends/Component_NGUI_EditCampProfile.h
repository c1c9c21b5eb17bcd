#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "assets/audio/SoundIds.h"
#include "features/friends/ProfanityFilter.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIInput.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The dialog in which the player names the camp and picks one of ten built-in pictures. Saving
// checks the name locally, then with the remote word filter, stores name and picture through the
// friend service and then sends the camp's statistics. While a check or a save is in flight, save
// and close presses do nothing.
class Component_NGUI_EditCampProfile final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalEditCamp";
  static constexpr std::size_t kNameLimit = 16;
  static constexpr std::size_t kPictureCount = 10;
  static constexpr const char* kPictureFormat = "Profile_picture_";
  static constexpr const char* kDefaultNameTerm = "Script/Setting_Edit_Profile_Default_Name";

  // The dialog with its name input, its ten pictures, the reminder and the close and save buttons;
  // the saved stats carry the dragon power of the board given; each dialog checks names with the
  // filter connection the source answers when it is made.
  static void RegisterTemplates(platform::Engine& engine, PlayedBoard board, ProfanityFilterSource filter);

  explicit Component_NGUI_EditCampProfile(ProfanityFilter filter) : _filter(filter) {}

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void OnCampNameInputChange();
  void OnProfilePicChanged(const std::string& picture);
  void OnCampProfileSaveClicked();
  void OnExitClicked();

  // Not empty; every UTF-16 code unit a letter, a decimal digit, a punctuation mark or white space;
  // no "www." at the start, no ".com" at the end and no "://" (case-sensitive).
  static bool IsValidCampName(std::string_view utf8);

  void SetProfileInfoSuccessHandler();
  void ErrorHandler();
  static std::int32_t GetCampScore();
  std::string GetBestLevelId() const;

  const std::string& PictureUrl() const { return _pictureUrl; }
  bool RequestPending() const { return _requestPending; }

  // How the dialog plays its sounds (the audio manager unless set).
  static inline std::function<void(SoundClipId)> PlaySound;

  platform::Handle<platform::UIInput> CampNameInput;
  std::array<platform::Handle<Component_NGUI_CampProfilePic>, kPictureCount> ProfilePics;
  platform::Handle<platform::GameObject> ChangeLaterReminder;
  platform::Handle<platform::GameObject> CloseButton;

 private:
  static void Play(SoundClipId id);
  void ShowInvalidName();

  std::map<std::string, platform::Handle<Component_NGUI_CampProfilePic>> urlToPictureDictionary;
  std::string _pictureUrl;
  PlayedBoard _board;
  ProfanityFilter _filter;
  bool _requestPending = false;
  // The opening puts the name in the input: no keystroke sound for it.
  bool _opening = false;
};

}  // namespace ashvale
