/*
 * Runs a UserService through its start over an in-memory preference store and checks which user id
 * it settles on. Tests seed the store with no key, an empty text or an id, then start the service
 * through the fixture's helper. They compare the id the service answers with the stored text, the
 * reported changes and the captured log lines. The store and the log capture must exist before the
 * start, because the service writes to both during it.
 */
#include "backend/UserService.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "net/Logger.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// Text preferences in memory, counting the flushed writes of each key.
class MemoryPrefs final : public testing_support::PreferenceStoreDouble {
 public:
  // A write with another flush value still changes the text but leaves the count alone, so a count
  // of 1 means exactly one immediate write.
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    values[std::string(key)] = std::string(value);
    if (flush == PreferenceFlush::Now) ++flushedWrites[std::string(key)];
  }
  bool HasKey(std::string_view key) const override { return values.contains(std::string(key)); }
  // The fallback is used only for a missing key. A key holding an empty text counts as present and
  // reads back as "", which the stored-empty-id test relies on.
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto found = values.find(std::string(key));
    return found == values.end() ? std::string(fallback) : found->second;
  }
  std::map<std::string, std::string> values;
  std::map<std::string, int> flushedWrites;
};

constexpr const char* kKey = "userService_UserId";
constexpr const char* kDuplicate = "521214d453fe36d20ac094dec9916bbd";

// The whole text must match: 31 digits, a trailing blank or an upper-case letter all fail.
bool IsUserId(const std::string& id) { return std::regex_match(id, std::regex("[0-9a-f]{32}")); }

class UserServiceTest : public testing::Test {
 protected:
  // The tests look for Info lines, so the level has to admit them before the service starts.
  void SetUp() override { Logger::Factory::Create<UserService>().SetLevel(LogLevel::Info); }
  void TearDown() override { Logger::Factory::Create<UserService>().SetLevel(LogLevel::Warn); }

  // One start of the service over the preferences; the ids UserIdChange reported.
  std::vector<std::string> Start(UserService& service) {
    // The first declared dependency is taken to be the preference store, so a change in the order
    // of the service's dependencies breaks this helper.
    service.Dependencies().front().Inject(prefs);
    std::vector<std::string> changes;
    // Subscribed before Awake and Start so that an id reported by either is recorded.
    service.AddUserIdChange([&changes](UserService&, const std::string& id) { changes.push_back(id); });
    service.Awake();
    service.Start();
    return changes;
  }
  std::string InfoLineWith(const LogCapture& log, const std::string& fragment) const {
    // Gives the first matching line, or an empty text when none matches, so callers test for
    // presence or absence by comparing with "".
    for (const std::string& line : log.Messages(platform::LogType::Log))
      if (line.find(fragment) != std::string::npos) return line;
    return {};
  }

  MemoryPrefs prefs;
};

TEST_F(UserServiceTest, AnEmptyStoreIsAFirstInstallWithANewStoredId) {
  LogCapture log;
  UserService service;
  const std::vector<std::string> changes = Start(service);

  EXPECT_TRUE(service.IsFirstInstall());
  const std::string id = service.GetUserId();
  EXPECT_TRUE(IsUserId(id)) << id;
  EXPECT_EQ(prefs.values[kKey], id);
  EXPECT_EQ(prefs.flushedWrites[kKey], 1);
  EXPECT_EQ(changes, std::vector<std::string>{id});
  const std::string line = InfoLineWith(log, "User cannot be found in data storage (firstInstall:True)");
  EXPECT_NE(line.find("Generated userId: " + id), std::string::npos) << line;
}

// What a start makes of each stored id.
struct StoredIdCase {
  // Becomes the suffix of the generated test's name, so it holds letters only, with no blanks.
  const char* name;
  std::string stored;
  bool replaced;
};

class UserServiceStoredIdTest : public UserServiceTest, public testing::WithParamInterface<StoredIdCase> {};

TEST_P(UserServiceStoredIdTest, AStoredIdIsKeptAndRewrittenUnlessItIsTheKnownDuplicate) {
  const StoredIdCase& c = GetParam();
  prefs.values[kKey] = c.stored;
  LogCapture log;
  UserService service;
  const std::vector<std::string> changes = Start(service);

  EXPECT_FALSE(service.IsFirstInstall());
  const std::string id = service.GetUserId();
  EXPECT_EQ(service.GetUserId(), id) << "the id stays for the process";
  EXPECT_EQ(prefs.values[kKey], id);
  EXPECT_EQ(prefs.flushedWrites[kKey], 1) << "written back on every start";
  EXPECT_EQ(changes, std::vector<std::string>{id});
  EXPECT_NE(InfoLineWith(log, "User found in data storage. Reading userId from database: " + c.stored), "");
  const std::string duplicateLine = InfoLineWith(log, "User id is in known duplicate user id's map, so regenerating");
  if (c.replaced) {
    // Being different is not enough: the new id must also be well formed, and the log line must
    // name both the old and the new one.
    EXPECT_NE(id, c.stored);
    EXPECT_TRUE(IsUserId(id)) << id;
    EXPECT_NE(duplicateLine.find("[oldUserId:" + c.stored + "], [newUserId: " + id + "]"), std::string::npos)
        << duplicateLine;
  } else {
    EXPECT_EQ(id, c.stored);
    EXPECT_EQ(duplicateLine, "");
    EXPECT_EQ(InfoLineWith(log, "Generated userId"), "");
  }
}

// The upper-case row shows that the duplicate comparison respects case: the same digits in
// capitals are kept, although IsUserId would reject them.
INSTANTIATE_TEST_SUITE_P(
    Ids, UserServiceStoredIdTest,
    testing::Values(StoredIdCase{"KnownDuplicate", kDuplicate, true},
                    StoredIdCase{"KnownDuplicateInUpperCase", "521214D453FE36D20AC094DEC9916BBD", false},
                    StoredIdCase{"Ordinary", "0123456789abcdef0123456789abcdef", false}),
    [](const testing::TestParamInfo<StoredIdCase>& info) { return std::string(info.param.name); });

TEST_F(UserServiceTest, AStoredEmptyIdIsReplacedWithTheFlagWrittenFalse) {
  prefs.values[kKey] = "";
  LogCapture log;
  UserService service;
  Start(service);
  EXPECT_FALSE(service.IsFirstInstall());
  EXPECT_TRUE(IsUserId(service.GetUserId()));
  EXPECT_NE(InfoLineWith(log, "User cannot be found in data storage (firstInstall:False)"), "");
}

TEST_F(UserServiceTest, AnIdAskedBeforeStartIsKeptInMemoryAndGivesWayToTheStoredOne) {
  UserService withoutStore;
  const std::string inMemory = withoutStore.GetUserId();
  EXPECT_TRUE(IsUserId(inMemory));
  EXPECT_EQ(withoutStore.GetUserId(), inMemory);
  withoutStore.Start();  // no store injected: nothing happens
  EXPECT_FALSE(withoutStore.IsFirstInstall());
  EXPECT_EQ(withoutStore.GetUserId(), inMemory);

  prefs.values[kKey] = "0123456789abcdef0123456789abcdef";
  // Asking first gives this service an id in memory, so the check after the start proves that the
  // stored id replaces it.
  UserService service;
  (void)service.GetUserId();
  Start(service);
  EXPECT_EQ(service.GetUserId(), "0123456789abcdef0123456789abcdef");
}

TEST_F(UserServiceTest, TheDuplicateCheckIsExact) {
  EXPECT_TRUE(UserService::IsUserIdInKnownDuplicateUserIdsMap(kDuplicate));
  EXPECT_FALSE(UserService::IsUserIdInKnownDuplicateUserIdsMap(""));
  EXPECT_FALSE(UserService::IsUserIdInKnownDuplicateUserIdsMap(std::string(kDuplicate) + " "));
}

}  // namespace
}  // namespace ashvale
