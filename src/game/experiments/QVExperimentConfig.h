#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "economy/rewards/RewardServices.h"
#include "game/creatures/MonsterManager.h"
#include "game/experiments/ArcadiaExperimentData.h"
#include "game/experiments/BasicCampExperimentData.h"
#include "game/experiments/DenChestExperimentData.h"
#include "game/experiments/DragonMissionsExperimentData.h"
#include "save/records/SaveData_DailyStreak.h"

namespace ashvale {

// A JSON document that does not convert into the experiment configuration (or one of its records).
class ExperimentConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The typed experiment configuration that the features read: one member per feature experiment,
// each read from the JSON property of its experiment id. A member whose feature has a record type
// here is converted into it; the others keep their JSON object until their feature reads them.
// A member is none when its property is absent or null, except the members created with a new
// (empty) record, which keep it when the property is absent. Unknown properties are ignored.
struct QVExperimentConfig {
  using JsonMember = std::optional<nlohmann::json>;

  JsonMember RoyalPassExperimentData;                                                   // "av_royal_pass"
  std::optional<ashvale::BasicCampExperimentData> BasicCampExperimentData =
      ashvale::BasicCampExperimentData();  // "av_basic_camp"
  JsonMember RoyalPassBeaconExperimentData = nlohmann::json::object();                  // "av_royalpass_beacon"
  JsonMember NotificationExperimentData = nlohmann::json::object();                     // "av_notification_config"
  JsonMember BoutiqueExperimentData;                                                    // "av_boutique"
  JsonMember DragonHouseExperimentData = nlohmann::json::object();                      // "av_dragonhouse"
  std::optional<ashvale::DailyStreakExperimentData> DailyStreakExperimentData;          // "av_daily_streak"
  JsonMember ShopV2ExperimentData;                                                      // "av_shop_v2"
  std::optional<ashvale::W2EExperimentData> W2EExperimentData;                          // "av_w2e"
  JsonMember FlyByShopsSetAndItemsOfferExperimentData;                                  // "av_fbs"
  JsonMember FlyByShopsIAPOfferExperimentData;                                          // "av_fbs_mystic_offer"
  std::optional<ashvale::DragonMissionsExperimentData> DragonMissionsExperimentData =
      ashvale::DragonMissionsExperimentData();  // "av_dragon_missions"
  JsonMember CloudIsleExperimentData = nlohmann::json::object();                        // "av_cloud_isle"
  JsonMember SeasonalOffersExperimentData = nlohmann::json::object();                   // "av_seasonal_offers"
  std::optional<ashvale::ScalableDragonsExperimentData> ScalableDragonsExperimentData;  // "av_scalabledragons"
  // "av_den_chest"; a value that does not read leaves it none (no den chest event) and its error
  // below, which the den chest reports, while the other members read on.
  std::optional<ashvale::DenChestExperimentData> DenChestExperimentData;
  std::optional<std::string> DenChestExperimentDataError;
  // The dens' experiment "av_dens" as its variables came (the den chest reads its set-up data there).
  std::optional<nlohmann::json> DensExperimentData;
  JsonMember DragonShrineExperimentData;                                                // "av_dragonshrine"
  // "av_arcadia"; a value that does not read leaves it none (the realm off) and its error below,
  // which the realm reports, while the other members read on.
  std::optional<ashvale::ArcadiaExperimentData> ArcadiaExperimentData;
  std::optional<std::string> ArcadiaExperimentDataError;
  JsonMember TreasureTowerExperimentData;                                               // "av_treasure_tower"
  JsonMember ChinaFunnel;                                                               // "china_funnel"
  JsonMember ChinaEventOverrides;                                                       // "china_event_overrides"

  // Converts a JSON object; throws ExperimentConfigError naming the property that does not fit.
  static QVExperimentConfig FromJson(const nlohmann::json& object);

  // The experiment ids that are members of the configuration, each with the check that a JSON value
  // reads as its record (throws ExperimentConfigError). "china_funnel" and "china_event_overrides"
  // are members but not in it.
  using RecordCheck = std::function<void(const nlohmann::json& value)>;
  static const std::map<std::string, RecordCheck>& DeserialisationLookup();
};

}  // namespace ashvale
