/*
 * Connects the boutique to the rest of the game. The Install without arguments gives the promo
 * popup and the HUD button their callbacks; the one taking a context creates the manager with its
 * services and fills the context's boutique hooks. Control returns later through those hooks:
 * attach ties the listener to a root, after which its VireqUpdated events and the player record's
 * saves and loads reach the manager. The listener's link to that root is shared by the callbacks
 * here, and those that raise events or load home do nothing when it yields no root.
 */
#include "features/boutique/BoutiqueFeature.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/IAssetBundleService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetMapObject.h"
#include "core/QVTaskExtensions.h"
#include "features/boutique/Component_UGUI_ModalBoutiquePromo.h"
#include "features/boutique/HUD_BoutiquePromoButton.h"
#include "features/boutique/QVBoutiqueManager.h"
#include "features/liveevents/QVEventDefinition.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/ShopSaveManager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/UberShop.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

namespace {

// Holds no state of its own and only forwards to the manager's static functions, so the new
// instance made on each attach loses nothing.
class BoutiquePlayerDataHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override { QVBoutiqueManager::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { QVBoutiqueManager::OnLoad(record); }
};

// The root's VireqUpdated, for the root alive now.
class VireqListener {
 public:
  using Events = ashvale::SystemEventManager<SystemEventType>;
  static void Attach(GameRoot& root) {
    VireqListener& listener = Instance();
    const auto handler = Events::SystemEventListener::Bind<&VireqListener::OnVireqUpdated>(&listener);
    // Unsubscribing first keeps a second attach to the same root from delivering each event twice.
    // The handler can be matched because it is bound to the same single listener and method each
    // time.
    root.SystemEventManager().Unsubscribe(SystemEventType::VireqUpdated, handler);
    root.SystemEventManager().Subscribe(SystemEventType::VireqUpdated, handler);
    listener.m_link = root.Link();
  }
  static GameRoot* Root() { return Instance().m_link.Get(); }

 private:
  static VireqListener& Instance();
  void OnVireqUpdated(Events::SystemEvent) { QVBoutiqueManager::OnVireqUpdated(); }
  GameRootLink m_link;
};

// Looked up afresh on each call and not to be cached, since a later attach points the link at
// another root. The result can be null.
GameRoot* CurrentRoot() { return VireqListener::Root(); }

bool InHomeArea() { return GamePlace(CurrentRoot()).InAHomeArea(); }

void OpenBoutiqueTab(const std::string& source) { UberShop::OpenTab(ShopTabType::Boutique, source); }

// The image endpoints of the settings' "boutique" section.
BoutiqueEndpoints ReadEndpoints(platform::Engine& engine) {
  BoutiqueEndpoints endpoints;
  const std::optional<platform::TextAsset> settings = engine.resources().LoadText("config/settings.json");
  if (!settings) return endpoints;
  const nlohmann::json json = nlohmann::json::parse(settings->text, nullptr, false);
  // A document that failed to parse is not an object either, so it takes the json.end() branch and
  // the test below handles it like a missing section.
  const auto section = json.is_object() ? json.find("boutique") : json.end();
  if (section == json.end() || !section->is_object()) return endpoints;
  endpoints.production = section->value("productionUrl", std::string());
  endpoints.sandbox = section->value("sandboxUrl", std::string());
  return endpoints;
}

// Created on the first call that finds the persistency service, because the downloader is built on
// its database. Until then each call returns null and the next one tries again; once made, the
// same downloader serves the rest of the run.
ImageDownloader* Downloader() {
  static std::unique_ptr<ImageDownloader> s_downloader;
  if (!s_downloader && ServiceLocator::Instance().HasService<IPersistencyService>())
    s_downloader = std::make_unique<ImageDownloader>(QVServices::GetDB());
  return s_downloader.get();
}

// Only the endpoints are read here, once, and they stay empty without an engine. The other members
// are callbacks that look up what they need when called, so the manager can be created before
// those services are registered.
BoutiqueServices ManagerServices(platform::Engine* engine) {
  BoutiqueServices s;
  s.experimentData = [] { return QVExperimentState::Data().BoutiqueExperimentData; };
  if (engine != nullptr) s.endpoints = ReadEndpoints(*engine);
  s.now = [] { return QVEventDefinition::SyncedNow(); };
  s.getImage = [](const std::string& url, ImageDownloader::SuccessCallback onSuccess,
                  ImageDownloader::FailureCallback onFailure) {
    ImageDownloader* downloader = Downloader();
    if (!downloader) {
      // The failure is reported at once, before getImage returns, so the requester still gets an
      // answer. The callback is tested because calling an empty std::function throws.
      if (onFailure) onFailure(url);
      return;
    }
    downloader->GetImage(url, std::move(onSuccess), std::move(onFailure));
  };
  // None covers two cases alike: no bundle service yet, and a template for which the service
  // reports no bundle.
  s.bundleOfTemplate = [](const std::string& name) -> std::optional<std::string> {
    if (!ServiceLocator::Instance().HasService<IAssetBundleService>()) return std::nullopt;
    const auto bundle = ServiceLocator::Instance().GetService<IAssetBundleService>().GetBundleInfoForAsset(name);
    return bundle ? std::optional<std::string>(bundle->name) : std::nullopt;
  };
  s.loadBundles = [](const std::vector<std::string>& bundles, std::function<void(const std::optional<std::string>&)> done) {
    if (!ServiceLocator::Instance().HasService<IAssetBundleService>()) {
      // Here done runs before loadBundles returns, while with the service it runs from the load's
      // own callback. Code that calls this must cope with both orders.
      done(std::string("no asset bundle service"));
      return;
    }
    ServiceLocator::Instance().GetService<IAssetBundleService>().LoadAssetBundlesAsync(
        bundles, nullptr, [done](const AssetBundleMap&, const std::optional<std::string>& error) { done(error); },
        BundlePriority::Medium);
  };
  // The shop records of the game context in use when the counts are reset.
  s.shopLimitedItems = [] { return &ShopSaveManager::Current().ShopLimitedItems; };
  s.raiseEvent = [](SystemEventType type) {
    if (GameRoot* root = CurrentRoot()) root->SystemEventManager().RaiseEvent(type);
  };
  s.savePlayerFile = [] {
    // The save is started but not awaited, so returning from here does not mean the file has been
    // written.
    if (!QVSaveLoad::SAVE_DISABLED()) QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
  };
  s.showPromo = [](std::shared_ptr<ModalDialogDefinition> definition) {
    PopupManager::Show(std::move(definition), PopupAdditionMode::ENQUEUE);
  };
  return s;
}

// A function-local static, built on first use and kept until the program ends, so handlers bound
// to its address outlive any single root.
VireqListener& VireqListener::Instance() {
  static VireqListener s_listener;
  return s_listener;
}

}  // namespace

void BoutiqueFeature::Install() {
  // The callbacks are matched by position, so their order has to follow the fields of the services
  // struct.
  Component_UGUI_ModalBoutiquePromo::InstallServices({&InHomeArea, &OpenBoutiqueTab,
                                                      [] {
                                                        if (GameRoot* root = CurrentRoot()) root->Request_LoadHome();
                                                      },
                                                      &QVBoutiqueManager::RequestShopInCamp});
  HUD_BoutiquePromoButton::InstallServices(
      {&InHomeArea, &OpenBoutiqueTab, [](const std::string& button) { QVAnalyticsHelper::SendUIEvent_Revised(button); },
       [] { (void)QVBoutiqueManager::ForceTeaserPopup(); }});
}

void BoutiqueFeature::Install(GameContext& context) {
  // The root's own manager, its endpoints from the settings of the engine that runs it.
  QVBoutiqueManager& manager = context.AddFeature<QVBoutiqueManager>(ManagerServices(platform::Engine::Current()));
  // Start is given no manager, so the feature is added to the context before it is called.
  QVBoutiqueManager::Start();
  BoutiqueHooks& hooks = context.Features().boutique;
  // Runs when a root is attached, not during Install, because the subscription needs that root's
  // event manager.
  hooks.attach = [](GameRoot& root) {
    VireqListener::Attach(root);
    PlayerDataHooks::Install(PlayerDataPart::Boutique, std::make_shared<BoutiquePlayerDataHook>());
  };
  hooks.isActive = [] { return QVBoutiqueManager::IsActive(); };
  // The shops look for the boutique's lists only while it runs.
  hooks.shopTags = [] { return QVBoutiqueManager::IsActive() ? QVBoutiqueManager::ShopTags() : std::vector<std::string>{}; };
  // The cast to whole seconds cuts toward zero: 59.9 seconds left reads as 59, and anything under
  // one second as 0.
  hooks.secondsUntilExpires = [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(QVBoutiqueManager::GetTimeUntilExpires(false)).count());
  };
  hooks.activeId = [] { return QVBoutiqueManager::ActiveBoutiqueId(); };
  // This hook returns a plain string, so a missing key becomes an empty one.
  hooks.speechKey1 = [] { return QVBoutiqueManager::SpeechKey1().value_or(std::string()); };
  hooks.tryEnqueueTeaser = [] { return QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup(); };
  // The context's own manager (its hooks live in the same context).
  hooks.takeOpenRequest = [&manager] { return std::exchange(manager.OpenBoutiqueShopInCamp, false); };
}

void BoutiqueFeature::RegisterTemplates(platform::Engine& engine) {
  Component_UGUI_ModalBoutiquePromo::RegisterTemplate(engine);
  HUD_BoutiquePromoButton::RegisterTemplate(engine);
}

}  // namespace ashvale
