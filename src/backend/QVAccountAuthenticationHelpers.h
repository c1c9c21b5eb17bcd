#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/QVAccountRecords.h"
#include "backend/QVAccountServiceConsts.h"
#include "backend/QuorQVAccountApiAdapter.h"
#include "core/TaskSchedulerService.h"
#include "net/ExponentialBackOff.h"
#include "net/Logger.h"

namespace ashvale {

// One register or login chain: its attempts and retries. Cancel drops its pending retry and any
// answer still to come, so that only the latest chain decides the stored token.
class AuthenticationChain {
 public:
  virtual ~AuthenticationChain() = default;
  void Cancel() {
    m_cancelled = true;
    if (m_cancelRetry) std::exchange(m_cancelRetry, nullptr)();
  }
  bool Cancelled() const { return m_cancelled; }

 protected:
  bool m_cancelled = false;
  ITaskSchedulerService::CancelAction m_cancelRetry;
};

// The attempts of one chain: a time-out or a network failure is retried after the back-off's next
// interval (500 ms, then four times longer each time), at most MaxRetry times; any other failure
// ends the chain at once. A chain without a task scheduler does not retry.
template <class TResponse>
class AbstractAuthenticationHelper : public AuthenticationChain,
                                     public std::enable_shared_from_this<AbstractAuthenticationHelper<TResponse>> {
 public:
  using Success = std::function<void(const TResponse&)>;
  using Error = std::function<void(const RestErrorResponse&)>;
  static constexpr std::int32_t MaxRetry = QVAccountServiceConsts::MaxRetry;

  AbstractAuthenticationHelper(IQVAccountApiAdapter& apiAdapter, std::string userId,
                               ITaskSchedulerService* taskSchedulerService, Logger& logger)
      : apiAdapter(apiAdapter),
        userId(std::move(userId)),
        logger(logger),
        m_taskSchedulerService(taskSchedulerService) {}

  // One attempt; its failure may schedule the next.
  void Authenticate(Success onSuccess, Error onError) {
    if (m_cancelled) return;
    std::weak_ptr<AbstractAuthenticationHelper> weak = this->weak_from_this();
    Send(
        [weak, onSuccess](const TResponse& response) {
          const auto self = weak.lock();
          if (!self || self->m_cancelled) return;
          if (onSuccess) onSuccess(response);
        },
        [weak, onSuccess, onError](const RestErrorResponse& error) {
          const auto self = weak.lock();
          if (!self || self->m_cancelled) return;
          if (IsTransientError(error.errorType) && self->CanRetry()) {
            self->ScheduleRetry(onSuccess, onError);
          } else if (onError) {
            onError(error);
          }
        });
  }

  std::int32_t CurrentRetry() const { return m_currentRetry; }

 protected:
  virtual void Send(InternalSuccessHandler<TResponse> onSuccess, InternalErrorHandler onError) = 0;

  static bool IsTransientError(HttpError kind) { return kind == HttpError::Timeout || kind == HttpError::Network; }
  bool CanRetry() const { return m_taskSchedulerService != nullptr && m_currentRetry < MaxRetry; }
  void ScheduleRetry(Success onSuccess, Error onError) {
    const std::int32_t delay = m_exponentialBackOff.Next();
    logger.Debug("will schedule retry with timout: {0}", delay);
    // The task keeps the chain alive until it runs or is cancelled.
    m_cancelRetry = m_taskSchedulerService->ScheduleTaskRealtime(
        static_cast<float>(delay), [self = this->shared_from_this(), onSuccess, onError] {
          self->m_cancelRetry = nullptr;
          if (self->m_cancelled) return;
          ++self->m_currentRetry;
          self->Authenticate(onSuccess, onError);
        });
  }

  IQVAccountApiAdapter& apiAdapter;
  std::string userId;
  Logger& logger;

 private:
  ITaskSchedulerService* m_taskSchedulerService;
  ExponentialBackOff m_exponentialBackOff;
  std::int32_t m_currentRetry = 0;
};

// Fresh request records for each attempt: the envelope of the current time, the in-house user id
// and SDK "4.1.0".
template <class TRequest>
TRequest NewQVAccountRequest(const std::string& userId);

class RegisterHelper final : public AbstractAuthenticationHelper<QVAccount::RegisterResponse> {
 public:
  RegisterHelper(IQVAccountApiAdapter& apiAdapter, std::string userId, ITaskSchedulerService* scheduler,
                 std::vector<LocalAuthId> localAuthIds)
      : AbstractAuthenticationHelper(apiAdapter, std::move(userId), scheduler, Logger::Factory::Create<RegisterHelper>()),
        m_localAuthIds(std::move(localAuthIds)) {}

 private:
  void Send(InternalSuccessHandler<QVAccount::RegisterResponse> onSuccess, InternalErrorHandler onError) override {
    QVAccount::RegisterRequest request = NewQVAccountRequest<QVAccount::RegisterRequest>(userId);
    request.localAuthIds = m_localAuthIds;
    apiAdapter.Register(request, std::move(onSuccess), std::move(onError), ResponseValidation::Check);
  }
  std::vector<LocalAuthId> m_localAuthIds;
};

class LoginHelper final : public AbstractAuthenticationHelper<QVAccount::LoginResponse> {
 public:
  LoginHelper(IQVAccountApiAdapter& apiAdapter, std::string userId, ITaskSchedulerService* scheduler,
              std::string qvaccountToken)
      : AbstractAuthenticationHelper(apiAdapter, std::move(userId), scheduler, Logger::Factory::Create<LoginHelper>()),
        m_qvaccountToken(std::move(qvaccountToken)) {}

 private:
  void Send(InternalSuccessHandler<QVAccount::LoginResponse> onSuccess, InternalErrorHandler onError) override {
    QVAccount::LoginRequest request = NewQVAccountRequest<QVAccount::LoginRequest>(userId);
    request.qvAccountToken = m_qvaccountToken;
    apiAdapter.Login(request, std::move(onSuccess), std::move(onError), ResponseValidation::Check);
  }
  std::string m_qvaccountToken;
};

}  // namespace ashvale
