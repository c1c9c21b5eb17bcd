// The events panel's default services: the live events' loaded event, the competitions' board
// fetch, the analytics and the template pictures.
#include <memory>

#include "assets/PrefabDB.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/DateTimeUtils.h"
#include "features/dens/DensViewEvents.h"
#include "features/liveevents/QVEventDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "platform/engine/Object.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

// Fills in functions that ask the managers at the moment they are called, so one set keeps giving
// current answers after the loaded event or the den changes.
DensViewEvents::Services DensViewEvents::DefaultServices() {
  Services services;
  services.eventFetchInProgress = [] {
    return QVEventManager::Status() == QVEventManager::EventFetchStatus::InProgress;
  };
  services.loadedEvent = []() -> std::optional<EventInfo> {
    if (!QVEventManager::IsEventLoaded()) return std::nullopt;
    // A loaded flag without a definition counts as no event too, so the caller has a single case
    // to handle.
    const std::shared_ptr<QVEventDefinition>& definition = QVEventManager::GetCurrentEvent();
    if (!definition) return std::nullopt;
    EventInfo event;
    event.id = definition->GetID();
    event.name = definition->EventName();
    event.type = definition->GetEventType();
    // The cast carries the number over unchanged, so both state enumerations must give the same
    // state the same value.
    event.state = static_cast<EventState>(definition->GetEventState());
    if (definition->HasCompetition()) event.competition = definition->GetCompetitionConfig();
    event.icon = definition->GetEventButtonIconTexture();
    // A well whose config is absent also leaves the icon name empty, and the rows then keep the
    // icon they have.
    if (definition->HasWishingWell())
      if (const auto config = QVEventWishingWell::GetConfig()) event.wishCostIcon = config->GetWishCostIcon();
    return event;
  };
  services.syncedNowSeconds = [] { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); };
  services.formatTimeSpan = [](std::int64_t seconds) {
    return QVEventDefinition::FormatTimeSpan(DateTimeUtils::FromSeconds(static_cast<double>(seconds)));
  };
  services.fetchLeaderboard = [](std::string tournamentId, QVEventType type) {
    return QVNakamaCompetition::FetchLeaderboardAsync(std::move(tournamentId), type);
  };
  services.sendEventLeaderboard = [](const std::string& eventId, const std::string& action, std::int32_t rank,
                                     std::int32_t count) {
    QVAnalyticsHelper::SendEventLeaderboard(eventId, action, rank, count);
  };
  services.loadTemplateIcon = [](platform::Image& image, const std::string& templateName) {
    // The sprite may arrive after the image is gone, so the callback holds a handle and looks the
    // image up again instead of keeping the reference.
    const platform::Handle<platform::Image> target(&image);
    const SpritePtr now = PrefabDB::GetSpriteFromPrefabAsync(templateName, [target](SpritePtr sprite) {
      if (platform::Image* live = target.Get(); live && sprite) live->SetSprite(std::move(sprite));
    });
    // Without a sprite at hand the present picture stays until the callback brings one.
    if (now) image.SetSprite(now);
  };
  services.myDenId = []() -> std::optional<std::string> {
    // The shared pointer keeps this den alive while its id is copied out.
    const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
    if (!den) return std::nullopt;
    return den->Id;
  };
  return services;
}

}  // namespace ashvale
