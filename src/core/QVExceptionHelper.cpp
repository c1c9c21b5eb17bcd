/*
 * Builds coded message texts and wraps them in exceptions. Each CreateException overload takes its
 * text from the CreateErrorMessage overload of the same form, so an exception and a separately
 * built message read alike. Only the source form looks up a template in QVErrorRepository, and
 * that look-up may start the repository.
 */
#include "core/QVExceptionHelper.h"

#include <utility>

#include "core/QVErrorRepository.h"

namespace ashvale {
namespace {

std::string CodePrefix(int code) {
  return "[" + std::to_string(code) + "] ";
}

}  // namespace

std::string QVExceptionHelper::ArrayToString(const Args& args) {
  if (!args) return {};
  std::string text = " [args:";
  for (std::size_t i = 0; i < args->size(); ++i) {
    if (i > 0) text += ", ";
    TextFormat::AppendValue(text, (*args)[i]);
  }
  text += "]";
  return text;
}

std::string QVExceptionHelper::CreateErrorMessage(int code, TypeKey source, const Args& args) {
  const auto messageTemplate = QVErrorRepository::GetErrorMessage(code);
  if (!messageTemplate || messageTemplate->empty()) return CodePrefix(code) + "[message_not_defined]";
  // The source suffix is joined on before formatting, so with arguments it passes through
  // TextFormat::Format together with the template.
  std::string text = CodePrefix(code) + *messageTemplate +
                     " [source:" + (source.IsNone() ? std::string("undefined_source") : source.FullName()) + "]";
  if (args && !args->empty()) return TextFormat::Format(text, *args);
  return text;
}

std::string QVExceptionHelper::CreateErrorMessage(int code, std::string_view message, const Args& args) {
  // For code 5, no arguments give "[5] [message_not_defined]", while an empty list gives "[5]
  // [message_not_defined] [args:]".
  if (message.empty()) return CodePrefix(code) + "[message_not_defined]" + ArrayToString(args);
  if (args) return CodePrefix(code) + TextFormat::Format(message, *args);
  return CodePrefix(code) + std::string(message);
}

std::string QVExceptionHelper::CreateErrorMessage(int code, const std::exception_ptr& inner, const Args& args) {
  return CodePrefix(code) + ArrayToString(args) + ", " + ExceptionText(inner);
}

QVException QVExceptionHelper::CreateException(int code, TypeKey source, const Args& args) {
  return QVException(code, CreateErrorMessage(code, source, args));
}

QVException QVExceptionHelper::CreateException(int code, std::string_view message, const Args& args) {
  return QVException(code, CreateErrorMessage(code, message, args));
}

QVException QVExceptionHelper::CreateException(int code, std::exception_ptr inner, const Args& args) {
  // The text must be built before inner is moved away, because a moved-from exception_ptr no
  // longer holds the exception.
  std::string message = CreateErrorMessage(code, inner, args);
  return QVException(code, std::move(message), std::move(inner));
}

}  // namespace ashvale
