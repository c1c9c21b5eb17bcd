// The dens of the loopback game server: the group calls and the den functions (see GameServerModule.h).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>

#include "GameServerModule.h"
#include "GameServerReplies.h"
#include "JsonBody.h"
#include "platform/engine/JsonInteger.h"

namespace loopback {
namespace {

using game_server::NowSeconds;
using game_server::Refusal;
using game_server::Rfc3339;

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Envelope status codes of the den functions.
constexpr int kSuccess = 1;
constexpr int kPermissionDenied = -996;
constexpr int kInvalidParameter = -1003;
constexpr int kUserNotFound = -1010;
constexpr int kDenNotFound = -1020;

// A lower number is a higher rank, and the checks below compare the numbers directly. Since the
// leader is 0, membership is tested with "< 0" or ">= 0" against StateOf's -1, not by truth.
constexpr int kLeader = 0;
constexpr int kAdmin = 1;
constexpr int kMember = 2;

// Codes of the den channel's notices, and of the notification of a kicked member.
constexpr std::int32_t kChannelJoin = -3;
constexpr std::int32_t kChannelLeave = -5;
constexpr std::int32_t kRemovedFromDen = 999;
constexpr std::int64_t kMaxHistoryPage = 100;

constexpr std::size_t kMaxDenName = 64;
constexpr std::size_t kMaxDenText = 1024;

GameServerModule::RpcReply Status(int code) {
  return GameServerModule::Reply(Json{{"status_code", code}}.dump());
}

// The payload is pasted in as text, so it must already be valid JSON; this keeps the member order
// DenRpcJson gave it.
GameServerModule::RpcReply StatusWith(int code, const std::string& payloadJson) {
  return GameServerModule::Reply(R"({"status_code":)" + std::to_string(code) + R"(,"payload":)" + payloadJson + "}");
}

// A missing member and one that is no string both read as empty, so the callers' test for an empty
// name covers both.
std::string Text(const OrderedJson& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A den function's payload, keeping its members' order (the den metadata is stored as sent).
OrderedJson ParsePayload(const std::string& payload) {
  // The text is parsed twice: the first pass decides whether it is an object, the second keeps the
  // order. On failure the default value is null, which fails the is_object test each den function
  // makes.
  if (!ParseJsonBody(payload).value.is_object()) return OrderedJson();
  return OrderedJson::parse(payload, nullptr, /*allow_exceptions=*/false);
}

// Tells an absent number from 0, which lets SearchDens choose its own defaults, such as -1 for
// "pt".
std::optional<std::int64_t> Integer(const OrderedJson& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) return std::nullopt;
  return platform::JsonIntegerOf<std::int64_t>(*it);
}

// Text that is malformed or holds something else, such as "[1]", reads as an empty object, so the
// lookups after it fall back to their defaults.
Json ParseMetadata(const std::string& text) {
  Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  return parsed.is_object() ? parsed : Json::object();
}

std::int64_t IntOf(const Json& object, const char* name, std::int64_t fallback = 0) {
  const auto it = object.find(name);
  if (it == object.end()) return fallback;
  return platform::JsonIntegerOf<std::int64_t>(*it).value_or(fallback);
}

// An entry that is no string is passed over, and a "blk" that is no array blocks nobody.
bool BlocksUser(const Json& metadata, const std::string& userId) {
  const auto blocked = metadata.find("blk");
  if (blocked == metadata.end() || !blocked->is_array()) return false;
  return std::any_of(blocked->begin(), blocked->end(),
                     [&](const Json& id) { return id.is_string() && id.get<std::string>() == userId; });
}

std::string Lower(std::string text) {
  // Only A to Z are changed (65 + 32 = 97, "A" to "a"). The bytes of other UTF-8 letters stay, so
  // "É" and "é" remain different and the length is unchanged.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return text;
}

int StateOf(const std::vector<std::pair<std::string, int>>& members, const std::string& userId) {
  for (const auto& [id, state] : members)
    if (id == userId) return state;
  return -1;
}

}  // namespace

// Each of these four functions takes m_mutex itself. UserGroups, Groups and ChannelHistory do not,
// and neither do helpers such as FindDen, so those need it held by their caller.
void GameServerModule::InstallDenFunctions() {
  SetRpc("create_group", [this](const RpcCall& call) { return CreateDen(call); });
  SetRpc("update_group", [this](const RpcCall& call) { return UpdateDen(call); });
  SetRpc("search_group", [this](const RpcCall& call) { return SearchDens(call); });
  SetRpc("set_group_user_role", [this](const RpcCall& call) { return SetDenRole(call); });
}

// The pointer leads into m_dens, so it is good only while the lock is held and the den is not
// erased.
GameServerModule::Den* GameServerModule::FindDen(const std::string& id) {
  const auto it = m_dens.find(id);
  return it == m_dens.end() ? nullptr : &it->second;
}

// CreateDen and the join call use this to keep a user in one den at a time; AddDenMember does not
// ask.
GameServerModule::Den* GameServerModule::DenOfUser(const std::string& userId) {
  for (auto& [id, den] : m_dens)
    if (StateOf(den.members, userId) >= 0) return &den;
  return nullptr;
}

// Names clash without regard to ASCII case. exceptId lets UpdateDen keep a den's own name or
// change just its case, as from "Dragons" to "DRAGONS".
bool GameServerModule::DenNameTaken(const std::string& name, const std::string& exceptId) const {
  const std::string wanted = Lower(name);
  return std::any_of(m_dens.begin(), m_dens.end(),
                     [&](const auto& entry) { return entry.first != exceptId && Lower(entry.second.name) == wanted; });
}

// The group as the v2 calls describe one.
std::string GameServerModule::DenRestJson(const Den& den) const {
  return Json{{"id", den.id},
              {"creator_id", den.creatorId},
              {"name", den.name},
              {"description", den.description},
              {"lang_tag", den.langTag},
              {"metadata", den.metadata},
              {"open", true},
              {"edge_count", den.members.size()},
              {"max_count", kDenCapacity},
              {"create_time", Rfc3339(den.createSeconds)},
              {"update_time", Rfc3339(den.createSeconds)}}
      .dump();
}

// The group as the den functions answer it: the create time as {"seconds": n}.
std::string GameServerModule::DenRpcJson(const Den& den) const {
  OrderedJson group{{"id", den.id},
                    {"name", den.name},
                    {"description", den.description},
                    {"lang_tag", den.langTag},
                    {"create_time", {{"seconds", den.createSeconds}}},
                    {"metadata", den.metadata}};
  return group.dump();
}

// Calling it again with the same device id returns the account made before, because the hash is
// looked up first. The account holds the hash, not the id itself.
std::string GameServerModule::AddDeviceAccount(const std::string& deviceId) {
  std::lock_guard lock(m_mutex);
  const std::string hash = Sha256Hex("device:" + deviceId);
  for (const auto& [id, account] : m_accounts)
    if (account.deviceHashes.contains(hash)) return id;
  Account fresh;
  fresh.id = NewId();
  fresh.username = "u" + fresh.id.substr(0, 10);
  fresh.createTime = Rfc3339(NowSeconds());
  fresh.deviceHashes.insert(hash);
  m_accounts.emplace(fresh.id, fresh);
  Save();
  return fresh.id;
}

// Skips the checks of CreateDen: neither a taken name nor a leader who already has a den is
// refused.
std::string GameServerModule::AddDen(const std::string& leaderId, const std::string& name, const std::string& metadata,
                                     const std::string& description, const std::string& langTag) {
  std::lock_guard lock(m_mutex);
  Den den;
  den.id = NewId();
  den.name = name;
  den.description = description;
  den.langTag = langTag;
  den.metadata = metadata;
  den.creatorId = leaderId;
  den.createSeconds = NowSeconds();
  // The running number records the order of creation, by which UserGroups and SearchDens sort.
  den.seq = m_nextDenSeq++;
  den.members.emplace_back(leaderId, kLeader);
  const std::string id = den.id;
  m_dens.emplace(id, std::move(den));
  Save();
  return id;
}

void GameServerModule::AddDenMember(const std::string& groupId, const std::string& userId, int state) {
  std::lock_guard lock(m_mutex);
  if (Den* den = FindDen(groupId)) {
    // Any earlier entry is removed first, so the user is listed once; a changed state moves the
    // user to the end of the list.
    std::erase_if(den->members, [&](const auto& member) { return member.first == userId; });
    den->members.emplace_back(userId, state);
    Save();
  }
}

std::vector<std::pair<std::string, int>> GameServerModule::DenMembers(const std::string& groupId) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_dens.find(groupId);
  return it == m_dens.end() ? std::vector<std::pair<std::string, int>>{} : it->second.members;
}

int GameServerModule::DenCount() const {
  std::lock_guard lock(m_mutex);
  return static_cast<int>(m_dens.size());
}

HttpResponse GameServerModule::UserGroups(const HttpRequest& request, const std::string& userId) {
  if (request.method != "GET") return Refusal(404, 5, "Not found");
  std::int64_t limit = 100;
  // Text that is no number reads as 0 and is raised to 1; "500" is lowered to 100.
  if (const std::string text = request.Query("limit"); !text.empty()) limit = std::clamp(std::atoll(text.c_str()), 1LL, 100LL);
  const std::string stateText = request.Query("state");
  std::vector<const Den*> dens;
  for (const auto& [id, den] : m_dens) dens.push_back(&den);
  std::sort(dens.begin(), dens.end(), [](const Den* a, const Den* b) { return a->seq < b->seq; });
  Json list = Json::array();
  for (const Den* den : dens) {
    const int state = StateOf(den->members, userId);
    // The state is compared as text, so "2" finds the dens where the user is a plain member. The
    // filter comes before the limit, so only matching dens count.
    if (state < 0 || (!stateText.empty() && std::to_string(state) != stateText)) continue;
    if (static_cast<std::int64_t>(list.size()) >= limit) break;
    // DenRestJson gives text; parsing it back nests the group as an object instead of a string.
    Json entry{{"group", Json::parse(DenRestJson(*den))}};
    // As the server it stands for: a state of 0 is left out.
    if (state != 0) entry["state"] = state;
    list.push_back(entry);
  }
  return HttpResponse{200, Json{{"user_groups", list}}.dump()};
}

HttpResponse GameServerModule::Groups(const HttpRequest& request, const std::string& route, const std::string& callerId) {
  // route is "group/<op>"; the path is /v2/group/{id}[/{op}].
  const std::string rest = request.path.substr(std::string_view("/v2/group/").size());
  const std::string groupId = rest.substr(0, rest.find('/'));
  // "group/" is 6 characters long, so "group/join" leaves "join".
  const std::string op = route.substr(6);
  Den* den = FindDen(groupId);
  if (!den) return Refusal(404, 5, "Group not found.");
  // This is -1 for a caller outside the den, which the member listing allows and each later
  // operation weighs for itself.
  const int callerState = StateOf(den->members, callerId);

  if (op == "user" && request.method == "GET") {
    std::int64_t limit = 100;
    if (const std::string text = request.Query("limit"); !text.empty()) limit = std::clamp(std::atoll(text.c_str()), 1LL, 100LL);
    const std::string stateText = request.Query("state");
    Json users = Json::array();
    for (const auto& [userId, state] : den->members) {
      if (!stateText.empty() && std::to_string(state) != stateText) continue;
      if (static_cast<std::int64_t>(users.size()) >= limit) break;
      const Account* account = FindAccount(userId);
      // A member without an account is left out and does not use up the limit.
      if (!account) continue;
      Json entry{{"user", Json::parse(UserJson(*account))}};
      if (state != 0) entry["state"] = state;
      users.push_back(entry);
    }
    return HttpResponse{200, Json{{"group_users", users}}.dump()};
  }
  if (op == "join" && request.method == "POST") {
    // Joining the same den twice succeeds without a second entry or notice, while being in another
    // den is refused.
    if (callerState >= 0) return HttpResponse{200, "{}"};
    if (DenOfUser(callerId)) return Refusal(400, 9, "Already a member of a group.");
    const Json metadata = ParseMetadata(den->metadata);
    if (BlocksUser(metadata, callerId)) return Refusal(403, 7, "Not allowed to join this group.");
    const Account* account = FindAccount(callerId);
    // A caller without an account or a readable power counts as 0. With "dp" at 500 a power of 450
    // is refused and 500 passes; a den without "dp" asks for 0.
    const std::int64_t power = account ? IntOf(ParseMetadata(account->metadata), "dragon_power") : 0;
    if (power < IntOf(metadata, "dp")) return Refusal(403, 7, "Dragon power below the group's minimum.");
    // The game reads a full den from the gRPC code 400 of the refusal.
    if (static_cast<int>(den->members.size()) >= kDenCapacity) return Refusal(400, 400, "Group is full.");
    // Added before the notice is written, since WriteDenChannel sends only to sockets whose user
    // is a member at that moment.
    den->members.emplace_back(callerId, kMember);
    WriteDenChannel(*den, kChannelJoin, {}, Json{{"u", MemberName(callerId)}}.dump());
    Save();
    return HttpResponse{200, "{}"};
  }
  if (op == "leave" && request.method == "POST") {
    if (callerState < 0) return Refusal(400, 9, "Not a member of the group.");
    if (callerState == kLeader) {
      // Leaders are counted so that a den is not left without one; the last leader has to promote
      // another first or delete the den.
      const auto leaders = std::count_if(den->members.begin(), den->members.end(),
                                         [](const auto& member) { return member.second == kLeader; });
      if (leaders < 2) return Refusal(400, 9, "The last superadmin cannot leave the group.");
    }
    // Removed before the notice, so the one leaving is not sent it.
    std::erase_if(den->members, [&](const auto& member) { return member.first == callerId; });
    WriteDenChannel(*den, kChannelLeave, {}, Json{{"u", MemberName(callerId)}}.dump());
    Save();
    return HttpResponse{200, "{}"};
  }
  if (op == "delete" && request.method == "DELETE") {
    if (callerState != kLeader) return Refusal(403, 7, "Only a superadmin may delete the group.");
    // The members and the channel live in the den and go with it. From here on den points to
    // nothing and must not be used.
    m_dens.erase(groupId);
    Save();
    return HttpResponse{200, "{}"};
  }
  if (op == "kick" && request.method == "POST") {
    const std::vector<std::string> targets = request.QueryAll("user_ids");
    if (targets.empty()) return Refusal(400, 3, "Specify at least one user id.");
    if (callerState != kLeader && callerState != kAdmin) return Refusal(403, 7, "Not allowed to kick from this group.");
    // Only a lower rank (a higher state number) is kicked; one target out of reach refuses the call.
    for (const std::string& target : targets) {
      const int state = StateOf(den->members, target);
      if (state < 0) return Refusal(404, 5, "User is not a member of the group.");
      // An admin (1) may kick a member (2) but not another admin (1 <= 1), and callers cannot kick
      // themselves, as the states are equal. The whole list is checked before anyone is removed.
      if (state <= callerState) return Refusal(403, 7, "Not allowed to kick this member.");
    }
    // Those removed no longer pass the member test in WriteDenChannel, so they learn of it from
    // the notification and not from the channel.
    std::erase_if(den->members, [&](const auto& member) {
      return std::find(targets.begin(), targets.end(), member.first) != targets.end();
    });
    for (const std::string& target : targets) {
      WriteDenChannel(*den, kChannelLeave, {}, Json{{"u", MemberName(target)}}.dump());
      PushedNotification removed;
      removed.subject = "You were removed from the den";
      removed.content = Json{{"gid", den->id}}.dump();
      removed.code = kRemovedFromDen;
      // Only an open socket hears it: a player away learns at the next load that the den is gone.
      removed.persistent = false;
      m_pendingPushes.emplace_back(target, std::move(removed));
    }
    Save();
    return HttpResponse{200, "{}"};
  }
  return Refusal(404, 5, "Not found");
}

GameServerModule::RpcReply GameServerModule::CreateDen(const RpcCall& call) {
  const OrderedJson payload = ParsePayload(call.payload);
  if (!payload.is_object()) return Status(kInvalidParameter);
  const std::string name = Text(payload, "name");
  // A "meta" that is missing or null is accepted and stored as an empty object; another type is
  // refused below.
  const auto meta = payload.find("meta");
  if (name.empty() || name.size() > kMaxDenName || Text(payload, "desc").size() > kMaxDenText ||
      (meta != payload.end() && !meta->is_object() && !meta->is_null()))
    return Status(kInvalidParameter);
  // Held from the checks to the insertion, so two calls at once cannot both take the same name or
  // give one user two dens.
  std::lock_guard lock(m_mutex);
  if (DenOfUser(call.userId)) return Status(kPermissionDenied);
  if (DenNameTaken(name, {})) {
    // The game reads a taken name from the HTTP status 500 of the refusal.
    RpcReply refused;
    refused.httpStatus = 500;
    refused.grpcCode = 13;
    return refused;
  }
  Den den;
  den.id = NewId();
  den.name = name;
  den.description = Text(payload, "desc");
  den.langTag = Text(payload, "lang");
  den.metadata = meta != payload.end() && meta->is_object() ? meta->dump() : "{}";
  den.creatorId = call.userId;
  den.createSeconds = NowSeconds();
  den.seq = m_nextDenSeq++;
  den.members.emplace_back(call.userId, kLeader);
  const std::string reply = DenRpcJson(den);
  m_dens.emplace(den.id, std::move(den));
  Save();
  return StatusWith(kSuccess, reply);
}

GameServerModule::RpcReply GameServerModule::UpdateDen(const RpcCall& call) {
  const OrderedJson payload = ParsePayload(call.payload);
  if (!payload.is_object()) return Status(kInvalidParameter);
  const std::string name = Text(payload, "name");
  const auto meta = payload.find("meta");
  if (name.empty() || name.size() > kMaxDenName || Text(payload, "desc").size() > kMaxDenText ||
      (meta != payload.end() && !meta->is_object() && !meta->is_null()))
    return Status(kInvalidParameter);
  std::lock_guard lock(m_mutex);
  Den* den = FindDen(Text(payload, "id"));
  if (!den) return Status(kDenNotFound);
  const int state = StateOf(den->members, call.userId);
  if (state != kLeader && state != kAdmin) return Status(kPermissionDenied);
  if (DenNameTaken(name, den->id)) {
    RpcReply refused;
    refused.httpStatus = 500;
    refused.grpcCode = 13;
    return refused;
  }
  // Description and language are replaced even when the payload lacks them, which empties them.
  // The metadata is replaced only by an object and otherwise stays.
  den->name = name;
  den->description = Text(payload, "desc");
  den->langTag = Text(payload, "lang");
  if (meta != payload.end() && meta->is_object()) den->metadata = meta->dump();
  Save();
  return StatusWith(kSuccess, DenRpcJson(*den));
}

GameServerModule::RpcReply GameServerModule::SearchDens(const RpcCall& call) {
  const OrderedJson payload = ParsePayload(call.payload);
  if (!payload.is_object()) return Status(kInvalidParameter);
  const std::string pattern = Text(payload, "name");
  // The client marks a typed text with "%" on both sides; what lies between is matched literally,
  // so a typed "%" or "_" is no wildcard. A text without the marks must match a name exactly.
  const bool marked = pattern.size() >= 2 && pattern.front() == '%' && pattern.back() == '%';
  // "%fire%" becomes "fire", and "%%" becomes empty, which lists the dens that are not hidden and
  // pass the filters. A lone "%" is too short to be marked and is looked for as a name.
  const std::string typed = marked ? pattern.substr(1, pattern.size() - 2) : pattern;
  const std::string typedLower = Lower(typed);
  const std::string lang = Text(payload, "lang");
  const std::int64_t power = Integer(payload, "dp").value_or(0);
  const std::int64_t playType = Integer(payload, "pt").value_or(-1);
  const std::int64_t limit = std::clamp<std::int64_t>(Integer(payload, "limit").value_or(30), 1, 100);

  std::lock_guard lock(m_mutex);
  std::vector<const Den*> dens;
  for (const auto& [id, den] : m_dens) dens.push_back(&den);
  std::sort(dens.begin(), dens.end(), [](const Den* a, const Den* b) { return a->seq < b->seq; });
  std::string results = "[";
  std::int64_t count = 0;
  for (const Den* den : dens) {
    if (count >= limit) break;
    const Json metadata = ParseMetadata(den->metadata);
    // The contains test comes first because operator[] on a const object must not be given a
    // missing key.
    const bool hidden = metadata.contains("h") && metadata["h"].is_boolean() && metadata["h"].get<bool>();
    if (hidden) {
      // A hidden den shows up only for its full name in the same case, with or without the marks.
      if (den->name != typed) continue;
    } else if (!typed.empty()) {
      // Marked text matches anywhere without regard to ASCII case, so "%FIRE%" finds "Campfire";
      // unmarked text must equal the name.
      if (marked ? Lower(den->name).find(typedLower) == std::string::npos : den->name != typed) continue;
    }
    if (BlocksUser(metadata, call.userId)) continue;
    if (static_cast<int>(den->members.size()) >= kDenCapacity) continue;
    if (!lang.empty() && den->langTag != lang) continue;
    // A den that sets no "pt" counts as 0.
    if (playType >= 0 && IntOf(metadata, "pt") != playType) continue;
    // A power asks for dens such a camp may join; 0 asks for any.
    if (power > 0 && IntOf(metadata, "dp") > power) continue;
    if (count++ > 0) results += ",";
    results += DenRpcJson(*den);
  }
  results += "]";
  return StatusWith(kSuccess, R"({"searchResults":)" + results + R"(,"cursor":null})");
}

GameServerModule::RpcReply GameServerModule::SetDenRole(const RpcCall& call) {
  const OrderedJson payload = ParsePayload(call.payload);
  if (!payload.is_object()) return Status(kInvalidParameter);
  const std::optional<std::int64_t> value = Integer(payload, "value");
  // Only leader (0) and member (2) can be set; 1 is refused as an invalid parameter.
  if (!value || (*value != kLeader && *value != kMember)) return Status(kInvalidParameter);
  const std::string target = Text(payload, "user_id");
  std::lock_guard lock(m_mutex);
  Den* den = FindDen(Text(payload, "group_id"));
  if (!den) return Status(kDenNotFound);
  // Only a leader changes roles.
  if (StateOf(den->members, call.userId) != kLeader) return Status(kPermissionDenied);
  const int targetState = StateOf(den->members, target);
  if (targetState < 0) return Status(kUserNotFound);
  // A leader can step down but cannot be demoted by another leader. Promotion needs no such check,
  // so a den can have several leaders.
  if (*value == kMember) {
    if (target == call.userId) {
      // A leader steps down only while another leader remains.
      const auto leaders = std::count_if(den->members.begin(), den->members.end(),
                                         [](const auto& member) { return member.second == kLeader; });
      if (leaders < 2) return Status(kPermissionDenied);
    } else if (targetState <= kLeader) {
      // Only a lower rank is demoted.
      return Status(kPermissionDenied);
    }
  }
  for (auto& member : den->members)
    if (member.first == target) member.second = static_cast<int>(*value);
  Save();
  return Status(kSuccess);
}

namespace {

// A den channel's message as the socket pushes it and the history lists it.
Json ChannelEntryJson(const std::string& denId, const auto& entry) {
  // DenOfChannel takes this form apart again, so the two must change together.
  return Json{{"channel_id", "3." + denId + ".."},
              {"message_id", entry.id},
              {"code", entry.code},
              {"sender_id", entry.senderId},
              {"username", entry.username},
              {"content", entry.content},
              {"create_time", Rfc3339(entry.createSeconds)},
              {"update_time", Rfc3339(entry.createSeconds)},
              {"persistent", true},
              {"group_id", denId}};
}

}  // namespace

std::string GameServerModule::MemberName(const std::string& userId) {
  const Account* account = FindAccount(userId);
  if (!account) return {};
  return account->displayName.empty() ? account->username : account->displayName;
}

// Stores the entry and queues its push for the open sockets. The caller holds m_mutex, saves
// afterwards, and leaves the sending to FlushChannelSends. Notices such as join and leave pass an
// empty sender and so carry no username.
void GameServerModule::WriteDenChannel(Den& den, std::int32_t code, const std::string& senderId, std::string content) {
  Den::ChannelEntry entry;
  // Numbers grow within the den and are not given out again, so history cursors keep their meaning
  // when old entries are dropped.
  entry.seq = den.nextChannelSeq++;
  entry.id = NewId();
  entry.code = code;
  entry.senderId = senderId;
  if (const Account* account = senderId.empty() ? nullptr : FindAccount(senderId)) entry.username = account->username;
  entry.content = std::move(content);
  entry.createSeconds = NowSeconds();
  // Built while entry is whole, since it is moved into the channel next, and once for all sockets.
  const std::string pushed = Json{{"channel_message", ChannelEntryJson(den.id, entry)}}.dump();
  den.channel.push_back(std::move(entry));
  // Drops the oldest message; the one just written stays at the back, where SendChannelMessage
  // reads it.
  if (den.channel.size() > kMaxChannelMessages) den.channel.erase(den.channel.begin());
  for (const auto& [peerId, socket] : m_sockets) {
    // Both are asked: the socket of a removed member may still list the channel.
    if (socket.channels.contains(den.id) && StateOf(den.members, socket.userId) >= 0)
      m_pendingChannelSends.emplace_back(socket.peer, pushed);
  }
}

// The queue is swapped out under the lock and sent without it, so a slow peer does not hold up the
// other calls, and two flushes at once do not send the same text twice.
void GameServerModule::FlushChannelSends() {
  std::vector<std::pair<std::weak_ptr<WebSocketPeer>, std::string>> sends;
  {
    std::lock_guard lock(m_mutex);
    sends.swap(m_pendingChannelSends);
  }
  for (auto& [weak, text] : sends) {
    if (auto peer = weak.lock()) peer->Send(text);
  }
}

// Muting is checked only in SendChannelMessage; the member still gets pushes and can read the
// history.
void GameServerModule::MuteDenMember(const std::string& groupId, const std::string& userId) {
  std::lock_guard lock(m_mutex);
  if (Den* den = FindDen(groupId)) den->muted.insert(userId);
}

void GameServerModule::AddDenChannelMessage(const std::string& groupId, std::int32_t code, const std::string& content) {
  {
    std::lock_guard lock(m_mutex);
    if (Den* den = FindDen(groupId)) {
      WriteDenChannel(*den, code, {}, content);
      Save();
    }
  }
  // Called after the scope ends, because it takes the same mutex again.
  FlushChannelSends();
}

std::vector<std::pair<std::int32_t, std::string>> GameServerModule::DenChannel(const std::string& groupId) const {
  std::lock_guard lock(m_mutex);
  std::vector<std::pair<std::int32_t, std::string>> out;
  const auto it = m_dens.find(groupId);
  if (it == m_dens.end()) return out;
  for (const Den::ChannelEntry& entry : it->second.channel) out.emplace_back(entry.code, entry.content);
  return out;
}

namespace {

// "3.<group id>.." names a den's channel; anything else names none.
std::string DenOfChannel(const std::string& channelId) {
  // "3.abc.." gives "abc". The size test refuses "3...", whose id is empty, and "3..", where the
  // two ends share a dot.
  if (!channelId.starts_with("3.") || !channelId.ends_with("..") || channelId.size() <= 4) return {};
  return channelId.substr(2, channelId.size() - 4);
}

}  // namespace

nlohmann::json GameServerModule::SendChannelMessage(std::uint64_t socketId, const nlohmann::json& send,
                                                    RecordedRequest& entry) {
  const auto textOf = [&send](const char* name) {
    const auto it = send.find(name);
    return it != send.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string channelId = textOf("channel_id");
  const std::string content = textOf("content");
  // Recorded before the checks, so a refused message can be read in the record too.
  entry.query = "channel_id=" + channelId;
  entry.rpcPayload = content;
  const auto refuse = [&entry](int status, int code, const char* message) {
    entry.status = status;
    return Json{{"error", {{"code", code}, {"message", message}}}};
  };
  std::lock_guard lock(m_mutex);
  const auto socket = m_sockets.find(socketId);
  const std::string denId = DenOfChannel(channelId);
  Den* den = denId.empty() ? nullptr : FindDen(denId);
  // The order matters: the later tests read through socket and den, which the first two show to be
  // there. The refusal does not tell which test failed.
  if (socket == m_sockets.end() || !den || !socket->second.channels.contains(denId) ||
      StateOf(den->members, socket->second.userId) < 0)
    return refuse(403, 3, "Not a member of the channel");
  if (den->muted.contains(socket->second.userId)) return refuse(403, 7, "Muted in the channel");
  // Content over the limit is not parsed at all; it becomes null and is refused like text that is
  // no object.
  const Json parsed = content.size() <= kMaxChannelContent ? ParseJsonBody(content).value : Json();
  if (!parsed.is_object()) return refuse(400, 3, "Message content must be a JSON object");
  WriteDenChannel(*den, 0, socket->second.userId, content);
  Save();
  // The reference into the channel holds because the lock is kept to the end. The copies for the
  // sockets are only queued at this point.
  const Den::ChannelEntry& written = den->channel.back();
  entry.status = 200;
  return Json{{"channel_message_ack",
               {{"channel_id", channelId}, {"message_id", written.id}, {"code", 0}, {"username", written.username},
                {"create_time", Rfc3339(written.createSeconds)}, {"update_time", Rfc3339(written.createSeconds)},
                {"persistent", true}}}};
}

HttpResponse GameServerModule::ChannelHistory(const HttpRequest& request, const std::string& callerId) {
  if (request.method != "GET") return Refusal(404, 5, "Not found");
  const std::string denId = DenOfChannel(request.path.substr(std::string_view("/v2/channel/").size()));
  const Den* den = denId.empty() ? nullptr : FindDen(denId);
  if (!den) return Refusal(404, 5, "Channel not found");
  if (StateOf(den->members, callerId) < 0) return Refusal(403, 7, "Not a member of the channel");
  std::int64_t limit = 20;
  if (const std::string text = request.Query("limit"); !text.empty())
    limit = std::clamp<std::int64_t>(std::atoll(text.c_str()), 1, kMaxHistoryPage);
  const bool forward = request.Query("forward") == "true";
  // A cursor is the sequence number the next page starts at, "s<seq>".
  std::uint64_t from = 0;
  if (const std::string cursor = request.Query("cursor"); !cursor.empty()) {
    // At most "s" and 19 digits pass. The largest, 9999999999999999999, still fits in 64 unsigned
    // bits, so stoull does not throw.
    if (cursor.size() < 2 || cursor[0] != 's' ||
        !std::all_of(cursor.begin() + 1, cursor.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        cursor.size() > 20)
      return Refusal(400, 3, "Invalid cursor");
    from = std::stoull(cursor.substr(1));
  }
  std::vector<const Den::ChannelEntry*> picked;
  if (forward) {
    for (const Den::ChannelEntry& entry : den->channel)
      if (entry.seq >= from) picked.push_back(&entry);
  } else {
    // Newest first. Without a cursor from is 0 and the page starts at the latest message.
    for (auto it = den->channel.rbegin(); it != den->channel.rend(); ++it)
      if (from == 0 || it->seq <= from) picked.push_back(&*it);
  }
  Json messages = Json::array();
  std::string next;
  for (std::size_t i = 0; i < picked.size(); ++i) {
    // With a limit of 2 and messages 5, 4 and 3 read backwards, the page holds 5 and 4 and the
    // cursor is "s3"; the next page starts at 3 itself because the comparison above includes it.
    // When the list ends within the limit there is no cursor.
    if (static_cast<std::int64_t>(i) == limit) {
      next = "s" + std::to_string(picked[i]->seq);
      break;
    }
    messages.push_back(ChannelEntryJson(den->id, *picked[i]));
  }
  Json answer{{"messages", messages}};
  if (!next.empty()) answer["next_cursor"] = next;
  return HttpResponse{200, answer.dump()};
}

}  // namespace loopback
