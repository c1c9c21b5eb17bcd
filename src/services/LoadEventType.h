/*
 * Numbers the steps of two versions of the load funnel and gives each step its name as text.
 * LoadEventName is overloaded on the two enums, so the enum's type chooses the version. A bare
 * number means nothing without its version: 10 is all_data_loaded in version 1 and
 * core_services_init in version 3. The order differs too, as asset_map_loaded comes before
 * indicator_init in the first and after it in the third.
 */
#pragma once

#include <string_view>

namespace ashvale {

// The steps of the version-1 load funnel.
enum class LoadEventType : int {
  core_services_init = 1,
  additional_services_init = 2,
  game_services_init = 3,
  asset_map_loaded = 4,
  indicator_init = 5,
  asset_bundles_loaded = 6,
  ab_test_loaded = 7,
  core_data_loaded = 8,
  save_migration = 9,
  all_data_loaded = 10,
  game_data_load_finish = 11,
  load_into_world = 12,
  // Shares 12 with load_into_world, so the two are the same value once stored and cannot be told
  // apart. A case for it in LoadEventName would be a duplicate label and would not compile.
  load_into_level = 12,
  finish = 13,
};

// The steps of the version-3 load funnel.
enum class LoadEventTypeV3 : int {
  // The main steps are ten apart, so a step can be put between two of them without renumbering, as
  // 155 and 156 are between 150 and 160.
  core_services_init = 10,
  additional_services_init = 20,
  game_services_init = 30,
  indicator_init = 40,
  ab_test_loaded = 50,
  asset_map_loaded = 60,
  asset_bundles_loaded = 70,
  // The sign-in steps fill 71 to 79, so no number is free between asset_bundles_loaded and
  // data_globals.
  qv_account_auth = 71,
  apple_sign_in_start = 72,
  apple_sign_in_success = 73,
  apple_sign_in_cancel = 74,
  apple_sign_in_skip = 75,
  apple_sign_in_fail = 76,
  qv_account_link = 77,
  china_auth_start = 78,
  china_auth_success = 79,
  data_globals = 80,
  data_definitions = 90,
  core_data_loaded = 100,
  save_migration = 110,
  save_essentials = 120,
  all_data_loaded = 130,
  game_data_load_finish = 140,
  load_into_game = 150,
  deeplink_into_game = 155,
  deeplink_failed = 156,
  finish = 160,
};

// The step's member name ("all_data_loaded"); 12 reads as "load_into_world".
constexpr std::string_view LoadEventName(LoadEventType type) {
  // Without a default label, compilers can warn when a new step has no case here.
  switch (type) {
    case LoadEventType::core_services_init:
      return "core_services_init";
    case LoadEventType::additional_services_init:
      return "additional_services_init";
    case LoadEventType::game_services_init:
      return "game_services_init";
    case LoadEventType::asset_map_loaded:
      return "asset_map_loaded";
    case LoadEventType::indicator_init:
      return "indicator_init";
    case LoadEventType::asset_bundles_loaded:
      return "asset_bundles_loaded";
    case LoadEventType::ab_test_loaded:
      return "ab_test_loaded";
    case LoadEventType::core_data_loaded:
      return "core_data_loaded";
    case LoadEventType::save_migration:
      return "save_migration";
    case LoadEventType::all_data_loaded:
      return "all_data_loaded";
    case LoadEventType::game_data_load_finish:
      return "game_data_load_finish";
    case LoadEventType::load_into_world:
      return "load_into_world";
    case LoadEventType::finish:
      return "finish";
  }
  // Reached by a number cast to the enum that is no step, such as 14: the name is then empty.
  return {};
}

// The version-3 step's member name. Steps found in both versions give the same text, such as
// "finish" for 13 and for 160. The views point at string literals, so they stay valid for the
// whole run.
constexpr std::string_view LoadEventName(LoadEventTypeV3 type) {
  switch (type) {
    case LoadEventTypeV3::core_services_init:
      return "core_services_init";
    case LoadEventTypeV3::additional_services_init:
      return "additional_services_init";
    case LoadEventTypeV3::game_services_init:
      return "game_services_init";
    case LoadEventTypeV3::indicator_init:
      return "indicator_init";
    case LoadEventTypeV3::ab_test_loaded:
      return "ab_test_loaded";
    case LoadEventTypeV3::asset_map_loaded:
      return "asset_map_loaded";
    case LoadEventTypeV3::asset_bundles_loaded:
      return "asset_bundles_loaded";
    case LoadEventTypeV3::qv_account_auth:
      return "qv_account_auth";
    case LoadEventTypeV3::apple_sign_in_start:
      return "apple_sign_in_start";
    case LoadEventTypeV3::apple_sign_in_success:
      return "apple_sign_in_success";
    case LoadEventTypeV3::apple_sign_in_cancel:
      return "apple_sign_in_cancel";
    case LoadEventTypeV3::apple_sign_in_skip:
      return "apple_sign_in_skip";
    case LoadEventTypeV3::apple_sign_in_fail:
      return "apple_sign_in_fail";
    case LoadEventTypeV3::qv_account_link:
      return "qv_account_link";
    case LoadEventTypeV3::china_auth_start:
      return "china_auth_start";
    case LoadEventTypeV3::china_auth_success:
      return "china_auth_success";
    case LoadEventTypeV3::data_globals:
      return "data_globals";
    case LoadEventTypeV3::data_definitions:
      return "data_definitions";
    case LoadEventTypeV3::core_data_loaded:
      return "core_data_loaded";
    case LoadEventTypeV3::save_migration:
      return "save_migration";
    case LoadEventTypeV3::save_essentials:
      return "save_essentials";
    case LoadEventTypeV3::all_data_loaded:
      return "all_data_loaded";
    case LoadEventTypeV3::game_data_load_finish:
      return "game_data_load_finish";
    case LoadEventTypeV3::load_into_game:
      return "load_into_game";
    case LoadEventTypeV3::deeplink_into_game:
      return "deeplink_into_game";
    case LoadEventTypeV3::deeplink_failed:
      return "deeplink_failed";
    case LoadEventTypeV3::finish:
      return "finish";
  }
  // As in version 1, a number between the steps, such as 15, gives an empty name.
  return {};
}

}  // namespace ashvale
