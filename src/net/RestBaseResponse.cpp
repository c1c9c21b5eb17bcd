#include "net/RestBaseResponse.h"

namespace ashvale {

bool RestBaseResponse::Validate() const {
  return !status.empty();
}

ValidationText& ValidationText::Add(std::int64_t value) {
  m_text += std::to_string(value);
  m_text += '-';
  return *this;
}

ValidationText& ValidationText::Add(const std::string& value) {
  m_text += value;
  m_text += '-';
  return *this;
}

}  // namespace ashvale
