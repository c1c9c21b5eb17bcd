/*
 * Checks the settings of the remote storage client: picking a cluster by name out of a JSON list,
 * writing the settings as JSON and reading them back, and the tables of random test fields. The
 * cluster tests build an NkCluster from a name and a list, then compare its members or the error
 * raised. The settings test compares whole texts, which pins member names, order and nulls. The
 * field tables are static state shared by the process, so their fixture clears them after each
 * test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "save/remote/NkConf.h"
#include "save/remote/NkJson.h"
#include "save/remote/NkMd5.h"
#include "save/remote/NkRandData.h"

namespace {

using ashvale::NkCluster;
using ashvale::NkConf;
using ashvale::NkJsonError;
using ashvale::NkRandData;

TEST(NkClusterList, TheLastEntryOfTheNameWinsInEitherQuoting) {
  struct Case {
    const char* name;
    const char* list;
    const char* url;
    const char* key;
    bool secure;
    int port;
  };
  // The first list has "live" twice, k1 on port 443 and then k2 on 7443, and each expected value
  // comes from the second entry. In the single-quoted list \' stands for an apostrophe and a bare
  // double quote is plain text. The mixed-quotes entry has no https member, so Secure is expected
  // to stay false.
  const std::vector<Case> cases = {
      {"two of one name: the second",
       R"([{"name":"live","url":"a.example","server_key":"k1","https":true,"port":443},
           {"name":"test","url":"t.example","server_key":"kt","https":false,"port":7350},
           {"name":"live","url":"b.example","server_key":"k2","https":false,"port":7443}])",
       "b.example", "k2", false, 7443},
      {"single quotes", R"([{'name':'live','url':'c.example','server_key':'it\'s "k"','https':true,'port':443}])",
       "c.example", "it's \"k\"", true, 443},
      {"mixed quotes and a double-quoted apostrophe",
       R"([{'name':"live","url":'d.example',"server_key":"o'k",'port':1}])", "d.example", "o'k", false, 1},
      {"no match: empty, false and 0", R"([{'name':'test','url':'t.example','server_key':'kt','https':true,'port':1}])",
       "", "", false, 0},
      {"case matters", R"([{"name":"Live","url":"e.example","server_key":"k","https":true,"port":1}])", "", "", false,
       0},
      {"an empty list", "[]", "", "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NkCluster cluster("live", c.list);
    EXPECT_EQ(cluster.Url, c.url);
    EXPECT_EQ(cluster.Key, c.key);
    EXPECT_EQ(cluster.Secure, c.secure);
    EXPECT_EQ(cluster.Port, c.port);
  }
}

TEST(NkClusterList, AListThatIsNotOneRaisesAnErrorThatNamesNoSecret) {
  // The lists go wrong in different ways: empty text, a root or an entry of the wrong type, a port
  // given as a string, https given as 1, and broken syntax. Types are not converted, so '443' is
  // refused where 443 would be read.
  const std::vector<std::string> lists = {
      "",
      "{}",
      "[1]",
      R"([{'name':'live','port':'443'}])",
      R"([{'name':'live','https':1}])",
      R"([{'name':'live','server_key':'top-secret-key' 'port':1}])",
      R"([{'name':'live','server_key':'top-secret-key)",
      R"([{"name":"live","server_key":top-secret-key}])",
  };
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    // The message itself is inspected, so a try block is used instead of EXPECT_THROW. The last
    // three lists break right next to their key, where a parser message that quotes its input
    // would contain "secret".
    try {
      NkCluster cluster("live", list);
      ADD_FAILURE() << "read";
    } catch (const NkJsonError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr("the cluster list"));
      EXPECT_THAT(error.what(), testing::Not(testing::HasSubstr("secret")));
    }
  }
}

TEST(NkConfJson, TenMembersOutAndBackWithoutTheLogSettings) {
  NkConf conf;
  conf.ServerName = "game.example.org";
  conf.ServerPort = 7350;
  conf.ServerKey = "k";
  conf.IsHttps = true;
  conf.ApiVersion = "4.7.33";
  conf.AppId = "com.ashvale.game";
  conf.AppVersion = "1.2.0";
  conf.Platform = "Linux";
  conf.NimbrelUserId = "suid";
  conf.LogCb = [](const std::string&) {};
  conf.LogLevel = ashvale::NkLogLevel::Info;

  // DeviceId was left unset and is written as null, not skipped, so the text holds the same ten
  // members whatever is set.
  const std::string text = NkConf::ToJson(conf);
  EXPECT_EQ(text, R"({"ServerName":"game.example.org","ServerPort":7350,"ServerKey":"k","IsHttps":true,)"
                  R"("ApiVersion":"4.7.33","AppId":"com.ashvale.game","AppVersion":"1.2.0","Platform":"Linux",)"
                  R"("NimbrelUserId":"suid","DeviceId":null})");
  // The callback and the log level are not part of the text, so the settings read back have their
  // defaults: no callback and level None.
  const NkConf back = NkConf::FromJson(text);
  EXPECT_EQ(NkConf::ToJson(back), text);
  EXPECT_FALSE(back.DeviceId);
  EXPECT_FALSE(back.LogCb);
  EXPECT_EQ(back.LogLevel, ashvale::NkLogLevel::None);

  // A copy keeps all twelve, the callback included.
  const NkConf copy(conf);
  EXPECT_TRUE(copy.LogCb);
  EXPECT_EQ(copy.LogLevel, ashvale::NkLogLevel::Info);

  EXPECT_EQ(NkConf::ToJson(NkConf()),
            R"({"ServerName":null,"ServerPort":0,"ServerKey":null,"IsHttps":false,"ApiVersion":null,"AppId":null,)"
            R"("AppVersion":null,"Platform":null,"NimbrelUserId":null,"DeviceId":null})");
  // The root must be an object, and a port in quotes is an error, not a number to be converted.
  EXPECT_THROW(NkConf::FromJson("[]"), NkJsonError);
  EXPECT_THROW(NkConf::FromJson(R"({"ServerPort":"7350"})"), NkJsonError);
  EXPECT_EQ(ashvale::NkSdkVersion::Version(), "4.7.33");
}

// The tables are the process's: a test leaves them empty, as a process starts with them.
class NkRandDataTables : public ::testing::Test {
 protected:
  // gtest calls this after a failed ASSERT as well, so fields left by an aborted test do not reach
  // the next one.
  void TearDown() override { NkRandData::Clear(); }
};

TEST_F(NkRandDataTables, TestStringsAndFieldsKeepTheirRules) {
  // Known MD5 answers come first, because the hash checks further down compare against NkMd5
  // itself.
  EXPECT_EQ(ashvale::NkMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ashvale::NkMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");

  const std::string text = NkRandData::MakeTestString(2000);
  ASSERT_EQ(text.size(), 2000u);
  for (const char c : text) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    ASSERT_TRUE(allowed) << static_cast<int>(c);
  }

  // The first definition of a field wins: the second call returns false and the category stays
  // "Cat". Data follows the same rule, so "second" is turned away and the hash still belongs to
  // "first".
  EXPECT_TRUE(NkRandData::DefineField("Cat", "own_field"));
  EXPECT_FALSE(NkRandData::DefineField("Other", "own_field"));
  EXPECT_EQ(NkRandData::Category("own_field"), "Cat");
  EXPECT_TRUE(NkRandData::SetField("own_field", "first"));
  EXPECT_FALSE(NkRandData::SetField("own_field", "second"));
  EXPECT_EQ(NkRandData::Data("own_field"), "first");
  EXPECT_EQ(NkRandData::Hash("own_field"), ashvale::NkMd5("first"));

  NkRandData::Populate();
  // The numbered names sit at their own index, checked at 0 and 499, although own_field was
  // defined before them.
  EXPECT_EQ(NkRandData::Keys()[0], "Test_Field_0");
  EXPECT_EQ(NkRandData::Keys()[499], "Test_Field_499");
  EXPECT_EQ(NkRandData::Category("Test_Field_7"), "PersistentField");
  const auto data = NkRandData::Data("Test_Field_7");
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), 2000u);
  EXPECT_EQ(NkRandData::Hash("Test_Field_7"), ashvale::NkMd5(*data));
  NkRandData::ScrambleFieldData(20);
  EXPECT_EQ(NkRandData::Data("Test_Field_7"), data);  // existing fields keep their data
}

}  // namespace
