/*
 * Exercises the Java bridge against Java classes that are built here as C++ tables of lambdas and
 * registered under full class names. A test fills a class definition, hands it to the bridge, then
 * calls statics, constructors, objects or proxies by name and compares the returned value or the
 * Java class name of the exception thrown. The registered classes are state shared through the
 * bridge's static functions, so a registry object scopes them to one test. Handlers record what
 * they saw in locals of the test body, which the test checks afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/JavaBridge.h"

namespace platform {
namespace {

class JavaBridgeTest : public testing::Test {
 protected:
  // The Java classes of the test's own; none registered at first.
  JavaClassRegistry javaClasses;
};

// A registry made inside another hides the outer one's classes while it lives; its own go with it
// and the outer ones answer again (the built-in list class answers in both).
TEST_F(JavaBridgeTest, AnInnerRegistryHidesTheOuterClassesUntilItGoes) {
  JavaBridge::RegisterClass("com.example.Outer", {});
  {
    // The registry needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, and the outer class would be visible again on the next line.
    const JavaClassRegistry inner;
    EXPECT_FALSE(JavaBridge::HasClass("com.example.Outer"));
    EXPECT_TRUE(JavaBridge::HasClass("java.util.ArrayList"));
    JavaBridge::RegisterClass("com.example.Inner", {});
    EXPECT_TRUE(JavaBridge::HasClass("com.example.Inner"));
  }
  EXPECT_TRUE(JavaBridge::HasClass("com.example.Outer"));
  EXPECT_FALSE(JavaBridge::HasClass("com.example.Inner"));
}

// The Java class name of the exception a call throws; empty when it throws nothing.
std::string ThrownClass(const std::function<void()>& call) {
  // Only the bridge's own exception type is turned into a name. Anything else, such as
  // std::out_of_range from args.at(), passes through and fails the test. In the case tables an
  // expected "" therefore means that the call must not throw.
  try {
    call();
  } catch (const AndroidJavaException& error) {
    return error.JavaClass();
  }
  return "";
}

TEST_F(JavaBridgeTest, ValuesReadOnlyAsTheirOwnKind) {
  struct Case {
    const char* name;
    std::function<void()> read;
    const char* thrown;
  };
  // The value read is lost to ThrownClass, so rows that should succeed check it inside their own
  // lambda. Widening int to long is the one numeric conversion allowed: a long 7 is refused as an
  // int although it would fit. Null reads as an absent string or a null object, but never as an
  // int or a bool.
  const std::vector<Case> cases = {
      {"bool as bool", [] { EXPECT_TRUE(JavaValue(true).AsBool()); }, ""},
      {"int as long widens", [] { EXPECT_EQ(JavaValue(std::int32_t{7}).AsLong(), 7); }, ""},
      {"long as int", [] { (void)JavaValue(std::int64_t{7}).AsInt(); }, "java.lang.ClassCastException"},
      {"string as int", [] { (void)JavaValue("7").AsInt(); }, "java.lang.ClassCastException"},
      {"null as int", [] { (void)JavaValue().AsInt(); }, "java.lang.ClassCastException"},
      {"null as bool", [] { (void)JavaValue().AsBool(); }, "java.lang.ClassCastException"},
      {"null as string is null", [] { EXPECT_FALSE(JavaValue().AsString().has_value()); }, ""},
      {"null object is null", [] { EXPECT_EQ(JavaValue().AsObject(), nullptr); }, ""},
      {"int as string", [] { (void)JavaValue(std::int32_t{1}).AsString(); }, "java.lang.ClassCastException"},
      {"list as string", [] { (void)JavaValue(JavaBridge::NewList()).AsString(); }, "java.lang.ClassCastException"},
      {"empty optional is null", [] { EXPECT_TRUE(JavaValue(std::optional<std::string>{}).IsNull()); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThrownClass(c.read), c.thrown);
  }
}

TEST_F(JavaBridgeTest, ClassesAreFoundByTheirFullName) {
  // The handlers below hold a reference to this local, so they may run only while the test body
  // does.
  std::vector<std::string> seen;
  JavaClassDefinition app;
  app.staticMethods["exitApp"] = [&seen](const JavaArgs& args) {
    seen.push_back("exitApp/" + std::to_string(args.size()));
    return JavaValue{};
  };
  app.staticMethods["share"] = [&seen](const JavaArgs& args) {
    // A null argument reads as an empty optional, which must not be dereferenced, so this handler
    // has to be given two real strings.
    seen.push_back(*args.at(0).AsString() + "|" + *args.at(1).AsString());
    return JavaValue{};
  };
  app.staticFields["LOGIN_VENDOR_LOCAL"] = "local";
  JavaBridge::RegisterClass("com.example.App", std::move(app));

  JavaBridge::CallStatic("com.example.App", "exitApp");
  JavaBridge::CallStatic("com.example.App", "share", {"text", "/tmp/a.png"});
  EXPECT_EQ(seen, (std::vector<std::string>{"exitApp/0", "text|/tmp/a.png"}));
  EXPECT_EQ(JavaBridge::GetStatic("com.example.App", "LOGIN_VENDOR_LOCAL").AsString(), "local");

  struct Case {
    const char* name;
    std::function<void()> call;
    const char* thrown;
  };
  // A missing class is reported before any member is looked at, and a method and a field each have
  // their own error. The last part of a name, App, does not find the class. The definition sets no
  // constructor, so New fails like a call to an unknown method.
  const std::vector<Case> cases = {
      {"unknown class", [] { JavaBridge::CallStatic("com.example.Missing", "exitApp"); },
       "java.lang.ClassNotFoundException"},
      {"short name", [] { JavaBridge::CallStatic("App", "exitApp"); }, "java.lang.ClassNotFoundException"},
      {"unknown method", [] { JavaBridge::CallStatic("com.example.App", "exit"); }, "java.lang.NoSuchMethodError"},
      {"unknown field", [] { (void)JavaBridge::GetStatic("com.example.App", "VENDOR"); }, "java.lang.NoSuchFieldError"},
      {"no constructor", [] { (void)JavaBridge::New("com.example.App"); }, "java.lang.NoSuchMethodError"},
      {"call on null", [] { JavaBridge::Call(nullptr, "show"); }, "java.lang.NullPointerException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ThrownClass(c.call), c.thrown);
  }
  // Comes after the table, because the unknown member rows need the class registered; without it
  // they would report a missing class.
  JavaBridge::UnregisterClass("com.example.App");
  EXPECT_FALSE(JavaBridge::HasClass("com.example.App"));
}

TEST_F(JavaBridgeTest, AReleasedClassHandleRefusesCalls) {
  JavaClassDefinition login;
  login.staticMethods["doLogin"] = [](const JavaArgs&) { return JavaValue{}; };
  JavaBridge::RegisterClass("com.example.Login", std::move(login));
  JavaClass handle("com.example.Login");
  // Shows that the handle works first, so the exception below comes from Dispose and not from a
  // failed lookup.
  EXPECT_EQ(ThrownClass([&] { handle.CallStatic("doLogin"); }), "");
  handle.Dispose();
  EXPECT_EQ(ThrownClass([&] { handle.CallStatic("doLogin"); }), "java.lang.IllegalStateException");
}

TEST_F(JavaBridgeTest, ConstructorsAndObjectMethodsChainThroughTheBridge) {
  // A builder as partner libraries write them: each "with" returns the builder, "build" the result.
  JavaClassDefinition builder;
  builder.constructor = [](const JavaArgs& args) -> JavaObjectPtr {
    auto made = std::make_shared<JavaTableObject>("com.example.Pay$Builder");
    // Both methods share this list, which outlives the constructor call through their captures.
    // They capture the list and not the builder itself, which would make the builder own itself
    // and never be freed.
    auto fields = std::make_shared<std::vector<std::string>>();
    fields->push_back("amount=" + std::to_string(args.at(0).AsInt()));
    made->Define("withCustomID", [fields](JavaTableObject& self, const JavaArgs& a) {
      fields->push_back("custom=" + a.at(0).AsString().value_or("null"));
      return JavaValue(self.shared_from_this());
    });
    made->Define("build", [fields](JavaTableObject&, const JavaArgs&) {
      auto built = std::make_shared<JavaTableObject>("com.example.Pay");
      std::string text;
      // With amount 600 and a null custom ID the list holds amount=600 and custom=null, which join
      // to "amount=600;custom=null;".
      for (const std::string& field : *fields) text += field + ";";
      built->Returns("describe", text);
      return JavaValue(JavaObjectPtr(built));
    });
    return made;
  };
  JavaBridge::RegisterClass("com.example.Pay$Builder", std::move(builder));

  const JavaObjectPtr made = JavaBridge::New("com.example.Pay$Builder", {std::int32_t{600}});
  const JavaObjectPtr same = JavaBridge::Call(made, "withCustomID", {JavaValue()}).AsObject();
  // Compares pointers: the chained call must hand back the same builder, not a copy.
  EXPECT_EQ(same, made);
  const JavaObjectPtr pay = JavaBridge::Call(made, "build").AsObject();
  EXPECT_EQ(pay->ClassName(), "com.example.Pay");
  EXPECT_EQ(JavaBridge::Call(pay, "describe").AsString(), "amount=600;custom=null;");
  EXPECT_EQ(ThrownClass([&] { JavaBridge::Call(pay, "withCustomID", {"x"}); }), "java.lang.NoSuchMethodError");
}

enum class ExitResult { EXITING, CANCELLED, NEED_TO_SHOW_DIALOG };
// The names must stay in the order of the enumerators, since the conversion gets only this array
// and a fallback: CANCELLED at index 1 stands for the enumerator with value 1.
constexpr std::array<std::string_view, 3> kExitNames = {"EXITING", "CANCELLED", "NEED_TO_SHOW_DIALOG"};

TEST_F(JavaBridgeTest, EnumsMatchByExactConstantName) {
  struct Case {
    JavaValue constant;
    ExitResult expected;
  };
  const auto constant = [](const char* name, std::int32_t ordinal) {
    return JavaValue(JavaObjectPtr(std::make_shared<JavaEnumConstant>("com.example.ExitResult", name, ordinal)));
  };
  // A wrong case, another spelling, an empty name or null gives the fallback. Those misnamed rows
  // carry ordinal 1, so a conversion that fell back on the ordinal would answer CANCELLED and
  // fail.
  const std::vector<Case> cases = {
      {constant("EXITING", 0), ExitResult::EXITING},
      {constant("CANCELLED", 1), ExitResult::CANCELLED},
      {constant("NEED_TO_SHOW_DIALOG", 2), ExitResult::NEED_TO_SHOW_DIALOG},
      // Matched by name, not ordinal.
      {constant("CANCELLED", 7), ExitResult::CANCELLED},
      {constant("cancelled", 1), ExitResult::NEED_TO_SHOW_DIALOG},
      {constant("CANCELED", 1), ExitResult::NEED_TO_SHOW_DIALOG},
      {constant("", 1), ExitResult::NEED_TO_SHOW_DIALOG},
      {JavaValue(), ExitResult::NEED_TO_SHOW_DIALOG},
  };
  for (const Case& c : cases) {
    // Null has no name to dereference, so it is labelled separately.
    SCOPED_TRACE(c.constant.IsNull() ? "null" : *JavaBridge::EnumName(c.constant));
    EXPECT_EQ(JavaEnumToEnum(c.constant, kExitNames, ExitResult::NEED_TO_SHOW_DIALOG), c.expected);
  }
}

TEST_F(JavaBridgeTest, ListsKeepOrderAndCheckTheirBounds) {
  const JavaObjectPtr list = JavaBridge::New("java.util.ArrayList");
  EXPECT_EQ(JavaBridge::Call(list, "size").AsInt(), 0);
  JavaBridge::Call(list, "add", {"gems"});
  JavaBridge::Call(list, "add", {std::int32_t{5}});
  EXPECT_EQ(JavaBridge::Call(list, "size").AsInt(), 2);
  EXPECT_EQ(JavaBridge::Call(list, "get", {std::int32_t{0}}).AsString(), "gems");
  EXPECT_EQ(JavaBridge::Call(list, "get", {std::int32_t{1}}).AsInt(), 5);
  // With two elements the valid indexes are 0 and 1; these are the nearest ones outside on either
  // side.
  for (const std::int32_t index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(ThrownClass([&] { JavaBridge::Call(list, "get", {index}); }), "java.lang.IndexOutOfBoundsException");
  }
  EXPECT_EQ(ThrownClass([&] { (void)JavaBridge::New("java.util.ArrayList", {std::int32_t{3}}); }),
            "java.lang.NoSuchMethodError");
}

TEST_F(JavaBridgeTest, ProxiesAnswerOnTheThreadTheJavaSideCallsFrom) {
  // The Java side keeps the listener it was given and calls it later from its own thread.
  struct Held {
    // Guards the listener, which the test thread stores and the other thread reads.
    std::mutex mutex;
    JavaObjectPtr listener;
  };
  auto held = std::make_shared<Held>();
  JavaClassDefinition sdk;
  sdk.staticMethods["setListener"] = [held](const JavaArgs& args) {
    std::lock_guard lock(held->mutex);
    held->listener = args.at(0).AsObject();
    return JavaValue{};
  };
  JavaBridge::RegisterClass("com.example.Sdk", std::move(sdk));

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> calls;
  std::thread::id calledOn;
  {
    std::shared_ptr<JavaProxy> proxy = JavaBridge::NewProxy("com.example.Listener");
    // The handler writes to locals by reference, so the thread that calls it must be joined before
    // they go out of scope.
    proxy->OnVoid("onState", [&](const JavaArgs& args) {
      std::lock_guard lock(mutex);
      calls.push_back(*JavaBridge::EnumName(args.at(0)));
      calledOn = std::this_thread::get_id();
      changed.notify_all();
    });
    JavaBridge::CallStatic("com.example.Sdk", "setListener", {JavaObjectPtr(proxy)});
  }  // The program's own reference is gone; the Java side's keeps the proxy alive.

  std::thread sdkThread([held] {
    JavaObjectPtr listener;
    {
      // The pointer is copied under the lock and called after it is released, so the handler never
      // runs with this mutex held.
      std::lock_guard lock(held->mutex);
      listener = held->listener;
    }
    listener->Call("onState", {JavaObjectPtr(std::make_shared<JavaEnumConstant>("com.example.State", "LOGGED_IN", 0))});
    // A proxy refuses a method that was given no handler, yet answers toString without one.
    EXPECT_EQ(ThrownClass([&] { listener->Call("onOther", {}); }), "java.lang.NoSuchMethodError");
    EXPECT_EQ(listener->Call("toString", {}).AsString(), "Proxy of com.example.Listener");
  });
  // Taken before the join, after which the thread object no longer has the id.
  const std::thread::id sdkId = sdkThread.get_id();
  {
    std::unique_lock lock(mutex);
    // The predicate covers a call that arrived before this wait began, as well as spurious
    // wakeups.
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return !calls.empty(); }));
  }
  // After the join the other thread's checks have run, and calls and calledOn can be read without
  // the lock.
  sdkThread.join();
  EXPECT_EQ(calls, std::vector<std::string>{"LOGGED_IN"});
  EXPECT_EQ(calledOn, sdkId);
}

TEST_F(JavaBridgeTest, AStaticMethodMayCallBackIntoTheBridge) {
  JavaClassDefinition inner;
  inner.staticMethods["value"] = [](const JavaArgs&) { return JavaValue(std::int32_t{42}); };
  JavaBridge::RegisterClass("com.example.Inner", std::move(inner));
  JavaClassDefinition outer;
  // Runs while the outer call is still in progress. A bridge that kept a non-recursive lock on its
  // classes during a handler would block itself here.
  outer.staticMethods["value"] = [](const JavaArgs&) {
    // Registering from inside a call must not deadlock either.
    JavaBridge::RegisterClass("com.example.Late", JavaClassDefinition{});
    return JavaBridge::CallStatic("com.example.Inner", "value");
  };
  JavaBridge::RegisterClass("com.example.Outer", std::move(outer));
  EXPECT_EQ(JavaBridge::CallStatic("com.example.Outer", "value").AsInt(), 42);
  EXPECT_TRUE(JavaBridge::HasClass("com.example.Late"));
}

}  // namespace
}  // namespace platform
