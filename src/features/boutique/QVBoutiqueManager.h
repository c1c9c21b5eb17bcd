#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContextSlot.h"
#include "assets/images/ImageDownloader.h"
#include "core/DateTimeUtils.h"
#include "core/SystemEventType.h"
#include "features/boutique/BoutiqueData.h"

namespace platform {
class Sprite;
class Texture2D;
}  // namespace platform

namespace ashvale {

class Logger;
class ModalDialogDefinition;
class SaveData_PlayerData;
class SaveData_ShopLimitedItem;
class ShopMenu_ItemDefinition;

// What the boutique asks of the game. An unset entry answers as without that part: no config, the
// device clock, no download (a failure), no bundles, no event, no save, no dialog.
struct BoutiqueServices {
  // The experiment config's "av_boutique" entry; none without one.
  std::function<std::optional<nlohmann::json>()> experimentData;
  BoutiqueEndpoints endpoints;
  // The synchronised clock (device time plus the timer service's delta).
  std::function<UtcDateTime()> now;
  std::function<void(const std::string& url, ImageDownloader::SuccessCallback, ImageDownloader::FailureCallback)> getImage;
  // The asset bundle holding a template; none for a built-in one.
  std::function<std::optional<std::string>(const std::string& templateName)> bundleOfTemplate;
  // Loads the bundles at priority Medium; the error is none when all loaded.
  std::function<void(const std::vector<std::string>& bundles, std::function<void(const std::optional<std::string>& error)>)>
      loadBundles;
  std::function<void(SystemEventType type)> raiseEvent;
  // Saves the player file (the boutique's part filled by its player-data hook).
  std::function<void()> savePlayerFile;
  // The game's shop records of limited items, whose counts a new boutique resets; none: nothing is
  // reset.
  std::function<std::vector<SaveData_ShopLimitedItem>*()> shopLimitedItems;
  // Queues the promo dialog after the dialogs open now.
  std::function<void(std::shared_ptr<ModalDialogDefinition> definition)> showPromo;
};

// The remote limited-time shop: its config, its one initialisation per process run (the icon
// download, the bundles of its items, its catalogue records), whether it runs now, and the promo
// shown once per new boutique, which also makes the boutique's own items buyable again.
// Main thread only.
class QVBoutiqueManager {
 public:
  // The manager the calls reach: the game context's in use, else the process one.
  static QVBoutiqueManager& Current() { return ContextSlot<QVBoutiqueManager>::Current(); }
  // The process instance: every service at its default (as a game without the layers above).
  QVBoutiqueManager() = default;
  explicit QVBoutiqueManager(BoutiqueServices services);
  QVBoutiqueManager(const QVBoutiqueManager&) = delete;
  QVBoutiqueManager& operator=(const QVBoutiqueManager&) = delete;
  static constexpr const char* k_generatedTag = "__boutique_generated";
  static constexpr const char* k_iconFailed = "Failed to download icon, url=";
  static constexpr const char* k_noItems = "Boutique shop loaded without any items, so it is disabled. tags=";
  static constexpr const char* k_timeLeftTerm = "Script/Daily_Quest _Giver_UI_TimeLeft";

  static void InstallServices(BoutiqueServices services);
  static const BoutiqueServices& Services();
  // Back to a fresh process: no state, no services, no subscription.
  static void Reset();
  // Subscribes to the experiment state's regeneration (once; a repeat call replaces it).
  static void Start();

  std::optional<std::string> LastBoutiqueId;
  bool ForcePromoPopUp = false;
  bool OpenBoutiqueShopInCamp = false;
  // The shop's boutique tab is asked for, to open once the camp has loaded.
  static void RequestShopInCamp() { Current().OpenBoutiqueShopInCamp = true; }
  // The teaser now, even for a boutique the player has seen; whether it was queued.
  static bool ForceTeaserPopup() {
    Current().ForcePromoPopUp = true;
    return TryEnqueueBoutiqueTeaserPopup();
  }

  // The config now; none without one or for a config that is not the record (logged once).
  static const BoutiqueConfig* Config();

  static bool IsInitialized() { return Current()._isInitialized; }
  static bool IsInitializing() { return Current()._isInitializing; }
  static bool IsActive();
  static std::optional<std::string> ActiveBoutiqueId();
  static std::optional<std::string> IconName();
  static std::optional<std::string> IconUrl();
  static std::optional<std::string> PromoImageUrl();
  static std::optional<std::string> SpeechKey1();
  static std::optional<std::string> SpeechKey2();
  static std::int64_t EndTimeStamp();
  static std::vector<std::string> ShopTags();
  static const std::shared_ptr<platform::Texture2D>& IconTexture() { return Current()._iconTexture; }
  static std::shared_ptr<platform::Texture2D> GetIconTexture() { return Current()._iconTexture; }
  static std::shared_ptr<platform::Sprite> IconSprite();
  // End minus now; with clampAtZero, zero in place of a negative span.
  static TimeSpan GetTimeUntilExpires(bool clampAtZero);
  static std::string GetTimeUntilExpiresText();

  // Only https addresses, or http on this machine's loopback address.
  static bool IsAllowedImageUrl(std::string_view url);

  static void HandleDataRegenerated();
  static void OnVireqUpdated();
  static void Initialize();
  static bool TryEnqueueBoutiqueTeaserPopup();
  static void ResetPurchasedItems();
  static void LoadDataAndShowPromoPopup();
  // The boutique's items: the catalogue lists of its shop tags, each item once.
  static std::vector<std::shared_ptr<const ShopMenu_ItemDefinition>> CandidateItems();

  static void OnLoad(const SaveData_PlayerData& record);
  static void OnSave(SaveData_PlayerData& record);

 private:
  static void FinalizeInit(bool success);
  static Logger& _log();

  bool _isInitializing = false;
  bool _isInitialized = false;
  std::shared_ptr<platform::Texture2D> _iconTexture;
  std::shared_ptr<platform::Sprite> _iconSprite;
  // What the manager's source keeps per instance beyond the members above.
  ContextLocals m_locals;

 public:
  ContextLocals& Locals() { return m_locals; }
};

}  // namespace ashvale
