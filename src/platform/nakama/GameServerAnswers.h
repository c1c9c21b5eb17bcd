#pragma once

#include <string>

#include "platform/nakama/ApiError.h"
#include "platform/nakama/NakamaSession.h"
#include "platform/nakama/NakamaTypes.h"

namespace platform::nakama {

// The readers of the game server's HTTP answers, apart from the transport so that they can be fed
// any bytes. `what` names the call in the messages ("account", "rpc echo"); `status` is the
// answer's HTTP status. Each answer must be a JSON object within the client's nesting cap, else
// the reader fails with NakamaException; members of the wrong kind read as empty, and a number
// that is not a whole number in range reads as 0. Nothing else is thrown, and no message quotes
// the body.

// A sign-in: {"token", "refresh_token", "created"}. Without a token the session is empty (only
// "created" is set); a token that does not read fails.
Session ReadAuthenticationAnswer(const std::string& what, const std::string& body, long status);
// A session refresh: the token must read; without a new refresh token the previous one is kept.
Session ReadRefreshAnswer(const std::string& what, const std::string& body, long status,
                          const std::string& previousRefreshToken);
Account ReadAccountAnswer(const std::string& body, long status);
// {"id", "payload"}: a payload that is there must be a text.
RpcResult ReadRpcAnswer(const std::string& id, const std::string& body, long status);
FriendList ReadFriendListAnswer(const std::string& body, long status);
Users ReadUsersAnswer(const std::string& body, long status);
NotificationList ReadNotificationListAnswer(const std::string& body, long status);
// {"user_groups": [{"group", "state"}], "cursor"} and {"group_users": [{"user", "state"}], "cursor"}.
UserGroupList ReadUserGroupListAnswer(const std::string& body, long status);
GroupUserList ReadGroupUserListAnswer(const std::string& body, long status);
// A written record (the record object itself), {"records", "owner_records", "next_cursor",
// "prev_cursor"} and {"tournaments", "cursor"}.
LeaderboardRecord ReadLeaderboardRecordAnswer(const std::string& body, long status);
TournamentRecordList ReadTournamentRecordListAnswer(const std::string& body, long status);
TournamentList ReadTournamentListAnswer(const std::string& body, long status);

// {"messages": [channel messages], "next_cursor", "prev_cursor", "cacheable_cursor"}.
ChannelMessageList ReadChannelMessageListAnswer(const std::string& body, long status);

// The error of a refused call: the gRPC status of its error body {"code", "message"} (the message
// capped) or, without one, the status the HTTP status stands for. Reads any body.
ApiError ReadRefusal(const std::string& what, long status, const std::string& body);

}  // namespace platform::nakama
