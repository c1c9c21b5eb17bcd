#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"

namespace platform::nakama {
struct Notification;  // the game-server client's notification record
}  // namespace platform::nakama

namespace ashvale {

// Game types the payloads refer to. They are owned by the board, goal and realm code; the records
// only point at them, so this header needs no more than their declarations.
class DrawnObject;
class MatchObjectDefinition;
class Goal;
class Component_RelicFogArea;
struct ItemSource;

// The payload records of the deferred system events. Senders box one of these with the event that
// carries it; listeners check the payload's type before they read it.
struct SystemEventsDataModels {
  // OnPersistentNotificationParsed.
  struct OnPersistentNotificationsParsedData {
    OnPersistentNotificationsParsedData(bool isParsedSuccessfully,
                                        std::shared_ptr<const std::vector<platform::nakama::Notification>> parsed)
        : IsParsedSuccessfully(isParsedSuccessfully), ParsedNotifications(std::move(parsed)) {}

    bool IsParsedSuccessfully = false;
    // The notifications of the page; none when the page carried none.
    std::shared_ptr<const std::vector<platform::nakama::Notification>> ParsedNotifications;
  };

  // OnDragonCreated and DragonSold.
  struct OnDragonCreatedData {
    OnDragonCreatedData(std::int32_t dragonPower, platform::Handle<ashvale::DrawnObject> drawnObject)
        : DragonPower(dragonPower), DrawnObject(std::move(drawnObject)) {}

    std::int32_t DragonPower = 0;
    platform::Handle<ashvale::DrawnObject> DrawnObject;
  };

  // DenChestOnChestProgress: whether the den chat was told, the points and the dragon.
  struct DenChestOnChestProgressData {
    bool ChatNotified = false;
    std::int32_t Points = 0;
    platform::Handle<ashvale::DrawnObject> DrawnObject;
  };

  // StarQuestProgress; filled field by field.
  struct StarQuestProgress {
    std::int32_t goalIndex = 0;
    ashvale::Goal* goal = nullptr;
  };

  // StarQuestComplete; filled field by field.
  struct StarQuestComplete {
    std::int32_t goalIndex = 0;
    ashvale::Goal* goal = nullptr;
    float feedbackDelay = 0.0f;  // seconds
  };

  // OnArcaneFogTapped and OnRelicFogTapped.
  struct OnArcadiaFogTappedData {
    OnArcadiaFogTappedData(std::int32_t fogGroupId, bool isLocked) : FogGroupID(fogGroupId), IsLocked(isLocked) {}

    std::int32_t FogGroupID = 0;
    bool IsLocked = false;
  };

  // OnRelicFogRevealed.
  class OnRelicFogRevealedData {
   public:
    explicit OnRelicFogRevealedData(platform::Handle<Component_RelicFogArea> relicFogArea)
        : RelicFogArea(std::move(relicFogArea)) {}

    platform::Handle<Component_RelicFogArea> RelicFogArea;
  };

  // OnArcaneChestClaimed.
  struct OnArcaneChestClaimedData {
    OnArcaneChestClaimedData(const MatchObjectDefinition* definition_, std::shared_ptr<const ItemSource> itemSource_)
        : definition(definition_), itemSource(std::move(itemSource_)) {}

    // The definition's template name; none without a definition. Instantiated where the definition
    // type is complete.
    template <class Definition = MatchObjectDefinition>
    std::optional<std::string> PrefabName() const {
      const Definition* d = definition;
      if (!d) return std::nullopt;
      return std::string(d->PrefabName);
    }

    const MatchObjectDefinition* definition = nullptr;  // static data, owned by its manager
    std::shared_ptr<const ItemSource> itemSource;       // an immutable copy of the source
  };

  // OnArcaneChestOpened.
  struct OnArcaneChestOpenedData {
    OnArcaneChestOpenedData(const MatchObjectDefinition* definition_, std::shared_ptr<const ItemSource> itemSource_,
                            std::vector<std::string> droppedLootIds_)
        : definition(definition_), itemSource(std::move(itemSource_)), droppedLootIds(std::move(droppedLootIds_)) {}

    template <class Definition = MatchObjectDefinition>
    std::optional<std::string> PrefabName() const {
      const Definition* d = definition;
      if (!d) return std::nullopt;
      return std::string(d->PrefabName);
    }

    const MatchObjectDefinition* definition = nullptr;
    std::shared_ptr<const ItemSource> itemSource;
    std::vector<std::string> droppedLootIds;
  };

  // OnArcanePowerEarned.
  struct OnArcanePowerEarnedData {
    OnArcanePowerEarnedData(std::int32_t amountEarned_, std::int32_t actualAmountEarned_,
                            platform::Handle<ashvale::DrawnObject> drawnObject_)
        : amountEarned(amountEarned_), actualAmountEarned(actualAmountEarned_), drawnObject(std::move(drawnObject_)) {}

    std::int32_t amountEarned = 0;
    std::int32_t actualAmountEarned = 0;
    platform::Handle<ashvale::DrawnObject> drawnObject;
  };

  // OnRelicDiscovered.
  struct OnRelicDiscoveredData {
    explicit OnRelicDiscoveredData(platform::Handle<ashvale::DrawnObject> relicObject_)
        : relicObject(std::move(relicObject_)) {}

    platform::Handle<ashvale::DrawnObject> relicObject;
  };

  // OnRelicFogUnlocked.
  struct OnRelicFogUnlockedData {
    explicit OnRelicFogUnlockedData(std::int32_t fogId_) : fogId(fogId_) {}

    std::int32_t fogId = 0;
  };
};

}  // namespace ashvale
