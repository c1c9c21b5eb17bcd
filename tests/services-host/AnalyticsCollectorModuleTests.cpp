// The loopback analytics collector as the event SDK reaches it: what it records of each event body
// (its label and shape, never its values) and which bodies it refuses.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "AnalyticsCollectorModule.h"
#include "JsonBody.h"
#include "RequestRecord.h"

namespace {

using loopback::AnalyticsCollectorModule;

// Gives each test a collector already listening, and stops it afterwards. An assertion that fails
// in SetUp keeps the test body from running.
class AnalyticsCollector : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, which Post then asks the collector for.
  void SetUp() override { ASSERT_TRUE(collector.Start("127.0.0.1", 0)); }
  void TearDown() override { collector.Stop(); }

  // The status of a POST of the body to the path; 0 when there was no answer.
  int Post(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", collector.Port());
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    const httplib::Result result = client.Post(path.c_str(), body, "application/json");
    return result ? result->status : 0;
  }

  AnalyticsCollectorModule collector;
};

// An event whose payload nests `depth` arrays deep below the event object and the payload.
std::string NestedEvent(std::size_t depth) {
  // A depth of 2 gives "x":[[]], which is four levels in all with the two objects around it.
  return R"({"t":1,"e":"c","d":{"ev":"deep"},"p":{"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
}

TEST_F(AnalyticsCollector, RecordsEachBodysLabelAndShapeAndRefusesOneNestedPastTheCap) {
  struct Case {
    const char* name;
    const char* path;
    std::string body;
    int status;
    std::string label;
    std::string payload;
  };
  // The event object and its payload take up two levels, so this many arrays reach the cap
  // exactly; one more array, as in a later case, is one level too deep.
  constexpr std::size_t kWithin = loopback::kMaxJsonNesting - 2;
  // In a shape a string becomes "", a number 0 and a null stays null, while objects and arrays
  // keep their structure. JSON text inside a string, as in "user", is just a string. The label
  // joins "e" and "d.ev" with a colon, or is "e" alone when there is no "ev". Unreadable bodies
  // are still answered 200; nesting past the cap is what earns a 400.
  const std::vector<Case> cases = {
      {"an event keeps its keys, their order and its nulls, none of its values",
       "/",
       R"({"t":1767225600,"u":"user-7","a":"ashvale","e":"c","s":{"i":"3","st":"12"},)"
       R"("d":{"ev":"harvest_info","app_version":"2.1.0"},"p":{"user":"{\"a\":2}","level":null,"gems":"5",)"
       R"("active_season":null,"o":"1","t":"1767225600"}})",
       200,
       "c:harvest_info",
       R"(shape={"t":0,"u":"","a":"","e":"","s":{"i":"","st":""},"d":{"ev":"","app_version":""},)"
       R"("p":{"user":"","level":null,"gems":"","active_season":null,"o":"","t":""}})"},
      {"null fields of the record stay null",
       "/",
       R"({"t":0,"u":null,"a":null,"e":"i","s":null,"d":{"os":"x"},"p":null})",
       200,
       "i",
       R"(shape={"t":0,"u":null,"a":null,"e":"","s":null,"d":{"os":""},"p":null})"},
      {"an id mapping keeps its field names, sorted",
       "/id-mapping",
       R"({"t":1,"e":"c","d":{"ev":"id_mapping"},"p":{"idfa":"","afid":"1767225600000-52"}})",
       200,
       "c:id_mapping",
       "fields=afid,idfa"},
      {"no JSON", "/", "{not json", 200, "unreadable", ""},
      {"no body", "/", "", 200, "unreadable", ""},
      {"nested within the cap", "/", NestedEvent(kWithin), 200, "c:deep",
       R"(shape={"t":0,"e":"","d":{"ev":""},"p":{"x":)" + std::string(kWithin, '[') + std::string(kWithin, ']') + "}}"},
      {"nested past the cap", "/", NestedEvent(loopback::kMaxJsonNesting - 1), 400, "unreadable", ""},
      {"nested far past the cap", "/", NestedEvent(100'000), 400, "unreadable", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The collector is shared by all cases, so the record is emptied to leave just this case's
    // entry.
    collector.Record().Clear();
    EXPECT_EQ(Post(c.path, c.body), c.status);
    const std::vector<loopback::RecordedRequest> entries = collector.Record().Entries();
    // A refused body leaves an entry too, with its 400 and an empty payload.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rpcId, c.label);
    EXPECT_EQ(entries[0].status, c.status);
    EXPECT_EQ(entries[0].rpcPayload, c.payload);
    // The printed line is searched besides the fields, since a value could reach it through
    // another part of the entry.
    const std::string line = loopback::RequestRecord::Line(entries[0]);
    for (const char* value : {"user-7", "ashvale", "2.1.0", "1767225600000-52", "1767225600"})
      EXPECT_EQ(line.find(value), std::string::npos) << line;
  }
}

}  // namespace
