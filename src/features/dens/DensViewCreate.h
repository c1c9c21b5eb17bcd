#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RpcResponse.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/DensViewPanel.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "features/friends/ProfanityFilter.h"
#include "platform/async/Task.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

struct ProfaneIdResult;

// The dens panel that founds a den, and in its edit form changes the player's den: name,
// description, play type, language, visibility, minimum dragon power and emblem. The form is checked
// here, its texts go through the profanity filter, and then the den service creates or updates the
// den. Founding costs coins: they are taken, and saved, before the den is asked for, and given back,
// and saved, when the server refuses it.
class DensViewCreate final : public DensViewPanel {
 public:
  static constexpr const char* kTemplateName = "Dens-Panel-Create";
  static constexpr std::size_t kDescriptionLimit = 140;
  static constexpr std::size_t kNameLimit = 20;
  static constexpr int kNameMinLength = 3;

  enum class ButtonState { Create = 0, Edit = 1, Loading = 2 };

  // What the form asks of the game; the defaults are the game's own. Tests replace them.
  struct Services {
    // None (the default): the profanity filter the form was made with.
    std::function<void(const std::string& text, std::function<void(const ProfaneIdResult&)> answer)> isProfaneId;
    std::function<platform::Task<RpcResponseCode>(QVNakamaGroupApi::CreateGroupRequest)> createGroup;
    std::function<platform::Task<RpcResponseCode>(QVNakamaGroupApi::UpdateGroupProfileRequest)> updateGroup;
    // Writes the wallet (with the player file) after a charge or a refund.
    std::function<void()> saveWallet;
  };
  static void SetServices(Services services);
  static Services DefaultServices();

  platform::Handle<platform::InputField> _createInputName, _createInputDesc, _createInputMinDp;
  platform::Handle<platform::TextLabel> _textDescLength;
  platform::Handle<platform::TextLabel> _textOptionPlayType, _textOptionMinDp, _textOptionLanguage, _textOptionHidden;
  platform::Handle<platform::TextLabel> _textCreateCost;
  platform::Handle<platform::GameObject> _buttonCreate, _buttonsEdit, _loadingParent;
  platform::Handle<DensEmblemContainer> _emblem;

  // Each form checks its texts over the filter connection the source answers when it is made.
  static void RegisterTemplate(platform::Engine& engine, ProfanityFilterSource filter);

  explicit DensViewCreate(ProfanityFilter filter) : _filter(filter) {}

  void Show() override;
  void UpdateCostText();
  ButtonState CurrentButtonState() const { return _buttonState; }

  void Event_Button_Create();
  void Event_Button_SaveAndClose();
  void Event_Button_Cancel();
  void Event_Button_EditEmblem();
  void OnSaveEmblem(const DensEmblemConfig& config);
  void Event_Button_Toggle_PlayType();
  void Event_Button_Toggle_Language();
  void Event_Button_Toggle_Hidden();
  void Event_Button_Toggle_MinDp();
  void Event_Input_UpdateDescription();
  void Event_Help_PlayType();
  void Event_Help_Hidden();

  void SetCreatePlayType(int value);
  void SetCreateLanguageIndex(int index);
  void SetCreateHidden(bool hidden);
  void SetCreateMinDpIndex(int index);
  int CreateMinDpIndex() const { return _createMinDpIndex; }

 protected:
  void Awake() override;

 private:
  // What the form says, read and checked.
  struct Form {
    std::string name;
    std::string description;
    std::string language;
    std::int32_t minDp = 0;
    std::string emblem;
  };

  ProfanityFilter _filter;

  void InitControls();
  void ResetControls(const std::shared_ptr<const Group>& group);
  void ShowButton(ButtonState state);
  // The form read as the player left it; none after an error popup of the first failed check.
  std::optional<Form> ReadForm();
  void DoCreateGroup();
  void DoEditGroup();
  // A create or edit request with the form's fields; its message of the day is the caller's.
  template <class Request>
  Request FromForm(const Form& form) const;
  // Sends the form's name and description through the profanity filter, then the request to `answer`
  // (at once when there is no filter).
  template <class Request>
  void AfterFilter(const Form& form, Request request,
                   void (DensViewCreate::*answer)(const ProfaneIdResult&, const Request&));
  void OnCreateFilterAnswer(const ProfaneIdResult& result, const QVNakamaGroupApi::CreateGroupRequest& request);
  void OnEditFilterAnswer(const ProfaneIdResult& result, const QVNakamaGroupApi::UpdateGroupProfileRequest& request);
  DensEmblemConfig ShownEmblem() const;
  void DrawEmblem(const DensEmblemConfig& config);
  static std::int32_t CampDragonPower();

  int _createPlayType = 0;
  int _createMinDpIndex = 1;
  int _createLangIndex = 0;
  bool _createHidden = false;
  std::vector<std::string> _knownLanguages;
  ButtonState _buttonState = ButtonState::Create;
};

}  // namespace ashvale
