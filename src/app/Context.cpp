/*
 * Keeps named containers of std::any values behind one lazily created instance. The data methods
 * turn down empty names, look the container up by name and hand the key on to it. CreateContext
 * alone adds containers, so a write to a name that was not created first is refused instead of
 * creating it.
 */
#include "app/Context.h"

#include "core/QVCoreErrors.h"
#include "core/QVExceptionHelper.h"

namespace ashvale {
namespace {

// One slot shared by GetInstance and Destroy, returned by reference so that either can refill or
// clear it. Being a function-local static, it is ready even when first used during static
// initialisation.
std::unique_ptr<Context>& Instance() {
  static std::unique_ptr<Context> instance;
  return instance;
}

}  // namespace

Context& Context::GetInstance() {
  auto& instance = Instance();
  // Uses new because std::make_unique cannot reach the private constructor.
  if (!instance) instance.reset(new Context());
  return *instance;
}

void Context::Destroy() {
  Instance().reset();
}

void Context::CreateContext(std::string_view name, ForceOverride forceOverride) {
  if (name.empty())
    throw QVExceptionHelper::CreateException(QVCoreErrors::ParametersNullOrCannotBeValidated, TypeKey::Of<Context>(),
                                             FormatArgs{"contextKey is null or empty"});
  auto it = m_contextMap.find(std::string(name));
  if (it == m_contextMap.end()) {
    m_contextMap.emplace(std::string(name), std::make_unique<Container>(std::string(name)));
  } else if (forceOverride == ForceOverride::Yes) {
    // The old container is destroyed here, so pointers that GetDataAs returned from it must not be
    // used afterwards.
    it->second = std::make_unique<Container>(std::string(name));
  }
}

bool Context::HasContext(std::string_view name) const {
  return FindContext(name) != nullptr;
}

bool Context::PutData(std::string_view contextName, std::string_view key, std::any value, IfExists ifExists) {
  if (contextName.empty() || key.empty()) return false;
  Container* container = FindContext(contextName);
  if (!container) return false;
  container->Put(std::string(key), std::move(value), ifExists);
  return true;
}

void Context::RemoveData(std::string_view contextName, std::string_view key) {
  if (contextName.empty() || key.empty()) return;
  if (Container* container = FindContext(contextName)) container->Remove(std::string(key));
}

std::any Context::GetData(std::string_view contextName, std::string_view key) const {
  const std::any* value = FindData(contextName, key);
  // Returns a copy. An empty result can also mean that the key holds an empty std::any;
  // ContainsData asks about the key itself.
  return value ? *value : std::any();
}

bool Context::ContainsData(std::string_view contextName, std::string_view key) const {
  if (contextName.empty() || key.empty()) return false;
  const Container* container = FindContext(contextName);
  return container && container->Contains(std::string(key));
}

const std::any* Context::FindData(std::string_view contextName, std::string_view key) const {
  if (contextName.empty() || key.empty()) return nullptr;
  const Container* container = FindContext(contextName);
  return container ? container->Find(std::string(key)) : nullptr;
}

Context::Container* Context::FindContext(std::string_view name) {
  const auto it = m_contextMap.find(std::string(name));
  return it == m_contextMap.end() ? nullptr : it->second.get();
}

const Context::Container* Context::FindContext(std::string_view name) const {
  const auto it = m_contextMap.find(std::string(name));
  return it == m_contextMap.end() ? nullptr : it->second.get();
}

}  // namespace ashvale
