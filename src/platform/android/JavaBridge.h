#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/android/AndroidBridge.h"

namespace platform {

class JavaObject;
using JavaObjectPtr = std::shared_ptr<JavaObject>;

// One value crossing the Java bridge: null, a primitive (or its boxed form), a string or an object
// reference. A Java null string is the null value.
class JavaValue {
 public:
  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool value) : m_value(value) {}
  JavaValue(std::int32_t value) : m_value(value) {}
  JavaValue(std::int64_t value) : m_value(value) {}
  JavaValue(double value) : m_value(value) {}
  JavaValue(std::string value) : m_value(std::move(value)) {}
  JavaValue(const char* value) : m_value(std::string(value)) {}
  JavaValue(std::optional<std::string> value) {
    if (value) m_value = std::move(*value);
  }
  JavaValue(JavaObjectPtr value) {
    if (value) m_value = std::move(value);
  }

  bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
  bool IsObject() const { return std::holds_alternative<JavaObjectPtr>(m_value); }
  // Each accessor throws java.lang.ClassCastException for a value of another kind (and for null,
  // except where null is a valid answer: strings and objects).
  bool AsBool() const;
  std::int32_t AsInt() const;
  // An int widens to a long, as Java does.
  std::int64_t AsLong() const;
  double AsDouble() const;
  std::optional<std::string> AsString() const;
  JavaObjectPtr AsObject() const;

  // For logs: "null", the number, the quoted string or the object's class name.
  std::string Describe() const;

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, JavaObjectPtr> m_value;
};

using JavaArgs = std::vector<JavaValue>;

// A Java object reached through the bridge. Calls go by method name; a name the object does not
// have throws java.lang.NoSuchMethodError.
class JavaObject : public std::enable_shared_from_this<JavaObject> {
 public:
  explicit JavaObject(std::string className) : m_className(std::move(className)) {}
  virtual ~JavaObject() = default;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  const std::string& ClassName() const { return m_className; }
  virtual JavaValue Call(std::string_view method, const JavaArgs& args);

 protected:
  [[noreturn]] void ThrowNoSuchMethod(std::string_view method) const;

 private:
  std::string m_className;
};

// A Java object whose methods are a table of callables (the objects a partner library hands out).
// Methods may be added until the object is shared with another thread.
class JavaTableObject : public JavaObject {
 public:
  using Method = std::function<JavaValue(JavaTableObject& self, const JavaArgs& args)>;
  using JavaObject::JavaObject;

  JavaTableObject& Define(std::string name, Method method);
  // A getter answering a fixed value.
  JavaTableObject& Returns(std::string name, JavaValue value);
  JavaValue Call(std::string_view method, const JavaArgs& args) override;

 private:
  std::map<std::string, Method, std::less<>> m_methods;
};

// A constant of a Java enum: "name" and "toString" answer the constant's name.
class JavaEnumConstant final : public JavaObject {
 public:
  JavaEnumConstant(std::string enumClass, std::string name, std::int32_t ordinal)
      : JavaObject(std::move(enumClass)), m_name(std::move(name)), m_ordinal(ordinal) {}
  JavaValue Call(std::string_view method, const JavaArgs& args) override;

 private:
  std::string m_name;
  std::int32_t m_ordinal;
};

// java.util.ArrayList: "add", "size", "get" (index boxed as an int; out of range throws
// java.lang.IndexOutOfBoundsException) and "clear". Safe to use from several threads.
class JavaArrayList final : public JavaObject {
 public:
  static constexpr const char* kClassName = "java.util.ArrayList";
  JavaArrayList() : JavaObject(kClassName) {}
  JavaValue Call(std::string_view method, const JavaArgs& args) override;
  std::vector<JavaValue> Items() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<JavaValue> m_items;
};

// A native object standing for a Java interface: the Java side calls its methods by name, on any
// thread; each goes to the handler registered for that name. An interface method without a
// handler throws java.lang.NoSuchMethodError. "toString", "hashCode" and "equals" answer as
// java.lang.Object does.
class JavaProxy final : public JavaObject {
 public:
  using Handler = std::function<JavaValue(const JavaArgs& args)>;
  explicit JavaProxy(std::string interfaceName) : JavaObject(std::move(interfaceName)) {}

  const std::string& InterfaceName() const { return ClassName(); }
  JavaProxy& On(std::string method, Handler handler);
  // Convenience for void callbacks.
  JavaProxy& OnVoid(std::string method, std::function<void(const JavaArgs& args)> handler);
  JavaValue Call(std::string_view method, const JavaArgs& args) override;

 private:
  std::map<std::string, Handler, std::less<>> m_handlers;
};

// A Java class as the bridge knows it: static methods, static fields and a constructor. The
// implementation lives on the Java side (here: whoever registers the class).
struct JavaClassDefinition {
  using StaticMethod = std::function<JavaValue(const JavaArgs& args)>;
  using Constructor = std::function<JavaObjectPtr(const JavaArgs& args)>;
  std::map<std::string, StaticMethod, std::less<>> staticMethods;
  std::map<std::string, JavaValue, std::less<>> staticFields;
  // None: the class cannot be constructed (java.lang.NoSuchMethodError "<init>").
  Constructor constructor;
};

// A handle on a Java class by its fully qualified name, as the engine's bridge gives it. Looking a
// class up that is not registered throws java.lang.ClassNotFoundException. The handle keeps the
// definition it found; Dispose releases it (later calls throw java.lang.IllegalStateException).
class JavaClass {
 public:
  explicit JavaClass(std::string className);

  const std::string& Name() const { return m_name; }
  JavaValue CallStatic(std::string_view method, const JavaArgs& args = {}) const;
  JavaValue GetStatic(std::string_view field) const;
  void Dispose() { m_definition.reset(); }

 private:
  const JavaClassDefinition& Definition() const;

  std::string m_name;
  std::shared_ptr<const JavaClassDefinition> m_definition;
};

// The Java bridge: classes by name, construction, enums by name, lists and proxies. The classes
// are those of the latest JavaClassRegistry alive, else the process ones. Registration is guarded
// by a lock; calls run outside it, so a Java method may call back into the bridge and proxies may
// be called from any thread.
class JavaBridge {
 public:
  static void RegisterClass(std::string className, JavaClassDefinition definition);
  static void UnregisterClass(std::string_view className);
  static bool HasClass(std::string_view className);

  static JavaValue CallStatic(std::string_view className, std::string_view method, const JavaArgs& args = {});
  static JavaValue GetStatic(std::string_view className, std::string_view field);
  // new <className>(args...).
  static JavaObjectPtr New(std::string_view className, const JavaArgs& args = {});
  // A call on an object; a null target throws java.lang.NullPointerException.
  static JavaValue Call(const JavaObjectPtr& target, std::string_view method, const JavaArgs& args = {});
  // The result of "name" on a Java enum constant; null for a null constant.
  static std::optional<std::string> EnumName(const JavaValue& constant);
  static JavaObjectPtr NewList(const std::vector<JavaValue>& items = {});
  static std::shared_ptr<JavaProxy> NewProxy(std::string interfaceName);

 private:
  friend class JavaClass;
  static std::shared_ptr<const JavaClassDefinition> Find(std::string_view className);
  // The classes of the registry in use; the caller holds the registry's lock.
  static std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>>& InUseClasses();
};

// The classes the bridge's calls reach while this lives, none registered at first
// (java.util.ArrayList is always built in); the registry in use before it answers again after it.
// Made and let go in the reverse order of their making.
class JavaClassRegistry {
 public:
  JavaClassRegistry();
  ~JavaClassRegistry();
  JavaClassRegistry(const JavaClassRegistry&) = delete;
  JavaClassRegistry& operator=(const JavaClassRegistry&) = delete;

 private:
  friend class JavaBridge;
  std::map<std::string, std::shared_ptr<const JavaClassDefinition>, std::less<>> m_classes;
  JavaClassRegistry* m_previous = nullptr;
};

// The program's enumeration matching a Java enum by constant name: an exact, case-sensitive match
// against `names` (in declaration order, index = value) gives that value, anything else (also
// null) the fallback.
template <typename Enum, std::size_t N>
Enum JavaEnumToEnum(const JavaValue& constant, const std::array<std::string_view, N>& names, Enum fallback) {
  const std::optional<std::string> name = JavaBridge::EnumName(constant);
  if (!name) return fallback;
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == *name) return static_cast<Enum>(i);
  }
  return fallback;
}

}  // namespace platform
