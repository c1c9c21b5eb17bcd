#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "save/sqlite/ISqliteCommandBuilder.h"
#include "save/sqlite/SqliteField.h"

namespace ashvale {

// Member names are written into ORDER BY as they stand.
enum class OrderType { ASC = 0, DESC = 1 };

class SqliteCombineQueryBuilder;

// The general SELECT builder: field list, joins, WHERE, GROUP BY, HAVING, ORDER BY, LIMIT and one
// compound query. Expressions are SQL written by the calling code; table, column and alias names are
// checked as plain identifiers (std::invalid_argument); values belong in "@name" placeholders given
// with Bind.
class SqliteQueryBuilder : public ISqliteCommandBuilder {
 public:
  SqliteQueryBuilder();
  ~SqliteQueryBuilder() override;
  SqliteQueryBuilder(const SqliteQueryBuilder&) = delete;
  SqliteQueryBuilder& operator=(const SqliteQueryBuilder&) = delete;

  virtual SqliteQueryBuilder& Select(const std::string& tableName, const std::string& asAlias = {});
  virtual SqliteQueryBuilder& Fields(const std::vector<std::string>& fields);
  virtual SqliteQueryBuilder& LeftJoin(const std::string& tableName, const std::string& asAlias,
                                       const std::string& expression);
  virtual SqliteQueryBuilder& RightJoin(const std::string& tableName, const std::string& asAlias,
                                        const std::string& expression);
  virtual SqliteQueryBuilder& InnerJoin(const std::string& tableName, const std::string& asAlias,
                                        const std::string& expression);
  virtual SqliteQueryBuilder& CrossJoin(const std::string& tableName, const std::string& asAlias,
                                        const std::string& expression);
  virtual SqliteQueryBuilder& FullOuterJoin(const std::string& tableName, const std::string& asAlias,
                                            const std::string& expression);
  // Each expression joins the WHERE clause with AND.
  virtual SqliteQueryBuilder& Where(const std::vector<std::string>& expressions);
  virtual SqliteQueryBuilder& OrderBy(const std::string& fieldName, OrderType orderType);
  virtual SqliteQueryBuilder& OrderBy(const std::string& fieldAlias, const std::string& fieldName, OrderType orderType);
  virtual SqliteQueryBuilder& GroupBy(const std::string& fieldName);
  virtual SqliteQueryBuilder& GroupBy(const std::string& fieldAlias, const std::string& fieldName);
  // Expressions as written (each may start with its own AND or OR).
  virtual SqliteQueryBuilder& Having(const std::vector<std::string>& expressions);
  // At most `first` rows, after skipping `skip` rows when it is 1 or more.
  virtual SqliteQueryBuilder& Limit(int first, int skip = 0);

  // Start the second SELECT of a compound query; one per builder. A second call throws
  // std::logic_error "Cannot use combined Query second time.".
  virtual SqliteCombineQueryBuilder& Union();
  virtual SqliteCombineQueryBuilder& UnionAll();
  virtual SqliteCombineQueryBuilder& Except();
  virtual SqliteCombineQueryBuilder& Intercept();

  // The value of the placeholder "@" + the field's name.
  SqliteQueryBuilder& Bind(SqliteField parameter);

  std::string GetCommandText() const override;
  // This builder's parameters, then those of its compound query.
  std::vector<SqliteField> GetCommandParameters() const override;

  // Where the condition, join, group, order and having scopes of the fluent builder report.
  virtual void ApplySelectFields(const std::vector<std::string>& tokens) { Fields(tokens); }
  virtual void ApplyExpr(const std::string& /*token*/) {}
  virtual void ApplyConditionalExpr(const std::string& token) { m_whereTokens.push_back(token); }
  virtual void ApplyJoinOrSubQueryExpr(const std::string& token) { m_joinTokens.push_back(token); }
  virtual void ApplySelectGroupBy(const std::string& token) { m_groupByTokens.push_back(token); }
  virtual void ApplySelectOrderBy(const std::string& token) { m_orderByTokens.push_back(token); }
  virtual void ApplyHavingExpr(const std::string& token) { m_havingTokens.push_back(token); }
  // Sub-selects exist only inside the fluent builder's own scopes: throws std::logic_error.
  virtual void ApplySubSelect(const SqliteQueryBuilder& query);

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

// The second SELECT of a compound query, kept by its parent query.
class SqliteCombineQueryBuilder : public SqliteQueryBuilder {
 public:
  SqliteCombineQueryBuilder(SqliteQueryBuilder& parent, std::string combineKeyword)
      : m_parent(parent), m_combineKeyword(std::move(combineKeyword)) {}

  // "UNION", "UNION ALL", "EXCEPT" or "INTERSECT".
  const std::string& CombineKeyword() const { return m_combineKeyword; }
  SqliteQueryBuilder& End() { return m_parent; }

 private:
  SqliteQueryBuilder& m_parent;
  std::string m_combineKeyword;
};

}  // namespace ashvale
