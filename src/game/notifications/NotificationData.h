#pragma once

#include <cstdint>
#include <string>

#include "core/JsonInteger.h"

namespace ashvale {

// The kinds of local notification; the thousands keep the device ids of different kinds apart.
enum class eQVNotificationCategory : int {
  Chalice = 1000,
  Retention = 2000,
  DailyChest = 3000,
  VictoryChest = 4000,
  VavuQuest = 5000,
  Dragon = 6000,
  VavuShopRefresh = 7000,
  TappableWonder = 8000,
  DailyStreak = 9000,
  DustBunnies = 10000,
  DragonMissions = 11000,
  GrindingBeacon = 12000,
  DenChest = 13000,
  CloudIsleBeacon = 14000,
  SeasonalOffer = 15000,
  RID = 16000,
};

// The member's name of a category number, or the number in decimal when no member has it.
std::string NotificationCategoryName(int category);

// One reminder of a batch. Times are local device times in seconds since 1970 (the calendar date of
// a value is its local date).
struct NotificationData {
  NotificationData(std::string id, std::string text, std::int64_t initialFireTime, eQVNotificationCategory category)
      : Id(std::move(id)),
        Text(std::move(text)),
        InitialFireTime(initialFireTime),
        Category(static_cast<int>(category)),
        SchedulingIndex(static_cast<int>(category)) {}

  std::string Id;  // also the device's sort key
  std::string Text;
  std::int64_t InitialFireTime = 0;
  int Category = 0;
  int SchedulingIndex = 0;
  int SecondsOffset = 0;

  // Held at the clock's end rather than wrapped past it.
  std::int64_t FinalFireTime() const { return SaturatingAdd<std::int64_t>(InitialFireTime, SecondsOffset); }
  int FinalAndroidID() const { return Category + SchedulingIndex; }
};

}  // namespace ashvale
