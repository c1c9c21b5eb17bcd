#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "app/ServiceDecorator.h"
#include "core/IService.h"
#include "core/TypeKey.h"
#include "core/UberDictionary.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"

namespace ashvale {

class Logger;

// Services offered together, keyed by type (as a rule an interface; a class can be its own key), in
// the order they were added.
class ServiceBatch {
 public:
  struct Entry {
    TypeKey key;
    std::shared_ptr<IService> instance;
    bool keyIsService;   // the key type derives from IService
    bool instanceOfKey;  // the instance is an instance of the key type
  };

  // Offers `service` under Key (Add<IUserService>(service); a class can be its own key). A key added
  // twice fails with std::invalid_argument.
  template <class Key, class Impl>
  ServiceBatch& Add(std::shared_ptr<Impl> service) {
    static_assert(std::is_base_of_v<IService, Impl>, "a service implements IService");
    bool instanceOfKey;
    if constexpr (std::is_base_of_v<Key, Impl>) {
      instanceOfKey = service != nullptr;
    } else if constexpr (std::is_polymorphic_v<Key>) {
      instanceOfKey = dynamic_cast<const Key*>(service.get()) != nullptr;
    } else {
      instanceOfKey = false;
    }
    AddEntry({TypeKey::Of<Key>(), std::move(service), std::is_base_of_v<IService, Key>, instanceOfKey});
    return *this;
  }

  const std::vector<Entry>& Entries() const { return m_entries; }

 private:
  void AddEntry(Entry entry);

  std::vector<Entry> m_entries;
};

// The process-wide registry of services, keyed by type. Batches are offered together; each service's
// declared dependencies are injected (booting an offered dependency first), then the service is
// woken and started. A service whose configuration check, Awake or Start fails is logged and stays
// unregistered; declaration and dependency errors raise out of LoadServices. Main thread only.
class ServiceLocator {
 public:
  using ConfigurationFunction = std::function<bool()>;
  using ServiceCallback = std::function<void(IService&)>;

  static ServiceLocator& Instance();

  ServiceLocator();
  ~ServiceLocator();
  ServiceLocator(const ServiceLocator&) = delete;
  ServiceLocator& operator=(const ServiceLocator&) = delete;

  // Loads a batch; the result is the post callback's, or true without one. Raises 60400016 for an
  // invalid declaration, 60400015 for a circular dependency, 60400004 for a dependency never offered,
  // 60400003 for a dependency whose own boot failed, and std::invalid_argument for a type offered a
  // second time; the services booted before the error stay booted.
  bool LoadServices(const ServiceBatch& batch, const ConfigurationFunction& postCallback = nullptr);

  // The registered service; logs at Error and raises 60400003 when none is registered.
  IService& GetService(TypeKey type);
  template <class T>
  T& GetService() {
    return dynamic_cast<T&>(GetService(TypeKey::Of<T>()));
  }

  // Whether the type is booted (false for no type).
  bool HasService(TypeKey type) const;
  template <class T>
  bool HasService() const {
    return HasService(TypeKey::Of<T>());
  }
  bool IsServiceStarted(TypeKey type) const;
  // The status, or NotStarted when the type is not registered.
  ServiceStatus GetServiceStatus(TypeKey type) const;

  // Calls back at once when T is registered and started; otherwise when a later batch completes.
  template <class T>
  void GetServiceAsync(std::function<void(T&)> callback) {
    AddServiceCallback(TypeKey::Of<T>(),
                       [callback = std::move(callback)](IService& service) { callback(dynamic_cast<T&>(service)); });
  }
  // The same as a task, completed with the service when it becomes available.
  template <class T>
  platform::Task<T*> GetServiceAsync() {
    platform::TaskCompletionSource<T*> source;
    GetServiceAsync<T>([source](T& service) mutable { source.TrySetResult(&service); });
    return source.GetTask();
  }

  // Destroys every registered service (in registration order), then forgets the booted and offered
  // services and clears IsBooted.
  void Destroy();

  bool IsBooted() const { return m_isBooted; }

 private:
  void AddServiceCallback(TypeKey type, ServiceCallback callback);
  void InitializeService(TypeKey key, const std::shared_ptr<IService>& instance);
  bool BootService(TypeKey key, const std::shared_ptr<IService>& service);
  void RunWaitingCallbacks();
  static Logger& Log();

  bool m_isBooted = false;
  bool m_firstRun = true;
  UberDictionary<TypeKey, std::unique_ptr<ServiceDecorator>> m_serviceDict;
  UberDictionary<TypeKey, std::vector<ServiceCallback>> m_serviceLoadActionDict;
  std::vector<TypeKey> m_wipServices;
  UberDictionary<TypeKey, std::shared_ptr<IService>> m_availableServices;
};

}  // namespace ashvale
