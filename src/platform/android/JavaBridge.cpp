#include "platform/android/JavaBridge.h"

#include <shared_mutex>

namespace platform {
namespace {

[[noreturn]] void ThrowCast(const JavaValue& value, const char* wanted) {
  throw AndroidJavaException("java.lang.ClassCastException", value.Describe() + " is not " + wanted);
}

using ClassMap = std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>>;

// The registry in use (none: the process classes), and the lock over it and every registry.
struct Registry {
  std::shared_mutex mutex;
  JavaClassRegistry* current = nullptr;
  ClassMap processClasses;
};

Registry& TheRegistry() {
  static auto* registry = new Registry();
  return *registry;
}

}  // namespace

JavaClassRegistry::JavaClassRegistry() {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  m_previous = registry.current;
  registry.current = this;
}

JavaClassRegistry::~JavaClassRegistry() {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  if (registry.current == this) registry.current = m_previous;
}

bool JavaValue::AsBool() const {
  if (const bool* value = std::get_if<bool>(&m_value)) return *value;
  ThrowCast(*this, "a boolean");
}

std::int32_t JavaValue::AsInt() const {
  if (const std::int32_t* value = std::get_if<std::int32_t>(&m_value)) return *value;
  ThrowCast(*this, "an int");
}

std::int64_t JavaValue::AsLong() const {
  if (const std::int64_t* value = std::get_if<std::int64_t>(&m_value)) return *value;
  if (const std::int32_t* value = std::get_if<std::int32_t>(&m_value)) return *value;
  ThrowCast(*this, "a long");
}

double JavaValue::AsDouble() const {
  if (const double* value = std::get_if<double>(&m_value)) return *value;
  ThrowCast(*this, "a double");
}

std::optional<std::string> JavaValue::AsString() const {
  if (IsNull()) return std::nullopt;
  if (const std::string* value = std::get_if<std::string>(&m_value)) return *value;
  ThrowCast(*this, "a java.lang.String");
}

JavaObjectPtr JavaValue::AsObject() const {
  if (IsNull()) return nullptr;
  if (const JavaObjectPtr* value = std::get_if<JavaObjectPtr>(&m_value)) return *value;
  ThrowCast(*this, "an object");
}

std::string JavaValue::Describe() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool value) const { return value ? "true" : "false"; }
    std::string operator()(std::int32_t value) const { return std::to_string(value); }
    std::string operator()(std::int64_t value) const { return std::to_string(value) + "L"; }
    std::string operator()(double value) const { return std::to_string(value); }
    std::string operator()(const std::string& value) const { return "\"" + value + "\""; }
    std::string operator()(const JavaObjectPtr& value) const { return value->ClassName(); }
  };
  return std::visit(Visitor{}, m_value);
}

JavaValue JavaObject::Call(std::string_view method, const JavaArgs&) { ThrowNoSuchMethod(method); }

void JavaObject::ThrowNoSuchMethod(std::string_view method) const {
  throw AndroidJavaException("java.lang.NoSuchMethodError", m_className + "." + std::string(method));
}

JavaTableObject& JavaTableObject::Define(std::string name, Method method) {
  m_methods[std::move(name)] = std::move(method);
  return *this;
}

JavaTableObject& JavaTableObject::Returns(std::string name, JavaValue value) {
  return Define(std::move(name), [value = std::move(value)](JavaTableObject&, const JavaArgs&) { return value; });
}

JavaValue JavaTableObject::Call(std::string_view method, const JavaArgs& args) {
  const auto found = m_methods.find(method);
  if (found == m_methods.end()) ThrowNoSuchMethod(method);
  return found->second(*this, args);
}

JavaValue JavaEnumConstant::Call(std::string_view method, const JavaArgs& args) {
  if ((method == "name" || method == "toString") && args.empty()) return m_name;
  if (method == "ordinal" && args.empty()) return m_ordinal;
  ThrowNoSuchMethod(method);
}

JavaValue JavaArrayList::Call(std::string_view method, const JavaArgs& args) {
  std::lock_guard lock(m_mutex);
  if (method == "add" && args.size() == 1) {
    m_items.push_back(args[0]);
    return true;
  }
  if (method == "size" && args.empty()) return static_cast<std::int32_t>(m_items.size());
  if (method == "get" && args.size() == 1) {
    const std::int32_t index = args[0].AsInt();
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
      throw AndroidJavaException("java.lang.IndexOutOfBoundsException",
                                 "Index " + std::to_string(index) + " out of bounds for length " +
                                     std::to_string(m_items.size()));
    }
    return m_items[static_cast<std::size_t>(index)];
  }
  if (method == "clear" && args.empty()) {
    m_items.clear();
    return {};
  }
  ThrowNoSuchMethod(method);
}

std::vector<JavaValue> JavaArrayList::Items() const {
  std::lock_guard lock(m_mutex);
  return m_items;
}

JavaProxy& JavaProxy::On(std::string method, Handler handler) {
  m_handlers[std::move(method)] = std::move(handler);
  return *this;
}

JavaProxy& JavaProxy::OnVoid(std::string method, std::function<void(const JavaArgs& args)> handler) {
  return On(std::move(method), [handler = std::move(handler)](const JavaArgs& args) {
    handler(args);
    return JavaValue{};
  });
}

JavaValue JavaProxy::Call(std::string_view method, const JavaArgs& args) {
  const auto found = m_handlers.find(method);
  if (found != m_handlers.end()) return found->second(args);
  if (method == "toString" && args.empty()) return "Proxy of " + InterfaceName();
  if (method == "hashCode" && args.empty()) {
    return static_cast<std::int32_t>(std::hash<const void*>{}(this) & 0x7fffffff);
  }
  if (method == "equals" && args.size() == 1) return args[0].AsObject().get() == this;
  ThrowNoSuchMethod(method);
}

JavaClass::JavaClass(std::string className) : m_name(std::move(className)), m_definition(JavaBridge::Find(m_name)) {}

const JavaClassDefinition& JavaClass::Definition() const {
  if (!m_definition) throw AndroidJavaException("java.lang.IllegalStateException", "class handle released: " + m_name);
  return *m_definition;
}

JavaValue JavaClass::CallStatic(std::string_view method, const JavaArgs& args) const {
  const JavaClassDefinition& definition = Definition();
  const auto found = definition.staticMethods.find(method);
  if (found == definition.staticMethods.end()) {
    throw AndroidJavaException("java.lang.NoSuchMethodError", m_name + "." + std::string(method));
  }
  return found->second(args);
}

JavaValue JavaClass::GetStatic(std::string_view field) const {
  const JavaClassDefinition& definition = Definition();
  const auto found = definition.staticFields.find(field);
  if (found == definition.staticFields.end()) {
    throw AndroidJavaException("java.lang.NoSuchFieldError", m_name + "." + std::string(field));
  }
  return found->second;
}

void JavaBridge::RegisterClass(std::string className, JavaClassDefinition definition) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  InUseClasses()[std::move(className)] = std::make_shared<const JavaClassDefinition>(std::move(definition));
}

void JavaBridge::UnregisterClass(std::string_view className) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  const auto found = InUseClasses().find(className);
  if (found != InUseClasses().end()) InUseClasses().erase(found);
}

bool JavaBridge::HasClass(std::string_view className) {
  if (className == JavaArrayList::kClassName) return true;
  Registry& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  return InUseClasses().find(className) != InUseClasses().end();
}

std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>>& JavaBridge::InUseClasses() {
  Registry& registry = TheRegistry();
  return registry.current ? registry.current->m_classes : registry.processClasses;
}

std::shared_ptr<const JavaClassDefinition> JavaBridge::Find(std::string_view className) {
  if (className == JavaArrayList::kClassName) {
    static const auto builtIn = [] {
      JavaClassDefinition definition;
      definition.constructor = [](const JavaArgs& args) -> JavaObjectPtr {
        if (!args.empty()) throw AndroidJavaException("java.lang.NoSuchMethodError", "java.util.ArrayList.<init>");
        return std::make_shared<JavaArrayList>();
      };
      return std::make_shared<const JavaClassDefinition>(std::move(definition));
    }();
    return builtIn;
  }
  Registry& registry = TheRegistry();
  std::shared_lock lock(registry.mutex);
  const auto found = InUseClasses().find(className);
  if (found == InUseClasses().end()) {
    throw AndroidJavaException("java.lang.ClassNotFoundException", std::string(className));
  }
  return found->second;
}

JavaValue JavaBridge::CallStatic(std::string_view className, std::string_view method, const JavaArgs& args) {
  return JavaClass(std::string(className)).CallStatic(method, args);
}

JavaValue JavaBridge::GetStatic(std::string_view className, std::string_view field) {
  return JavaClass(std::string(className)).GetStatic(field);
}

JavaObjectPtr JavaBridge::New(std::string_view className, const JavaArgs& args) {
  const std::shared_ptr<const JavaClassDefinition> definition = Find(className);
  if (!definition->constructor) {
    throw AndroidJavaException("java.lang.NoSuchMethodError", std::string(className) + ".<init>");
  }
  JavaObjectPtr made = definition->constructor(args);
  if (!made) throw AndroidJavaException("java.lang.NullPointerException", std::string(className) + ".<init>");
  return made;
}

JavaValue JavaBridge::Call(const JavaObjectPtr& target, std::string_view method, const JavaArgs& args) {
  if (!target) {
    throw AndroidJavaException("java.lang.NullPointerException", "call of " + std::string(method) + " on null");
  }
  return target->Call(method, args);
}

std::optional<std::string> JavaBridge::EnumName(const JavaValue& constant) {
  const JavaObjectPtr object = constant.AsObject();
  if (!object) return std::nullopt;
  return object->Call("name", {}).AsString();
}

JavaObjectPtr JavaBridge::NewList(const std::vector<JavaValue>& items) {
  auto list = std::make_shared<JavaArrayList>();
  for (const JavaValue& item : items) list->Call("add", {item});
  return list;
}

std::shared_ptr<JavaProxy> JavaBridge::NewProxy(std::string interfaceName) {
  return std::make_shared<JavaProxy>(std::move(interfaceName));
}

}  // namespace platform
