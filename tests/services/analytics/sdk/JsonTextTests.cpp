#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/JsonText.h"

namespace {

using namespace ashvale;

// Texts the writer must write byte for byte as the JSON library does.
const std::vector<std::string>& ValidTexts() {
  static const std::vector<std::string> texts = {
      "",
      "plain",
      "quote \" and backslash \\ and slash /",
      "\b\f\n\r\t",
      std::string("\x00\x01\x1f\x7f", 4),
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x89",  // two, three and four bytes
      "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",              // the last code points of a plane and of Unicode
      "{\"nested\":\"json\"}",
  };
  return texts;
}

TEST(JsonText, StringsAreWrittenAsTheJsonLibraryDumpsThem) {
  for (const std::string& text : ValidTexts()) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_TRUE(json_text::IsValidUtf8(text));
    std::string written = "kept";
    json_text::AppendString(written, text);
    EXPECT_EQ(written, "kept" + nlohmann::json(text).dump());
  }
}

TEST(JsonText, EveryByteSequenceTheLibraryRefusesIsInvalid) {
  const std::vector<std::string> texts = {
      "\x80",              // a continuation byte alone
      "\xC0\xAF",          // overlong
      "\xC3",              // cut short
      "\xE0\x80\xAF",      // overlong
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // no lead byte
      "ok\xE2\x82",        // cut short at the end
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_FALSE(json_text::IsValidUtf8(text));
    EXPECT_THROW((void)nlohmann::json(text).dump(), nlohmann::json::type_error);
  }
}

TEST(JsonText, IntegersAndNulls) {
  std::string written;
  json_text::AppendInteger(written, -9223372036854775807 - 1);
  written += ',';
  json_text::AppendInteger(written, 0);
  written += ',';
  json_text::AppendStringOrNull(written, std::nullopt);
  written += ',';
  json_text::AppendStringOrNull(written, std::string("x"));
  EXPECT_EQ(written, R"(-9223372036854775808,0,null,"x")");
}

// The event's form written into a kept buffer is the library's form of the same fields, whatever
// the texts hold; a text the library refuses is refused the same way.
TEST(EventJsonText, AppendedJsonIsTheLibrarysFormAndRefusesWhatItRefuses) {
  const auto library = [](const Event& event) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    const auto text = [](const std::optional<std::string>& value) {
      return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
    };
    const auto map = [&text](const std::optional<EventMap>& value) {
      if (!value) return nlohmann::ordered_json(nullptr);
      nlohmann::ordered_json entries = nlohmann::ordered_json::object();
      for (const auto& [key, entry] : value->Entries()) entries[key] = text(entry);
      return entries;
    };
    object["t"] = event.t;
    object["u"] = text(event.u);
    object["a"] = text(event.a);
    object["e"] = text(event.e);
    object["s"] = map(event.s);
    object["d"] = map(event.d);
    object["p"] = map(event.p);
    return object.dump();
  };
  std::string buffer;
  for (const std::string& text : ValidTexts()) {
    SCOPED_TRACE(testing::PrintToString(text));
    Event event;
    event.t = 1767225600;
    event.u = text;
    event.e = "c";
    event.s = EventMap{{"n", "1"}, {text, std::nullopt}};
    event.p = EventMap{{"z", text}, {"a", "2"}};
    buffer.clear();
    event.AppendJson(buffer);
    EXPECT_EQ(buffer, library(event));
    EXPECT_EQ(event.ToJson(), buffer);
  }
  Event refused;
  refused.d = EventMap{{"k", std::string("\xC3")}};
  buffer = "kept";
  EXPECT_THROW(refused.AppendJson(buffer), nlohmann::json::type_error);
  EXPECT_EQ(buffer, "kept");
}

}  // namespace
