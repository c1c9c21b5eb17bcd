#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/IService.h"
#include "core/ISubContextDef.h"
#include "core/QVCoreErrors.h"
#include "core/TypeKey.h"

namespace ashvale {

// One declared dependency of a service: the type whose registered service the locator injects, and
// the slot that receives it.
class ServiceDependency {
 public:
  ServiceDependency(TypeKey dependency, std::function<void(IService&)> inject)
      : m_dependency(dependency), m_inject(std::move(inject)) {}

  // A dependency on the service registered under T, stored into `field` (which must outlive the
  // declaration, as a member of the declaring service does).
  template <class T>
  static ServiceDependency Of(T*& field) {
    return ServiceDependency(TypeKey::Of<T>(), [&field](IService& service) { field = dynamic_cast<T*>(&service); });
  }

  TypeKey Dependency() const { return m_dependency; }
  void Inject(IService& service) const { m_inject(service); }

 private:
  TypeKey m_dependency;
  std::function<void(IService&)> m_inject;
};

// The base of every service. A service class also implements IService (as a rule through its own
// service interface); the locator refuses instances that do not extend this class.
class AbstractService {
 public:
  virtual ~AbstractService() = default;
  AbstractService(const AbstractService&) = delete;
  AbstractService& operator=(const AbstractService&) = delete;

  ServiceStatus Status() const { return m_status; }
  void SetStatus(ServiceStatus status) { m_status = status; }
  ISubContextDef* ContextDef() const { return m_contextDef.get(); }

  // The services this one needs, in declaration order; the locator fills each slot (booting the
  // dependency first when needed) before this service wakes.
  virtual std::vector<ServiceDependency> Dependencies() { return {}; }

  // The configuration check: with a sub-context definition, `Init` then `Validate`; a failed check
  // raises 60400006 with the returned message and this service's type as source.
  void CheckSubContext();

 protected:
  // Registers every code of a non-empty error map (a code registered twice raises 60400014).
  explicit AbstractService(std::unique_ptr<ISubContextDef> contextDef = nullptr, const QVErrorMap& errorMap = {});

  // Hooks with the same status effects as the locator's decorator.
  void PreAwake();
  void PostAwake() { m_status = ServiceStatus::Awake; }
  void PreStart() { m_status = ServiceStatus::Starting; }
  void PostStart() { m_status = ServiceStatus::Started; }
  void PreDestroy() { m_status = ServiceStatus::Destroying; }
  void PostDestroy() { m_status = ServiceStatus::Destroyed; }

 private:
  ServiceStatus m_status = ServiceStatus::NotStarted;
  std::unique_ptr<ISubContextDef> m_contextDef;
};

}  // namespace ashvale
