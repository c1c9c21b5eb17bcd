/*
 * Boots offered services in dependency order and answers lookups by type. LoadServices records the
 * whole batch, then InitializeService walks each service's dependencies recursively, injects them
 * and hands over to BootService, which registers the service once it has started. Callbacks for
 * services that are not ready wait in lists until a load reaches its end. The offered, in-progress
 * and registered collections are shared by these steps, so a service moves from the first to the
 * last during a load.
 */
#include "app/ServiceLocator.h"

#include <algorithm>
#include <utility>

#include "core/AbstractService.h"
#include "core/QVCoreErrors.h"
#include "core/QVErrorRepository.h"
#include "core/QVExceptionHelper.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

TypeKey TypeOf(const IService& service) {
  return TypeKey(typeid(service));
}

}  // namespace

// A linear search keeps the entries in the order they were added, which LoadServices follows when
// booting.
void ServiceBatch::AddEntry(Entry entry) {
  for (const auto& existing : m_entries)
    if (existing.key == entry.key)
      throw std::invalid_argument("An item with the same key has already been added. Key: " + entry.key.FullName());
  m_entries.push_back(std::move(entry));
}

ServiceLocator& ServiceLocator::Instance() {
  static ServiceLocator instance;
  return instance;
}

ServiceLocator::ServiceLocator()
    : m_serviceDict("services", "ServiceLocator"),
      m_serviceLoadActionDict("serviceLoadActions", "ServiceLocator"),
      m_availableServices("availableServices", "ServiceLocator") {}

ServiceLocator::~ServiceLocator() = default;

Logger& ServiceLocator::Log() {
  static Logger& logger = Logger::Factory::Create<ServiceLocator>();
  return logger;
}

bool ServiceLocator::LoadServices(const ServiceBatch& batch, const ConfigurationFunction& postCallback) {
  // All entries are offered before any boots, so a service may depend on one that comes later in
  // the same batch.
  for (const auto& entry : batch.Entries()) m_availableServices.Add(entry.key, entry.instance);

  for (const auto& entry : batch.Entries()) {
    const TypeKey instanceType = TypeOf(*entry.instance);
    if (!entry.keyIsService || !entry.instanceOfKey)
      throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceDeclarationError,
                                               "Invalid interface declared for Service, {0} ({1})",
                                               FormatArgs{instanceType, instanceType});
    if (!dynamic_cast<AbstractService*>(entry.instance.get()))
      throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceDeclarationError,
                                               "Service '{0}' is not extending from AbstractService",
                                               FormatArgs{instanceType});
    // An earlier entry may already have booted this one as its dependency, in which case it must
    // not be started again.
    if (!HasService(entry.key)) InitializeService(entry.key, entry.instance);
  }

  if (m_firstRun) {
    m_isBooted = true;
    m_firstRun = false;
  }
  // The post callback runs with the batch's services already booted. A false result is logged and
  // returned, but it undoes nothing and the waiting callbacks still run.
  const bool result = postCallback ? postCallback() : true;
  Log().Info(result ? "Loading services completed successfully!" : "Loading services failed!");
  RunWaitingCallbacks();
  return result;
}

void ServiceLocator::InitializeService(TypeKey key, const std::shared_ptr<IService>& instance) {
  // Keys stay in this list while their dependencies are being resolved, which makes it the current
  // dependency path.
  m_wipServices.push_back(key);
  if (auto* abstract = dynamic_cast<AbstractService*>(instance.get())) {
    for (const ServiceDependency& dependency : abstract->Dependencies()) {
      const TypeKey dependencyType = dependency.Dependency();
      // If A needs B and B needs A, the path is A, B when B's dependency on A is examined; A is
      // found in it and the recursion stops with an error. A service that names itself is caught
      // the same way.
      if (std::find(m_wipServices.begin(), m_wipServices.end(), dependencyType) != m_wipServices.end())
        throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceCircularDependencyError,
                                                 "Circular dependency found between {0} and {1}",
                                                 FormatArgs{TypeOf(*instance), dependencyType});
      if (!HasService(dependencyType)) {
        const std::shared_ptr<IService>* offered = m_availableServices.Find(dependencyType);
        if (!offered)
          throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceDependencyNotInitializedOrNotFound,
                                                   TypeOf(*instance), FormatArgs{dependencyType.FullName()});
        // Holds its own reference, so the recursion does not rely on the dictionary's slot staying
        // in place.
        const std::shared_ptr<IService> dependencyInstance = *offered;
        InitializeService(dependencyType, dependencyInstance);
      }
      // BootService logs a failed boot and returns false, so a dependency that did not start is
      // noticed here, where GetService raises.
      IService& service = GetService(dependencyType);
      dependency.Inject(service);
      Log().Info("Injecting service \"{0}\" as dependency to \"{1}\"", TypeOf(service), TypeOf(*instance));
    }
  }
  (void)BootService(key, instance);
  const auto it = std::find(m_wipServices.begin(), m_wipServices.end(), key);
  if (it != m_wipServices.end()) m_wipServices.erase(it);
}

// Turns any exception from the decorator or the service into a log line, so one service that
// cannot start does not end the load for services that do not depend on it.
bool ServiceLocator::BootService(TypeKey key, const std::shared_ptr<IService>& service) {
  if (HasService(key)) return false;
  try {
    auto decorator = std::make_unique<ServiceDecorator>(service);
    decorator->Awake();
    Log().Info("Service '{0}' is awake!", key);
    decorator->Start();
    Log().Info("Service '{0}' is started!", key);
    // Registration comes last: until Start has returned, HasService is false for this key, even
    // when asked from the service's own Awake or Start.
    m_serviceDict.Add(key, std::move(decorator));
    return true;
  } catch (const std::exception& error) {
    Log().Error("Unable to initialize service {0}", TypeOf(*service), error);
  } catch (...) {
    Log().Error("Unable to initialize service {0}", TypeOf(*service));
  }
  return false;
}

void ServiceLocator::RunWaitingCallbacks() {
  // Take the ready lists out first: a callback may ask for further services, which adds to the lists.
  std::vector<std::pair<TypeKey, std::vector<ServiceCallback>>> ready;
  for (auto& [type, callbacks] : m_serviceLoadActionDict)
    if (!callbacks.empty() && IsServiceStarted(type)) ready.emplace_back(type, std::move(callbacks));
  for (auto& [type, callbacks] : ready) {
    // A moved-from vector has no guaranteed content, so the list is emptied explicitly; its entry
    // stays for later callbacks.
    if (auto* list = m_serviceLoadActionDict.Find(type)) list->clear();
  }
  for (auto& [type, callbacks] : ready) {
    for (auto& callback : callbacks) {
      // Each callback has its own guard, so one that throws does not keep the rest from running.
      try {
        callback(GetService(type));
      } catch (const std::exception& error) {
        Log().Error("Executing a callback for non-loaded yet services throws an exception: {0}", error);
      } catch (...) {
        Log().Error("Executing a callback for non-loaded yet services throws an exception: {0}");
      }
    }
  }
}

// For a started service the callback runs inside this call and its exceptions reach the caller,
// unlike those of waiting callbacks, which are logged.
void ServiceLocator::AddServiceCallback(TypeKey type, ServiceCallback callback) {
  if (IsServiceStarted(type)) {
    callback(GetService(type));
    return;
  }
  if (auto* list = m_serviceLoadActionDict.Find(type)) {
    list->push_back(std::move(callback));
    return;
  }
  std::vector<ServiceCallback> list;
  list.push_back(std::move(callback));
  m_serviceLoadActionDict.Add(type, std::move(list));
}

IService& ServiceLocator::GetService(TypeKey type) {
  if (!type.IsNone()) {
    // Hands out the wrapped service rather than the decorator, so callers can cast it to their
    // interface.
    if (auto* decorator = m_serviceDict.Find(type)) return (*decorator)->GetOriginalService();
  }
  const std::string name = type.FullName();
  const FormatArg argument(name);
  Log().Error(QVErrorRepository::GetErrorMessage(QVCoreErrors::ServiceNotInitializedOrNotFound,
                                                 std::span<const FormatArg>(&argument, 1))
                  .value_or(name));
  throw QVExceptionHelper::CreateException(QVCoreErrors::ServiceNotInitializedOrNotFound, type, FormatArgs{name});
}

bool ServiceLocator::HasService(TypeKey type) const {
  if (type.IsNone()) return false;
  return m_serviceDict.ContainsKey(type);
}

bool ServiceLocator::IsServiceStarted(TypeKey type) const {
  return GetServiceStatus(type) == ServiceStatus::Started;
}

// An offered service that is still booting also reads as NotStarted, because the decorator is not
// registered yet.
ServiceStatus ServiceLocator::GetServiceStatus(TypeKey type) const {
  if (type.IsNone()) return ServiceStatus::NotStarted;
  const auto* decorator = m_serviceDict.Find(type);
  return decorator ? (*decorator)->GetAbstractService().Status() : ServiceStatus::NotStarted;
}

void ServiceLocator::Destroy() {
  // The pointers are gathered first so that service code does not run while the dictionary is
  // being iterated. The entries are cleared only after the last Destroy, so services can still be
  // looked up during shutdown.
  std::vector<ServiceDecorator*> decorators;
  for (auto& entry : m_serviceDict) decorators.push_back(entry.second.get());
  for (ServiceDecorator* decorator : decorators) decorator->Destroy();
  m_serviceDict.Clear();
  m_availableServices.Clear();
  m_isBooted = false;
}

}  // namespace ashvale
