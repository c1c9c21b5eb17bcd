/*
 * Builds multipart/form-data bodies in memory. A caller first gets a boundary, then passes the
 * same string to Build and to ContentType, because the receiver finds the parts by the boundary
 * named in the header. GenerateBoundaryFor must see the same sections that Build will write, or
 * its check proves nothing about the body.
 */
#include "net/MultipartFormFileSection.h"

#include <algorithm>
#include <random>

namespace ashvale {
namespace {

constexpr std::string_view kBoundaryAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kBoundaryLength = 40;

// Makes text fit between double quotes in a header line: a"b.txt becomes a%22b.txt. Other bytes,
// percent signs included, pass through unchanged.
std::string QuotedValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "%22";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The content type stands outside quotes, so line breaks are dropped, not encoded:
// "text/plain\r\nX: 1" becomes "text/plainX: 1".
std::string HeaderValue(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != '\r' && c != '\n') out += c;
  }
  return out;
}

void Append(HttpBytes& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

bool Contains(const HttpBytes& data, std::string_view what) {
  return std::search(data.begin(), data.end(), what.begin(), what.end()) != data.end();
}

}  // namespace

std::string MultipartFormBody::GenerateBoundary() {
  // Each thread seeds its own generator on its first call, so concurrent calls share no state and
  // need no lock.
  thread_local std::mt19937 generator{std::random_device{}()};
  // Both bounds are inclusive, hence the - 1: 62 characters give indexes 0 to 61.
  std::uniform_int_distribution<std::size_t> pick(0, kBoundaryAlphabet.size() - 1);
  std::string boundary(kBoundaryLength, 'A');
  for (char& c : boundary) c = kBoundaryAlphabet[pick(generator)];
  return boundary;
}

std::string MultipartFormBody::GenerateBoundaryFor(std::span<const MultipartFormFileSection> sections) {
  // A clash among 62^40 possible boundaries is so rare that the first pass practically always
  // returns. Names and content types are not searched.
  while (true) {
    std::string boundary = GenerateBoundary();
    const bool clash = std::any_of(sections.begin(), sections.end(), [&boundary](const MultipartFormFileSection& s) {
      return Contains(s.data, boundary);
    });
    if (!clash) return boundary;
  }
}

HttpBytes MultipartFormBody::Build(std::span<const MultipartFormFileSection> sections, std::string_view boundary) {
  HttpBytes body;
  bool first = true;
  for (const MultipartFormFileSection& section : sections) {
    // This line break belongs to the delimiter that follows, not to the previous section's data,
    // so the data keeps its exact bytes.
    if (!first) Append(body, "\r\n");
    first = false;
    Append(body, "--");
    Append(body, boundary);
    Append(body, "\r\nContent-Disposition: form-data; name=\"");
    Append(body, QuotedValue(section.name));
    Append(body, "\"; filename=\"");
    Append(body, QuotedValue(section.fileName));
    Append(body, "\"\r\nContent-Type: ");
    Append(body, HeaderValue(section.contentType));
    Append(body, "\r\n\r\n");
    body.insert(body.end(), section.data.begin(), section.data.end());
  }
  // With no sections the body is just this line break and the closing delimiter.
  Append(body, "\r\n--");
  Append(body, boundary);
  // The line break after the close delimiter is optional in RFC 2046, but strict parsers need it.
  Append(body, "--\r\n");
  return body;
}

std::string MultipartFormBody::ContentType(std::string_view boundary) {
  return "multipart/form-data; boundary=" + std::string(boundary);
}

}  // namespace ashvale
