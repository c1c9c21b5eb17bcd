/*
 * Feeds JSON values to the boutique parser and checks the three outcomes a caller must tell apart.
 * A readable config gives data with a config inside, an absent or null one gives data without it,
 * and anything else gives no data but an error text. The tests start from one valid record, built
 * afresh on each call, which the refusal test spoils one member at a time. The image address is
 * checked on a config filled in by hand, without parsing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "features/boutique/BoutiqueData.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// The two addresses differ, so a default taken from the wrong one would show.
const BoutiqueEndpoints kEndpoints{"https://cdn.example/boutique", "https://sandbox.example/boutique"};

// Leaves out the server address and the speech keys on purpose of the defaults test, which needs
// them unset.
Json Config() {
  return Json{{"id", "b1"},        {"start", 100},           {"end", 200},
              {"icon_url", "i.png"}, {"promo_url", "p.png"}, {"tags", Json::array({"b_tag"})}};
}

TEST(BoutiqueDataTest, ReadsTheConfigAsAnObjectOrAsJsonText) {
  // The second value is a JSON string whose text is the same object, so both forms must parse to
  // equal fields.
  for (const Json& config : {Config(), Json(Config().dump())}) {
    SCOPED_TRACE(config.dump());
    const auto parsed = BoutiqueExperimentData::Parse(Json{{"config", config}}, kEndpoints);
    // Data and config are asserted in turn because the lines below dereference both.
    ASSERT_TRUE(parsed.data) << parsed.error;
    ASSERT_TRUE(parsed.data->Config);
    const BoutiqueConfig& c = *parsed.data->Config;
    EXPECT_EQ(c.BoutiqueId, "b1");
    EXPECT_EQ(c.StartDateTimestamp, 100);
    EXPECT_EQ(c.EndDateTimestamp, 200);
    EXPECT_EQ(c.Tags, std::vector<std::string>{"b_tag"});
    // Unset members take the defaults: the configured endpoint and the seller lines.
    EXPECT_EQ(c.ProductionServerUrl, kEndpoints.production);
    EXPECT_EQ(c.SpeechKey1, "Dialogs/Boutique_Seller_Message1");
    EXPECT_EQ(c.SpeechKey2, "Dialogs/Boutique_Seller_Message2");
  }
}

TEST(BoutiqueDataTest, NoConfigIsNoBoutique) {
  for (const Json& value : {Json::object(), Json{{"config", nullptr}}}) {
    const auto parsed = BoutiqueExperimentData::Parse(value, kEndpoints);
    ASSERT_TRUE(parsed.data);
    EXPECT_FALSE(parsed.data->Config);
  }
}

TEST(BoutiqueDataTest, RefusesWhatIsNotTheRecord) {
  struct Case {
    const char* name;
    Json value;
    const char* error;
  };
  // Each copy breaks a single member, so the expected error can come only from that one. Here the
  // end of 50 falls before the start of 100.
  Json endBeforeStart = Config();
  endBeforeStart["end"] = 50;
  Json textId = Config();
  textId["start"] = "soon";
  Json tagNumber = Config();
  tagNumber["tags"] = Json::array({1});
  Json badRecord = Config();
  badRecord["catalog"] = Json::array({Json{{"cost_base", "ten"}}});
  const Case cases[] = {
      {"not an object", Json::array(), "not an object"},
      {"config a number", Json{{"config", 5}}, "\"config\" is not an object"},
      {"config text not JSON", Json{{"config", "{oops"}}, "not JSON"},
      {"config text an array", Json{{"config", "[1]"}}, "\"config\" is not an object"},
      {"end before start", Json{{"config", endBeforeStart}}, "\"end\" 50 is before \"start\" 100"},
      {"start not an integer", Json{{"config", textId}}, "\"start\" is not a number"},
      {"tag not a string", Json{{"config", tagNumber}}, "\"tags\""},
      {"bad catalogue record", Json{{"config", badRecord}}, "\"catalog\"[0]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = BoutiqueExperimentData::Parse(c.value, kEndpoints);
    EXPECT_FALSE(parsed.data);
    // Looks for a fragment, so an error may carry more context around the part that names the
    // culprit.
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
  }
}

TEST(BoutiqueDataTest, ImageUrlHasOneSlashBetweenEndpointAndPath) {
  BoutiqueConfig config;
  // With or without its trailing slash, the endpoint must give the same address.
  for (const char* endpoint : {"https://cdn.example/b", "https://cdn.example/b/"}) {
    config.ProductionServerUrl = endpoint;
    EXPECT_EQ(config.ImageUrl("icon.png"), "https://cdn.example/b/icon.png") << endpoint;
  }
  // An empty path gives an empty address, not the bare endpoint.
  EXPECT_EQ(config.ImageUrl(""), "");
}

}  // namespace
}  // namespace ashvale
