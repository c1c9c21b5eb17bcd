/*
 * Holds the event manager's loading helpers: they adjust a fetched event record, build its quick
 * event, download its pictures and check its asset bundles and rewards. Text assets, bundle
 * loading and template lookups each go through a replaceable source on the current manager, with
 * the game's own as the fallback. Pictures are fetched only after a host has been set, since every
 * address is tested against it first. Bundle loading reports its outcome through a callback, and
 * any bundle error or missing reward turns the whole load into BundleFailed.
 */
#include "features/liveevents/QVEventManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundle.h"
#include "assets/PrefabDB.h"
#include "board/data/MatchOutput.h"
#include "core/ErrorReporting.h"
#include "features/liveevents/EventDataHandler.h"
#include "game/LevelAssetBundles.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

// Each prefix serves twice: it is matched against the start of the event name and it forms the
// tiers asset key, so "Event_Moon" reads "ExtraEventData/Event_Moon_tiers". Keep kChinaEventCount
// equal to the number of rows: more rows do not compile, and fewer leave null prefixes that
// StartsWith cannot take.
constexpr QVEventManager::ChinaEvent kChinaEvents[QVEventManager::kChinaEventCount] = {
    {"Event_ChineseNY", "event_data/Chinese_EventPortalUX_Teaser.jpg"},
    {"Event_Halloween", "event_data/HalloweenV6_EventPortalUX_Teaser.jpg"},
    {"Event_Thanksgiving", "event_data/Thanksgiving_EventPortalUX_Teaser.jpg"},
    {"Event_Fairy_Tale", "event_data/Fairy_Event_V7_EventPortalUX_Teaser.jpg"},
    {"Event_Valentine", "event_data/Valentines_V4_Teaser_Image.jpeg"},
    {"Event_Moon", "event_data/MoonV12_EventPortalUX_Teaser.jpg"},
    {"Event_Earth", "event_data/Earth_EventPortalUX_Teaser.jpg"},
    {"Event_Easter", "event_data/Easter_V4_EventPortalUX_Teaser.jpg"},
    {"Event_Zen", "event_data/ZenV11_EventPortalUX_Teaser.jpg"},
    {"Event_Egyptian", "event_data/Egyptian_V7_EventPortalUX_Teaser.jpg"},
    {"Event_Crystal", "event_data/Crystal_EventPortalUX_Teaser.jpg"},
    {"Event_Carnival", "event_data/CarnivalV8_EventPortalUX_Teaser.jpg"},
    {"Event_Greek", "event_data/GreekV8_EventPortalUX_Teaser.jpg"},
    {"Event_Nordic", "event_data/Nordic_Event_V1_EventPortalUX_Teaser.jpg"},
    {"Event_Zodiac", "event_data/Zodiac_EventPortalUX_Teaser.jpg"},
    {"Event_Summer", "event_data/Summer_EventPortalUX_Teaser.jpg"},
    {"Event_Birthday", "event_data/AV_BDay_EventPortalUX_Teaser.jpg"},
    {"Event_Pets", "event_data/PetsV10_EventPortalUX_Teaser.jpg"},
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// "https://host[:port]/" (any host) or "http://127.0.0.1:port/" / "http://localhost:port/".
bool IsUsablePictureBase(std::string_view base) {
  std::string_view rest;
  bool loopbackOnly = false;
  if (StartsWith(base, "https://")) {
    rest = base.substr(8);
  } else if (StartsWith(base, "http://")) {
    rest = base.substr(7);
    loopbackOnly = true;
  } else {
    return false;
  }
  const auto slash = rest.find('/');
  // A slash must close a non-empty host. Without it, the later prefix test would also accept
  // longer host names that merely begin with the same text.
  if (slash == std::string_view::npos || slash == 0) return false;
  const std::string_view authority = rest.substr(0, slash);
  // Text before an '@' is user info, and the real host would come after it.
  if (authority.find('@') != std::string_view::npos) return false;
  if (loopbackOnly) {
    // The port is optional: "localhost:8080" gives "localhost", and without a colon find returns
    // npos, so the whole authority is taken.
    const std::string_view host = authority.substr(0, authority.find(':'));
    if (host != "127.0.0.1" && host != "localhost") return false;
  }
  // The base is not empty here because a scheme matched, so back() is valid. The closing slash
  // makes the prefix test stop at a folder boundary.
  return base.back() == '/';
}

}  // namespace

Logger& QVEventManager::_log() {
  static Logger& logger = Logger::Factory::Create<QVEventManager>();
  return logger;
}

const QVEventManager::ChinaEvent (&QVEventManager::ChinaEvents())[kChinaEventCount] {
  return kChinaEvents;
}

std::string QVEventManager::GetEnvironment() {
  // A missing experiment source and a source without an environment give the same text, so callers
  // cannot tell them apart.
  if (!Current().m_experimentApi) return "Initializing";
  return Current().m_experimentApi->GetEnvironment().value_or("Initializing");
}

QVEventManager::VireqVariantInfo QVEventManager::GetVariantInfo() {
  if (!Current().m_experimentApi) return {};
  return {Current().m_experimentApi->eventVariantKey(), Current().m_experimentApi->dataVariantKey()};
}

std::optional<std::string> QVEventManager::LoadTextAsset(std::string_view key) {
  // An installed source replaces the engine's resources entirely: when it has no text for the key,
  // the engine is not asked.
  if (Current().m_textAssets) return Current().m_textAssets(key);
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return std::nullopt;
  auto asset = engine->resources().LoadText(key);
  if (!asset) return std::nullopt;
  return std::move(asset->text);
}

void QVEventManager::UpdateEventForChina(QVLiveEventResponse& record) {
  const auto& tiers = record.RewardData ? record.RewardData->Tiers : std::nullopt;
  // Only the first tier is looked at; if it has per-level rewards, the record is left wholly
  // unchanged, teaser included.
  if (tiers && !tiers->empty() && tiers->front().RewardObjectIDPerLevel) return;
  const ChinaEvent* match = nullptr;
  if (record.Name) {
    for (const auto& event : kChinaEvents) {
      if (StartsWith(*record.Name, event.prefix)) {
        match = &event;
        break;
      }
    }
  }
  if (!match) {
    _log().Warn("Event name {0} was not recognized, not loading tiered rewards...", record.Name.value_or(""));
    return;
  }
  auto& resources = record.ExternalResources;
  if (!resources) resources.emplace();
  const auto wide = resources->find("wideTeaser");
  // The teaser is filled in before the tiers are read, so it stays in place even when the tiers
  // asset is missing or does not parse.
  if (wide == resources->end() || wide->second.empty() || wide->second == "event_data/")
    (*resources)["wideTeaser"] = match->wideTeaserPath;
  const std::string prefix = match->prefix;
  const auto text = LoadTextAsset("ExtraEventData/" + prefix + "_tiers");
  if (!text) {
    _log().Warn("ExtraEventData file for {0} was not found, not loading tiered rewards...", prefix);
    return;
  }
  try {
    // Parse finishes before the assignment starts, so when it throws the earlier reward data is
    // still intact. On success the whole reward data is replaced, not only its tiers.
    record.RewardData = LiveEventRewardRO::Parse(*text);
  } catch (const LiveEventRecordError& error) {
    // A bad built-in asset keeps the record's own tiers.
    ErrorReporting::RecordException("ExtraEventDataException", error.what(), ErrorKeys{{"event_prefix", prefix}});
  }
}

std::shared_ptr<QVEventDefinition> QVEventManager::LoadCurrentQuickEvent(const QVLiveEventResponse& record) {
  const auto& custom = record.CustomParameters;
  if (!custom || custom->eventType != QVEventType::Grinding || !custom->quickEventName) return nullptr;
  const std::string key = "QuickEventData/" + *custom->quickEventName;
  const auto text = LoadTextAsset(key);
  if (!text) throw LiveEventRecordError("\"CustomParameters.quickEventName\": no asset " + key);
  auto quick = std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::Parse(*text));
  // The quick event runs in the main event's time window, whatever dates its own asset holds. They
  // are set before the definition is built from the record.
  quick->StartDateTimestamp = record.StartDateTimestamp;
  quick->EndDateTimestamp = record.EndDateTimestamp;
  return std::make_shared<QVEventDefinition>(std::move(quick));
}

bool QVEventManager::SetPictureHost(std::optional<std::string> base) {
  // An empty optional skips the form check and clears the host, after which every picture is
  // refused.
  if (base && !IsUsablePictureBase(*base)) return false;
  Current().m_pictureHost = std::move(base);
  return true;
}

bool QVEventManager::IsAllowedPictureUrl(std::string_view url) {
  // A plain text prefix test, which relies on SetPictureHost having accepted only bases that end
  // in a slash.
  if (!Current().m_pictureHost || !StartsWith(url, *Current().m_pictureHost)) return false;
  // No climbing out of the host's folder, no second authority.
  return url.find("/../") == std::string_view::npos && url.find('\\') == std::string_view::npos &&
         url.find('@') == std::string_view::npos;
}

void QVEventManager::GetImage(const std::string& url, ImageDownloader::SuccessCallback onSuccess,
                              ImageDownloader::FailureCallback onFailure) {
  if (url.empty()) {
    if (onFailure) onFailure("null");
    return;
  }
  if (!IsAllowedPictureUrl(url)) {
    _log().Warn("[Event] Picture refused, not under the picture host: {0}", url);
    if (onFailure) onFailure(url);
    return;
  }
  // The downloader is built at the first allowed request and then reused. The preference store is
  // needed only for that step, so a downloader set beforehand works without one, and a request
  // that failed for lack of a store can succeed later.
  if (!Current().m_imageDownloader) {
    if (!ServiceLocator::Instance().HasService<IPersistencyService>()) {
      _log().Warn("[Event] No preference store for the picture cache: {0}", url);
      if (onFailure) onFailure(url);
      return;
    }
    Current().m_imageDownloader = std::make_unique<ImageDownloader>(QVServices::GetDB());
  }
  Current().m_imageDownloader->GetImage(url, std::move(onSuccess), std::move(onFailure));
}

void QVEventManager::FetchEventTeaserAndButtonAssets(const std::shared_ptr<QVEventDefinition>& definition) {
  if (!definition) return;
  // The callbacks hold the definition weakly, so a slow download neither keeps a replaced event
  // alive nor writes to a destroyed one.
  std::weak_ptr<QVEventDefinition> weak = definition;
  // Each picture is named after the file it came from, so the screens showing it can tell them apart.
  auto setter = [weak](void (QVEventDefinition::*set)(QVEventDefinition::Texture), const std::string& url) {
    // "event_data/Moon.jpg" gives "Moon.jpg". Without a slash, find_last_of returns npos, and
    // adding 1 wraps to 0, so the whole address becomes the name.
    const std::string file = url.substr(url.find_last_of('/') + 1);
    return [weak, set, file](ImageDownloader::Texture texture) {
      // A texture that already has a name keeps it.
      if (texture && texture->name.empty()) texture->name = file;
      if (auto target = weak.lock()) ((*target).*set)(std::move(texture));
    };
  };
  // No failure callback is passed, so a refused or failed picture just leaves its texture unset
  // and does not hold up the other downloads.
  const auto get = [&setter](const std::string& url, void (QVEventDefinition::*set)(QVEventDefinition::Texture)) {
    GetImage(url, setter(set, url), nullptr);
  };
  get(definition->GetEventTeaserPath(), &QVEventDefinition::SetEventTeaserTexture);
  get(definition->GetEventWideTeaserPath(), &QVEventDefinition::SetEventWideTeaserTexture);
  get(definition->GetEventButtonIconPath(), &QVEventDefinition::SetEventButtonIconTexture);
  get(definition->GetEventCountdownIconPath(), &QVEventDefinition::SetEventCountdownIconTexture);
}

void QVEventManager::LoadAllRequiredAssetBundlesForEvent(
    const std::shared_ptr<QVEventDefinition>& definition,
    std::function<void(const CustomEventInitializationResponse&)> callback) {
  // The definition is captured by shared pointer, which keeps it alive until the bundle load has
  // answered.
  auto answer = [definition, callback](EventFetchStatus status) {
    if (callback) callback(CustomEventInitializationResponse{definition, status});
  };
  // The definition must not be null, as it is dereferenced from here on. An event without a level
  // id goes to the loader with an empty string.
  const std::string levelId = definition->GetLevelId().value_or(std::string());
  auto done = [definition, answer, levelId](const AssetBundleMap& bundles, const std::optional<std::string>& error) {
    if (error) {
      // The caller is answered before the error report is put together. The report lists each
      // bundle with its state, such as "a=True,b=False".
      answer(EventFetchStatus::BundleFailed);
      std::string listed;
      for (const auto& [name, bundle] : bundles) {
        if (!listed.empty()) listed += ",";
        listed += name + "=" + (bundle ? "True" : "False");
      }
      ErrorReporting::RecordException("EventBundlesFail", "Failed to load event data",
                                      ErrorKeys{{"bundle_event", listed}, {"bundle_reason", *error}});
      return;
    }
    // An installed template check replaces both lookups; without one, a name found in either place
    // counts as present.
    const auto exists = [](std::string_view name) {
      // A reward is a template of the asset database or an object of the definitions table.
      return Current().m_templateExists ? Current().m_templateExists(name) : PrefabDB::PrefabExists(name) || MatchOutput::PrefabExists(name);
    };
    for (const auto& tier : definition->GetRewardTiers()) {
      // A tier with no reward id, or an empty one, passes this test and still has its per-level
      // rewards checked. The first missing id ends the whole check.
      if (tier.rewardId && !tier.rewardId->empty() && !exists(*tier.rewardId)) {
        ErrorReporting::RecordException("MissingEventRewardPrefab", "Missing event reward prefab",
                                        ErrorKeys{{"bundle_reward", *tier.rewardId}});
        answer(EventFetchStatus::BundleFailed);
        return;
      }
      if (!tier.rewardIdPerLevel) continue;
      // Names are gathered over all levels of one tier before failing, so the report shows that
      // tier's full list; later tiers are not examined.
      std::vector<std::string> missing;
      for (const auto& level : *tier.rewardIdPerLevel) {
        for (const auto& [name, amount] : level) {
          (void)amount;
          // The tier's own reward was already found above, so it is not looked up again.
          if (tier.rewardId && name == *tier.rewardId) continue;
          // The list is searched before the lookup, so a missing name that recurs on several
          // levels is looked up and reported once.
          if (std::find(missing.begin(), missing.end(), name) != missing.end() || exists(name)) continue;
          missing.push_back(name);
        }
      }
      if (!missing.empty()) {
        std::string joined;
        for (const auto& name : missing) joined += (joined.empty() ? "" : ",") + name;
        ErrorReporting::RecordException("MissingEventRewardPerLevelPrefab", "Missing event reward per level prefab",
                                        ErrorKeys{{"bundle_reward_id_per_Level", joined}});
        answer(EventFetchStatus::BundleFailed);
        return;
      }
    }
    // Reached only when every tier passed. The sprite is created before Success is answered, so
    // the callback runs after that step.
    definition->CreateEventResourceSprite();
    ErrorReporting::RecordLog("Loaded all event asset bundles: " + levelId);
    answer(EventFetchStatus::Success);
  };
  // Each path through done answers exactly once, so the caller gets a single answer as long as the
  // loader calls done once.
  if (Current().m_levelBundleLoader) {
    Current().m_levelBundleLoader(levelId, std::move(done));
  } else {
    LevelAssetBundles::LoadAllRequiredAssetBundlesForLevel(levelId, nullptr, nullptr, std::move(done));
  }
}

}  // namespace ashvale
