// The realm's readers of experiment data and stored state take a number only as the 32-bit integer
// it stands for: 2^64 - 1 is not -1, 2^32 + 1 relics are not one, a fraction is no count.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/arcadia/ArcadiaCallToActionSystem.h"
#include "features/arcadia/ArcadiaJsonReader.h"
#include "features/arcadia/ArcadiaShopExperimentData.h"
#include "features/arcadia/ArcaneChestContentData.h"

namespace ashvale {
namespace {

struct NumberCase {
  const char* number;                // as the JSON text has it
  std::optional<std::int32_t> read;  // none: the reader refuses it
};

const NumberCase kNumbers[] = {
    {"7", 7},
    {"7.0", 7},
    {"-2147483648", -2147483647 - 1},
    {"2147483647", 2147483647},
    {"2147483648", std::nullopt},
    {"4294967297", std::nullopt},
    {"18446744073709551615", std::nullopt},
    {"-9223372036854775808", std::nullopt},
    {"1e10", std::nullopt},
    {"2.5", std::nullopt},
};

TEST(ArcadiaNumbersTest, EachReaderTakesOnlyThe32BitIntegerANumberStandsFor) {
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.number);
    const std::string number = c.number;

    std::string error;
    const auto chest = ArcaneChestContentExperimentData::FromJson(
        nlohmann::json::parse(R"({"arcane_chest_contents":[{"common_relic_count":)" + number + "}]}"), &error);
    // A relic count is no less than none as well.
    ASSERT_EQ(chest.has_value(), c.read.has_value() && *c.read >= 0) << "relic count: " << error;
    if (chest) EXPECT_EQ(chest->GetChestContentsAsList()->front()[0], *c.read);

    error.clear();
    const auto shop = ArcadiaShopExperimentData::FromJson(
        nlohmann::json::parse(R"({"items":[{"save_id":"a","cost":)" + number + "}]}"), &error);
    ASSERT_EQ(shop.has_value(), c.read.has_value()) << "cost: " << error;
    if (shop) {
      ASSERT_TRUE(shop->Items && shop->Items->size() == 1u && shop->Items->front());
      EXPECT_EQ(shop->Items->front()->Cost, *c.read);
    } else {
      EXPECT_NE(error.find("\"cost\""), std::string::npos) << error;
    }

    bool failed = false;
    const auto state = ArcadiaCallToActionState::FromJson(R"({"notificationCount":)" + number + "}", failed);
    EXPECT_EQ(failed, !c.read.has_value()) << "notification count";
    if (c.read) {
      ASSERT_TRUE(state.has_value());
      EXPECT_EQ(state->notificationCount, *c.read);
    }

    error.clear();
    ArcadiaJsonReader reader{&error};
    std::int32_t out = 42;
    reader.Int(nlohmann::json::parse(R"({"amount":)" + number + "}"), "amount", out);
    EXPECT_EQ(reader.failed, !c.read.has_value()) << "reward override";
    EXPECT_EQ(out, c.read.value_or(42)) << "a refused number leaves the value as it was";
    if (!c.read) EXPECT_NE(error.find("\"amount\""), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ashvale
