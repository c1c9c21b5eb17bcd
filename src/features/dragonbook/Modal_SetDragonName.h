#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

class Monster;

// Opens the rename popup for a dragon; the call receives the accepted name, or none when closed.
class SetDragonNamePopupDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalSetDragonName";

  SetDragonNamePopupDefinition(bool isFirstDragon, Monster* dragon,
                               std::function<void(std::optional<std::string>)> callback);

  bool IsFirstDragon = false;
  platform::Handle<Monster> Dragon;
  std::function<void(std::optional<std::string>)> Callback;
};

// The popup in which the player names a dragon: the typed name is checked character by character,
// put in quotation marks, checked for bad words, and given to the dragon. Its header and input are
// kept as texts (the popup's widgets come with the interface).
class Modal_SetDragonName {
 public:
  // Longest name kept, in characters: names are shown to friends, so they are bounded.
  static constexpr std::size_t k_maxNameLength = 24;
  static constexpr const char* k_invalidTextTerm = "Script/String_Not_Valid";

  // The text shown wherever a dragon has no name.
  static std::string k_NO_NAME_FLAG();

  void InitFromDefinition(const ModalDialogDefinition& definition);
  void ResetInputDefaults();
  void Event_OkayPressed();
  void Event_ClosePressed();

  // Every character is a letter, a digit, a punctuation mark or a space, and there are at most
  // k_maxNameLength of them. Control characters are refused (the name reaches other players).
  static bool IsValidName(std::string_view utf8);
  // A straight quotation mark in front unless one of four opening marks is there, and at the end
  // unless one of three closing marks is there; an empty text stays empty.
  static std::string Quote(const std::string& text);

  std::string Header;
  bool FirstDragonLabelShown = false;
  std::string InputText;  // what the player typed
  bool Visible = false;

 private:
  platform::Handle<Monster> m_currentDragon;
  std::function<void(std::optional<std::string>)> m_callback;
};

}  // namespace ashvale
