#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/dens/QVNakamaGroupApi.h"
#include "features/dens/DensViewPanel.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "features/friends/ProfanityFilter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

struct ProfaneIdResult;

// The confirmation that hands the den's leadership to a member: the member is made leader, then the
// player steps down to a plain member, then the members are read again.
class DensViewPromote final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-ConfirmPromote";

  platform::Handle<platform::TextLabel> _textTitle, _textDesc;
  platform::Handle<platform::GameObject> _promoteButtonParent, _loadingParent;

  static void RegisterTemplate(platform::Engine& engine);

  void ShowMember(const Member& member) override;
  void Close() override;
  void Event_Button_ConfirmPromote();
  void Event_Button_Cancel();

 private:
  std::optional<Member> _promoteMember;
};

// The confirmation that removes a member from the den, optionally reporting them too. The report tick
// stays as the player left it between openings.
class DensViewKick final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-ConfirmKick";

  platform::Handle<platform::TextLabel> _textTitle, _textDesc, _textReport;
  platform::Handle<platform::GameObject> _reportSelectedParent, _kickButtonParent, _loadingParent;

  static void RegisterTemplate(platform::Engine& engine);

  void ShowMember(const Member& member) override;
  void Close() override;
  void Event_Button_ToggleReport();
  void Event_Button_ConfirmKick();
  void Event_Button_Cancel();
  bool ReportTicked() const;

 private:
  std::optional<Member> _kickMember;
};

// The leave both leave confirmations run once the player confirms: refused without a den (logged)
// or when the player may not leave (the error popup); else `busy` shows the leave under way, the
// den chat disconnects and the den is left, or deleted by a leader alone in it, with the left notice
// on success. `close` closes the popup in every case; it must find the popup gone safely.
void LeaveMyDenConfirmed(const std::function<void()>& busy, const std::function<void()>& close);

// The confirmation that leaves the den, or deletes it for a leader alone in it; a leader with members
// is told to hand over first.
class DensViewLeave final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-ConfirmLeave";

  platform::Handle<DensEmblemContainer> _emblem;
  platform::Handle<platform::TextLabel> _textTitle, _textDesc;
  platform::Handle<platform::GameObject> _leaveButtonParent, _leaveDisabledParent, _loadingParent;

  static void RegisterTemplate(platform::Engine& engine);

  void Show() override;
  void Close() override { gameObject().SetActive(false); }
  void Event_ConfirmLeaveGroup();
  void Event_Button_Cancel();
};

// The editor of the den's message of the day: at most 140 characters, checked by the profanity
// filter before the den's profile is updated.
class DensViewMotd final : public DensViewPopup {
 public:
  static constexpr const char* kTemplateName = "Dens-Popup-EditMotd";
  static constexpr std::size_t kMotdLimit = 140;

  using ProfanityCheck = std::function<void(const std::string& text, std::function<void(const ProfaneIdResult&)>)>;
  // The profanity filter's verdict; none (the default): the filter the editor was made with. Tests
  // replace it.
  static void SetProfanityCheck(ProfanityCheck check);

  platform::Handle<platform::InputField> _inputMessage;
  platform::Handle<platform::TextLabel> _textDescLength;
  platform::Handle<platform::GameObject> _submitButtonParent, _loadingParent;

  // Each editor checks the message over the filter connection the source answers when it is made.
  static void RegisterTemplate(platform::Engine& engine, ProfanityFilterSource filter);

  explicit DensViewMotd(ProfanityFilter filter) : _filter(filter) {}

  void Show() override;
  void Close() override { gameObject().SetActive(false); }
  void Event_Input_UpdateDescription();
  void Event_Button_SubmitMessage();
  void Event_Button_Cancel();

 protected:
  void Awake() override;

 private:
  ProfanityFilter _filter;

  void OnFilterAnswer(const ProfaneIdResult& result, const std::string& message);
};

}  // namespace ashvale
