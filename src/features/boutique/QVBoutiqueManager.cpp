/*
 * Runs a limited-time shop from a remote config. The state, the services and the config cache
 * belong to the manager that Current returns, so the static calls work on whichever one is in use.
 * Initialize leads through the icon download and the bundle load to FinalizeInit; a failure on the
 * way clears the icon, without which IsActive answers no. Once that is done,
 * TryEnqueueBoutiqueTeaserPopup compares the configured id with the saved one, resets the purchase
 * counts for a new boutique, saves, and asks for the promo.
 */
#include "features/boutique/QVBoutiqueManager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/QuorEvent.h"
#include "core/TextFormat.h"
#include "features/boutique/BoutiquePromoDefinition.h"
#include "features/liveevents/QVEventDefinition.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/Component_NGUI_ShopMenu.h"
#include "game/shop/ShopV2Services.h"
#include "net/Logger.h"
#include "platform/engine/Sprite.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Shop.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

namespace {

BoutiqueServices& Slot() { return QVBoutiqueManager::Current().Locals().Get<BoutiqueServices>(); }

// The last config text read and what it gave, so a bad config is reported once.
struct ConfigCache {
  std::optional<nlohmann::json> source;
  std::optional<BoutiqueConfig> config;
  // Tells a cache that was never filled from one filled while there was no config; source is empty
  // in both cases.
  bool read = false;
};
ConfigCache& Cache() { return QVBoutiqueManager::Current().Locals().Get<ConfigCache>(); }

// One shared value, so that RemoveListener is given the same listener that AddListener received.
const auto k_regenerated = QuorAction<>::FromFunction(&QVBoutiqueManager::HandleDataRegenerated);

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

Logger& QVBoutiqueManager::_log() {
  static Logger& logger = Logger::Factory::Create("QVBoutiqueManager");
  return logger;
}

QVBoutiqueManager::QVBoutiqueManager(BoutiqueServices services) { m_locals.Get<BoutiqueServices>() = std::move(services); }

void QVBoutiqueManager::InstallServices(BoutiqueServices services) {
  Slot() = std::move(services);
  // The new services may bring another config or other endpoints, and the cached parse depends on
  // both.
  Cache() = {};
}

const BoutiqueServices& QVBoutiqueManager::Services() { return Slot(); }

void QVBoutiqueManager::Reset() {
  QVExperimentState::DataRegenerated().RemoveListener(k_regenerated);
  Slot() = {};
  Cache() = {};
  Current().LastBoutiqueId.reset();
  Current().ForcePromoPopUp = false;
  Current().OpenBoutiqueShopInCamp = false;
  Current()._isInitializing = false;
  Current()._isInitialized = false;
  Current()._iconTexture.reset();
  Current()._iconSprite.reset();
}

void QVBoutiqueManager::Start() {
  QVExperimentState::DataRegenerated().RemoveListener(k_regenerated);
  QVExperimentState::DataRegenerated().AddListener(k_regenerated);
}

// Fetches the entry at each call but parses it only when it differs from the cached one. The
// pointer leads into the cache and goes stale when a later call meets a changed entry, or on
// InstallServices and Reset, so use it at once and do not store it.
const BoutiqueConfig* QVBoutiqueManager::Config() {
  ConfigCache& cache = Cache();
  std::optional<nlohmann::json> source = Slot().experimentData ? Slot().experimentData() : std::nullopt;
  if (!cache.read || source != cache.source) {
    cache.read = true;
    cache.source = std::move(source);
    // Cleared before parsing, so a refused entry leaves no config instead of the previous one.
    cache.config.reset();
    if (cache.source) {
      BoutiqueExperimentData::ParseResult parsed = BoutiqueExperimentData::Parse(*cache.source, Slot().endpoints);
      if (parsed.data)
        cache.config = std::move(parsed.data->Config);
      else
        _log().Error("Boutique config refused: {0}", parsed.error);
    }
  }
  return cache.config ? &*cache.config : nullptr;
}

// --- State

bool QVBoutiqueManager::IsActive() {
  const BoutiqueConfig* config = Config();
  // _isInitialized does not mean success: FinalizeInit sets it after a failure too and then drops
  // the icon, so the texture is what marks a usable boutique.
  if (!Current()._isInitialized || !Current()._iconTexture || !config) return false;
  const UtcDateTime now = Slot().now ? Slot().now() : DateTimeUtils::DeviceUtcNow();
  const std::int64_t seconds = DateTimeExtensions::ToEpochSeconds(now);
  // Both ends are exclusive: a start of 100 and an end of 200 make the boutique active from second
  // 101 to second 199.
  return seconds > config->StartDateTimestamp && seconds < config->EndDateTimestamp;
}

// Gives the configured id whether or not the boutique runs; neither the time window nor the
// initialisation is looked at.
std::optional<std::string> QVBoutiqueManager::ActiveBoutiqueId() {
  const BoutiqueConfig* config = Config();
  return config ? std::optional<std::string>(config->BoutiqueId) : std::nullopt;
}

std::optional<std::string> QVBoutiqueManager::IconName() {
  const BoutiqueConfig* config = Config();
  return config ? std::optional<std::string>(config->IconUrl) : std::nullopt;
}

std::optional<std::string> QVBoutiqueManager::IconUrl() {
  const BoutiqueConfig* config = Config();
  return config ? std::optional<std::string>(config->ImageUrl(config->IconUrl)) : std::nullopt;
}

std::optional<std::string> QVBoutiqueManager::PromoImageUrl() {
  const BoutiqueConfig* config = Config();
  return config ? std::optional<std::string>(config->ImageUrl(config->PromoImageUrl)) : std::nullopt;
}

std::optional<std::string> QVBoutiqueManager::SpeechKey1() {
  const BoutiqueConfig* config = Config();
  return config ? std::optional<std::string>(config->SpeechKey1) : std::nullopt;
}

std::optional<std::string> QVBoutiqueManager::SpeechKey2() {
  const BoutiqueConfig* config = Config();
  return config ? std::optional<std::string>(config->SpeechKey2) : std::nullopt;
}

// Zero without a config, which GetTimeUntilExpires takes as the epoch itself; the span is then
// negative unless it is clamped.
std::int64_t QVBoutiqueManager::EndTimeStamp() {
  const BoutiqueConfig* config = Config();
  return config ? config->EndDateTimestamp : 0;
}

// A config without tags gets one generated tag. FinalizeInit files the config's own records under
// it, and CandidateItems finds them there.
std::vector<std::string> QVBoutiqueManager::ShopTags() {
  const BoutiqueConfig* config = Config();
  if (config && !config->Tags.empty()) return config->Tags;
  return {k_generatedTag};
}

std::shared_ptr<platform::Sprite> QVBoutiqueManager::IconSprite() {
  if (!Current()._iconTexture) return nullptr;
  // Built on first use, and again once the kept sprite belongs to a texture other than the current
  // one.
  if (!Current()._iconSprite || Current()._iconSprite->texture() != Current()._iconTexture) {
    const platform::Rect rect{0.0f, 0.0f, static_cast<float>(Current()._iconTexture->width()), static_cast<float>(Current()._iconTexture->height())};
    Current()._iconSprite = platform::Sprite::Create(Current()._iconTexture, rect, {0.5f, 0.5f});
  }
  return Current()._iconSprite;
}

TimeSpan QVBoutiqueManager::GetTimeUntilExpires(bool clampAtZero) {
  const UtcDateTime end = UtcDateTime{} + std::chrono::seconds(EndTimeStamp());
  const UtcDateTime now = Slot().now ? Slot().now() : DateTimeUtils::DeviceUtcNow();
  const TimeSpan left = std::chrono::duration_cast<TimeSpan>(end - now);
  return clampAtZero && left < TimeSpan::zero() ? TimeSpan::zero() : left;
}

std::string QVBoutiqueManager::GetTimeUntilExpiresText() {
  return TextFormat::Format(ScriptLocalization::Get(k_timeLeftTerm),
                            {QVEventDefinition::FormatTimeSpan(GetTimeUntilExpires(true))});
}

bool QVBoutiqueManager::IsAllowedImageUrl(std::string_view url) {
  std::string_view rest;
  if (StartsWith(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWith(url, "http://127.0.0.1:") || StartsWith(url, "http://127.0.0.1/")) {
    // The test above includes the character after the address, a colon or a slash, so a longer
    // host name that begins with the same digits is refused. Cutting 7 characters removes only the
    // scheme.
    rest = url.substr(7);
  } else {
    return false;
  }
  // One authority, no climbing out of the endpoint's folder.
  const std::string_view authority = rest.substr(0, rest.find('/'));
  // With an '@' the text before it would be user information and the real host would come after
  // it, and a backslash is taken for a slash by some URL parsers, so both are refused, as is an
  // empty host.
  return !authority.empty() && authority.find('@') == std::string_view::npos &&
         url.find('\\') == std::string_view::npos && url.find("/../") == std::string_view::npos;
}

// --- Initialisation

void QVBoutiqueManager::HandleDataRegenerated() {
  if (!Current()._isInitialized && !Current()._isInitializing) Initialize();
  // Unsubscribes after the first event even when Initialize found no usable config. From then on a
  // new try comes from TryEnqueueBoutiqueTeaserPopup or OnVireqUpdated.
  QVExperimentState::DataRegenerated().RemoveListener(k_regenerated);
}

void QVBoutiqueManager::OnVireqUpdated() { HandleDataRegenerated(); }

void QVBoutiqueManager::Initialize() {
  const BoutiqueConfig* config = Config();
  // A missing config or icon name returns with the flags untouched, so a later call can try again.
  // Beyond this line FinalizeInit has to run, as it is what clears _isInitializing.
  if (Current()._isInitializing || Current()._isInitialized || !config || config->IconUrl.empty()) return;
  Current()._isInitializing = true;
  const std::string url = config->ImageUrl(config->IconUrl);
  // The URL is copied into the callback, because the download may end after the config it came
  // from has been replaced.
  auto failed = [url](const std::string&) {
    _log().Error(std::string(k_iconFailed) + url);
    FinalizeInit(false);
  };
  // A refused address takes the same way out as a failed download, so the initialisation is closed
  // and not left pending.
  if (!IsAllowedImageUrl(url) || !Slot().getImage) {
    failed(url);
    return;
  }
  Slot().getImage(
      url,
      [failed](ImageDownloader::Texture texture) {
        if (!texture) {
          failed({});
          return;
        }
        Current()._iconTexture = std::move(texture);
        Current()._iconSprite.reset();
        // A set, because items can share a bundle: items in bundles A, B and A ask for two loads,
        // not three.
        std::set<std::string> bundles;
        const ShopMenu_ItemDefinition::Catalog& catalog = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag();
        for (const std::string& tag : ShopTags()) {
          const ShopMenu_ItemDefinition::TagList* items = catalog.Find(tag);
          if (!items) continue;
          for (const auto& item : *items) {
            if (!item || !Slot().bundleOfTemplate) continue;
            if (std::optional<std::string> bundle = Slot().bundleOfTemplate(item->Prefab)) bundles.insert(*bundle);
          }
        }
        // Items whose templates are all built in need no bundle, so the boutique is finished here
        // as a success.
        if (bundles.empty() || !Slot().loadBundles) {
          FinalizeInit(true);
          return;
        }
        Slot().loadBundles(std::vector<std::string>(bundles.begin(), bundles.end()),
                           [](const std::optional<std::string>& error) {
                             if (error) _log().Error("Boutique bundles failed to load: {0}", *error);
                             FinalizeInit(!error);
                           });
      },
      failed);
}

// Reuses the shop menu's own selection with a local services set that answers only the tag
// question. The tags are copied into the function, so it does not depend on the config cache.
std::vector<std::shared_ptr<const ShopMenu_ItemDefinition>> QVBoutiqueManager::CandidateItems() {
  ShopV2Services boutique;
  const std::vector<std::string> tags = ShopTags();
  boutique.boutiqueShopTags = [tags] { return tags; };
  return Component_NGUI_ShopMenu::GetCandidateShopItemDefinitions(boutique, ShopButtonID::BoutiqueShop, nullptr, nullptr);
}

// The common end of an initialisation, good or bad. It marks the run as done in both cases, so
// Initialize does not start again until Reset. The config's records are registered before the
// candidates are counted, otherwise a boutique whose items exist only in the config would look
// empty.
void QVBoutiqueManager::FinalizeInit(bool success) {
  Current()._isInitialized = true;
  Current()._isInitializing = false;
  const BoutiqueConfig* config = Config();
  const std::vector<std::string> tags = ShopTags();
  if (success && config && !config->Catalog.empty()) {
    // Works on a copy, since each record has its tags replaced by the boutique's and the cached
    // config has to stay as parsed.
    std::vector<std::optional<ShopMenu_ItemDefinition_Vireq>> records = config->Catalog;
    for (auto& record : records)
      if (record) record->Tags = tags;
    // A record the catalogue refuses (a negative price) keeps the whole boutique off.
    if (ShopMenu_ItemDefinition::LoadDefinitionsFromVireq(records).refused > 0) success = false;
  }
  if (success && CandidateItems().empty()) {
    std::string joined;
    for (const std::string& tag : tags) joined += (joined.empty() ? "" : ",") + tag;
    _log().Error(std::string(k_noItems) + joined);
    success = false;
  }
  _log().Debug("Finalize init: success={0}", success ? "True" : "False");
  if (!success) {
    Current()._iconTexture.reset();
    Current()._iconSprite.reset();
  }
  // Raised after a failure as well; a listener learns the outcome from IsActive.
  if (Slot().raiseEvent) Slot().raiseEvent(SystemEventType::BoutiqueInitialized);
}

// --- Teaser and promo

bool QVBoutiqueManager::TryEnqueueBoutiqueTeaserPopup() {
  if (!Current()._isInitialized) {
    // This call only starts the work and still answers false. Nothing queues the teaser when the
    // work ends, so the caller has to ask again.
    if (!Current()._isInitializing) Initialize();
    return false;
  }
  if (!IsActive()) return false;
  const std::optional<std::string> id = ActiveBoutiqueId();
  // An empty saved id differs from any configured one, so a player's first boutique counts as new.
  const bool isNew = id != Current().LastBoutiqueId;
  if (!isNew && !Current().ForcePromoPopUp) return false;
  // The reset and the new id both come before the save. An id saved without the reset would make
  // the boutique look familiar next time, and the old counts would stay. A forced repeat of a
  // known boutique keeps its counts.
  if (isNew) ResetPurchasedItems();
  Current().LastBoutiqueId = id;
  Current().ForcePromoPopUp = false;
  if (Slot().savePlayerFile) Slot().savePlayerFile();
  LoadDataAndShowPromoPopup();
  if (Slot().raiseEvent) Slot().raiseEvent(SystemEventType::BoutiqueActiveIdChanged);
  return true;
}

void QVBoutiqueManager::ResetPurchasedItems() {
  const auto items = CandidateItems();
  std::set<std::string> saveIds, templates;
  for (const auto& item : items) {
    if (!item) continue;
    saveIds.insert(item->SaveID);
    templates.insert(item->ObjectDef ? item->ObjectDef->PrefabName : item->Prefab);
  }
  // A template that another shop's item also sells: a count of it without a save id may be that
  // item's, so only counts named by the boutique's own save ids are reset for it.
  std::set<std::string> shared;
  for (const auto& [tag, list] : ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag())
    for (const auto& item : list)
      if (item && !saveIds.contains(item->SaveID) && templates.contains(item->Prefab)) shared.insert(item->Prefab);
  std::vector<SaveData_ShopLimitedItem>* records = Slot().shopLimitedItems ? Slot().shopLimitedItems() : nullptr;
  if (!records) return;
  for (SaveData_ShopLimitedItem& record : *records) {
    // Say the boutique sells template T under save id S1 and another shop sells T under S2. A
    // record with S1 is zeroed, one with S2 is kept, and one without a save id that names T is
    // kept too, because T is shared.
    const bool ours = record.m_saveId ? saveIds.contains(*record.m_saveId)
                                      : record.m_prefabId && templates.contains(*record.m_prefabId) &&
                                            !shared.contains(*record.m_prefabId);
    if (ours) record.m_totalPurchased = 0;
  }
}

void QVBoutiqueManager::LoadDataAndShowPromoPopup() {
  const std::optional<std::string> url = PromoImageUrl();
  if (!url || url->empty() || !IsAllowedImageUrl(*url) || !Slot().getImage) return;
  Slot().getImage(
      *url,
      [](ImageDownloader::Texture picture) {
        if (!picture || !Slot().showPromo) return;
        // Runs when the picture has arrived; the icon is the one the manager holds at that moment.
        auto definition = std::make_shared<BoutiquePromoDefinition>(Current()._iconTexture, std::move(picture));
        definition->CloseWithExternalTap = true;
        Slot().showPromo(std::move(definition));
      },
      [](const std::string& address) { _log().Warn("Boutique promo picture not downloaded: {0}", address); });
}

// --- Player record

void QVBoutiqueManager::OnLoad(const SaveData_PlayerData& record) { Current().LastBoutiqueId = record.LastBoutiqueId; }

void QVBoutiqueManager::OnSave(SaveData_PlayerData& record) { record.LastBoutiqueId = Current().LastBoutiqueId; }

}  // namespace ashvale
