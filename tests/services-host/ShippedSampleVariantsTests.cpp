// The services' sample files that scripts/run can serve in place of the shipped ones (--ab-test,
// --crm) differ from them only where they say: a variant of the A/B test is the shipped test with its
// own variant key and the named switches, the CRM file with a gift keeps the shipped codes. A change
// to the shipped file that the variant was not given fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ABTestModule.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kConfig = fs::path(ASHVALE_CONTENT_DIR) / "config";

Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return Json::parse(in, nullptr, false);
}

struct Switch {
  const char* pointer;  // into the variant data
  Json value;
};

struct Variant {
  const char* file;  // of content/config/abtest
  std::vector<Switch> switches;
};

TEST(ShippedSampleVariants, EachABTestVariantIsTheShippedTestWithItsOwnKeyAndOnlyItsSwitchesTurned) {
  std::string problem;
  const auto shipped = loopback::ABTestModule::ReadOffer(kConfig / "abtest" / "shop-v2.json", problem);
  ASSERT_TRUE(shipped) << problem;
  const Json shippedData = Json::parse(shipped->variantData);

  const Variant variants[] = {
      {"camp-event-portal.json", {{"/av_basic_camp/EventPortalUXRevampEnabled_AVRG14326", true}}},
      {"camp-progress-options.json", {{"/av_basic_camp/ProgressOptionsEnabled_AVRG13115", true}}},
      {"shop-classic.json", {{"/av_shop_v2/Active", false}, {"/av_shop_v2/VariantName", ""}}},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.file);
    const auto offer = loopback::ABTestModule::ReadOffer(kConfig / "abtest" / variant.file, problem);
    ASSERT_TRUE(offer) << problem;
    EXPECT_EQ(offer->testKey, shipped->testKey) << "a variant of the same test";
    EXPECT_EQ(offer->testSlug, shipped->testSlug);
    EXPECT_NE(offer->variantKey, shipped->variantKey) << "analytics tell the variant apart";
    Json expected = shippedData;
    for (const Switch& turned : variant.switches) {
      const Json::json_pointer at(turned.pointer);
      EXPECT_NE(shippedData.value(at, Json()), turned.value) << turned.pointer << " is turned in the variant only";
      expected[at] = turned.value;
    }
    const Json data = Json::parse(offer->variantData);
    EXPECT_EQ(data, expected) << "differences: " << Json::diff(expected, data).dump();
  }
}

TEST(ShippedSampleVariants, TheCRMFileWithAGiftKeepsTheShippedCodesAndHoldsAGiftOfObjects) {
  const Json shipped = ReadJson(kConfig / "crm.json");
  const Json gift = ReadJson(kConfig / "crm-gift.json");
  ASSERT_TRUE(shipped.is_object());
  ASSERT_TRUE(gift.is_object());
  EXPECT_EQ(gift.value("codes", Json()), shipped.value("codes", Json()));
  const Json gifts = gift.value("gifts", Json::array());
  ASSERT_FALSE(gifts.empty());
  for (const Json& each : gifts) {
    EXPECT_FALSE(each.value("id", "").empty()) << each.dump();
    const Json payloads = each.value("payloads", Json::array());
    ASSERT_FALSE(payloads.empty()) << each.dump();
    for (const Json& payload : payloads) {
      EXPECT_FALSE(payload.value("id", "").empty()) << each.dump();
      EXPECT_GT(payload.value("amount", 0), 0) << each.dump();
    }
  }
}

}  // namespace
