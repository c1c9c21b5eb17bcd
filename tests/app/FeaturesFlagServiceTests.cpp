/*
 * Checks how a flag's name is built and how the flags service carries the flags record between
 * loading and saving. The service is a process-wide instance, so the record test begins and ends
 * with no record loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/AFeatureFlagKey.h"
#include "app/FeaturesFlagService.h"

namespace ashvale {

// The flags record as the save layer defines it, reduced to what these tests touch.
class SaveData_FeatureFlags {
 public:
  void SetFeatureFlag(const AFeatureFlagKey& key, bool value) { m_featureFlags[key.ToString()] = value; }
  // On a missing key the output argument keeps its old value, so callers must look at the result
  // first.
  bool TryGetFlagValue(const AFeatureFlagKey& key, bool& value) const {
    const auto it = m_featureFlags.find(key.ToString());
    if (it == m_featureFlags.end()) return false;
    value = it->second;
    return true;
  }

 private:
  std::map<std::string, bool> m_featureFlags;
};

namespace {

// Has just the field that OnLoad reads and OnSave fills.
struct PlayerData {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

TEST(FeatureFlagKeyTest, TheFlagNameIsThePrefixAnUnderscoreAndTheKey) {
  EXPECT_EQ(EventTypeFeatureFlagKey("QuickEvent").ToString(), "EVENT_TYPE_QuickEvent");
  EXPECT_EQ(EventTypeFeatureFlagKey("").ToString(), "EVENT_TYPE_");
  // Binding to a const reference keeps the temporary key alive to the end of the test.
  const AFeatureFlagKey& key = EventTypeFeatureFlagKey("Royal");
  EXPECT_EQ(key.KeyPrefix(), "EVENT_TYPE");
  EXPECT_EQ(key.Key(), "Royal");
}

TEST(FeaturesFlagServiceTest, HoldsTheLoadedRecordItselfAndPutsItBackOnSave) {
  FeaturesFlagService& service = FeaturesFlagService::Instance();
  EXPECT_EQ(&service, &FeaturesFlagService::Instance());
  EXPECT_EQ(service.FeaturesUnlocked(), nullptr) << "no record before the player data is loaded";

  PlayerData loaded{std::make_shared<SaveData_FeatureFlags>()};
  service.OnLoad(loaded);
  ASSERT_EQ(service.FeaturesUnlocked(), loaded.FeaturesUnlocked);

  const EventTypeFeatureFlagKey key("QuickEvent");
  service.FeaturesUnlocked()->SetFeatureFlag(key, true);
  PlayerData saved;
  service.OnSave(saved);
  // Compares pointers: the same record comes back, not an equal copy.
  ASSERT_EQ(saved.FeaturesUnlocked, loaded.FeaturesUnlocked);
  bool value = false;
  EXPECT_TRUE(saved.FeaturesUnlocked->TryGetFlagValue(key, value));
  EXPECT_TRUE(value);
  EXPECT_FALSE(saved.FeaturesUnlocked->TryGetFlagValue(EventTypeFeatureFlagKey("Royal"), value));

  // Data without a record clears the shared instance, so a repeat in the same process starts from
  // null again.
  service.OnLoad(PlayerData{});
  EXPECT_EQ(service.FeaturesUnlocked(), nullptr);
}

}  // namespace
}  // namespace ashvale
