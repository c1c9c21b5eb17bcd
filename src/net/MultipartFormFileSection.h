#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/ResponseData.h"

namespace ashvale {

// One file part of a multipart/form-data body.
struct MultipartFormFileSection {
  std::string name;  // the form field
  HttpBytes data;
  std::string fileName;
  std::string contentType;
};

// multipart/form-data bodies (RFC 2046, RFC 7578).
class MultipartFormBody {
 public:
  // 40 random letters and digits.
  static std::string GenerateBoundary();
  // A fresh boundary that occurs in none of the sections' data.
  static std::string GenerateBoundaryFor(std::span<const MultipartFormFileSection> sections);
  // Each section as "--boundary", its Content-Disposition and Content-Type lines, a blank line and
  // its data, the sections separated by CRLF, then "\r\n--boundary--\r\n". Quotes and line breaks in the
  // field and file names are percent-encoded, and line breaks dropped from the content type, so no
  // name can add header lines to its part.
  static HttpBytes Build(std::span<const MultipartFormFileSection> sections, std::string_view boundary);
  static std::string ContentType(std::string_view boundary);
};

}  // namespace ashvale
