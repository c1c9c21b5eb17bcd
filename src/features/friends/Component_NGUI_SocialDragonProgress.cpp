/*
 * Builds and drives the strip that turns sent invites into friend dragons: a reward icon, a fill
 * bar that doubles as a button, and two labels. UpdateUI reads the player's model, redraws the
 * strip and ends by trying a claim. A successful claim grants the dragon and calls UpdateUI again,
 * so the new counts are shown and a further due dragon is claimed in turn. Apart from that path, a
 * routine rewrites the progress label once a second while the widget is enabled. The pending flag
 * links a claim to its answer, which may come after the widget is gone.
 */
#include "features/friends/Component_NGUI_SocialDragonProgress.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/ISocialModuleFriendService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/friends/FriendGiftGrant.h"
#include "features/friends/FriendTexts.h"
#include "features/social/QVFriendUtils.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using Widget = Component_NGUI_SocialDragonProgress;
// Base of the strip's depths: the bar is at 62, the fill and the icon at 63 and the labels at 64.
constexpr int kDepth = 62;

// Null when no service is registered, so each caller tests the pointer before use.
ISocialModuleFriendService* FriendService() {
  return ServiceLocator::Instance().HasService<ISocialModuleFriendService>() ? &QVServices::GetFriendService()
                                                                            : nullptr;
}

void Play(SoundClipId id) {
  if (Widget::PlaySound)
    Widget::PlaySound(id);
  else
    AudioManager::Play(id);
}

void Text(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

platform::GameObject* Child(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject* child = platform::UIToolkit::AddChild(parent);
  child->SetName(name);
  child->transform().SetLocalPosition({x, y, 0.0f});
  return child;
}

platform::UILabel* LabelIn(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = Child(parent, name, x, y)->AddComponent<platform::UILabel>();
  label->SetDepth(kDepth + 2);
  label->SetDimensions(260, 40);
  return label;
}

// An id without a definition gives null; AwardDragon then shows the id in place of a name.
std::shared_ptr<const MatchObjectDefinition> DefinitionOf(const std::string& id) {
  const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(id);
  return found ? *found : nullptr;
}

void ShowDragonDialog(const std::string& body, const std::string& rewardId) {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Friend_Social_Dragon_Title"), body,
                         ScriptLocalization::Get("Script/Button_Okay"), true, DefinitionOf(rewardId), true, nullptr,
                         nullptr),
                     PopupAdditionMode::STACK);
}

}  // namespace

Widget* Widget::Build(platform::GameObject& parent) {
  platform::GameObject* root = Child(parent, kPrefabName, 0.0f, 0.0f);
  // The component exists before its children because the bar's click listener below binds to it.
  auto* widget = root->AddComponent<Widget>();
  platform::GameObject* icon = Child(*root, "RewardIcon", -150.0f, 0.0f);
  widget->RewardIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(*icon, 90.0f, kDepth + 1);
  auto* bar = Child(*root, "ProgressBar", 40.0f, 20.0f)->AddComponent<platform::UISprite>();
  bar->SetDepth(kDepth);
  bar->SetDimensions(240, 30);
  bar->SetSpriteName("ProgressBar_Back");
  // The bar is the widget's button.
  platform::UIToolkit::AddWidgetCollider(bar->gameObject());
  bar->gameObject().AddComponent<platform::UIButton>()->onClick().AddListener(
      platform::SerialEvent<>::Listener::Bind<&Widget::OnSocialDragonClicked>(widget));
  // The fill is centred on the bar with the same 240 by 30 size, so a fill amount of 1 covers the
  // bar exactly.
  auto* fill = Child(bar->gameObject(), "ProgressFill", 0.0f, 0.0f)->AddComponent<platform::UISprite>();
  fill->SetDepth(kDepth + 1);
  fill->SetDimensions(240, 30);
  fill->SetSpriteName("ProgressBar_Fill");
  widget->ProgressFill = fill;
  widget->ProgressLabel = LabelIn(*root, "ProgressLabel", 40.0f, -20.0f);
  widget->DragonsLeft = LabelIn(*root, "DragonsLeft", 40.0f, 55.0f);
  // Hidden until the first update shows the reward (the widget woke before its references were set).
  icon->SetActive(false);
  return widget;
}

// While Build runs, the handle is still empty here and nothing happens. This takes effect where
// the reference is already set when the widget wakes, and keeps the icon hidden until UpdateUI has
// drawn it.
void Widget::Awake() {
  if (Component_NGUI_DrawnObjectIcon* icon = RewardIcon.Get()) icon->gameObject().SetActive(false);
}

void Widget::OnEnable() { _cooldown = StartRoutine(CooldownLabel()); }

// The handle is cleared after the stop, so a second disable without an enable between them has
// nothing to stop.
void Widget::OnDisable() {
  if (_cooldown) StopRoutine(_cooldown);
  _cooldown = {};
}

// The loop has no end of its own; OnDisable stops it. The service is looked up again on each pass,
// so one registered later is picked up within about a second, and without one the label keeps its
// last text.
platform::Routine Widget::CooldownLabel() {
  while (true) {
    if (ISocialModuleFriendService* service = FriendService())
      Text(ProgressLabel, service->IsSocialInviteInCooldown()
                              ? service->GetFormattedInviteCooldown()
                              : ScriptLocalization::Get("Dialogs/Friend_Social_Dragon_Desc_Short_Daily"));
    co_await platform::WaitForSeconds{1.0f};
  }
}

// A missing service or player model counts as no claims and no invites: the bar is empty and all
// nine dragons are left.
void Widget::UpdateUI() {
  ISocialModuleFriendService* service = FriendService();
  const std::shared_ptr<QVUserModel::Player> me = service ? service->GetMyUserModel() : nullptr;
  const std::int32_t claimed = me ? me->RewardsClaimed : 0;
  const std::int32_t invites = me ? me->InvitesSent : 0;
  // After the ninth claim the whole strip is switched off, and nothing in this method switches it
  // on again.
  if (claimed >= SocialDragonClaimLimit) {
    gameObject().SetActive(false);
    return;
  }
  Component_NGUI_DrawnObjectIcon* icon = RewardIcon.Get();
  if (icon) icon->DrawObject(kRewardId, false);
  // Three invites give 3 / 4 = 0.75 of the bar; six would give 1.5 and are clamped to 1. The
  // divisor is a float, so the quotient keeps its fraction.
  if (platform::UISprite* fill = ProgressFill.Get())
    fill->SetFillAmount(std::clamp(static_cast<float>(invites) / kInvitesToFill, 0.0f, 1.0f));
  // With two claims the text gets 9 - 2 = 7.
  Text(DragonsLeft, FriendTexts::Format(ScriptLocalization::Get("Script/Smart_Timed_Shop_Quantity_Left"),
                                        {std::to_string(std::max(SocialDragonClaimLimit - claimed, 0))}));
  // The dialogs and AwardDragon read this member, so it has to be set before the claim below.
  _rewardId = kRewardId;
  if (icon) icon->gameObject().SetActive(true);
  TryClaimDragon();
}

// Reached at the end of each UpdateUI that does not hide the strip, so a refresh without a
// connection shows the error dialog too.
void Widget::TryClaimDragon() {
  if (!QVFriendUtils::IsConnectionActive()) {
    QVFriendUtils::ShowGenericError();
    return;
  }
  ISocialModuleFriendService* service = FriendService();
  const std::shared_ptr<QVUserModel::Player> me = service ? service->GetMyUserModel() : nullptr;
  // A model can only come from a service, so testing the model first covers the service pointer
  // used at the end of the condition.
  if (!me || me->RewardsClaimed >= SocialDragonClaimLimit || !service->CanClaimSocialDragon()) return;
  // One claim at a time: the updates that follow an invite come before its answer.
  if (_claimPending) return;
  // Set before the call: if the service answered at once, setting it afterwards would leave the
  // flag on and block later claims.
  _claimPending = true;
  // The answer can outlive the widget, so the callback keeps a handle and asks it again instead of
  // capturing this.
  platform::Handle<Widget> self(this);
  service->TryClaimSocialDragon([self](bool ok) {
    Widget* widget = self.Get();
    // Cleared before the result is looked at: a failure leaves room for another try, and after a
    // success the UpdateUI below can start the next claim.
    if (widget) widget->_claimPending = false;
    if (!ok) {
      QVFriendUtils::ShowGenericError();
      return;
    }
    if (widget) {
      // The award comes before the refresh, since UpdateUI may hide the strip or begin another
      // claim.
      widget->AwardDragon();
      widget->UpdateUI();
    } else {
      // The hub is gone, but the claimed dragon still reaches the camp.
      FriendGiftGrant::Grant({kRewardId}, false);
    }
    // Sent after a successful claim whether or not the widget still exists.
    QVAnalyticsHelper::SendFriendsEvent("get_social_dragon", "", "");
  });
}

// The grant passes false for the first-gift mark, so a dragon earned by invites does not use up
// the player's first inbox gift.
void Widget::AwardDragon() {
  const std::shared_ptr<const MatchObjectDefinition> definition = DefinitionOf(_rewardId);
  FriendGiftGrant::Grant({_rewardId}, false);
  ShowDragonDialog(FriendTexts::Format(ScriptLocalization::Get("Script/Friend_Social_Dragon_Obtained"),
                                       {definition ? definition->Name() : _rewardId}),
                   _rewardId);
  Play(SoundClipId::SFX_Friend_SocialDragonGet);
}

// Only explains the reward; a press does not try a claim.
void Widget::OnSocialDragonClicked() {
  Play(SoundClipId::SFX_Friend_SocialDragonProgress);
  ShowDragonDialog(ScriptLocalization::Get("Dialogs/Friend_Social_Dragon_Desc"), _rewardId);
}

}  // namespace ashvale
