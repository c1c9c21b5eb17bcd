/*
 * Fills the tower's entry dialog from the manager's state and turns its buttons into requests to
 * start or resume a run. Render chooses the visible state of the whole dialog, while Update
 * rewrites the two countdowns and calls Render again when a theme ends or a free play arrives. The
 * play and resume buttons meet in TryStartTreasureTowerRun, which hands the manager a callback for
 * the result. RegisterTemplate builds the widget tree and fills the handles and services that the
 * other methods read, so it has to run before a dialog can be made from the template.
 */
#include "features/treasure_tower/ui/Component_UGUI_ModalTreasureTowerEntry.h"

#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "core/Timer.h"
#include "features/treasure_tower/TreasureTowerManager.h"
#include "features/treasure_tower/ui/TreasureTowerDialogDefinitions.h"
#include "features/treasure_tower/ui/TreasureTowerRewardCard.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "features/treasure_tower/ui/TreasureTowerListPieces.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using template_pieces::EngineChild;
using Entry = Component_UGUI_ModalTreasureTowerEntry;

// The theme's prize displays in their sheet order: the grand prize, four other grand prizes and five
// treasure-room prizes.
constexpr int kPrizeDisplays = 10;

// Serves both the theme's remaining time and the wait for a free play, so the two are written in
// the same format.
std::string Countdown(std::int64_t seconds) { return Timer::GetDisplayString(static_cast<double>(seconds), LeadingZeros::No); }

}  // namespace

// The base class takes the definition first; the first Render follows at once, so the dialog
// doesn't wait for an Update to show its prices and prizes.
void Entry::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  Render();
}

// Can be called repeatedly: each branch sets both the switch state and the visibility it depends
// on, so nothing is left over from an earlier call. Without a manager only the loading switch is
// set.
void Entry::Render() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  UIUtils::SafeSetState(LoadingStateSwitch, "Ready");
  if (!manager) return;
  const SaveData_TreasureTowerRunInstance* run = manager->GetActiveRunInstance();
  // The floor to resume is the one after the last completed: 7 completed floors give floor 8. Zero
  // stands for no run, since floors count from 1.
  const std::int32_t returnFloor = run ? run->CompletedFloors + 1 : 0;
  RenderTheme();

  const TreasureTowerExperimentData* experiment = manager->ExperimentData();
  const TreasureTowerContinueRunConfig* resume =
      experiment && experiment->ContinueRunConfig ? &*experiment->ContinueRunConfig : nullptr;
  // Both bounds are inclusive. With a range of 5 to 20, 4 completed floors give floor 5 and show
  // the offer, while 20 completed floors give 21 and hide it. No experiment or no resume config
  // also hides it.
  if (resume && resume->ReturnMinFloor <= returnFloor && returnFloor <= resume->ReturnMaxFloor) {
    UIUtils::SafeSetActive(ReturnToFloorObject, true);
    UIUtils::SafeSetText(ReturnFloorNumberLabel,
                         treasure_tower_text::Term("Dialogs/TreasureTower_Header_Floor", std::to_string(returnFloor)));
    UIUtils::SafeSetText(ReturnCostLabel, std::to_string(manager->GetPayToReEnterCost()));
    // The experiment is known to exist here, because resume points into it, but its data config
    // may still be absent; the label then shows 0.
    const std::int32_t cooldown = experiment->DataConfig ? experiment->DataConfig->ZomblinCooldown : 0;
    UIUtils::SafeSetText(ReturnNoZomblinsLabel,
                         treasure_tower_text::Term("Dialogs/TreasureTower_Dialogue_NoZomblin", std::to_string(cooldown)));
  } else {
    UIUtils::SafeSetActive(ReturnToFloorObject, false);
  }

  // The order sets the priority: a free play hides both prices, and gems are offered only when the
  // tokens don't cover a run. The countdown object is shown in the two paid cases alone, and
  // Update relies on that to notice a new free play.
  if (manager->HasFreePlayAvailable()) {
    UIUtils::SafeSetActive(NextFreePlayObject, false);
    UIUtils::SafeSetState(ButtonStateSwitch, "FreePlay");
  } else if (UI.canAfford && UI.canAfford(CurrencyID::TreasureTower_Token, manager->GetTokenCostToPlay())) {
    UIUtils::SafeSetActive(NextFreePlayObject, true);
    UIUtils::SafeSetState(ButtonStateSwitch, "Token");
    UIUtils::SafeSetText(TokenCostLabel, std::to_string(manager->GetTokenCostToPlay()));
  } else {
    UIUtils::SafeSetActive(NextFreePlayObject, true);
    UIUtils::SafeSetText(GemCostEnterLabel, std::to_string(manager->GetPayToPlayGemCost()));
    UIUtils::SafeSetState(ButtonStateSwitch, "Gems");
  }
}

// Leaves the name, art and prizes as they are when there is no manager or no active theme.
void Entry::RenderTheme() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  const TreasureTowerThemeConfig* theme = manager ? manager->GetActiveThemeConfig() : nullptr;
  if (!theme) return;
  UIUtils::SafeSetText(TowerNameLabel, ScriptLocalization::Get(theme->LocKey));
  if (platform::GameObject* holder = ThemeHolder.Get(); holder && !theme->EntryModalPrefab.empty()) {
    // A theme whose art the build lacks keeps the holder empty.
    if (engine().HasTemplate(theme->EntryModalPrefab)) {
      // Walks a copy of the child list, so destroying a child can't disturb the loop. The old art
      // goes before the new is added, which keeps repeated renders from piling up copies.
      for (platform::Transform* child : std::vector<platform::Transform*>(holder->transform().children()))
        engine().Destroy(&child->gameObject());
      platform::GameObject* art = engine().InstantiateTemplate(theme->EntryModalPrefab, &holder->transform());
      if (art) art->SetName(theme->EntryModalPrefab);
    } else if (UI.log) {
      UI.log("TreasureTower: no art template " + theme->EntryModalPrefab + " for theme " + theme->ID);
    }
  }
  // The code below reads the first prize with front(), which needs a non-empty list.
  if (theme->PrizeDisplays.empty()) return;
  // Stops at the shorter of the two lists: 12 prizes with 10 previews draw the first 10. Prize and
  // preview share an index, so an empty entry clears its own preview and doesn't shift the later
  // ones.
  for (std::size_t i = 0; i < theme->PrizeDisplays.size() && i < RewardPreviews.size(); ++i) {
    Component_UGUI_DrawnObjectIcon* preview = RewardPreviews[i].Get();
    if (!preview) continue;
    if (theme->PrizeDisplays[i].empty())
      preview->Unload();
    else
      (void)preview->CreateLayeredObject(theme->PrizeDisplays[i], Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                         Component_UGUI_DrawnObjectIcon::Tweens::Kill);
  }
  // The first entry is the grand prize. Its level is shown only for a dragon; an unknown name, an
  // empty definition or another kind of object hides the label.
  const std::shared_ptr<MatchObjectDefinition>* grand = MatchObjectDefinition::Definitions.Find(theme->PrizeDisplays.front());
  if (!grand || !*grand || !(*grand)->IsADragon()) {
    UIUtils::SafeSetActive(GrandPrizeLevelLabel, false);
  } else {
    UIUtils::SafeSetActive(GrandPrizeLevelLabel, true);
    UIUtils::SafeSetText(GrandPrizeLevelLabel,
                         treasure_tower_text::Term("Script/ObjectLevelLabel_WithNumber", std::to_string((*grand)->VisibleLevel)));
  }
}

// Does nothing until the manager's state is ready and the dialog is showing.
void Entry::Update() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!manager || !manager->IsStateReady() || !IsShowing()) return;
  const std::int64_t left = manager->GetActiveThemeSecondsRemaining();
  // With under one second left the theme counts as over: the rotation is refreshed first, so that
  // Render reads the theme active after it. The countdown labels wait for a later update.
  if (left < 1) {
    if (manager->IsStateReady()) manager->RefreshActiveRotatingEvent();
    Render();
    return;
  }
  UIUtils::SafeSetText(LimitedTimeRewardsLabel, Countdown(left));
  if (!manager->HasFreePlayAvailable()) {
    const std::int64_t untilFree = manager->GetSecondsUntilNextFreePlay();
    UIUtils::SafeSetText(NextPlayLabel, untilFree < 1 ? std::string() : Countdown(untilFree));
    return;
  }
  const platform::GameObject* countdown = NextFreePlayObject.Get();
  // Reached only with a free play available. A countdown object still active means the last Render
  // drew a paid state, so one more Render switches to the free button. That hides the object, and
  // later updates skip this step.
  if (countdown && countdown->activeSelf()) Render();
}

// Every outcome goes through the one finish callback, including a missing manager, which fails at
// once without a request.
void Entry::TryStartTreasureTowerRun(std::int32_t resumeFloor, std::function<void(bool)> done) {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  UIUtils::SafeSetState(LoadingStateSwitch, "Loading");
  // Holds the dialog by handle, because the answer may come after the dialog is gone. Its widgets
  // are then left alone, but the failure popup and the caller's callback still run.
  const auto finish = [self = platform::Handle<Entry>(this), done = std::move(done)](bool started) {
    Entry* dialog = self.Get();
    if (started) {
      if (dialog) UIUtils::SafeSetState(dialog->LoadingStateSwitch, "Ready");
    } else {
      if (dialog) UIUtils::SafeSetState(dialog->LoadingStateSwitch, "Error");
      PopupManager::Show(std::string(kDownloadRequiredTemplate), PopupAdditionMode::REPLACE);
      // Checked after the popup is shown, so a dialog that is no longer up by then isn't hidden a
      // second time.
      if (dialog && dialog->IsShowing()) dialog->Hide();
    }
    if (done) done(started);
  };
  if (!manager) return finish(false);
  manager->RequestStartTreasureTowerPlay(resumeFloor, finish);
}

void Entry::BT_FreePlay() { TryStartTreasureTowerRun(0); }

void Entry::BT_PaidPlay() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!manager) return;
  const auto affords = [this](CurrencyID currency, std::int64_t amount) { return UI.canAfford && UI.canAfford(currency, amount); };
  // Asks again at the click, since the wallet or the free play may have changed after the last
  // Render. Any one of the three ways to pay is enough; the manager is not told here which one
  // passed.
  if (manager->HasFreePlayAvailable() || affords(CurrencyID::TreasureTower_Token, manager->GetTokenCostToPlay()) ||
      affords(CurrencyID::Premium, manager->GetPayToPlayGemCost())) {
    TryStartTreasureTowerRun(0);
    return;
  }
  if (UI.notEnoughGems) UI.notEnoughGems();
}

void Entry::BT_ResumePlay() {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  if (!manager) return;
  const SaveData_TreasureTowerRunInstance* run = manager->GetActiveRunInstance();
  // Resuming is paid in premium currency only, with no token or free-play route. A missing run
  // ends in the same notEnoughGems call as a short balance.
  if (run && UI.canAfford && UI.canAfford(CurrencyID::Premium, manager->GetPayToReEnterCost())) {
    TryStartTreasureTowerRun(run->CompletedFloors + 1);
    return;
  }
  if (UI.notEnoughGems) UI.notEnoughGems();
}

void Entry::BT_RewardInfo(std::int32_t index) {
  TreasureTowerManager* manager = UI.manager ? UI.manager() : nullptr;
  const TreasureTowerThemeConfig* theme = manager ? manager->GetActiveThemeConfig() : nullptr;
  // The negative test comes before the cast, as -1 would turn into a huge unsigned index. With 10
  // prizes, 0 to 9 pass and 10 is refused.
  if (!theme || index < 0 || static_cast<std::size_t>(index) >= theme->PrizeDisplays.size()) return;
  const std::string& prize = theme->PrizeDisplays[static_cast<std::size_t>(index)];
  if (prize.empty()) return;
  PopupManager::Show(std::make_shared<ModalTreasureTowerItemInfoPopupDefinition>(prize, 1), PopupAdditionMode::STACK);
}

void Entry::RegisterTemplate(platform::Engine& engine, const TreasureTowerUI& ui) {
  // A second call changes nothing, so the services given with the first registration stay in use.
  if (engine.HasTemplate(kTemplateName)) return;
  // Captures the services by value, because the builder can run long after the caller's reference
  // has ended.
  engine.RegisterTemplate(kTemplateName, [ui](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1500.0f});
    auto* dialog = root.AddComponent<Entry>();
    dialog->UI = ui;
    dialog->ThemeHolder = &EngineChild(root, "ThemeHolder", 0.0f, 200.0f, 1000.0f, 1100.0f);
    dialog->TowerNameLabel = EngineChild(root, "TowerNameLabel", 0.0f, 680.0f, 800.0f, 70.0f).AddComponent<platform::TextLabel>();
    dialog->LimitedTimeRewardsLabel =
        EngineChild(root, "LimitedTimeRewardsLabel", 0.0f, 600.0f, 600.0f, 50.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& previews = EngineChild(root, "RewardPreviews", 0.0f, 250.0f, 900.0f, 500.0f);
    for (int i = 0; i < kPrizeDisplays; ++i) {
      const std::string name = "RewardPreview" + std::to_string(i);
      // Two rows of five, 180 apart: index 0 lies at x -360, index 4 at 360, and index 7 in the
      // second row at 0.
      const float x = -360.0f + 180.0f * static_cast<float>(i % 5);
      const float y = i < 5 ? 120.0f : -120.0f;
      platform::GameObject& preview = EngineChild(previews, name.c_str(), x, y, 160.0f, 160.0f);
      // Added in loop order, which makes the position in RewardPreviews equal to the prize index
      // that the button below passes on.
      dialog->RewardPreviews.emplace_back(preview.AddComponent<Component_UGUI_DrawnObjectIcon>());
      platform::GameObject& info = EngineChild(preview, "BT_RewardInfo", 0.0f, 0.0f, 160.0f, 160.0f);
      // Alpha 0 lets the button cover the whole prize without hiding it.
      info.AddComponent<platform::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
      info.AddComponent<platform::Button>()->onClick().AddListener([dialog, i] { dialog->BT_RewardInfo(i); });
    }
    // Shares x -360 with preview 0, because the level it shows belongs to the first prize.
    dialog->GrandPrizeLevelLabel =
        EngineChild(previews, "GrandPrizeLevelLabel", -360.0f, 30.0f, 200.0f, 40.0f).AddComponent<platform::TextLabel>();

    platform::GameObject& resume = EngineChild(root, "ReturnToFloorObject", 0.0f, -300.0f, 900.0f, 200.0f);
    dialog->ReturnToFloorObject = &resume;
    dialog->ReturnFloorNumberLabel =
        EngineChild(resume, "ReturnFloorNumberLabel", -200.0f, 50.0f, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
    dialog->ReturnNoZomblinsLabel =
        EngineChild(resume, "ReturnNoZomblinsLabel", -200.0f, -20.0f, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& resumeButton = template_pieces::EngineButton(resume, "BT_ResumePlay", 250.0f, 0.0f, 300.0f, 110.0f,
                                                                       template_pieces::Bound<&Entry::BT_ResumePlay>(dialog));
    dialog->ReturnCostLabel =
        EngineChild(resumeButton, "ReturnCostLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
    // Starts hidden; Render shows it once a floor falls within the resume range.
    resume.SetActive(false);

    // The play button in its three looks: free, tokens, gems.
    StateSwitch* buttons = template_pieces::EngineStateSwitch(root, "ButtonStateSwitch", {"FreePlay", "Token", "Gems"});
    dialog->ButtonStateSwitch = buttons;
    platform::GameObject& freeLook = treasure_tower_pieces::LookOf(*buttons, "FreePlay");
    (void)template_pieces::EngineButton(freeLook, "BT_FreePlay", 0.0f, -520.0f, 400.0f, 130.0f,
                                        template_pieces::Bound<&Entry::BT_FreePlay>(dialog));
    platform::GameObject& tokenLook = treasure_tower_pieces::LookOf(*buttons, "Token");
    platform::GameObject& tokenButton = template_pieces::EngineButton(tokenLook, "BT_PaidPlay", 0.0f, -520.0f, 400.0f, 130.0f,
                                                                      template_pieces::Bound<&Entry::BT_PaidPlay>(dialog));
    dialog->TokenCostLabel = EngineChild(tokenButton, "TokenCostLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& gemLook = treasure_tower_pieces::LookOf(*buttons, "Gems");
    // Same handler as the token button: BT_PaidPlay works out what is affordable itself, so the
    // two differ only in look and price label.
    platform::GameObject& gemButton = template_pieces::EngineButton(gemLook, "BT_PaidPlay", 0.0f, -520.0f, 400.0f, 130.0f,
                                                                    template_pieces::Bound<&Entry::BT_PaidPlay>(dialog));
    dialog->GemCostEnterLabel = EngineChild(gemButton, "GemCostEnterLabel", 0.0f, 0.0f, 200.0f, 60.0f).AddComponent<platform::TextLabel>();
    // Hangs from the root and not from a look, as the token and gem states share it.
    platform::GameObject& countdown = EngineChild(root, "NextFreePlayObject", 0.0f, -640.0f, 600.0f, 60.0f);
    dialog->NextFreePlayObject = &countdown;
    dialog->NextPlayLabel = EngineChild(countdown, "NextPlayLabel", 0.0f, 0.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->LoadingStateSwitch = template_pieces::EngineStateSwitch(root, "LoadingStateSwitch", {"Ready", "Loading", "Error"});
    (void)template_pieces::EngineButton(root, "CloseBox", 450.0f, 700.0f, 90.0f, 90.0f, [dialog] { dialog->Hide(); });
  });
}

}  // namespace ashvale
