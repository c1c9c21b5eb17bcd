/*
 * Builds SQL through chained fluent calls and compares the resulting command text with expected
 * strings, mostly byte for byte. A call such as Where() or Fields() opens a child scope; its End()
 * hands the collected text to the parent and returns that parent, so each nested scope needs its
 * own End() before the text is read. The condition tests cover comparisons, groups, joins and the
 * texts scopes report; the select tests cover column lists, ordering, sub-queries and combined
 * queries. Other cases check that malformed names, repeated setters and misplaced bound values
 * throw. The last fixture fills a small database and runs built queries, so the meaning of the SQL
 * is checked as well as its spelling.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SqliteTestFixture.h"
#include "save/sqlite/SqliteFluent.h"
#include "save/sqlite/SqliteQuery.h"
#include "save/sqlite/SqliteSafeText.h"

namespace ashvale {
namespace {

using namespace std::string_literals;

// The one-line form of a builder text: runs of white space as one blank, none just inside
// parentheses, trimmed.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank) {
      // Skips a blank at the start, after another blank or just after an opening parenthesis.
      // Quotes get no special treatment, so blanks inside a quoted value shrink too; compare the
      // raw text when a value holds runs of white space.
      if (!line.empty() && line.back() != ' ' && line.back() != '(') line += ' ';
    } else {
      // One pop is enough, because the branch above never lets two blanks stand in a row. For
      // example "(SELECT id\nFROM user\n\n)" becomes "(SELECT id FROM user)".
      if (c == ')' && !line.empty() && line.back() == ' ') line.pop_back();
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// Frames a condition exactly as the builder prints it for table t, including the blank after the
// star and the blank and two newlines at the end. A change to the builder's layout therefore fails
// every case that compares with this text.
std::string WhereText(const std::string& condition) {
  return "SELECT * \nFROM t\nWHERE \n\t" + condition + " \n\n";
}

using Builder = SqliteQueryBuilder;
using Where = ConditionalExprScope<SqliteQueryBuilder>;

// The negation and or-equal flags combine whatever their order: with both set, GreaterThan(65)
// starts as >=, is negated and prints "age < 65". Two string arguments to a comparison name an
// alias and a column, so they print unquoted, while a single string is a value and prints in
// quotes.
TEST(SqliteFluentConditionTest, GoldenWhereTexts) {
  // Midnight of 4 March 2021 plus five hours, which the date case expects as '2021-03-04
  // 05:00:00'. The lambda copies it, so the stored function doesn't depend on this variable.
  const UtcDateTime day = std::chrono::sys_days{std::chrono::year{2021} / 3 / 4} + std::chrono::hours{5};
  const struct {
    const char* name;
    // Receives the open outer scope and must leave it open, since the loop closes it. Groups and
    // sub-queries opened inside a case have to be closed there, or their text would not reach the
    // outer scope.
    std::function<void(Where&)> calls;
    std::string condition;
  } cases[] = {
      {"equals text", [](Where& w) { w.Expr("key").Equals("k1"); }, "key = 'k1'"},
      {"aliased, not greater", [](Where& w) { w.Expr("u", "age").Not().GreaterThan(18); }, "u.age <= 18"},
      {"not, or-equal, lower", [](Where& w) { w.Expr("age").Not().EqualsOr().LowerThan(65); }, "age > 65"},
      {"or-equal, not, greater", [](Where& w) { w.Expr("age").EqualsOr().Not().GreaterThan(65); }, "age < 65"},
      {"or-equal greater", [](Where& w) { w.Expr("age").EqualsOr().GreaterThan(1.5); }, "age >= 1.5"},
      {"or-equal lower", [](Where& w) { w.Expr("age").EqualsOr().LowerThan(2.5f); }, "age <= 2.5"},
      {"not lower", [](Where& w) { w.Expr("age").Not().LowerThan(3); }, "age >= 3"},
      {"not null", [](Where& w) { w.Expr("name").Not().EqualsToNull(); }, "name IS NOT NULL"},
      {"null", [](Where& w) { w.Expr("name").EqualsToNull(); }, "name IS NULL"},
      {"in integers",
       [](Where& w) {
         w.Expr("id").In({1, 2, 3});
       },
       "id IN (1, 2, 3)"},
      {"in texts",
       [](Where& w) {
         // The quote inside the second value is doubled, so b'c prints as 'b''c' and remains one
         // literal.
         w.Expr("k").In({"a", "b'c"});
       },
       "k IN ('a', 'b''c')"},
      {"in nothing", [](Where& w) { w.Expr("id").In(std::vector<std::int32_t>{}); }, "id IN ()"},
      {"between", [](Where& w) { w.Expr("score").Between(10, 20); }, "score BETWEEN 10 AND 20"},
      {"field equals field", [](Where& w) { w.Expr("r", "user_id").Equals("u", "id"); }, "r.user_id = u.id"},
      {"not field greater field", [](Where& w) { w.Expr("a").Not().GreaterThan("u", "b"); }, "a <= u.b"},
      {"two expressions", [](Where& w) { w.Expr("a").Equals(1).Expr("b").Equals(true); }, "a = 1 AND b = 1"},
      {"or group", [](Where& w) { w.Expr("a").Equals(1).Or().Expr("b").Equals(2).Expr("c").Equals(3).End(); },
       "a = 1 OR b = 2 OR c = 3"},
      {"nested group", [](Where& w) { w.Expr("a").Equals(1).Batch().Expr("b").Equals(2).Or({"c = 3"}).End(); },
       "a = 1 AND (b = 2 OR c = 3)"},
      {"and texts",
       [](Where& w) {
         w.And({"x = 1", "y = 2"});
       },
       "x = 1 AND y = 2"},
      {"or texts after an expression",
       [](Where& w) {
         // Or() with texts adds them at the current level and returns the scope, so it needs no
         // End(), unlike Or() without arguments, which opens a group.
         w.Expr("a").Equals(1).Or({"b = 2", "c = 3"});
       },
       "a = 1 OR b = 2 OR c = 3"},
      // Negation reaches IN, LIKE, GLOB and BETWEEN; or-equal leaves Equals alone.
      {"not in",
       [](Where& w) {
         w.Expr("id").Not().In({1, 2});
       },
       "id NOT IN (1, 2)"},
      {"not like", [](Where& w) { w.Expr("name").Not().Like("a%"); }, "name NOT LIKE 'a%'"},
      {"like", [](Where& w) { w.Expr("name").Like("a%"); }, "name LIKE 'a%'"},
      {"not glob", [](Where& w) { w.Expr("name").Not().Glob("a*"); }, "name NOT GLOB 'a*'"},
      {"not between", [](Where& w) { w.Expr("score").Not().Between(1.5, 2.5); }, "score NOT BETWEEN 1.5 AND 2.5"},
      {"or-equal equals", [](Where& w) { w.Expr("a").EqualsOr().Equals(2); }, "a = 2"},
      {"not equals", [](Where& w) { w.Expr("a").Not().EqualsOr().Equals("x"); }, "a != 'x'"},
      {"quote in a value", [](Where& w) { w.Expr("name").Equals("O'Brien' OR '1'='1"s); },
       "name = 'O''Brien'' OR ''1''=''1'"},
      {"date", [day](Where& w) { w.Expr("at").LowerThan(day); }, "at < '2021-03-04 05:00:00'"},
      {"not in sub-query", [](Where& w) { w.Expr("user_id").Not().In().Select("user").Fields({"id"}).End(); },
       "user_id NOT IN (SELECT id\nFROM user\n\n)"},
      {"exists", [](Where& w) { w.Exists().Select("user").End(); }, "EXISTS (SELECT * \nFROM user\n\n)"},
      {"in sub-query inside an or group",
       [](Where& w) { w.Expr("a").Equals(1).Or().Expr("b").In().Select("u").Fields({"id"}).End().End(); },
       "a = 1 OR b IN (SELECT id\nFROM u\n\n)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh builder for each case, because scopes opened on the same builder add up with AND.
    Builder builder;
    builder.Select("t");
    auto scope = builder.Where();
    c.calls(scope);
    // End() must come before the text is read, as it delivers the condition to the builder.
    // Comparing addresses proves that it returns the original builder and not a copy, which
    // chaining relies on.
    EXPECT_EQ(&scope.End(), &builder);
    EXPECT_EQ(builder.GetCommandText(), WhereText(c.condition));
  }
}

TEST(SqliteFluentConditionTest, HavingJoinsAndSeveralScopes) {
  Builder having;
  having.Select("t").Having().Count("id").GreaterThan(5).End();
  EXPECT_EQ(having.GetCommandText(), "SELECT * \nFROM t\nHAVING \n\tCOUNT(id) > 5 \n\n");

  // The three End() calls close, in order, the Or() group, the Batch() group and the HAVING scope.
  // Only Batch() prints parentheses; Or() merely joins its content with OR. Not() before
  // LowerThan(10) turns < into >=, also when the left side is an aggregate.
  Builder aggregates;
  aggregates.Select("t")
      .Having()
      .Sum("s", "points")
      .Not()
      .LowerThan(10)
      .Or()
      .Expr("n")
      .Between(1, 2)
      .End()
      .Batch()
      .Max("m")
      .EqualsToNull()
      .Avg("a")
      .In({1})
      .End()
      .End();
  EXPECT_EQ(OneLine(aggregates.GetCommandText()),
            "SELECT * FROM t HAVING SUM(s.points) >= 10 OR n BETWEEN 1 AND 2 AND (m IS NULL AND AVG(a) IN (1))");

  // Each join opens a condition scope that prints inside the parentheses after ON. An empty alias,
  // as for stats, leaves the table name alone, so the condition refers to the table by its full
  // name.
  Builder join;
  join.Fields({"r.id"})
      .Select("referer", "r")
      .LeftJoin("user", "u")
      .Expr("r", "user_id")
      .Equals("u", "id")
      .End()
      .InnerJoin("stats", "")
      .And({"stats.user_id = u.id"})
      .End();
  EXPECT_EQ(join.GetCommandText(),
            "SELECT r.id\nFROM referer r\nLEFT JOIN user u ON (r.user_id = u.id)  \nINNER JOIN stats ON "
            "(stats.user_id = u.id)  \n\n");

  // A second scope, and one after Where(expressions), still joins with AND; an empty one adds nothing.
  Builder several;
  // Where() with expressions returns the builder itself and takes no End(), while Where() without
  // arguments opens a scope that needs one. The empty scope in the middle shows that no stray AND
  // is left behind.
  several.Select("t")
      .Where({"a = 1"})
      .Where()
      .Expr("b")
      .Equals(2)
      .End()
      .Where()
      .End()
      .Where()
      .Expr("c")
      .Equals(3)
      .End();
  EXPECT_EQ(several.GetCommandText(), "SELECT * \nFROM t\nWHERE \n\ta = 1\n\tAND b = 2\n\tAND c = 3 \n\n");
}

// Records what a scope reports to its parent.
struct Recorder {
  // Kept in call order, one entry per report, so a test can check the number of reports as well as
  // their content.
  std::vector<std::pair<FluentSender, std::string>> reports;
  // The four methods record alike. A case thus checks the sender and the text, but not which of
  // the four a scope called.
  void ApplyConditionalExpr(FluentSender sender, const std::string& token) { reports.emplace_back(sender, token); }
  void ApplyHavingExpr(FluentSender sender, const std::string& token) { reports.emplace_back(sender, token); }
  void ApplyExpr(FluentSender sender, const std::string& token) { reports.emplace_back(sender, token); }
  void ApplySubSelect(FluentSender sender, const std::string& token) { reports.emplace_back(sender, token); }
};

// Using a recorder as parent exposes the raw text before a builder works on it. The leading
// connector is still there: And({"x = 1", "y = 2"}) reports "AND x = 1 AND y = 2", whereas the
// finished WHERE clause starts with "x = 1". An empty scope reports once with an empty text, and
// an empty group reports its connector and a blank.
TEST(SqliteFluentConditionTest, ScopesReportTheirTextsToTheParent) {
  const struct {
    const char* name;
    std::function<void(Recorder&)> calls;
    FluentSender sender;
    std::string text;
  } cases[] = {
      {"empty scope", [](Recorder& r) { ConditionalExprScope<Recorder>(r).End(); }, FluentSender::ConditionalScope, ""},
      {"first and-texts keep their connector",
       [](Recorder& r) {
         ConditionalExprScope<Recorder>(r).And({"x = 1", "y = 2"}).End();
       },
       FluentSender::ConditionalScope, "AND x = 1 AND y = 2"},
      {"nested group of or-texts",
       [](Recorder& r) { ConditionalExprScope<Recorder>(r).Batch().Or({"a = 1"}).Or({"b = 2"}).End().End(); },
       FluentSender::ConditionalScope, "AND (a = 1 OR b = 2)"},
      {"empty and/or group", [](Recorder& r) { ConditionalExprInnerScope<Recorder>(r, "OR").End(); },
       FluentSender::InnerScope, "OR "},
      {"having group drops plain conditions",
       [](Recorder& r) {
         // The group is a named object because two separate calls go to it: a plain condition
         // delivered as a child scope would do it, then a real comparison. Only the second may
         // appear in the report.
         HavingExprInnerScope<Recorder> group(r, "AND");
         group.ApplyConditionalExpr(FluentSender::ConditionalExpr, "x = 1");
         group.Expr("n").GreaterThan(1).End();
       },
       FluentSender::HavingInnerScope, "AND n > 1"},
      {"single-value scope keeps the last",
       [](Recorder& r) { ExprScope<Recorder>(r).Expr("a").Equals(1).Expr("b").Equals(2).End(); },
       FluentSender::ExprScope, "b = 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    c.calls(recorder);
    // A fatal check, since the next lines index the first entry. It also proves that inner scopes
    // report to the scope around them: the Batch() case closes two scopes, yet the recorder hears
    // once.
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].first, c.sender);
    EXPECT_EQ(recorder.reports[0].second, c.text);
  }
}

TEST(SqliteFluentConditionTest, NamesAndConditionTextsMustBePlain) {
  // Each entry must throw at the fluent call itself; none of them reads the command text. The
  // temporaries live until the end of the full statement, so the scopes can refer to their builder
  // throughout the chain.
  const std::vector<std::function<void()>> bad = {
      [] { Builder().Where().Expr("a b"); },
      [] { Builder().Where().Expr("u.", "a"); },
      [] { Builder().Where().Expr("a").Equals("u", "id); DROP TABLE user; --"); },
      [] { Builder().Where().And({"1 = 1; DROP TABLE user"}); },
      [] { Builder().Where().Or({"a = 1 OR 1"}); },
      [] { Builder().Where().And({"a = 'x' -- comment"}); },
      [] { Builder().Where({"a = (SELECT 1)"}); },
      [] { Builder().Having({"x > 1 /* */"}); },
      [] { Builder().LeftJoin("user u", ""); },
      [] { Builder().LeftJoin("user", "u", "1 = 1 OR load_extension('x')"); },
      [] { Builder().Fields({"id FROM user; --"}); },
      [] { Builder().Fields().Field("id", "n m"); },
      [] { Builder().Fields().Count("*", ""); },
      [] { Builder().OrderBy().Asc("a--"); },
      [] { Builder().OrderBy().Desc("u u", "a"); },
      [] { Builder().GroupBy().SetField("a,b"); },
      [] { Builder().Fields().Case<int>("level", "l;"); },
      [] { Builder().Where().Exists().Select("t x y"); },
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    SCOPED_TRACE(i);
    // The index in the trace counts from zero and identifies the entry in the list above.
    EXPECT_THROW(bad[i](), std::invalid_argument);
  }

  // Pairs that differ in one detail mark the limits of the grammar. A leading connector is
  // accepted, a trailing one is not; a doubled quote is accepted inside a literal, an unclosed
  // literal is not; -2.5 is accepted as a number, 1e5 is not. A bare name without a comparison is
  // refused as well.
  const struct {
    const char* text;
    bool safe;
  } conditions[] = {
      {"s.file <> @skip", true},
      {"file = 'a''1'", true},
      {"OR x > 1", true},
      {"a IS NOT NULL AND b = -2.5", true},
      {"a == b", true},
      {"a = 'open", false},
      {"a = 1;", false},
      {"", false},
      {"a", false},
      {"a = b()", false},
      {"NOT a = 1", false},
      {"a = 1 AND", false},
      {"a = \"b\"", false},
      {"@ = 1", false},
      {"a = 1e5", false},
  };
  for (const auto& c : conditions) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsSafeSqliteCondition(c.text), c.safe);
  }
  // A select item may be a function call with an alias, but it must be a single item: the comma in
  // the last text makes it fail.
  EXPECT_TRUE(IsSafeSqliteSelectItem("COUNT(*) AS n"));
  EXPECT_TRUE(IsSafeSqliteSelectItem("u.id"));
  EXPECT_FALSE(IsSafeSqliteSelectItem("COUNT(id) AS n, password"));
}

using Fields = SelectFields<SqliteQueryBuilder>;

// SetField() supplies a column name and prints it bare, while SetExpr() supplies a value and
// prints text in quotes, so Replace gives 'cab' but Coalesce gives nick. An empty alias omits the
// AS part. A CASE is finished either by Else() or by End(), the latter without an ELSE branch.
TEST(SqliteFluentSelectTest, GoldenSelectListItems) {
  const struct {
    const char* name;
    std::function<void(Fields&)> calls;
    const char* items;
  } cases[] = {
      {"sum of ifnull", [](Fields& f) { f.Sum().IfNull("points").SetExpr(0, "total").End(); },
       "SUM(IFNULL(points, 0)) AS total"},
      {"bare ifnull", [](Fields& f) { f.Expr().IfNull("r", "inserted_at").SetExpr("N/A", "dateline").End(); },
       "IFNULL(r.inserted_at, 'N/A') AS dateline"},
      {"text case",
       [](Fields& f) { f.Case<std::string>("level", "lbl").When("1", "low").When("2", "high").Else("none"); },
       "CASE level WHEN '1' THEN 'low' WHEN '2' THEN 'high' ELSE 'none' END AS lbl"},
      {"integer case without alias", [](Fields& f) { f.Case<std::int32_t>("level", "").When(1, 10).End(); },
       "CASE level WHEN 1 THEN 10 END"},
      {"aliased case field", [](Fields& f) { f.Case<std::int32_t>("u", "level", "l").Else(0); },
       "CASE u.level ELSE 0 END AS l"},
      {"group concat without separator", [](Fields& f) { f.GroupConcat("name", "", ""); }, "GROUP_CONCAT(name)"},
      {"group concat", [](Fields& f) { f.GroupConcat("u", "name", ",", "names"); },
       "GROUP_CONCAT(u.name, ',') AS names"},
      {"group concat function", [](Fields& f) { f.GroupConcat("; ").SetField("name", "n"); },
       "GROUP_CONCAT(name, '; ') AS n"},
      {"date without modifiers", [](Fields& f) { f.Date().SetField("d"); }, "DATE(d)"},
      {"datetime",
       [](Fields& f) {
         // The modifiers follow the column in the order given, each as a quoted text.
         f.DateTime({"+1 day", "localtime"}).SetField("t", "d", "x");
       },
       "DATETIME(t.d, '+1 day', 'localtime') AS x"},
      {"strftime", [](Fields& f) { f.Strftime("%Y", {"localtime"}).SetField("d", "y"); },
       "STRFTIME('%Y', d, 'localtime') AS y"},
      {"substr", [](Fields& f) { f.Substr(1, 3).SetField("name"); }, "SUBSTR(name, 1, 3)"},
      {"round", [](Fields& f) { f.Round(2).SetField("score"); }, "Round(score, 2)"},
      {"abs", [](Fields& f) { f.Abs().SetField("score"); }, "Abs(score)"},
      {"coalesce",
       [](Fields& f) {
         // The column set later is printed ahead of the fallback values, so SQLite takes 'a' only
         // when nick is NULL.
         f.Coalesce({"a", "b"}).SetField("nick");
       },
       "COALESCE(nick, 'a', 'b')"},
      {"replace", [](Fields& f) { f.Replace("a", "b").SetExpr("cab"); }, "REPLACE('cab', 'a', 'b')"},
      {"upper of nullif", [](Fields& f) { f.Upper().NullIf("name").SetExpr("", "u").End(); },
       "UPPER(NULLIF(name, '')) AS u"},
      {"expr field", [](Fields& f) { f.Expr().SetField("name", "n"); }, "name AS n"},
      {"expr ifnull", [](Fields& f) { f.Expr().IfNull("nick").SetExpr("none", "n").End(); },
       "IFNULL(nick, 'none') AS n"},
      {"function closed without a setter", [](Fields& f) { f.Count().End().Field("id"); }, "id"},
      {"batch without alias",
       [](Fields& f) {
         f.Batch("", {"a", "b"});
       },
       "a, b"},
      {"batch",
       [](Fields& f) {
         f.Batch("u", {"a", "b"});
       },
       "u.a, u.b"},
      {"aggregates", [](Fields& f) { f.Count("id", "n").Max("u", "id", "m").Distinct("name", ""); },
       "COUNT(id) AS n, MAX(u.id) AS m, DISTINCT(name)"},
      {"julian day and random", [](Fields& f) { f.JulianDay("j").Random(""); }, "JulianDay() AS j, Random()"},
      {"fields", [](Fields& f) { f.Field("id").Field("u", "id", "uid"); }, "id, u.id AS uid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Builder builder;
    // The column list is opened before the table is chosen. The builder arranges the clauses
    // itself, so Select() may follow Fields() and FROM still comes after the columns.
    auto fields = builder.Fields();
    c.calls(fields);
    EXPECT_EQ(&fields.End(), &builder);
    builder.Select("t");
    // The s suffix makes the first operand a std::string; two plain character pointers could not
    // be added.
    EXPECT_EQ(builder.GetCommandText(), "SELECT "s + c.items + "\nFROM t\n\n");
  }

  Builder builder;
  auto fields = builder.Fields();
  EXPECT_EQ(&fields.Parent(), &builder);
  // Held in a variable so that a setter can be called on the same function object again after the
  // first has used it up.
  auto sum = fields.Sum();
  sum.SetField("a", "x");
  // Tries both ways of setting a second argument: directly, and through a nested IfNull. Try and
  // catch replace EXPECT_THROW here because the message is compared too.
  for (const auto& second :
       std::vector<std::function<void()>>{[&] { sum.SetField("b", "y"); }, [&] { sum.IfNull("c").SetExpr(0); }}) {
    try {
      second();
      ADD_FAILURE() << "a second setter must fail";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "This method is already used.");
    }
  }
  fields.End().Select("t");
  // The failed attempts left no trace: neither b nor the IFNULL shows up beside the first column.
  EXPECT_EQ(builder.GetCommandText(), "SELECT SUM(a) AS x\nFROM t\n\n");
}

TEST(SqliteFluentSelectTest, OrderingGroupingSubQueriesAndCombinedQueries) {
  Builder ordered;
  // OrderBy() is called before GroupBy() on purpose of order: the text must still place GROUP BY
  // first, as SQL requires.
  ordered.Select("t").OrderBy().Asc("a").Desc("u", "b").Random().End().GroupBy().SetField("a").SetField("u", "b").End();
  EXPECT_EQ(ordered.GetCommandText(),
            "SELECT * \nFROM t\nGROUP BY \n\ta, u.b\n \nORDER BY \n\ta ASC, u.b DESC, RANDOM() \n\n");

  // The grouped and the sub-query demonstration queries, read on one line.
  Builder grouped;
  grouped.Fields()
      .Field("user_id")
      .Sum("play_count", "play_count")
      .End()
      .Select("stats")
      .GroupBy()
      .SetField("user_id")
      .End()
      .Having()
      .Expr("play_count")
      .GreaterThan(9000)
      .End()
      .OrderBy()
      .Desc("play_count")
      .End();
  EXPECT_EQ(OneLine(grouped.GetCommandText()),
            "SELECT user_id, SUM(play_count) AS play_count FROM stats GROUP BY user_id HAVING play_count > 9000 ORDER "
            "BY play_count DESC");

  Builder sub;
  // The first End() closes the sub-query, the second the WHERE scope. An offset of 0 is not
  // printed, which leaves just "LIMIT 5".
  sub.Select("stats").Where().Expr("user_id").In().Select("user").Fields({"id"}).Limit(5, 0).End().End();
  EXPECT_EQ(OneLine(sub.GetCommandText()), "SELECT * FROM stats WHERE user_id IN (SELECT id FROM user LIMIT 5)");

  // A sub-query is a whole query with its own fluent scopes.
  Builder nested;
  // Five scopes are closed here: the column list, the inner WHERE, the GROUP BY, the sub-query and
  // finally the outer WHERE. The inner condition compares with t.a, a column of the outer query,
  // so both sides have to print as columns and not as quoted text.
  nested.Select("t")
      .Where()
      .Exists()
      .Fields()
      .Count("id", "n")
      .End()
      .Select("s")
      .Where()
      .Expr("s", "a")
      .Equals("t", "a")
      .End()
      .GroupBy()
      .SetField("b")
      .End()
      .End()
      .End();
  EXPECT_EQ(OneLine(nested.GetCommandText()),
            "SELECT * FROM t WHERE EXISTS (SELECT COUNT(id) AS n FROM s WHERE s.a = t.a GROUP BY b)");

  // End of a combined query returns the query that opened it; its text is part of that command.
  Builder combined;
  // Bound by reference so that the address check below sees the object End() returned and not a
  // copy of it.
  auto& back = combined.Select("a")
                   .Fields({"id"})
                   .UnionAll()
                   .Select("b")
                   .Fields()
                   .Field("id")
                   .End()
                   .Where()
                   .Expr("id")
                   .GreaterThan(2)
                   .End()
                   .End();
  EXPECT_EQ(&back, &combined);
  // The combined part brings its own closing newlines and the outer command adds one more, hence
  // three at the end.
  EXPECT_EQ(combined.GetCommandText(), "SELECT id\nFROM a\nUNION ALL\nSELECT id\nFROM b\nWHERE \n\tid > 2 \n\n\n");
  // UnionAll() has used the builder's single place for a combined query, so the other kinds must
  // fail too, not just a repeat of the same one.
  for (const auto& second : std::vector<std::function<void()>>{[&] { combined.Union(); }, [&] { combined.Except(); },
                                                               [&] { combined.Intercept(); }}) {
    try {
      second();
      ADD_FAILURE() << "a second combined query must fail";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "Cannot use combined Query second time.");
    }
  }

  // Values of a sub-query belong to the outer query, where the whole text is run.
  Builder outer;
  auto scope = outer.Select("t").Where();
  auto inner = scope.Expr("id").In();
  inner.Select("s").Where({"k = @k"}).Bind(SqliteField("k", SqliteFieldType::String, "x"s));
  // The bound value is noticed when the sub-query is closed, not at Bind(), so only End() is
  // expected to throw.
  EXPECT_THROW(inner.End(), std::logic_error);
}

// The demonstration tables user, referer and stats, filled with a few players.
class SqliteFluentQueryTest : public SqliteTestFixture {
 protected:
  // Opens a database owned by the fixture and returns a reference that is valid while m_database
  // holds it. Users 1 to 5 have a nick only when their id is odd, their play counts are id * 3000,
  // and the single referer row points at user 2. The expected results below depend on these
  // numbers. The checks are EXPECT_EQ because the fatal ASSERT macros need a function returning
  // void.
  SqliteDatabase& OpenExample() {
    SqliteTable user("user", "id", SqliteFieldType::Int);
    user.AddField("name", SqliteFieldType::String, false);
    user.AddField("nick", SqliteFieldType::String, true);
    SqliteTable referer("referer", "id", SqliteFieldType::Int);
    referer.AddField("user_id", SqliteFieldType::Int, false);
    SqliteTable stats("stats", "id", SqliteFieldType::Int);
    stats.AddField("user_id", SqliteFieldType::Int, false);
    stats.AddField("play_count", SqliteFieldType::Int, false);
    SqliteSchema schema(SqliteDatabaseInfo::FromPath(PathOf("Example.db")), user);
    schema.AddTable(referer);
    schema.AddTable(stats);
    m_database = std::make_unique<SqliteDatabase>(schema);
    auto& db = *m_database;
    const char* names[] = {"ann", "bob", "cy", "dee", "eve"};
    for (std::int32_t id = 1; id <= 5; ++id) {
      EXPECT_EQ(db.ReplaceRowInTable("user", {SqliteField("id", SqliteFieldType::Int, id),
                                              SqliteField("name", SqliteFieldType::String, std::string(names[id - 1])),
                                              SqliteField("nick", SqliteFieldType::String,
                                                          id % 2 == 0 ? SqliteValue() : SqliteValue("n"s))}),
                1);
      EXPECT_EQ(db.ReplaceRowInTable("stats", {SqliteField("id", SqliteFieldType::Int, id),
                                               SqliteField("user_id", SqliteFieldType::Int, id),
                                               SqliteField("play_count", SqliteFieldType::Int, id * 3000)}),
                1);
    }
    EXPECT_EQ(db.ReplaceRowInTable("referer", {SqliteField("id", SqliteFieldType::Int, 1),
                                               SqliteField("user_id", SqliteFieldType::Int, 2)}),
              1);
    return db;
  }

  // Reads an integer column by name and sorts it, so callers compare the values regardless of row
  // order. The column has to exist in the result, and std::get throws if a value is NULL or not an
  // integer.
  static std::vector<std::int64_t> Column(const SqliteQueryResult& result, const char* name) {
    std::vector<std::int64_t> values;
    for (const auto& row : result.rows) values.push_back(std::get<std::int64_t>(*row.GetByName(name)));
    std::sort(values.begin(), values.end());
    return values;
  }
};

TEST_F(SqliteFluentQueryTest, NotInSelectsTheComplementOnARealDatabase) {
  auto& db = OpenExample();
  Builder in;
  in.Fields({"id"}).Select("user").Where().Expr("id").In({2, 4}).End();
  Builder notIn;
  notIn.Fields({"id"}).Select("user").Where().Expr("id").Not().In({2, 4}).End();
  // The sub-query yields only user 2, so 1, 3, 4 and 5 remain. Keep referer.user_id filled in the
  // test data: in SQL a NULL in the list stops NOT IN from being true for any row.
  Builder notInSub;
  notInSub.Fields({"user_id"})
      .Select("stats")
      .Where()
      .Expr("user_id")
      .Not()
      .In()
      .Select("referer")
      .Fields({"user_id"})
      .End()
      .End();
  // The names dee and eve contain an e, which leaves users 1 to 3.
  Builder notLike;
  notLike.Fields({"id"}).Select("user").Where().Expr("name").Not().Like("%e%").End();
  // BETWEEN includes both bounds, so its negation leaves just 1 and 5.
  Builder notBetween;
  notBetween.Fields({"id"}).Select("user").Where().Expr("id").Not().Between(2, 4).End();
  // The pattern matches three characters with an o in the middle, which is bob alone, so every
  // user but 2 remains.
  Builder notGlob;
  notGlob.Fields({"id"}).Select("user").Where().Expr("name").Not().Glob("?o?").End();

  // A failed query is reported and then treated as an empty column, which avoids reading a missing
  // result and lets the remaining comparisons run.
  const auto run = [&](const Builder& builder, const char* column) {
    const auto result = db.Query(builder);
    EXPECT_TRUE(result);
    return result ? Column(*result, column) : std::vector<std::int64_t>{};
  };
  EXPECT_EQ(run(in, "id"), (std::vector<std::int64_t>{2, 4}));
  EXPECT_EQ(run(notIn, "id"), (std::vector<std::int64_t>{1, 3, 5}));
  EXPECT_EQ(run(notInSub, "user_id"), (std::vector<std::int64_t>{1, 3, 4, 5}));
  EXPECT_EQ(run(notLike, "id"), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(run(notBetween, "id"), (std::vector<std::int64_t>{1, 5}));
  EXPECT_EQ(run(notGlob, "id"), (std::vector<std::int64_t>{1, 3, 4, 5}));
}

TEST_F(SqliteFluentQueryTest, DemonstrationQueriesRunAndValuesStayValues) {
  auto& db = OpenExample();

  Builder grouped;
  grouped.Fields()
      .Field("user_id")
      .Sum("play_count", "play_count")
      .End()
      .Select("stats")
      .GroupBy()
      .SetField("user_id")
      .End()
      .Having()
      .Sum("play_count")
      .GreaterThan(9000)
      .End()
      .OrderBy()
      .Desc("play_count")
      .End();
  auto result = db.Query(grouped);
  ASSERT_TRUE(result);
  // Sums are 3000 per id and the comparison is strict: user 3 has exactly 9000 and drops out,
  // while 12000 and 15000 pass.
  EXPECT_EQ(Column(*result, "user_id"), (std::vector<std::int64_t>{4, 5}));

  // Only user 2 has a referer row, so r.id is not NULL for bob alone; his missing nick becomes
  // "N/A" and his best is 6000. The union adds user 5. SQLite names the columns of a union after
  // its first SELECT, so eve's name is found under nick. Both halves need three columns, which is
  // why id is listed twice.
  Builder joined;
  joined.Fields()
      .Field("u", "id", "uid")
      .Expr()
      .IfNull("u", "nick")
      .SetExpr("N/A", "nick")
      .End()
      .Max("s", "play_count", "best")
      .End()
      .Select("user", "u")
      .LeftJoin("stats", "s")
      .Expr("s", "user_id")
      .Equals("u", "id")
      .End()
      .LeftJoin("referer", "r")
      .Expr("r", "user_id")
      .Equals("u", "id")
      .End()
      .Where()
      .Expr("r", "id")
      .Not()
      .EqualsToNull()
      .End()
      .Union()
      .Fields({"id", "name", "id"})
      .Select("user")
      .Where()
      .Expr("id")
      .Equals(5)
      .End()
      .End();
  result = db.Query(joined);
  ASSERT_TRUE(result);
  ASSERT_EQ(result->rows.size(), 2u);
  std::vector<std::string> nicks;
  for (const auto& row : result->rows) nicks.push_back(std::get<std::string>(*row.GetByName("nick")));
  // The union promises no row order, so the values are sorted first; upper-case letters come
  // before lower-case ones, which puts "N/A" ahead of "eve".
  std::sort(nicks.begin(), nicks.end());
  EXPECT_EQ(nicks, (std::vector<std::string>{"N/A", "eve"}));

  // A value shaped like SQL stays a value.
  Builder hostile;
  // If the quote in the value ended the literal, the OR part would be true for each row and all
  // five users would come back. Being doubled, it stays part of one name that no user has.
  hostile.Select("user").Where().Expr("name").Equals("x' OR '1'='1").End();
  result = db.Query(hostile);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->rows.empty());
  // Shows that the table still holds its five rows, so the empty result above comes from the
  // condition and not from missing data.
  EXPECT_EQ(db.Query(SqliteQuery("user"))->rows.size(), 5u);
}

}  // namespace
}  // namespace ashvale
