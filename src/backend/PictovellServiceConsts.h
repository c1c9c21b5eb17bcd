/*
 * Holds the fixed texts and numbers of the report service in one struct that keeps no state. The
 * plain constants are the fallback values, while Config's getters look up the current ones under
 * the keys in Context. Pending work and report times are stored under the preference keys, and the
 * retry waits come from a small table read through a clamped index. The nested structs keep
 * states, paths, error codes and analytics texts apart, so a name has to be qualified with its
 * group.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/IPictovellService.h"

namespace ashvale {

// The report service's wire constants, preference keys, events and configuration.
struct PictovellServiceConsts {
  using ReportReason = Pictovell::ReportReason;
  static constexpr const char* SdkVersion = "4.4.0";
  static constexpr const char* ServiceModuleName = "PICTOVELL-API";

  // These texts are how a later run finds what an earlier one stored. Changing one leaves the old
  // value behind under the old key, and the service then starts as if nothing had been saved.
  static constexpr const char* PersistencyUserStateData = "user_state_data";
  static constexpr const char* PersistencyReportedUsersInfo = "reported_users_info";
  // The user keys here carry no "user" in their text while the group key does, so the two lists of
  // pending tags stay apart only by that prefix.
  static constexpr const char* PersistencyUserIncidentTagsToInform = "incident_tags_to_inform";
  // The service holds one payload beside the whole list of pending user tags, hence a single key;
  // group tags have none.
  static constexpr const char* PersistencyUserIncidentTagPayloadToInform = "incident_tag_payload_to_inform";
  static constexpr const char* PersistencyReportedGroupsInfo = "reported_groups_info";
  static constexpr const char* PersistencyGroupIncidentTagsToInform = "group_incident_tags_to_inform";
  static constexpr const char* PersistencyReportedMessagesInfo = "reported_messages_info";

  // The last Unix second a stored report time may be (the end of the year 9999).
  static constexpr std::int64_t MaxStoredTimestamp = 253'402'300'799;
  // One day: 24 x 3600 = 86400. The unit must stay seconds, because report stamps are Unix seconds
  // too.
  static constexpr std::int64_t DefaultUserReportTimeLimitSeconds = 86400;
  static constexpr std::int64_t DefaultGroupReportTimeLimitSeconds = 86400;
  static constexpr std::int64_t DefaultMessageReportTimeLimitSeconds = 86400;
  static constexpr std::int64_t DefaultUserHttpTimeOutLimitSeconds = 10;
  // The size of three is tied to the highest index, 2, in GetCoolDownDurationSeconds. A fourth
  // value would never be reached, and a shorter table would be read past its end, unless that
  // bound changes too.
  static std::array<int, 3> DefaultTryCooldownValuesSeconds() { return {60, 300, 600}; }
  // Builds a new vector at each call, so a caller may change its list without touching anyone
  // else's.
  static std::vector<ReportReason> DefaultReportReasons() {
    return {{"inappropriate_name", "Inappropriate or rude name", ""}, {"other", "Other", ""}};
  }
  // The wait before the retry that follows `failures` failures in a row: 60, 300, then 600 s.
  static int GetCoolDownDurationSeconds(int failures) {
    // Clamps to 0..2 so that any count gives a valid index: -1 and 0 give 60, 1 gives 300, 2 and 7
    // both give 600.
    const int index = failures < 0 ? 0 : (failures > 2 ? 2 : failures);
    return DefaultTryCooldownValuesSeconds()[static_cast<std::size_t>(index)];
  }

  // These are pointers to text: compare them with a std::string on one side, since == between two
  // const char* compares addresses, not letters.
  struct State {
    static constexpr const char* Clear = "CLEAR";
    static constexpr const char* Warned = "WARNED";
    static constexpr const char* Banned = "BANNED";
    static constexpr const char* BannedPermanently = "BANNED_PERMANENTLY";
    static constexpr const char* Muted = "MUTED";
    static constexpr const char* MutedPermanently = "MUTED_PERMANENTLY";
  };

  struct Context {
    static constexpr const char* Name = "ctx/pictovellservice";
    static constexpr const char* KeyUserHttpTimeOutLimitSeconds = "userhttptimeoutlimits_seconds";
    static constexpr const char* KeyUserReportTimeLimitSeconds = "userreporttimelimits_seconds";
    static constexpr const char* KeyGroupReportTimeLimitSeconds = "groupreporttimelimits_seconds";
    static constexpr const char* KeyMessageReportTimeLimitSeconds = "messagereporttimelimits_seconds";
    static constexpr const char* KeyUserReportReasons = "userreport_reasons";
    static constexpr const char* KeyGroupReportReasons = "groupreport_reasons";
    static constexpr const char* KeyMessageReportReasons = "messagereport_reasons";
  };

  // Read from the configuration context at every call. An absent key gives the default; a value of
  // another type throws std::bad_any_cast.
  struct Config {
    // Because the context is read anew each time, two calls may give different limits; code that
    // needs one value throughout a step should read it once and keep it.
    static std::int64_t UserHttpTimeOutLimitSecond();
    static std::int64_t UserReportTimeLimitSeconds();
    static std::int64_t GroupReportTimeLimitSeconds();
    static std::int64_t MessageReportTimeLimitSeconds();
    static std::vector<ReportReason> UserReportReasons();
    static std::vector<ReportReason> GroupReportReasons();
    static std::vector<ReportReason> MessageReportReasons();
  };

  // The paths start with a slash and hold no host; the base address comes from the settings entry
  // and depends on the environment.
  struct Api {
    static constexpr const char* EndpointReportUser = "/user/report";
    static constexpr const char* EndpointUserState = "/user/get-state";
    static constexpr const char* EndpointUserInformed = "/user/informed";
    static constexpr const char* EndpointReportGroup = "/group/report";
    static constexpr const char* EndpointGroupState = "/group/get-state";
    static constexpr const char* EndpointGroupInformed = "/group/informed";
    static constexpr const char* EndpointReportMessage = "/message/report";
    static constexpr const char* SharedSecret = "";
    // The entry of the REST settings file with the base address per environment.
    static constexpr const char* SettingsEntry = "pictovell";
    // The account token travels in this header when one is held.
    static constexpr const char* AuthorizationHeader = "Authorization";
  };

  // Callers can tell failures apart only while the numbers differ, so a new code must not reuse
  // 80000 to 80002.
  struct Error {
    static constexpr int PictovellReportIsNotSubmitted = 80000;
    static constexpr int PictovellUserStateIsNotFetched = 80001;
    static constexpr int PictovellUserIsNotInformed = 80002;
  };

  // Renaming a text here splits the collected data: new events no longer line up with those sent
  // under the old one.
  struct Analytics {
    static constexpr const char* ReportUserState = "report_user_state";
    static constexpr const char* ReportGroupState = "report_group_state";
    static constexpr const char* ReportUserComplaints = "report_user_complaints";
    static constexpr const char* ReportGroupComplaints = "report_group_complaints";
    static constexpr const char* ReportMessageComplaints = "report_message_complaints";
    static constexpr const char* ActionType = "action_type";
    static constexpr const char* PrevState = "prev_state";
    static constexpr const char* NewState = "new_state";
    static constexpr const char* ReasonId = "reason_id";
    static constexpr const char* ReportedUserId = "reported_user_id";
    static constexpr const char* ReportedGroupId = "reported_group_id";
    static constexpr const char* ReportedMessageId = "reported_message_id";
    static constexpr const char* OtherDetails = "other_details";
    static constexpr const char* GetInformed = "GET_INFORMED";
  };
};

}  // namespace ashvale
