/*
 * Carries login and exit calls over to the SDK's Java classes and brings the answers back as C++
 * values. Listeners and callbacks are wrapped in Java proxies whose handlers own them, and Java
 * enum constants are turned into C++ enums through the name tables. Reading the login info also
 * stores the SDK's local vendor name, which a separate getter returns from then on.
 */
#include "services/store/YuvaKitLogin.h"

#include <mutex>
#include <utility>

namespace ashvale::Yuvalo::YuvaKit::Api {

using platform::JavaBridge;
using platform::JavaClass;
using platform::JavaObjectPtr;
using platform::JavaValue;

namespace {

// The vendor name read last, shared by the whole process; value is touched only under the mutex.
struct VendorLocal {
  std::mutex mutex;
  JavaString value;
};

// The local static is built on the first call, and C++ makes that first call thread-safe.
VendorLocal& TheVendorLocal() {
  static VendorLocal vendor;
  return vendor;
}

// A static call that releases its class handle before a failure goes on to the caller.
JavaValue CallReleasing(const char* className, std::string_view method, const platform::JavaArgs& args = {}) {
  JavaClass cls(className);
  try {
    return cls.CallStatic(method, args);
  } catch (...) {
    cls.Dispose();
    // Rethrows the exception in flight with its type intact, so callers can still catch a
    // particular Java exception.
    throw;
  }
}

// The handler lambda owns the callback, so the callback lives at least as long as the proxy keeps
// that handler.
std::shared_ptr<platform::JavaProxy> ExitProxy(std::shared_ptr<App::IExitCallback> callback) {
  auto proxy = JavaBridge::NewProxy(JavaNames::kExitCallback);
  proxy->OnVoid("onExitResult", [callback = std::move(callback)](const platform::JavaArgs& args) {
    const App::ExitResult result = App::ExitResultFromJava(args.at(0));
    // A null callback is accepted: the answer is converted and then dropped.
    if (callback) callback->OnExitResult(result);
  });
  return proxy;
}

}  // namespace

// None until GetLoginInfo has run to its end once. The returned copy is made before the lock is
// released.
JavaString Login::LoginInfo::LOGIN_VENDOR_LOCAL() {
  std::lock_guard lock(TheVendorLocal().mutex);
  return TheVendorLocal().value;
}

Login::LoginState Login::LoginStateFromJava(const JavaValue& constant) {
  // The table lists the names in enum order, such as "LOGGED_OUT" at index 4 for the value 4.
  // LOGGED_OUT is also the state a fresh LoginInfo starts with.
  return platform::JavaEnumToEnum(constant, kLoginStateNames, LoginState::LOGGED_OUT);
}

// Each call makes and registers a new proxy, even for a listener that was registered before.
void Login::RegisterLoginStateListener(std::shared_ptr<ILoginStateListener> listener) {
  auto proxy = JavaBridge::NewProxy(JavaNames::kLoginStateListener);
  proxy->OnVoid("onLoginStateChanged", [listener = std::move(listener)](const platform::JavaArgs& args) {
    const LoginState state = LoginStateFromJava(args.at(0));
    if (listener) listener->OnLoginStateChanged(state);
  });
  CallReleasing(JavaNames::kLogin, "registerLoginStateListener", {JavaObjectPtr(proxy)});
}

Login::LoginInfo Login::GetLoginInfo() {
  const JavaObjectPtr info = JavaBridge::CallStatic(JavaNames::kLogin, "getLoginInfo").AsObject();
  LoginInfo read;
  read.PlayerID = JavaBridge::Call(info, "getPlayerID").AsString();
  read.State = LoginStateFromJava(JavaBridge::Call(info, "getLoginState"));
  read.VendorName = JavaBridge::Call(info, "getVendorName").AsString();
  // Only the token may be missing. An exception from another getter leaves this method, and the
  // stored vendor name then stays as it was.
  try {
    read.Token = JavaBridge::Call(info, "getToken").AsString();
  } catch (const platform::AndroidJavaException&) {
    read.Token.reset();  // an SDK whose login info has no token
  }
  // Read through the class of the object just received, and before locking, so the mutex is not
  // held during a call into Java.
  const JavaString vendorLocal = JavaBridge::GetStatic(info->ClassName(), "LOGIN_VENDOR_LOCAL").AsString();
  std::lock_guard lock(TheVendorLocal().mutex);
  TheVendorLocal().value = vendorLocal;
  return read;
}

void Login::DoLogin() { CallReleasing(JavaNames::kLogin, "doLogin"); }

void Login::DoLogout() { CallReleasing(JavaNames::kLogin, "doLogout"); }

bool Login::IsInGameLoginSupported() { return CallReleasing(JavaNames::kLogin, "isInGameLoginSupported").AsBool(); }

App::ExitResult App::ExitResultFromJava(const JavaValue& constant) {
  return platform::JavaEnumToEnum(constant, kExitResultNames, ExitResult::EXITING);
}

void App::Exit(std::shared_ptr<IExitCallback> callback) {
  // The proxy is passed as a plain Java object; the result comes through onExitResult, not from
  // this call.
  JavaBridge::CallStatic(JavaNames::kApp, "exit", {JavaObjectPtr(ExitProxy(std::move(callback)))});
}

void App::ShowDefaultExitDialog(std::shared_ptr<IExitCallback> callback) {
  JavaBridge::CallStatic(JavaNames::kApp, "showDefaultExitDialog", {JavaObjectPtr(ExitProxy(std::move(callback)))});
}

void App::QuitApp() { JavaBridge::CallStatic(JavaNames::kApp, "exitApp"); }

}  // namespace ashvale::Yuvalo::YuvaKit::Api
