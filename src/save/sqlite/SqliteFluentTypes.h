#pragma once

#include <string>
#include <vector>

namespace ashvale {

// Who reports a finished text to a fluent builder's parent. A scope needs to tell its own
// expressions (prefixed with AND), its own nested groups (wrapped in "AND (...)") and everything
// else (taken as delivered).
enum class FluentSender {
  Expr,
  ConditionalExpr,
  HavingExpr,
  ExprScope,
  ConditionalScope,
  HavingScope,
  JoinScope,
  InnerScope,
  HavingInnerScope,
  SubQuery,
  SelectFields,
  SelectOrderBy,
  SelectGroupBy,
  Function,
  CaseWhenThen,
};

// Which expression, scope and group a fluent condition builder opens.
enum class ExprMode { Plain, Conditional, Having };
enum class ScopeMode { Where, Having, Join };

template <typename T, ExprMode Mode>
class BasicExpr;
template <typename T, ScopeMode Mode>
class BasicConditionalExprScope;
template <typename T, ExprMode Mode>
class BasicConditionalExprInnerScope;
template <typename T>
class ExprScope;

template <typename T>
using Expr = BasicExpr<T, ExprMode::Plain>;
template <typename T>
using ConditionalExpr = BasicExpr<T, ExprMode::Conditional>;
template <typename T>
using HavingExpr = BasicExpr<T, ExprMode::Having>;
template <typename T>
using ConditionalExprScope = BasicConditionalExprScope<T, ScopeMode::Where>;
template <typename T>
using HavingExprScope = BasicConditionalExprScope<T, ScopeMode::Having>;
template <typename T>
using JoinOrSubQueryExprScope = BasicConditionalExprScope<T, ScopeMode::Join>;
template <typename T>
using ConditionalExprInnerScope = BasicConditionalExprInnerScope<T, ExprMode::Conditional>;
template <typename T>
using HavingExprInnerScope = BasicConditionalExprInnerScope<T, ExprMode::Having>;

template <typename T>
class SelectFields;
template <typename T>
class SelectOrderBy;
template <typename T>
class SelectGroupBy;
template <typename T>
class SqliteSubQueryBuilder;

namespace fluent_detail {

inline std::string Join(const std::vector<std::string>& tokens, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) text += separator;
    text += tokens[i];
  }
  return text;
}

}  // namespace fluent_detail

}  // namespace ashvale
