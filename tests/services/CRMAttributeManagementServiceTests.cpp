// The player's CRM attributes kept in the preference "crm_attributes".
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "services/CRMAttributeManagementService.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

class Preferences final : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    strings[std::string(key)] = std::string(value);
    // Reflects the latest write alone: a later write without Now would set it back to false.
    flushed = flush == PreferenceFlush::Now;
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = strings.find(std::string(key));
    return it == strings.end() ? std::string(fallback) : it->second;
  }
  std::map<std::string, std::string> strings;
  bool flushed = false;
};

TEST(CRMAttributeManagementServiceTest, AKeySetTwiceIsStoredOnceWithItsLastValueAndReadBackOnCreation) {
  Preferences preferences;
  {
    // The inner scope ends this service before the store is read, so the second service below can
    // get the values from nowhere but the preference.
    CRMAttributeManagementService attributes(&preferences);
    attributes.SetAttribute("tier", "gold");
    attributes.SetAttribute("tier", "platinum");
    attributes.SetAttribute("region", "cn");
  }
  EXPECT_TRUE(preferences.flushed);
  // at() throws if the key was never written. Parsing first makes the comparison one of content,
  // independent of spacing and key order.
  const nlohmann::json stored =
      nlohmann::json::parse(preferences.strings.at(CRMAttributeManagementService::CRM_ATTRIBUTES));
  EXPECT_EQ(stored, (nlohmann::json{{"region", "cn"}, {"tier", "platinum"}}));

  CRMAttributeManagementService reread(&preferences);
  EXPECT_EQ(reread.Attributes(), (std::map<std::string, std::string>{{"region", "cn"}, {"tier", "platinum"}}));
}

TEST(CRMAttributeManagementServiceTest, AnUnreadableStoredValueStartsEmptyAndIsReplacedByTheNextChange) {
  // Three ways to be unusable: no text at all, valid JSON that is an array instead of an object,
  // and text that does not parse.
  for (const char* text : {"", "[1, 2]", "{broken"}) {
    SCOPED_TRACE(text);
    Preferences preferences;
    preferences.strings[CRMAttributeManagementService::CRM_ATTRIBUTES] = text;
    CRMAttributeManagementService attributes(&preferences);
    EXPECT_TRUE(attributes.Attributes().empty());
    attributes.SetAttribute("tier", "gold");
    // Compared as exact text: compact JSON with the new key and nothing left of the old value.
    EXPECT_EQ(preferences.strings[CRMAttributeManagementService::CRM_ATTRIBUTES], R"({"tier":"gold"})");
  }
}

}  // namespace
}  // namespace ashvale
