#include "net/LogAppender.h"

#include <cstdio>

#include "core/TypeKey.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

bool IsMessageLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Fatal:
    case LogLevel::Error:
    case LogLevel::Warn:
    case LogLevel::Info:
    case LogLevel::Debug:
    case LogLevel::Trace:
    case LogLevel::Custom:
      return true;
    default:
      return false;
  }
}

bool PrintsExceptionDetails(const IFormatter* formatter) {
  return formatter && HasOption(formatter->Options(), FormatOptions::PrintExceptionDetails);
}

}  // namespace

EngineAppender::EngineAppender(std::shared_ptr<IFormatter> formatter)
    : Appender(formatter ? std::move(formatter) : std::make_shared<EngineFormatter>()) {}

void EngineAppender::Write(const LogData& data) {
  const std::string line = Formatter()->Build(data);
  switch (data.logLevel) {
    case LogLevel::Fatal:
    case LogLevel::Error:
      platform::EngineLog::LogError(line);
      break;
    case LogLevel::Warn:
      platform::EngineLog::LogWarning(line);
      break;
    case LogLevel::Info:
    case LogLevel::Debug:
    case LogLevel::Trace:
    case LogLevel::Custom:
      platform::EngineLog::Log(line);
      break;
    default:
      break;
  }
  if (PrintsExceptionDetails(Formatter()) && data.exception) platform::EngineLog::LogException(*data.exception);
}

ConsoleAppender::ConsoleAppender(std::shared_ptr<IFormatter> formatter)
    : Appender(formatter ? std::move(formatter)
                         : std::make_shared<EngineFormatter>(FormatOptions::Default,
                                                             DefaultFormatter::DefaultTimeFormat, std::string())) {}

void ConsoleAppender::Write(const LogData& data) {
  const std::string line = Formatter()->Build(data);
  if (IsMessageLevel(data.logLevel)) std::printf("%s\n", line.c_str());
  if (PrintsExceptionDetails(Formatter()) && data.exception)
    std::printf("%s: %s\n", TypeFullNameOf(*data.exception).c_str(), data.exception->what());
  std::fflush(stdout);
}

void AppenderArray::Write(const LogData& data) {
  for (const auto& appender : m_appenders)
    if (appender) appender->Write(data);
}

}  // namespace ashvale
