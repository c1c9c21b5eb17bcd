#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Context.h"
#include "assets/AssetBundleArchive.h"
#include "assets/AssetBundleDownloader.h"
#include "assets/AssetBundleService.h"
#include "assets/AssetBundleUtility.h"
#include "assets/AssetMap.h"
#include "assets/AssetMapObject.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "platform/web/WebTransfer.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace assets_test {

// A bundle file and its map entry.
struct TestBundle {
  ashvale::AssetMapBundle entry;
  std::string bytes;
};

inline TestBundle MakeBundle(const std::string& name, const std::map<std::string, std::string>& texts,
                             std::vector<std::string> deps = {}, std::uint32_t version = 1) {
  std::vector<ashvale::BundleAsset> assets;
  for (const auto& [asset, text] : texts) assets.push_back({asset, ashvale::BundleAssetType::Text, text});
  std::vector<std::uint8_t> file;
  std::string error;
  EXPECT_TRUE(ashvale::AssetBundleArchive::Write(assets, file, error)) << error;
  TestBundle bundle;
  bundle.entry.name = name;
  bundle.entry.version = version;
  bundle.entry.crc = ashvale::AssetBundleArchive::Crc32(file);
  bundle.entry.bytes = file.size();
  for (const auto& [asset, text] : texts) bundle.entry.assets.push_back(asset);
  bundle.entry.deps = std::move(deps);
  bundle.bytes.assign(file.begin(), file.end());
  return bundle;
}

inline std::string MapJson(std::int64_t version, const std::vector<TestBundle>& bundles) {
  ashvale::AssetMapObject map;
  map.version = version;
  for (const auto& bundle : bundles) map.bundles.push_back(std::make_shared<ashvale::AssetMapBundle>(bundle.entry));
  return map.ToJson();
}

// The content network on the loopback: a version pointer, one map and its bundles under "/cdn".
class ContentServer {
 public:
  ContentServer() {
    m_server.server().Get(R"(/cdn/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string path = request.matches[1];
      std::string body;
      std::string encoding;
      bool found = false;
      bool stall = false;
      bool hold = false;
      {
        std::lock_guard lock(m_mutex);
        m_hits[path] += 1;
        m_order.push_back(path);
        stall = m_stall;
        hold = m_holdAnswers;
        if (const auto it = m_files.find(path); it != m_files.end()) {
          body = it->second;
          found = true;
        }
        if (const auto it = m_encodings.find(path); it != m_encodings.end()) encoding = it->second;
      }
      if (stall) {
        m_server.Hold(std::chrono::seconds(20));
        response.status = 503;
        return;
      }
      if (hold) m_server.Hold(std::chrono::seconds(20));
      if (!found) {
        response.status = 404;
        return;
      }
      if (!encoding.empty()) response.set_header("Content-Encoding", encoding);
      response.set_content(body, "application/octet-stream");
    });
  }

  std::string Endpoint() const { return m_server.Url("/cdn"); }
  // A file sent as it is, or, with an encoding, as bytes already in that Content-Encoding.
  void Put(const std::string& path, std::string body, std::string encoding = {}) {
    std::lock_guard lock(m_mutex);
    m_files[path] = std::move(body);
    if (encoding.empty()) {
      m_encodings.erase(path);
    } else {
      m_encodings[path] = std::move(encoding);
    }
  }
  // The map of the version with its bundles, and the version pointer of app version 1.0.0.
  void Publish(std::int64_t version, const std::vector<TestBundle>& bundles) {
    Put("Android/version/1.0.0", std::to_string(version));
    Put("Android/" + std::to_string(version) + "/assetmap_a.json", MapJson(version, bundles));
    for (const auto& bundle : bundles) Put("Android/" + std::to_string(version) + "/" + bundle.entry.name, bundle.bytes);
  }
  void StallEverything() {
    std::lock_guard lock(m_mutex);
    m_stall = true;
  }
  // Answers wait (at most 20 s) until ReleaseHeldAnswers, so a request is surely still in flight.
  void HoldAnswers() {
    std::lock_guard lock(m_mutex);
    m_holdAnswers = true;
  }
  void ReleaseHeldAnswers() { m_server.Release(); }
  int Hits(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
  }
  int TotalHits() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_order.size());
  }
  std::vector<std::string> Order() const {
    std::lock_guard lock(m_mutex);
    return m_order;
  }

 private:
  web_test::LoopbackServer m_server;
  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_files;
  std::map<std::string, std::string> m_encodings;
  std::map<std::string, int> m_hits;
  std::vector<std::string> m_order;
  bool m_stall = false;
  bool m_holdAnswers = false;
};

// The asset map's, the asset-bundle utility's and the downloaders' state of the owner's own (a
// test's, an app run's), as at a fresh start while it lives.
struct OwnAssetBundleState {
  testing_support::OwnSlot<ashvale::AssetMap::Kept> map;
  testing_support::OwnSlot<ashvale::AssetBundleUtility::Kept> utility;
  testing_support::OwnSlot<ashvale::AssetBundleDownloaderFactory::Kept> downloads;
};

// One run of the app: an engine on the data folder with a built-in map, the asset-bundle settings
// and a bundle service. Destroying it and making another is a restart.
class AppRun {
 public:
  AppRun(const std::filesystem::path& dataDir, const std::string& endpoint, const std::string& builtInMap,
         const std::string& bakedList = "# none\n")
      : m_engine(Options(dataDir)) {
    ashvale::Context& context = ashvale::Context::GetInstance();
    context.CreateContext(ashvale::AssetBundleUtility::kContext, ashvale::ForceOverride::Yes);
    (void)context.PutData(ashvale::AssetBundleUtility::kContext, "endpointurl", endpoint, ashvale::IfExists::Update);
    if (!builtInMap.empty()) m_engine.resources().AddText("assetmap_a", builtInMap);
    m_engine.resources().AddText("include_bundles", bakedList);
    m_service = std::make_unique<ashvale::AssetBundleService>();
  }
  ~AppRun() {
    m_service.reset();
    ashvale::Context::Destroy();
  }

  platform::Engine& engine() { return m_engine; }
  ashvale::AssetBundleService& service() { return *m_service; }

  // Steps frames of dt until the condition holds (false after maxFrames). While a transfer is in
  // flight it gives the transfer thread a few real milliseconds first, so answers that are on their
  // way arrive without the frame clock running ahead of them.
  // How long a frame waits for requests in flight before game time moves on. A suite none of whose
  // requests time out waits longer, so that a loaded machine's late answers are not timed out.
  void SetInFlightWait(std::chrono::milliseconds wait) { m_inFlightWait = wait; }

  bool StepUntil(const std::function<bool()>& condition, double dt = 0.05, int maxFrames = 5000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      if (platform::WebWorker::Get().InFlightCount() > 0) {
        web_test::PollUntil([] { return platform::WebWorker::Get().InFlightCount() == 0; }, m_inFlightWait);
      }
      m_engine.Advance(dt);
    }
    return condition();
  }

 private:
  std::chrono::milliseconds m_inFlightWait{5};

  static platform::EngineOptions Options(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    return options;
  }

  platform::Engine m_engine;
  OwnAssetBundleState m_assetState;
  std::unique_ptr<ashvale::AssetBundleService> m_service;
};

// The result of one bundle request, and how often it called back.
struct LoadResult {
  int calls = 0;
  ashvale::AssetBundleMap bundles;
  std::optional<std::string> error;

  ashvale::AssetBundlesLoadedEvent Callback() {
    return [this](const ashvale::AssetBundleMap& received, const std::optional<std::string>& text) {
      ++calls;
      bundles = received;
      error = text;
    };
  }
};

}  // namespace assets_test
