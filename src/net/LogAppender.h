#pragma once

#include <memory>
#include <vector>

#include "net/LogFormatter.h"

namespace ashvale {

// Formats and writes messages.
class IAppender {
 public:
  virtual ~IAppender() = default;
  // The formatter, or nullptr for an appender without one.
  virtual IFormatter* Formatter() const = 0;
  virtual void Write(const LogData& data) = 0;
};

class Appender : public IAppender {
 public:
  IFormatter* Formatter() const override { return m_formatter.get(); }

 protected:
  explicit Appender(std::shared_ptr<IFormatter> formatter) : m_formatter(std::move(formatter)) {}

 private:
  std::shared_ptr<IFormatter> m_formatter;
};

// Writes to the engine log: Fatal and Error to its error log, Warn to its warning log, Info, Debug,
// Trace and Custom to its information log; then, with PrintExceptionDetails, the message's exception
// to its exception log.
class EngineAppender : public Appender {
 public:
  // Without a formatter: an EngineFormatter with the default options and time format.
  explicit EngineAppender(std::shared_ptr<IFormatter> formatter = nullptr);
  void Write(const LogData& data) override;
};

class DefaultAppender : public EngineAppender {
 public:
  using EngineAppender::EngineAppender;
};

// The same rule with standard output.
class ConsoleAppender : public Appender {
 public:
  // Without a formatter: an EngineFormatter with the default options and the empty colorize text.
  explicit ConsoleAppender(std::shared_ptr<IFormatter> formatter = nullptr);
  void Write(const LogData& data) override;
};

// Forwards each message to every listed appender in order; it has no formatter of its own.
class AppenderArray : public IAppender {
 public:
  explicit AppenderArray(std::vector<std::shared_ptr<IAppender>> appenders = {}) : m_appenders(std::move(appenders)) {}
  IFormatter* Formatter() const override { return nullptr; }
  void Write(const LogData& data) override;

 private:
  std::vector<std::shared_ptr<IAppender>> m_appenders;
};

}  // namespace ashvale
