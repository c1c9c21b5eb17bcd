/*
 * Turns a chain of calls into registry writes. Each put finds its context again by name, and
 * EndContext leads back to the builder, so a chain begun on the temporary from Create must finish
 * within one statement.
 */
#include "app/ContextBuilder.h"

namespace ashvale {

ContextDataBuilder ContextBuilder::BeginContext(std::string_view name) {
  Context& context = Context::GetInstance();
  context.CreateContext(name, ForceOverride::No);
  return ContextDataBuilder(this, &context, std::string(name));
}

ContextDataBuilder& ContextDataBuilder::PutData(std::string_view key, std::any value, IfExists ifExists) {
  (void)m_context->PutData(m_contextName, key, std::move(value), ifExists);
  return *this;
}

ContextDataBuilder& ContextDataBuilder::RemoveData(std::string_view key) {
  m_context->RemoveData(m_contextName, key);
  return *this;
}

}  // namespace ashvale
