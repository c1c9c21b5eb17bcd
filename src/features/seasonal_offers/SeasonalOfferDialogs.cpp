/*
 * Runs the two seasonal offer dialogs: the intro, which gives a free item in a loot orb, and the
 * promo, which counts down an offer and leads to the shop. Both are built in code by a template
 * registered under their definition's dialog name, and InitFromDefinition then fills them from the
 * definition or the manager's asset data. They reach the offers manager and the save through one
 * set of installed services. Until these are installed, Manager() gives null and the steps that
 * need it are skipped.
 */
#include "features/seasonal_offers/SeasonalOfferDialogs.h"

#include <utility>

#include "assets/audio/NamedSound.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/ObjectPlacement.h"
#include "board/data/LootOrbSourceID.h"
#include "core/DateTimeUtils.h"
#include "core/EventTimeSpanFormat.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TextFormat.h"
#include "features/seasonal_offers/SeasonalOffersManager.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/ShopV2Manager.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/UberShop.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/GuiManager.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

constexpr const char* kOrbLabel = "Script/Seasonal_Offer_Free_Reward_OrbLabel";

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* widget = label.Get()) widget->SetText(std::move(text));
}

// A local static is built on first use, so the services can be installed or asked for at any point
// of start-up. Until then both functions are empty.
SeasonalOfferDialogServices& Services() {
  static SeasonalOfferDialogServices services;
  return services;
}

// Asked anew on each use, so no dialog holds a manager that may have gone with its game. Callers
// have to check for null.
SeasonalOffersManager* Manager() { return Services().offers ? Services().offers() : nullptr; }

// The orb drops to a free cell a second after it appears, unless it is gone or emptied by then.
void SpawnLootOrb(DrawnObject& orb) {
  orb.CustomLootBundle().IsLevelReward = false;
  Level::AttachRewardOrbParticles(orb);
  CameraManager::SetFollowTarget(&orb, true, false);
  // The orb can be destroyed during the wait, so the step keeps a handle and looks the object up
  // again; a captured reference could dangle.
  const platform::Handle<DrawnObject> handle(&orb);
  GlobalsSceneUtils::WaitThenDo(1.0f, [handle] {
    DrawnObject* dropped = handle.Get();
    // An orb that was emptied in the meantime has nothing left to deliver, so it is not dropped
    // into a cell.
    if (!dropped || !dropped->CustomLootBundle().HasInstanceLoot()) return;
    ObjectPlacement::SwoopDropToFreeMetaCell(*dropped);
  }, GlobalsSceneUtils::AbortIfSceneChanges::Yes);
}

}  // namespace

// Replaces the whole set: a member left empty in the new services also clears the one installed
// before.
void InstallSeasonalOfferDialogServices(SeasonalOfferDialogServices services) { Services() = std::move(services); }

// --- Intro

void Component_UGUI_ModalSeasonalOffer_Intro::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type ends the setup here, and _definition is not set from it.
  // OnRewardAccepted then finds none and only hides the dialog.
  auto intro = std::dynamic_pointer_cast<Definition_t>(definition);
  if (!intro) return;
  _definition = std::move(intro);
  NamedSound::Play("SFX_OpenTomeTip");
  Render();
}

// The picture and texts come from the manager's asset data, not from the definition, which carries
// only the reward. Without a manager or asset data the widgets stay as they are.
void Component_UGUI_ModalSeasonalOffer_Intro::Render() {
  const SeasonalOffersManager* manager = Manager();
  const auto* assets = manager ? manager->GetAssetData() : nullptr;
  if (!assets) return;
  UIUtils::SafeSetSpriteFromGameObjectAsync(assets->introPopupImagePrefab, IntroImage);
  SetText(HeaderText, ScriptLocalization::Get(assets->IntroHeaderTextLocKey));
  SetText(BodyText, ScriptLocalization::Get(assets->IntroBodyTextLocKey));
}

void Component_UGUI_ModalSeasonalOffer_Intro::OnRewardAccepted() {
  // Hides first, so the dialog closes on each path below, also when there is no definition or no
  // orb.
  Hide();
  if (!_definition) return;
  DrawnObject* orb = Level::CreateLevelLootOrb({_definition->RewardItem}, kOrbLabel, LootOrbSourceID::Shop);
  if (orb) {
    // The orb starts in the middle of what the camera shows, and SpawnLootOrb then makes the
    // camera follow it.
    const platform::Vector3 centre = GuiManager::GetScreenCenterInWorldSpace(CameraManager::Camera());
    orb->SetRootPosition(centre.x, centre.y);
    SpawnLootOrb(*orb);
    platform::EngineLog::Log("SeasonalOffers: the intro's free item is in an orb");
  } else {
    // Without the orb the item is not handed out: the intro stays owed for the next camp entry.
    platform::EngineLog::LogError("SeasonalOffers: no orb could be made for the intro's free item");
    return;
  }
  // Reached only with an orb in place, so the intro is not marked as closed before its item
  // exists. The save goes in as a callback, which lets the manager run it together with its own
  // change.
  if (SeasonalOffersManager* manager = Manager()) {
    // The orb holding the reward and the cleared intro go into one save set.
    manager->OnIntroPopupClosed([orb] {
      if (Services().saveWithOrb) Services().saveWithOrb(orb);
    });
  }
  // Counts only claims that produced an orb; the returns above skip it.
  QVAnalyticsHelper::SendUIEvent_Revised("seasonal_offer_claim_free_item");
}

void Component_UGUI_ModalSeasonalOffer_Intro::RegisterTemplate(platform::Engine& engine) {
  // Makes a repeated registration harmless: the first template under the name stays.
  if (engine.HasTemplate(Definition_t::kDialogName)) return;
  engine.RegisterTemplate(Definition_t::kDialogName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1000.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonalOffer_Intro>();
    dialog->IntroImage = EngineChild(root, "IntroImage", 0.0f, 200.0f, 700.0f, 400.0f).AddComponent<platform::Image>();
    dialog->HeaderText = EngineChild(root, "HeaderText", 0.0f, 440.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->BodyText = EngineChild(root, "BodyText", 0.0f, -80.0f, 600.0f, 120.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& claim = EngineChild(root, "ClaimButton", 0.0f, -340.0f, 300.0f, 100.0f);
    claim.AddComponent<platform::Image>();
    claim.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&Component_UGUI_ModalSeasonalOffer_Intro::OnRewardAccepted>(dialog));
    // This text is set once while the tree is built. No field keeps the label, so Render does not
    // refresh it.
    EngineChild(claim, "ClaimLabel", 0.0f, 0.0f, 260.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText(
        ScriptLocalization::Get("Dialogs/Seasonal_Offers_Intro_Claim"));
  });
}

// --- Promo

void Component_UGUI_ModalSeasonalOffer_Promo::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  auto promo = std::dynamic_pointer_cast<Definition_t>(definition);
  if (!promo) return;
  _definition = std::move(promo);
  NamedSound::Play("SFX_OpenTomeTip");
  // Unlike the intro, the promo takes its picture and text keys from the definition, so it can be
  // filled without a manager; only the countdown needs one.
  UIUtils::SafeSetSpriteFromGameObjectAsync(_definition->SplashImagePrefab, SplashImageContainer);
  SetText(HeaderTextLabel, ScriptLocalization::Get(_definition->HeaderTextLabel));
  SetText(BodyTextLabel, ScriptLocalization::Get(_definition->BodyTextLabel));
  SetButtonText();
  // The timer routine may already have ticked while there was no definition, when RefreshTimer
  // does nothing. Refreshing here fills the countdown at once and not up to a second later.
  RefreshTimer();
}

// The test is the same as in OnGoClicked, so the label names what the button will do: go to the
// shop from a home area, return to camp from elsewhere.
void Component_UGUI_ModalSeasonalOffer_Promo::SetButtonText() {
  SetText(CTAButtonLabel, ScriptLocalization::Get(Game::InAHomeArea() ? "Dialogs/Seasonal_Offers_Splash_Button_CTA"
                                                                      : "Dialogs/LevelExit_ReturnToCamp"));
}

void Component_UGUI_ModalSeasonalOffer_Promo::RefreshTimer() {
  const SeasonalOffersManager* manager = Manager();
  if (!_definition || !manager) return;
  // The seconds are asked of the manager on every refresh and not counted down here, so a late or
  // missed tick does not make the display drift.
  const std::int64_t seconds = manager->GetSecondsLeftForSeasonalOffer(&_definition->SeasonalOffer());
  const std::string left = EventTimeSpanFormat::FormatTimeSpan(DateTimeUtils::FromSeconds(static_cast<double>(seconds)));
  SetText(TimerText, TextFormat::Format(ScriptLocalization::Get("Script/Event_Camp_Side_Button_During"), {left}));
}

void Component_UGUI_ModalSeasonalOffer_Promo::OnEnable() {
  UGUI_ModalDialog::OnEnable();
  // The countdown runs only while the dialog is enabled; OnDisable stops it through this handle.
  m_timerRoutine = StartRoutine(DoUpdateTimer());
}

void Component_UGUI_ModalSeasonalOffer_Promo::OnDisable() {
  StopRoutine(m_timerRoutine);
  // Clears the handle of the stopped routine, so a second disable does not act on it and the next
  // OnEnable stores a new one.
  m_timerRoutine = platform::RoutineHandle();
  UGUI_ModalDialog::OnDisable();
}

// Has no end of its own: it refreshes, waits a second and repeats until OnDisable stops it. The
// refresh comes before the wait, so the first one does not lag behind.
platform::Routine Component_UGUI_ModalSeasonalOffer_Promo::DoUpdateTimer() {
  while (true) {
    RefreshTimer();
    co_await platform::WaitForSeconds{1.0f};
  }
}

void Component_UGUI_ModalSeasonalOffer_Promo::OnGoClicked() {
  QVAnalyticsHelper::SendUIEvent_Revised("seasonal_offer_close");
  SeasonalOffersManager* manager = Manager();
  // The time left is read at the click, and the event needs both the manager and the definition.
  // The click goes on to the shop or camp without them.
  if (manager && _definition)
    manager->SendSeasonalOfferFunnelEvent("click_on_popup", "seasonal_offer_iap",
                                          manager->GetSecondsLeftForSeasonalOffer(&_definition->SeasonalOffer()));
  Hide();
  Game* game = Game::Instance();
  // Away from a home area the click only loads home; the shop is not opened afterwards from here.
  if (!Game::InAHomeArea()) {
    if (game) game->Request_LoadHome();
    return;
  }
  ShopV2Manager* shop = game ? game->ShopV2Manager() : nullptr;
  if (shop && shop->IsEnabled()) {
    // Opens the first tab that has offer items, in the order premium, egg, chest, build. With
    // offers on eggs and buildings the Egg tab opens; with none at all it is Gems, as for premium
    // items.
    const ShopV2_Tab_Behavior tab = shop->HasSeasonalOfferPremiumItems() ? ShopV2_Tab_Behavior::Gems
                                    : shop->HasSeasonalOfferEggItems()   ? ShopV2_Tab_Behavior::Egg
                                    : shop->HasSeasonalOfferChestItems() ? ShopV2_Tab_Behavior::Treasure
                                    : shop->HasSeasonalOfferBuildItems() ? ShopV2_Tab_Behavior::Build
                                                                         : ShopV2_Tab_Behavior::Gems;
    shop->OpenShopV2(tab, false, std::nullopt, nullptr);
    return;
  }
  // Without an enabled new shop the older premium dialog takes its place. The queue check keeps
  // repeated clicks from stacking a second one.
  if (!PopupManager::IsInQueue(UberShop::k_premiumShopDialog))
    PopupManager::Show(std::string(UberShop::k_premiumShopDialog), PopupAdditionMode::STACK);
}

void Component_UGUI_ModalSeasonalOffer_Promo::OnCloseClicked() {
  QVAnalyticsHelper::SendUIEvent_Revised("seasonal_offer_iap_close");
  Hide();
}

void Component_UGUI_ModalSeasonalOffer_Promo::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(Definition_t::kDialogName)) return;
  engine.RegisterTemplate(Definition_t::kDialogName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 1000.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalSeasonalOffer_Promo>();
    dialog->SplashImageContainer =
        EngineChild(root, "SplashImage", 0.0f, 200.0f, 700.0f, 400.0f).AddComponent<platform::Image>();
    dialog->HeaderTextLabel =
        EngineChild(root, "HeaderTextLabel", 0.0f, 440.0f, 600.0f, 60.0f).AddComponent<platform::TextLabel>();
    dialog->BodyTextLabel =
        EngineChild(root, "BodyTextLabel", 0.0f, -60.0f, 600.0f, 100.0f).AddComponent<platform::TextLabel>();
    dialog->TimerText = EngineChild(root, "TimerText", 0.0f, -180.0f, 400.0f, 50.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& go = EngineChild(root, "GoButton", 0.0f, -340.0f, 300.0f, 100.0f);
    go.AddComponent<platform::Image>();
    go.AddComponent<platform::Button>()->onClick().AddListener(Bound<&Component_UGUI_ModalSeasonalOffer_Promo::OnGoClicked>(dialog));
    // Left without text here, as it depends on where the player is; SetButtonText fills it when
    // the dialog gets its definition.
    dialog->CTAButtonLabel = EngineChild(go, "CTAButtonLabel", 0.0f, 0.0f, 260.0f, 60.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& close = EngineChild(root, "CloseBox", 360.0f, 460.0f, 80.0f, 80.0f);
    close.AddComponent<platform::Image>();
    close.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&Component_UGUI_ModalSeasonalOffer_Promo::OnCloseClicked>(dialog));
  });
}

}  // namespace ashvale
