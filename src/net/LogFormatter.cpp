#include "net/LogFormatter.h"

#include <cctype>

#include "core/TypeKey.h"

namespace ashvale {

std::string DefaultFormatter::Build(const LogData& data) const {
  const FormatOptions options = Options();
  std::string line = "[QV]";
  if (!HasOption(options, FormatOptions::HideLogLevel)) {
    std::string level = FormatText(data.logLevel);
    if (HasOption(options, FormatOptions::ShortLogLevel)) level.resize(1);
    for (char& c : level) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    line += " [";
    line += level;
    line += "]";
  }
  if (!HasOption(options, FormatOptions::HideTime) && !TimeFormat().empty()) {
    const FormatArg time(data.time);
    TextFormat::AppendFormat(line, " [" + TimeFormat() + "]", std::span<const FormatArg>(&time, 1));
  }
  if (!HasOption(options, FormatOptions::HideCategoryNames)) {
    line += " [";
    line += data.fullCategoryName;
    line += "]";
  }
  line += ' ';
  if (data.args.empty())
    line += data.message;
  else
    TextFormat::AppendFormat(line, data.message, data.args);
  if (!HasOption(options, FormatOptions::PrintExceptionDetails) && data.exception) {
    line += " (";
    line += TypeFullNameOf(*data.exception);
    line += ":";
    line += data.exception->what();
    line += ")";
  }
  return line;
}

}  // namespace ashvale
