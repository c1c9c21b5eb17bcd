/*
 * Answers two HTTP paths that check text against a word list, and records what it answered. Handle
 * takes each request through fixed stages: the path, the signed token, the fields, then a queued
 * answer if one waits, else the computed result. PlayerOfToken decides whose request it is, while
 * Found and Masked do the word search. The word list and the queued answers share one mutex with
 * the setters, so both can change while the server runs.
 */
#include "ProfanityFilterModule.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "JsonBody.h"
#include "ServerCrypto.h"
#include "WorldClock.h"

namespace loopback {
namespace {

using Json = nlohmann::json;

HttpResponse JsonAnswer(const Json& body, int status = 200) {
  HttpResponse response;
  response.status = status;
  response.body = body.dump();
  return response;
}

// Gathers six bits per character and emits a byte once eight are waiting. For "TWE=" the values
// 19, 22 and 4 yield the bytes 0x4d and 0x61 ("Ma"), and the two bits left over are dropped.
std::optional<std::string> Base64Decode(std::string_view text) {
  std::string out;
  std::uint32_t buffer = 0;
  int bits = 0;
  std::size_t padding = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z')
      value = c - 'A';
    else if (c >= 'a' && c <= 'z')
      value = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      value = c - '0' + 52;
    else if (c == '+')
      value = 62;
    else if (c == '/')
      value = 63;
    else if (c == '=') {
      ++padding;
      continue;
    }
    // Covers characters outside the alphabet, line breaks included, and anything but "=" that
    // follows a "=".
    if (value < 0 || padding > 0) return std::nullopt;
    buffer = (buffer << 6) | std::uint32_t(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  return out;
}

std::string Lower(std::string text) {
  // The cast matters: std::tolower is undefined for negative char values, which bytes above 0x7f
  // can be. Working byte by byte keeps the length, so an offset in the lowered text is also valid
  // in the original.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Keeps empty parts: "a||b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char mark) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(mark);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

// The words are lowered here and in SetWords, because Found and Masked lower just the text and
// compare it with the list as stored.
ProfanityFilterModule::ProfanityFilterModule(Options options)
    : m_options(std::move(options)),
      m_server([this](const HttpRequest& request) { return Handle(request); }, std::string(), nullptr) {
  for (std::string& word : m_options.words) word = Lower(word);
}

bool ProfanityFilterModule::ReadWords(const std::filesystem::path& file, std::vector<std::string>& words,
                                      std::string& problem) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    problem = "the word list " + file.string() + " cannot be read";
    return false;
  }
  std::string line;
  // The file is opened in binary mode, so a line ending of "\r\n" leaves a "\r" here, and the
  // trimming removes it with other trailing white space. Leading spaces stay part of the word.
  // Words are appended to whatever the caller's vector already holds.
  while (std::getline(in, line)) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (!line.empty()) words.push_back(line);
  }
  return true;
}

std::optional<std::string> ProfanityFilterModule::PlayerOfToken(const std::string& token, const std::string& key,
                                                                const std::string& appId) {
  const std::optional<std::string> decoded = Base64Decode(token);
  if (!decoded) return std::nullopt;
  // The decoded token reads "signature|message". Cutting at the first bar leaves the message's own
  // bars in place, since the signature is hex and has none.
  const std::size_t bar = decoded->find('|');
  if (bar == std::string::npos) return std::nullopt;
  const std::string signature = decoded->substr(0, bar);
  const std::string message = decoded->substr(bar + 1);
  // The fields are split out after the signature matches, so nothing below works on a message that
  // was not signed with this key.
  if (!SameSecret(HmacSha256Hex(key, message), signature)) return std::nullopt;
  const std::vector<std::string_view> parts = Split(message, '|');
  // The message must have exactly four parts, as in "quor|p1|app|1000", which gives player "p1"
  // for app id "app" until second 1000. A player id containing a bar would make five parts and be
  // refused.
  if (parts.size() != 4 || parts[0] != "quor" || parts[1].empty() || parts[2] != appId) return std::nullopt;
  std::int64_t expiry = 0;
  const auto [end, error] = std::from_chars(parts[3].data(), parts[3].data() + parts[3].size(), expiry);
  // The whole part must be a number: "12x" stops before the end, and an empty part is an error. A
  // token whose expiry equals the current second already counts as expired.
  if (error != std::errc() || end != parts[3].data() + parts[3].size()) return std::nullopt;
  if (expiry <= WorldSeconds()) return std::nullopt;
  return std::string(parts[1]);
}

bool ProfanityFilterModule::Start(const std::string& address, int port, std::string* error) {
  return m_server.Start(address, port, error);
}

void ProfanityFilterModule::Stop() {
  m_server.Stop();
}

std::string ProfanityFilterModule::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(Port());
}

void ProfanityFilterModule::SetWords(std::vector<std::string> words) {
  std::lock_guard lock(m_mutex);
  for (std::string& word : words) word = Lower(word);
  m_options.words = std::move(words);
}

void ProfanityFilterModule::QueueAnswer(const std::string& path, HttpResponse answer) {
  std::lock_guard lock(m_mutex);
  m_script[path].push_back(std::move(answer));
}

std::vector<std::string> ProfanityFilterModule::Found(const std::string& text) const {
  const std::string lower = Lower(text);
  std::vector<std::string> found;
  // An empty word would be found in every text, hence the check. A word listed twice is reported
  // once, and the result follows the order of the list. Takes no lock itself; Handle calls it with
  // m_mutex held.
  for (const std::string& word : m_options.words)
    if (!word.empty() && lower.find(word) != std::string::npos &&
        std::find(found.begin(), found.end(), word) == found.end())
      found.push_back(word);
  return found;
}

std::string ProfanityFilterModule::Masked(const std::string& text) const {
  const std::string lower = Lower(text);
  std::string out = text;
  // The search runs on the untouched lowered copy while the stars go into out, so overlapping
  // words are all masked. With "cat" and "cats" listed, "Cats" becomes "***s" and then "****".
  for (const std::string& word : m_options.words) {
    // An empty word would match without moving the search position on, and the loop below would
    // not end.
    if (word.empty()) continue;
    for (std::size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + word.size()))
      out.replace(at, word.size(), std::string(word.size(), '*'));
  }
  return out;
}

HttpResponse ProfanityFilterModule::Handle(const HttpRequest& request) {
  RecordedRequest entry;
  entry.module = "profanity";
  entry.method = request.method;
  entry.path = request.path;
  const std::string authorization = request.Header("authorization");
  Json seen{{"app-id", request.Header("app-id")}, {"auth-type", request.Header("auth-type")}};
  // Every return goes through here, so refused requests are recorded too. It captures by reference
  // and therefore records whatever entry and seen hold at that moment.
  const auto finish = [this, &entry, &seen](HttpResponse response) {
    entry.status = response.status;
    entry.rpcPayload = seen.dump();
    m_record.Add(entry);
    return response;
  };

  const bool filter = request.path == kFilterPath && request.method == "POST";
  const bool isProfaneId = request.path == kIsProfaneIdPath && request.method == "GET";
  if (!filter && !isProfaneId) return finish(JsonAnswer(Json{{"status_code", 404}, {"data", nullptr}}, 404));

  std::optional<std::string> player;
  if (authorization.starts_with("token ")) {
    // Six is the length of "token ". The hash is taken before the check, so a refused token still
    // shows up in the record.
    entry.tokenHash = SecretHash(authorization.substr(6));
    player = PlayerOfToken(authorization.substr(6), m_options.sharedSecret + "|" + m_options.seed, m_options.appId);
  }
  // A valid token puts its player in the record even if one of the two other headers then causes
  // the 401.
  if (player) entry.userId = *player;
  if (!player || request.Header("app-id") != m_options.appId || request.Header("auth-type") != "user")
    return finish(JsonAnswer(Json{{"status_code", 401}, {"data", nullptr}}, 401));

  std::string text;
  if (filter) {
    const JsonBody body = ParseJsonBody(request.body);
    // The contains test has to come before the lookup, because operator[] on a const JSON object
    // is undefined for a missing key.
    const auto field = [&body](const char* name) {
      return body.value.is_object() && body.value.contains(name) && body.value[name].is_string();
    };
    if (!field("text") || !field("languageCode"))
      return finish(JsonAnswer(Json{{"status_code", 400}, {"data", nullptr}}, 400));
    text = body.value["text"].get<std::string>();
    seen["languageCode"] = body.value["languageCode"];
  } else {
    text = request.Query("id");
    seen["languageCodes"] = request.Query("languageCodes");
  }
  // Players' chat lines and names are theirs: the record keeps only a hash and the length.
  seen[filter ? "textHash" : "idHash"] = SecretHash(text);
  seen[filter ? "textLength" : "idLength"] = text.size();

  {
    // Guards the word list and the queued answers. Found and Masked rely on it being held here,
    // and must not lock it again because std::mutex is not recursive.
    std::lock_guard lock(m_mutex);
    // A queued answer is used up only by a request that passed the token and field checks; one
    // refused earlier leaves the queue as it was.
    if (auto scripted = m_script.find(request.path); scripted != m_script.end() && !scripted->second.empty()) {
      HttpResponse answer = std::move(scripted->second.front());
      scripted->second.pop_front();
      return finish(std::move(answer));
    }
    if (filter) return finish(JsonAnswer(Json{{"status_code", 200}, {"data", Masked(text)}}));
    const std::vector<std::string> found = Found(text);
    return finish(JsonAnswer(
        Json{{"status_code", 200},
             {"data", {{"profaneTokens", found}, {"filtered", Masked(text)}, {"profane", !found.empty()}}}}));
  }
}

}  // namespace loopback
