/*
 * Builds the win dialog of a challenge level and pays out its reward once. The registered template
 * creates the widgets and wires both buttons; initialising fills them from the current level's
 * challenge, or goes straight to the return when there is none. Collecting grants an orb of one
 * reward, while doubling charges gems first and then grants an orb of two. Each path ends in a
 * delayed routine that finishes the level's bring-home step. The uiLocked flag is shared by both
 * buttons and the back button and is set before a grant, so a second press pays nothing.
 */
#include "game/Component_NGUI_ChallengeVictory.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "assets/PrefabNames.h"
#include "assets/audio/AudioManager.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/PlacementServices.h"
#include "board/Tween.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/ChallengeDialogPieces.h"
#include "game/ChallengeLevelDialogs.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/QVChallengeLevelController.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::ToolkitChild;

using challenge_dialog_pieces::kDialogDepth;
using challenge_dialog_pieces::ToolkitButton;
using challenge_dialog_pieces::ToolkitLabel;

// The challenge being won (the level's statistics are locked in after this dialog).
const ChallengeLevelData* CurrentChallenge(const Level** levelOut = nullptr) {
  // The level is handed out even when the result is null. A non-null result implies a non-null
  // level and Reward, which is why callers test only the challenge before using all three.
  const Level* level = ChallengeLevelDialogs::CurrentLevel();
  if (levelOut) *levelOut = level;
  const LevelData* data = level ? level->Data() : nullptr;
  const ChallengeLevelData* challenge = data ? data->GetChallengeV2Data() : nullptr;
  return challenge && challenge->Reward ? challenge : nullptr;
}

// One orb holding that many of the reward, into the camp's bring-home rewards. An orb the camp's
// file cannot take is dropped in the level rather than lost.
bool GrantRewardOrb(const Level& level, const ChallengeLevelData& challenge, int count) {
  // Makes one save record per reward and wraps them all in a single orb: a count of 2 gives one
  // orb with two records, not two orbs. A record that cannot be made is left out.
  const BoardSite site = level.Played().Site();
  std::vector<SaveData_DrawnObject> records;
  for (int i = 0; i < count; ++i) {
    std::optional<SaveData_DrawnObject> record =
        DrawnObject::Create_SaveData(site, challenge.Reward, ItemSource::FromLevel(level.ID()));
    if (record) records.push_back(std::move(*record));
  }
  // An empty record list gives a null orb, so it ends in the same error as a failed orb creation.
  DrawnObject* orb = records.empty()
                         ? nullptr
                         : Level::CreateLevelLootOrb(site, records, Component_NGUI_ChallengeVictory::kOrbLabel,
                                                     LootOrbSourceID::LevelReward);
  if (!orb) {
    platform::EngineLog::LogError("Challenge victory: no orb could be made of " + challenge.Reward->PrefabName);
    return false;
  }
  if (!orb->Context().Placement().AddItemToSavedBringHomeRewards(Globals::k_homeLevelID, *orb)) {
    platform::EngineLog::LogError("Challenge victory: the camp's bring-home rewards could not take the orb of " +
                                  challenge.Reward->PrefabName + "; it is dropped here");
    // Counts as granted, because the player still gets the orb in the level; it must therefore not
    // be destroyed here.
    Level::DropLevelLootOrb(*orb);
    return true;
  }
  // The loot is now in the camp's saved rewards, so the level's own orb has to go; left standing
  // it would be a second copy.
  orb->DestroyDrawnObject_Immediate(DeathReasonID::None);
  platform::EngineLog::Log("Challenge victory: " + std::to_string(count) + " x " + challenge.Reward->PrefabName +
                           " granted");
  return true;
}

platform::Routine ReturnToMapRoutine(float seconds) {
  co_await platform::WaitForSeconds{seconds};
  // The level is looked up after the wait rather than captured before it, since it may be gone by
  // then; with no level nothing happens.
  if (Level* level = ChallengeLevelDialogs::CurrentLevel()) level->BringHomeMenuDone();
}

// The icon moves sideways from where it stands, in the doubling's 0.2 s.
void Shift(Component_NGUI_DrawnObjectIcon* icon, float dx) {
  if (!icon) return;
  Tween::MoveBy(icon->gameObject(), "ChallengeDoubleRewardShift", Component_NGUI_ChallengeVictory::k_doubleIconSeconds,
                dx, 0.0f, TweenLoopType::none, platform::Ease::InOutQuad);
}

}  // namespace

void Component_NGUI_ChallengeVictory::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = root.AddComponent<Component_NGUI_ChallengeVictory>();
    using namespace toolkit_dialog;
    dialog->DrawnObjectIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
        ToolkitChild(root, "DrawnObjectIcon", 0.0f, kPictureY), kIconSize, kDialogDepth + 1);
    platform::GameObject& doubled = ToolkitChild(root, "DoubledDrawnObjectIcon", 0.0f, kPictureY);
    dialog->DoubledDrawnObjectIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(doubled, kIconSize, kDialogDepth + 1);
    // Stands on the same spot as the first icon and stays hidden until ShowDoubleDragonEffect
    // moves the two apart.
    doubled.SetActive(false);
    dialog->DoubleParticleLocator = &ToolkitChild(root, "DoubleParticleLocator", 0.0f, kPictureY);
    dialog->RewardDescription = ToolkitLabel(root, "RewardDescription", 0.0f, -20.0f);
    dialog->RewardSubdescription = ToolkitLabel(root, "RewardSubdescription", 0.0f, -50.0f);
    dialog->TimeElapsedLabel = ToolkitLabel(root, "TimeElapsedLabel", 0.0f, kHeaderY);
    ToolkitButton(root, kOkButton, -kButtonApart, kButtonY,
                  Bound<&Component_NGUI_ChallengeVictory::OnOKClicked>(dialog));
    ToolkitButton(root, kDoubleButton, kButtonApart, kButtonY,
                  Bound<&Component_NGUI_ChallengeVictory::OnDoubleRewardsClicked>(dialog));
    dialog->GemCost = ToolkitLabel(root, "GemCost", kButtonApart, kButtonY - 34.0f);
    dialog->GemCost.Get()->SetWidth(kButtonWidth);
  });
}

void Component_NGUI_ChallengeVictory::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The back button acts as OK. Its callback holds a handle instead of a bare pointer, so a call
  // after the dialog is gone does nothing.
  const platform::Handle<Component_NGUI_ChallengeVictory> self(this);
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>()) {
    back->HideCallback = [self] {
      if (Component_NGUI_ChallengeVictory* dialog = self.Get()) dialog->OnOKClicked();
    };
  } else {
    platform::EngineLog::LogError("Component_NGUI_ChallengeVictory has no back button on start");
  }

  const Level* level = nullptr;
  const ChallengeLevelData* challenge = CurrentChallenge(&level);
  if (!challenge) {
    // Nothing to grant: the win goes on to the map.
    uiLocked = true;
    // The lock set above keeps a press during the wait from starting a second return.
    ReturnToMapAfterDelay(k_collectDelay);
    return;
  }
  AudioManager::Play(SoundClipId::SFX_ShowChallengeRewards);
  const QVChallengeLevelController* controller = QVChallengeLevelController::Instance();
  // The level is non-null here because the challenge was found through it. Without a controller
  // the time left is reported as 0.
  QVAnalyticsHelper::SendChallengeFunnelEvent(level->ID(), "victory", controller ? controller->TimeLeftInSeconds() : 0.0f,
                                              AshvaleAppConfig::CHALLENGE_LEVELS_OPTIONAL());
  const MatchObjectDefinition& reward = *challenge->Reward;
  if (Component_NGUI_DrawnObjectIcon* icon = DrawnObjectIcon.Get()) icon->DrawObject(reward.PrefabName, true);
  if (Component_NGUI_DrawnObjectIcon* icon = DoubledDrawnObjectIcon.Get()) {
    icon->DrawObject(reward.PrefabName, true);
    // Drawn now but kept hidden, so doubling only has to activate it.
    icon->gameObject().SetActive(false);
  }
  if (platform::UILabel* cost = GemCost.Get()) cost->SetText(std::to_string(challenge->RewardDupeCostGems));
  if (platform::UILabel* name = RewardDescription.Get()) name->SetText(reward.Name());
  if (platform::UILabel* sub = RewardSubdescription.Get()) {
    const bool dragon = reward.IsADragon();
    // Only a dragon has a power line; for other rewards the label is hidden and its text left
    // alone.
    sub->gameObject().SetActive(dragon);
    if (dragon)
      sub->SetText(TextFormat::Format(ScriptLocalization::Get("Script/Cloud_Teaser_DP"), {reward.DragonPower}));
  }
  // A missing controller counts as 0 seconds, and a negative total is raised to 0 before it is
  // formatted.
  if (platform::UILabel* elapsed = TimeElapsedLabel.Get())
    elapsed->SetText(
        Component_NGUI_LevelTimer::FormatTimeSpan(std::max(controller ? controller->TotalTimeTaken() : 0.0f, 0.0f)));
}

// Reached from the OK button and the back button. If the challenge can no longer be found nothing
// is granted, but the win still returns to the map.
void Component_NGUI_ChallengeVictory::OnOKClicked() {
  if (uiLocked) return;
  uiLocked = true;
  const Level* level = nullptr;
  if (const ChallengeLevelData* challenge = CurrentChallenge(&level)) GrantRewardOrb(*level, *challenge, 1);
  ReturnToMapAfterDelay(k_collectDelay);
}

// Every early exit leaves uiLocked false, so a player who cannot pay, or whose charge fails, can
// still collect the single reward.
void Component_NGUI_ChallengeVictory::OnDoubleRewardsClicked() {
  if (uiLocked) return;
  const Level* level = nullptr;
  const ChallengeLevelData* challenge = CurrentChallenge(&level);
  if (!challenge) return;
  const std::int32_t cost = challenge->RewardDupeCostGems;
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    return;
  }
  // The charge reports the spend with the current level's id.
  const Currencies::ChargeResult charged =
      Currencies::Charge(CurrencyID::Premium, cost, EnumEconSpendType::DOUBLE_REWARD, nullptr);
  // Passing CanAfford does not prove the payment; the double reward is granted only once the
  // charge itself reports success.
  if (!charged.charged) {
    platform::EngineLog::LogError("Challenge victory: the double reward of " + std::to_string(cost) +
                                  " gems was not charged");
    return;
  }
  // Locked only after the gems are taken, and before the grant, so that neither button can pay out
  // again during the effect.
  uiLocked = true;
  GrantRewardOrb(*level, *challenge, 2);
  // This also schedules the return to the map, so no separate ReturnToMapAfterDelay call is needed
  // here.
  ShowDoubleDragonEffect();
  AudioManager::Play(SoundClipId::SFX_Challenge_DoubleReward);
  Tween::ShakeCamera(2.0f);
  if (platform::GameObject* locator = DoubleParticleLocator.Get())
    if (auto* widget = locator->GetComponent<platform::UIWidget>())
      GlobalsSceneUtils::CreateParticlesOverUI(PrefabNames::kPrefabName_Particles_UIStarSlam, *widget, &locator->transform());
}

void Component_NGUI_ChallengeVictory::ShowDoubleDragonEffect() {
  Component_NGUI_DrawnObjectIcon* doubled = DoubledDrawnObjectIcon.Get();
  if (doubled) doubled->gameObject().SetActive(true);
  // Both icons start from the same centre and move 170 in opposite directions, ending 340 apart.
  Shift(doubled, k_doubleIconShift);
  Shift(DrawnObjectIcon.Get(), -k_doubleIconShift);
  // The icons take 0.2 s to part, so the 2.5 s delay leaves about 2.3 s to see the pair before the
  // return.
  ReturnToMapAfterDelay(k_doubleDelay);
}

void Component_NGUI_ChallengeVictory::ReturnToMapAfterDelay(float seconds) {
  // The routine carries only the delay and finds the level itself, so it needs nothing from the
  // dialog instance.
  SceneAttachment::AttachRoutine(ReturnToMapRoutine(seconds));
}

}  // namespace ashvale
