#pragma once

#include <any>
#include <string>
#include <string_view>

#include "app/Context.h"

namespace ashvale {

class ContextDataBuilder;

// A fluent writer of the context registry:
//   ContextBuilder::Create().BeginContext("a").PutData("k", v).EndContext().BeginContext("b")...
class ContextBuilder {
 public:
  static ContextBuilder Create() { return ContextBuilder(); }
  // Creates the context when it does not exist (an existing one is kept, so two writers can fill
  // one context). An empty name raises 60400007.
  ContextDataBuilder BeginContext(std::string_view name);
};

class ContextDataBuilder {
 public:
  // Puts into the context; a refused put (a missing context or an empty key) is ignored.
  ContextDataBuilder& PutData(std::string_view key, std::any value, IfExists ifExists = IfExists::Keep);
  ContextDataBuilder& RemoveData(std::string_view key);
  ContextBuilder& EndContext() { return *m_contextBuilder; }

 private:
  friend class ContextBuilder;
  ContextDataBuilder(ContextBuilder* builder, Context* context, std::string name)
      : m_contextBuilder(builder), m_context(context), m_contextName(std::move(name)) {}

  ContextBuilder* m_contextBuilder;
  Context* m_context;
  std::string m_contextName;
};

}  // namespace ashvale
