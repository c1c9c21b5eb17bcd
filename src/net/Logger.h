#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/TextFormat.h"
#include "core/TypeKey.h"
#include "core/UberDictionary.h"
#include "net/LogAppender.h"
#include "net/LogLevel.h"

namespace ashvale {

class LoggerConsts {
 public:
  static constexpr const char* SdkVersion = "4.0.2";
};

// Leveled, categorised logging. Loggers form a tree of dotted categories under the global logger
// "Global", whose threshold Warn and appender every logger inherits unless it sets its own. A message
// below the effective threshold costs the check and nothing else: no formatting and no allocation.
// Loggers are never removed and live for the process.
class Logger {
 public:
  static constexpr LogLevel DefaultLogLevel = LogLevel::Warn;
  static constexpr std::string_view GlobalName = "Global";

  // The root logger "Global", created on first use; also the entry "Global" of the root map.
  static Logger& Global();

  class Factory {
   public:
    // The logger of T's full name ("ashvale.ServiceLocator") below the global logger.
    template <class T>
    static Logger& Create() {
      return Create(TypeKey::Of<T>());
    }
    static Logger& Create(TypeKey type);
    // The logger of a dotted category below the global logger.
    static Logger& Create(std::string_view categoryName);
    // Finds or creates the logger of the dotted path below parent (in the root map for nullptr).
    // A path whose last part is empty ("a.") fails with std::invalid_argument
    // "Invalid category. Sub category cannot be empty.".
    static Logger& Create(std::string_view categoryName, Logger* parent);
    // A new root logger that no map holds.
    static std::unique_ptr<Logger> Detached(std::string_view categoryName);
  };

  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;
  ~Logger();

  const std::string& Category() const { return m_category; }
  const std::string& FullCategoryName() const { return m_fullCategoryName; }
  Logger* Parent() const { return m_parent; }
  std::vector<Logger*> Children() const;

  // The effective level: the own level, else the parent's; a root without one gives Warn. Kept in
  // each logger as levels are set, so reading it is one load.
  LogLevel Level() const { return static_cast<LogLevel>(m_effectiveLevel.load(std::memory_order_relaxed)); }
  void SetLevel(LogLevel level);
  // The own appender, else the nearest ancestor's; nullptr when the chain has none.
  std::shared_ptr<IAppender> Appender() const;
  void SetAppender(std::shared_ptr<IAppender> appender);

  // False for Off and All; otherwise whether the effective level admits the level.
  [[gnu::always_inline]] bool IsLoggable(LogLevel level) const {
    if (level == LogLevel::Off || level == LogLevel::All) return false;
    return static_cast<std::int32_t>(Level()) >= static_cast<std::int32_t>(level);
  }

  // Writes one message. The arguments are the message's composite-format arguments; when the last
  // one is an exception it is taken out and becomes the message's exception. The level is checked
  // inline at the call site; the arguments are packed only for a message that passes.
  template <class... Args>
  [[gnu::always_inline]] void Log(LogLevel level, std::string_view message, const Args&... args) {
    if (!IsLoggable(level)) return;
    LogPassed<PassedAs<Args>...>(level, message, args...);
  }
  // The same with arguments already packed (the exception, if any, given apart).
  void LogArgs(LogLevel level, std::string_view message, std::span<const FormatArg> args,
               const std::exception* exception = nullptr) {
    if (!IsLoggable(level)) return;
    WritePassed(level, message, args, exception);
  }

  template <class... Args>
  [[gnu::always_inline]] void Fatal(std::string_view message, const Args&... args) {
    Log(LogLevel::Fatal, message, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void Error(std::string_view message, const Args&... args) {
    Log(LogLevel::Error, message, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void Warn(std::string_view message, const Args&... args) {
    Log(LogLevel::Warn, message, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void Info(std::string_view message, const Args&... args) {
    Log(LogLevel::Info, message, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void Debug(std::string_view message, const Args&... args) {
    Log(LogLevel::Debug, message, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void Trace(std::string_view message, const Args&... args) {
    Log(LogLevel::Trace, message, args...);
  }
  template <class... Args>
  [[gnu::always_inline]] void Custom(std::string_view message, const Args&... args) {
    Log(LogLevel::Custom, message, args...);
  }

 private:
  static constexpr std::int32_t kNoOwnLevel = -1;

  template <class... Ts>
  using LastOf = std::tuple_element_t<sizeof...(Ts) - 1, std::tuple<Ts...>>;

  Logger(std::string category, Logger* parent);

  // Small plain arguments go to the part past the check by value: a caller's variable whose address
  // is never taken stays in a register on the path that writes nothing.
  template <class A>
  using PassedAs = std::conditional_t<std::is_trivially_copyable_v<A> && !std::is_array_v<A> && sizeof(A) <= 16, A,
                                      const A&>;

  // The part of Log past the level check, kept out of the callers' code.
  template <class... Args>
  [[gnu::noinline]] void LogPassed(LogLevel level, std::string_view message, Args... args) {
    if constexpr (sizeof...(Args) == 0) {
      WritePassed(level, message, {}, nullptr);
    } else if constexpr (std::is_base_of_v<std::exception, std::remove_cvref_t<LastOf<Args...>>>) {
      WriteWithException(level, message, std::forward_as_tuple(args...),
                         std::make_index_sequence<sizeof...(Args) - 1>());
    } else {
      const FormatArg array[] = {FormatArg(args)...};
      WritePassed(level, message, std::span<const FormatArg>(array, sizeof...(Args)), nullptr);
    }
  }

  template <class Tuple, std::size_t... I>
  void WriteWithException(LogLevel level, std::string_view message, const Tuple& args, std::index_sequence<I...>) {
    const std::exception& exception = std::get<sizeof...(I)>(args);
    if constexpr (sizeof...(I) == 0) {
      WritePassed(level, message, {}, &exception);
    } else {
      const FormatArg array[] = {FormatArg(std::get<I>(args))...};
      WritePassed(level, message, std::span<const FormatArg>(array, sizeof...(I)), &exception);
    }
  }

  // Builds the message record and hands it to the effective appender.
  void WritePassed(LogLevel level, std::string_view message, std::span<const FormatArg> args,
                   const std::exception* exception);

  static Logger& FindOrCreate(std::string_view name, Logger* parent);
  // Gives this logger and the descendants that inherit from it the effective level (tree lock held).
  void PropagateLevel(std::int32_t effective);

  Logger* m_parent;
  std::string m_category;
  UberDictionary<std::string, std::unique_ptr<Logger>> m_children;
  std::string m_fullCategoryName;
  std::atomic<std::shared_ptr<IAppender>> m_appender;
  std::atomic<std::int32_t> m_logLevel{kNoOwnLevel};
  std::atomic<std::int32_t> m_effectiveLevel{static_cast<std::int32_t>(DefaultLogLevel)};
};

}  // namespace ashvale
