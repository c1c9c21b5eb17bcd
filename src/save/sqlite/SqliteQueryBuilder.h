#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/sqlite/ISqliteCommandBuilder.h"
#include "save/sqlite/SqliteField.h"
#include "save/sqlite/SqliteFluentTypes.h"

namespace ashvale {

// Member names are written into ORDER BY as they stand.
enum class OrderType { ASC = 0, DESC = 1 };

class SqliteCombineQueryBuilder;

// The general SELECT builder: field list, joins, WHERE, GROUP BY, HAVING, ORDER BY, LIMIT and one
// compound query. Table, column and alias names are checked as plain identifiers; expressions given
// as text must be conditions of names, "@name" placeholders, numbers and quoted literals, and
// select-list items names or FUNCTION(name) with an alias (std::invalid_argument otherwise, see
// SqliteSafeText.h). Values belong in "@name" placeholders given with Bind, or in the fluent
// builders, which write typed values as literals. The operations without arguments open the fluent
// builders (include "save/sqlite/SqliteFluent.h" to use them); those report back through the Apply
// operations.
class SqliteQueryBuilder : public ISqliteCommandBuilder {
 public:
  SqliteQueryBuilder();
  ~SqliteQueryBuilder() override;
  SqliteQueryBuilder(const SqliteQueryBuilder&) = delete;
  SqliteQueryBuilder& operator=(const SqliteQueryBuilder&) = delete;

  SqliteQueryBuilder& Select(const std::string& tableName, const std::string& asAlias = {});
  SqliteQueryBuilder& Fields(const std::vector<std::string>& fields);
  SelectFields<SqliteQueryBuilder> Fields();
  SqliteQueryBuilder& LeftJoin(const std::string& tableName, const std::string& asAlias, const std::string& expression);
  JoinOrSubQueryExprScope<SqliteQueryBuilder> LeftJoin(const std::string& tableName, const std::string& asAlias);
  SqliteQueryBuilder& RightJoin(const std::string& tableName, const std::string& asAlias,
                                const std::string& expression);
  JoinOrSubQueryExprScope<SqliteQueryBuilder> RightJoin(const std::string& tableName, const std::string& asAlias);
  SqliteQueryBuilder& InnerJoin(const std::string& tableName, const std::string& asAlias,
                                const std::string& expression);
  JoinOrSubQueryExprScope<SqliteQueryBuilder> InnerJoin(const std::string& tableName, const std::string& asAlias);
  SqliteQueryBuilder& CrossJoin(const std::string& tableName, const std::string& asAlias,
                                const std::string& expression);
  JoinOrSubQueryExprScope<SqliteQueryBuilder> CrossJoin(const std::string& tableName, const std::string& asAlias);
  SqliteQueryBuilder& FullOuterJoin(const std::string& tableName, const std::string& asAlias,
                                    const std::string& expression);
  JoinOrSubQueryExprScope<SqliteQueryBuilder> FullOuterJoin(const std::string& tableName, const std::string& asAlias);
  // Each expression joins the WHERE clause with AND.
  SqliteQueryBuilder& Where(const std::vector<std::string>& expressions);
  ConditionalExprScope<SqliteQueryBuilder> Where();
  SqliteQueryBuilder& OrderBy(const std::string& fieldName, OrderType orderType);
  SqliteQueryBuilder& OrderBy(const std::string& fieldAlias, const std::string& fieldName, OrderType orderType);
  SelectOrderBy<SqliteQueryBuilder> OrderBy();
  SqliteQueryBuilder& GroupBy(const std::string& fieldName);
  SqliteQueryBuilder& GroupBy(const std::string& fieldAlias, const std::string& fieldName);
  SelectGroupBy<SqliteQueryBuilder> GroupBy();
  // Expressions as written (each may start with its own AND or OR).
  SqliteQueryBuilder& Having(const std::vector<std::string>& expressions);
  HavingExprScope<SqliteQueryBuilder> Having();
  // At most `first` rows, after skipping `skip` rows when it is 1 or more.
  SqliteQueryBuilder& Limit(int first, int skip = 0);

  // Start the second SELECT of a compound query; one per builder. A second call throws
  // std::logic_error "Cannot use combined Query second time.".
  SqliteCombineQueryBuilder& Union();
  SqliteCombineQueryBuilder& UnionAll();
  SqliteCombineQueryBuilder& Except();
  SqliteCombineQueryBuilder& Intercept();

  // The value of the placeholder "@" + the field's name.
  SqliteQueryBuilder& Bind(SqliteField parameter);

  std::string GetCommandText() const override;
  // This builder's parameters, then those of its compound query.
  std::vector<SqliteField> GetCommandParameters() const override;

  // Where the fluent select-list, condition, join, group, order and having builders report. Their
  // texts are built from checked names and literal values. A condition that does not start with its
  // own AND or OR joins the clause with AND; an empty report adds nothing.
  virtual void ApplySelectFields(FluentSender sender, const std::vector<std::string>& tokens);
  virtual void ApplyExpr(FluentSender /*sender*/, const std::string& /*token*/) {}
  virtual void ApplyConditionalExpr(FluentSender sender, const std::string& token);
  virtual void ApplyJoinOrSubQueryExpr(FluentSender sender, const std::string& token);
  virtual void ApplySelectGroupBy(FluentSender sender, const std::string& token);
  virtual void ApplySelectOrderBy(FluentSender sender, const std::string& token);
  virtual void ApplyHavingExpr(FluentSender sender, const std::string& token);
  // Sub-selects exist only inside the fluent builder's own scopes: throws std::logic_error.
  virtual void ApplySubSelect(FluentSender sender, const std::string& query);

 protected:
  void AddJoin(const std::string& joinLiteral, const std::string& tableName, const std::string& asAlias,
               const std::string& expression);

  std::string m_selectTableToken;
  std::vector<std::string> m_fieldsTokens;
  std::vector<std::string> m_joinTokens;
  std::vector<std::string> m_whereTokens;
  std::vector<std::string> m_orderByTokens;
  std::vector<std::string> m_groupByTokens;
  std::vector<std::string> m_havingTokens;
  std::optional<int> m_limitFirst;
  std::optional<int> m_limitSkip;
  std::unique_ptr<SqliteCombineQueryBuilder> m_combineQuery;
  std::vector<SqliteField> m_parameters;

 private:
  SqliteCombineQueryBuilder& Combine(const char* keyword);
};

// The query operations of SqliteQueryBuilder for its two variants, returning the variant itself so
// that a chain can reach the variant's End, and opening the fluent builders with it as parent.
template <typename Self>
class SqliteQueryBuilderOf : public SqliteQueryBuilder {
 public:
  Self& Select(const std::string& tableName, const std::string& asAlias = {}) {
    SqliteQueryBuilder::Select(tableName, asAlias);
    return Me();
  }
  Self& Fields(const std::vector<std::string>& fields) {
    SqliteQueryBuilder::Fields(fields);
    return Me();
  }
  SelectFields<Self> Fields() { return SelectFields<Self>(Me()); }
  Self& LeftJoin(const std::string& tableName, const std::string& asAlias, const std::string& expression) {
    SqliteQueryBuilder::LeftJoin(tableName, asAlias, expression);
    return Me();
  }
  JoinOrSubQueryExprScope<Self> LeftJoin(const std::string& tableName, const std::string& asAlias) {
    return JoinOrSubQueryExprScope<Self>(Me(), "LEFT JOIN", tableName, asAlias);
  }
  Self& RightJoin(const std::string& tableName, const std::string& asAlias, const std::string& expression) {
    SqliteQueryBuilder::RightJoin(tableName, asAlias, expression);
    return Me();
  }
  JoinOrSubQueryExprScope<Self> RightJoin(const std::string& tableName, const std::string& asAlias) {
    return JoinOrSubQueryExprScope<Self>(Me(), "RIGHT JOIN", tableName, asAlias);
  }
  Self& InnerJoin(const std::string& tableName, const std::string& asAlias, const std::string& expression) {
    SqliteQueryBuilder::InnerJoin(tableName, asAlias, expression);
    return Me();
  }
  JoinOrSubQueryExprScope<Self> InnerJoin(const std::string& tableName, const std::string& asAlias) {
    return JoinOrSubQueryExprScope<Self>(Me(), "INNER JOIN", tableName, asAlias);
  }
  Self& CrossJoin(const std::string& tableName, const std::string& asAlias, const std::string& expression) {
    SqliteQueryBuilder::CrossJoin(tableName, asAlias, expression);
    return Me();
  }
  JoinOrSubQueryExprScope<Self> CrossJoin(const std::string& tableName, const std::string& asAlias) {
    return JoinOrSubQueryExprScope<Self>(Me(), "CROSS JOIN", tableName, asAlias);
  }
  Self& FullOuterJoin(const std::string& tableName, const std::string& asAlias, const std::string& expression) {
    SqliteQueryBuilder::FullOuterJoin(tableName, asAlias, expression);
    return Me();
  }
  JoinOrSubQueryExprScope<Self> FullOuterJoin(const std::string& tableName, const std::string& asAlias) {
    return JoinOrSubQueryExprScope<Self>(Me(), "FULL OUTER JOIN", tableName, asAlias);
  }
  Self& Where(const std::vector<std::string>& expressions) {
    SqliteQueryBuilder::Where(expressions);
    return Me();
  }
  ConditionalExprScope<Self> Where() { return ConditionalExprScope<Self>(Me()); }
  Self& OrderBy(const std::string& fieldName, OrderType orderType) {
    SqliteQueryBuilder::OrderBy(fieldName, orderType);
    return Me();
  }
  Self& OrderBy(const std::string& fieldAlias, const std::string& fieldName, OrderType orderType) {
    SqliteQueryBuilder::OrderBy(fieldAlias, fieldName, orderType);
    return Me();
  }
  SelectOrderBy<Self> OrderBy() { return SelectOrderBy<Self>(Me()); }
  Self& GroupBy(const std::string& fieldName) {
    SqliteQueryBuilder::GroupBy(fieldName);
    return Me();
  }
  Self& GroupBy(const std::string& fieldAlias, const std::string& fieldName) {
    SqliteQueryBuilder::GroupBy(fieldAlias, fieldName);
    return Me();
  }
  SelectGroupBy<Self> GroupBy() { return SelectGroupBy<Self>(Me()); }
  Self& Having(const std::vector<std::string>& expressions) {
    SqliteQueryBuilder::Having(expressions);
    return Me();
  }
  HavingExprScope<Self> Having() { return HavingExprScope<Self>(Me()); }
  Self& Limit(int first, int skip = 0) {
    SqliteQueryBuilder::Limit(first, skip);
    return Me();
  }
  Self& Bind(SqliteField parameter) {
    SqliteQueryBuilder::Bind(std::move(parameter));
    return Me();
  }

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

// The second SELECT of a compound query, kept by its parent query and rendered with its command.
class SqliteCombineQueryBuilder : public SqliteQueryBuilderOf<SqliteCombineQueryBuilder> {
 public:
  SqliteCombineQueryBuilder(SqliteQueryBuilder& parent, std::string combineKeyword)
      : m_parent(parent), m_combineKeyword(std::move(combineKeyword)) {}

  // "UNION", "UNION ALL", "EXCEPT" or "INTERSECT".
  const std::string& CombineKeyword() const { return m_combineKeyword; }
  // The query that opened this one; nothing is reported.
  SqliteQueryBuilder& End() { return m_parent; }

 private:
  SqliteQueryBuilder& m_parent;
  std::string m_combineKeyword;
};

}  // namespace ashvale
