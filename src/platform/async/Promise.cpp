#include "platform/async/Promise.h"

namespace platform {

Promise::Promise() : m_core(std::make_shared<Core>()) {}

Promise Promise::Resolved() {
  Promise promise;
  promise.Resolve();
  return promise;
}

Promise Promise::Rejected(std::exception_ptr error) {
  Promise promise;
  promise.Reject(std::move(error));
  return promise;
}

bool Promise::Resolve() {
  const std::shared_ptr<Core> core = m_core;  // continuations may drop the last other handle
  return core->Resolve(std::monostate{});
}

bool Promise::Reject(std::exception_ptr error) {
  const std::shared_ptr<Core> core = m_core;
  return core->Reject(std::move(error));
}

PromiseState Promise::State() const {
  return m_core->State();
}

}  // namespace platform
