#pragma once

// The loopback key-value experiment store beside a host test's start, serving the entries of a
// content folder (its config/kvstore.json, with the dragon house's document among them) with the
// secret of its config/rest.json.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "KVStoreModule.h"

namespace host_test {

class KvStoreServer {
 public:
  explicit KvStoreServer(const std::filesystem::path& content)
      : m_module(loopback::KVStoreModule::Options{content / "config" / "kvstore.json", SecretOf(content)}) {
    EXPECT_TRUE(m_module.StateProblem().empty()) << m_module.StateProblem();
    std::string error;
    m_started = m_module.Start("127.0.0.1", 0, &error);
    EXPECT_TRUE(m_started) << error;
  }
  ~KvStoreServer() {
    if (m_started) m_module.Stop();
  }

  std::string Url() const { return m_module.BaseUrl(); }
  // The program's argument that points its store here.
  std::string Argument() const { return " --kv-store-server '" + Url() + "'"; }
  loopback::KVStoreModule& Module() { return m_module; }

  static std::string SecretOf(const std::filesystem::path& content) {
    std::ifstream in(content / "config" / "rest.json");
    return nlohmann::json::parse(in).at("kvStore").at("sharedSecret").get<std::string>();
  }

 private:
  loopback::KVStoreModule m_module;
  bool m_started = false;
};

}  // namespace host_test
