#include "net/LogData.h"

#include <cstdio>
#include <ctime>

#include "core/TypeKey.h"

namespace ashvale {

bool LogData::Dump() const {
  std::string joined;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) joined += ", ";
    TextFormat::AppendValue(joined, args[i]);
  }
  const std::string exceptionText = exception ? TypeFullNameOf(*exception) + ": " + exception->what() : std::string();
  const std::string text = TextFormat::Format(
      "LogData(Level={0}, Message={1}, Args={2}, Time={3}, Category={4}, FullCategoryName={5}, Exception={6})",
      {FormatArg(logLevel), message, joined, time, category, fullCategoryName, exceptionText});
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return true;
}

LogTime LocalNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  return LogTime(duration_cast<microseconds>(now.time_since_epoch()) + std::chrono::seconds(local.tm_gmtoff));
}

}  // namespace ashvale
