#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "SqliteTestFixture.h"
#include "save/sqlite/Helper.h"
#include "save/sqlite/SqliteQuery.h"
#include "save/sqlite/SqliteQueryBuilder.h"

namespace ashvale {
namespace {

using namespace std::string_literals;

// The text with every run of white space as one blank, trimmed: the one-line form of a builder text.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank) {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

TEST(SqliteQueryTest, GoldenTexts) {
  const struct {
    const char* name;
    std::function<void(SqliteQuery&)> setUp;
    const char* text;
  } cases[] = {
      {"plain", [](SqliteQuery&) {}, "SELECT * FROM storage;"},
      {"literal condition", [](SqliteQuery& q) { q.condition = "file = " + Helper::ApplyLiteral("x"); },
       "SELECT * FROM storage WHERE file = 'x';"},
      {"empty condition", [](SqliteQuery& q) { q.condition = ""; }, "SELECT * FROM storage;"},
      {"order descending",
       [](SqliteQuery& q) {
         q.orderByFieldName = "file";
         q.orderType = SqliteOrderType::Descending;
       },
       "SELECT * FROM storage ORDER BY file DESC;"},
      {"zero limit, no order", [](SqliteQuery& q) { q.limit = 0; }, "SELECT * FROM storage;"},
      {"everything",
       [](SqliteQuery& q) {
         q.WhereEquals(SqliteField("file", SqliteFieldType::String, "x"s));
         q.orderByFieldName = "data";
         q.limit = 3;
       },
       "SELECT * FROM storage WHERE file = @file ORDER BY data ASC LIMIT 3;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SqliteQuery query("storage");
    c.setUp(query);
    EXPECT_EQ(query.GetCommandText(), c.text);
  }
  SqliteQuery odd("storage");
  odd.orderType = static_cast<SqliteOrderType>(7);
  EXPECT_EQ(odd.sqliteOrderType(), "UNDEFINED");
}

TEST(SqliteQueryBuilderTest, GoldenTexts) {
  const struct {
    const char* name;
    std::function<void(SqliteQueryBuilder&)> build;
    std::string text;
  } cases[] = {
      {"one where", [](SqliteQueryBuilder& b) { b.Select("KeyValuePair").Where({"key = 'a'"}); },
       "SELECT * \nFROM KeyValuePair\nWHERE \n\tkey = 'a' \n\n"},
      {"two wheres",
       [](SqliteQueryBuilder& b) {
         b.Select("t").Where({"a = 1", "b = 2"});
       },
       "SELECT * \nFROM t\nWHERE \n\ta = 1\n\tAND b = 2 \n\n"},
      {"having loses its leading OR", [](SqliteQueryBuilder& b) { b.Select("t").Having({"OR x > 1"}); },
       "SELECT * \nFROM t\nHAVING \n\tx > 1 \n\n"},
      {"fields, alias, join, group, having, order, limit",
       [](SqliteQueryBuilder& b) {
         b.Fields({"u.id", "COUNT(s.id) AS plays"})
             .Select("user", "u")
             .LeftJoin("stats", "s", "s.user_id = u.id")
             .GroupBy("u", "id")
             .Having({"plays > 1"})
             .OrderBy("plays", OrderType::DESC)
             .Limit(5, 10);
       },
       "SELECT u.id, COUNT(s.id) AS plays\nFROM user u\nLEFT JOIN stats s ON (s.user_id = u.id) \nGROUP BY \n\tu.id\n "
       "\nHAVING \n\tplays > 1 \nORDER BY \n\tplays DESC \nLIMIT 5 OFFSET 10\n\n"},
      {"limit without skip", [](SqliteQueryBuilder& b) { b.Select("user").Fields({"id"}).Limit(5, 0); },
       "SELECT id\nFROM user\nLIMIT 5\n\n"},
      {"union", [](SqliteQueryBuilder& b) { b.Select("a").Union().Select("b"); },
       "SELECT * \nFROM a\nUNION\nSELECT * \nFROM b\n\n\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SqliteQueryBuilder builder;
    c.build(builder);
    EXPECT_EQ(builder.GetCommandText(), c.text);
  }

  // The grouped demonstration query, read on one line.
  SqliteQueryBuilder grouped;
  grouped.Fields({"user_id", "SUM(play_count) AS play_count"})
      .Select("stats")
      .GroupBy("user_id")
      .Having({"play_count > 9000"})
      .OrderBy("play_count", OrderType::DESC);
  EXPECT_EQ(OneLine(grouped.GetCommandText()),
            "SELECT user_id, SUM(play_count) AS play_count FROM stats GROUP BY user_id HAVING play_count > 9000 ORDER "
            "BY play_count DESC");
}

TEST(SqliteQueryBuilderTest, MisuseAndNamesThatAreNotPlainIdentifiersThrow) {
  SqliteQueryBuilder builder;
  builder.Select("a").Union();
  EXPECT_THROW(
      {
        try {
          builder.UnionAll();
        } catch (const std::logic_error& error) {
          EXPECT_STREQ(error.what(), "Cannot use combined Query second time.");
          throw;
        }
      },
      std::logic_error);
  EXPECT_THROW(builder.ApplySubSelect(FluentSender::SubQuery, "id IN (SELECT id FROM t) "), std::logic_error);

  const std::vector<std::function<void(SqliteQueryBuilder&)>> bad = {
      [](SqliteQueryBuilder& b) { b.Select("t; DROP TABLE storage"); },
      [](SqliteQueryBuilder& b) { b.Select("t", "x y"); },
      [](SqliteQueryBuilder& b) { b.OrderBy("a' --", OrderType::ASC); },
      [](SqliteQueryBuilder& b) { b.GroupBy("u.", "id"); },
      [](SqliteQueryBuilder& b) { b.InnerJoin("s)", "", "1"); },
      [](SqliteQueryBuilder& b) { b.Bind(SqliteField("a b", SqliteFieldType::Int, 1)); },
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    SqliteQueryBuilder b;
    EXPECT_THROW(bad[i](b), std::invalid_argument);
  }
  SqliteQuery query("storage; --");
  EXPECT_THROW((void)query.GetCommandText(), std::invalid_argument);
  EXPECT_THROW(SqliteQuery("storage").WhereEquals(SqliteField("file = 'a' OR 1", SqliteFieldType::String)),
               std::invalid_argument);
}

// A decimal comma for every stream-based number format of the process.
struct CommaDecimal : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST(SqliteHelperTest, LiteralsAndAliases) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  using std::chrono::sys_days;
  const UtcDateTime date = sys_days{std::chrono::year{2020} / 1 / 2} + std::chrono::hours{3} + std::chrono::minutes{4} +
                           std::chrono::seconds{5} + std::chrono::milliseconds{678};
  const struct {
    std::string literal;
    const char* expected;
  } cases[] = {
      {Helper::ApplyLiteral("O'Brien"), "'O''Brien'"},
      {Helper::ApplyLiteral("'; DROP TABLE storage; --"s), "'''; DROP TABLE storage; --'"},
      {Helper::ApplyLiteral(""), "''"},
      {Helper::ApplyLiteral(true), "1"},
      {Helper::ApplyLiteral(false), "0"},
      {Helper::ApplyLiteral(date), "'2020-01-02 03:04:05'"},
      {Helper::ApplyLiteral(LocalDateTime(date.time_since_epoch())), "'2020-01-02 03:04:05'"},
      {Helper::ApplyLiteral(std::int32_t{-42}), "-42"},
      {Helper::ApplyLiteral(0.1f), "0.1"},
      {Helper::ApplyLiteral(1234.5), "1234.5"},
      {Helper::ApplyLiteral(SqliteValue()), "NULL"},
      {Helper::ApplyLiteral(SqliteValue(std::int64_t{1} << 40)), "1099511627776"},
      {Helper::ApplyLiteral(SqliteValue("it's"s)), "'it''s'"},
      {Helper::ApplyAsAlias("COUNT(*)", "n"), "COUNT(*) AS n"},
      {Helper::ApplyAsAlias("x", ""), "x"},
      {Helper::ApplyFieldAlias("id", "u"), "u.id"},
      {Helper::ApplyTableAlias("user", "u"), "user u"},
      {Helper::LeftLogicalOprTrim("  AND a = 1\n\tAND b = 2 "), "a = 1\n\tAND b = 2"},
      {Helper::LeftLogicalOprTrim("OR x\nAND y"), "x\ny"},
      {Helper::LeftLogicalOprTrim("and x"), "and x"},
      {Helper::LeftLogicalOprTrim("ANDROID = 1"), "ANDROID = 1"},
  };
  std::locale::global(previous);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(c.literal, c.expected);
  }
  EXPECT_EQ(Helper::ApplyLiteralList(std::vector<std::int32_t>{1, 2}), (std::vector<std::string>{"1", "2"}));

  EXPECT_THROW((void)Helper::ApplyLiteral(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
  EXPECT_THROW((void)Helper::ApplyLiteral(-std::numeric_limits<float>::infinity()), std::invalid_argument);
  EXPECT_THROW((void)Helper::ApplyLiteral("a\0b"s), std::invalid_argument);
}

class SqliteBuilderQueryTest : public SqliteTestFixture {};

TEST_F(SqliteBuilderQueryTest, BuiltTextsRunWithTheirBoundValues) {
  SqliteDatabase& database = OpenStorage();
  ASSERT_EQ(database.ReplaceRowsInTable("storage", {Row("a'1", "x"s), Row("b", "y"s), Row("c", "z"s)}), 3);

  SqliteQueryBuilder builder;
  builder.Fields({"file"}).Select("storage", "s").Where({"s.file <> @skip", "s.file <> @other"});
  builder.Bind(SqliteField("skip", SqliteFieldType::String, "b"s));
  builder.Bind(SqliteField("other", SqliteFieldType::String, "a'1"s));
  builder.Union().Select("storage").Fields({"file"}).Where({"file = " + Helper::ApplyLiteral("a'1")});
  const auto result = database.Query(builder);
  ASSERT_TRUE(result);
  std::vector<std::string> files;
  for (const auto& row : result->rows) files.push_back(std::get<std::string>(*row.GetByName("file")));
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a'1", "c"}));
}

}  // namespace
}  // namespace ashvale
