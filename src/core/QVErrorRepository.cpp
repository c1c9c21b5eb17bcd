/*
 * Holds one process-wide map from error code to message template, guarded by a mutex. Registering
 * or looking up a code first loads the framework's table if that has not happened yet, so callers
 * need not call Start themselves. Helpers ending in Locked expect the caller to hold the mutex.
 */
#include "core/QVErrorRepository.h"

#include <mutex>
#include <unordered_map>

#include "core/QVExceptionHelper.h"

namespace ashvale {
namespace {

constexpr const char* kInvalidParameters = "Cannot register error to repository. Reason: Invalid parameters...";
constexpr const char* kAlreadyRegistered =
    "Cannot register error to repository. Reason: Error code already registered...";

struct RepositoryState {
  // The duplicate check in RegisterError creates its exception with this lock held; being
  // recursive, the mutex lets the same thread re-enter the repository from there.
  std::recursive_mutex mutex;
  std::unordered_map<int, std::string> errorRepo;
  bool flagStarted = false;
};

RepositoryState& State() {
  static RepositoryState state;
  return state;
}

void ResetLocked(RepositoryState& state) {
  // Codes registered by other features are dropped too; only the framework's table remains.
  state.errorRepo.clear();
  for (const auto& [code, messageTemplate] : QVCoreErrors::ErrorMessageMap()) state.errorRepo[code] = messageTemplate;
}

void StartLocked(RepositoryState& state) {
  if (state.flagStarted) return;
  ResetLocked(state);
  state.flagStarted = true;
}

}  // namespace

void QVErrorRepository::Start() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  StartLocked(state);
}

void QVErrorRepository::Reset() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  ResetLocked(state);
}

bool QVErrorRepository::IsStarted() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.flagStarted;
}

void QVErrorRepository::RegisterError(const QVErrorMap& errors) {
  if (errors.empty())
    throw QVExceptionHelper::CreateException(QVCoreErrors::ErrorRepositoryCannotRegister, kInvalidParameters);
  // Entries are added one by one without rollback: if the third is refused, the first two stay
  // registered.
  for (const auto& [code, messageTemplate] : errors) RegisterError(code, messageTemplate);
}

void QVErrorRepository::RegisterError(int code, std::string_view messageTemplate) {
  if (code < 1 || messageTemplate.empty())
    throw QVExceptionHelper::CreateException(QVCoreErrors::ErrorRepositoryCannotRegister, kInvalidParameters);
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Must come before the insert: the framework's codes then count as duplicates, and a later first
  // start cannot clear the new entry.
  StartLocked(state);
  // This code has no template in the table, so the map lookup alone would not refuse it.
  if (code == QVCoreErrors::ErrorRepositoryCannotRegister || state.errorRepo.count(code) != 0)
    throw QVExceptionHelper::CreateException(QVCoreErrors::ErrorRepositoryCannotRegister, kAlreadyRegistered);
  state.errorRepo.emplace(code, std::string(messageTemplate));
}

std::optional<std::string> QVErrorRepository::GetErrorMessage(int code) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  StartLocked(state);
  const auto it = state.errorRepo.find(code);
  if (it == state.errorRepo.end()) return std::nullopt;
  // Returns a copy, which stays valid after the lock is released and the map is reset.
  return it->second;
}

std::optional<std::string> QVErrorRepository::GetErrorMessage(int code, std::span<const FormatArg> args) {
  auto messageTemplate = GetErrorMessage(code);
  // Without arguments the template comes back with its placeholders intact. Formatting works on
  // the copy, outside the lock taken by the lookup.
  if (messageTemplate && !args.empty()) return TextFormat::Format(*messageTemplate, args);
  return messageTemplate;
}

}  // namespace ashvale
