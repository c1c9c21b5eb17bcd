// The cloud side of QVSaveLoad: the pending files handed to cloud save in batches by priority, and
// the cloud form of a file (Base64 of the gzip stream of its JSON text).
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "core/Base64.h"
#include "core/ErrorReporting.h"
#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/async/ThreadPool.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"

#include "core/CallUnderWay.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {
namespace {

using platform::EngineLog;

// Decompress drains its output through a stack buffer of this size, so the text can pass its limit
// by less than one chunk before the check in the loop stops it.
constexpr std::size_t kInflateChunk = 4096;

// Applied twice on purpose: CloudSave filters ids before marking them, and GetCloudPendingData
// filters the pending list again, so an id marked by another route still stays out of a batch.
bool NeverUploaded(std::string_view fileId) {
  return QVSaveLoad_Generated::IsExcludedFile(fileId) || fileId == QVSyncManagerSQLite::kMigrationMarkerFile;
}

// A chunk size from the settings; 0 or less would give an empty batch while files are pending, so
// such a value is reported and no cut is made.
std::size_t ChunkSize(int value, const char* setting) {
  if (value > 0) return static_cast<std::size_t>(value);
  ErrorReporting::RecordException("CloudSaveChunkSize", std::string(setting) + " must be above 0; batches are not cut",
                                   ErrorKeys{{"value", std::to_string(value)}});
  // The largest size_t makes the comparison in FirstOf false for any real list, so the whole list
  // goes out as one batch.
  return std::numeric_limits<std::size_t>::max();
}

// Keeps the order and only ever shortens: 7 ids with a count of 5 give the first 5, while 3 ids
// come back unchanged. The ids cut off are not unmarked here, so a later batch can take them.
std::vector<std::string> FirstOf(std::vector<std::string> ids, std::size_t count) {
  if (ids.size() > count) ids.resize(count);
  return ids;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The gzip stream of the bytes; throws when zlib fails.
std::vector<std::uint8_t> Gzip(std::string_view text) {
  z_stream stream{};
  // 15 is the largest window (32 KB) and the added 16 asks zlib for a gzip header and trailer
  // instead of its own. Once this succeeds, each way out of the function has to pass through
  // deflateEnd or the compressor's memory leaks.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("gzip: the compressor did not start");
  }
  // zlib counts input in uInt, so a longer text would be silently truncated by the cast to
  // avail_in below.
  if (text.size() > std::numeric_limits<uInt>::max()) {
    deflateEnd(&stream);
    throw std::length_error("gzip: the text is too long");
  }
  // deflateBound gives the worst-case size for this stream, which is what lets a single deflate
  // call with Z_FINISH do all the work without a loop.
  std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(text.size())));
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  const std::size_t written = stream.total_out;
  // Closed before the result is checked, so the throw below leaks nothing.
  deflateEnd(&stream);
  // Z_OK would mean the output space ran out with data still to write, so only Z_STREAM_END counts
  // as a complete stream.
  if (result != Z_STREAM_END) throw std::runtime_error("gzip: the stream did not finish");
  out.resize(written);
  return out;
}

std::string CompressOrThrow(std::string_view text) {
  return Base64::Encode(Gzip(text));
}

}  // namespace

// --- Uploads ---

platform::Task<CloudSaveResult> QVSaveLoad::CloudSave(std::vector<std::string> fileIds) {
  const CallUnderWay underWay(s_cloudCallsUnderWay);
  const std::shared_ptr<IQVCloudSaveManager> cloud = Current().cloudManager;
  if (!cloud) co_return CloudSaveResult::ErrorCantSave;
  // Done before CanSave is asked, so excluded ids are not marked on either path below.
  std::erase_if(fileIds, [](const std::string& id) { return NeverUploaded(id); });
  if (!cloud->CanSave()) {
    // A save made while a link or an upload pass runs is still marked (cloud save ignores it without
    // an active link): the running pass (which goes on while files are pending) or the next one
    // uploads it, where dropping it would leave the cloud copy without it until the next relink.
    if (!fileIds.empty()) co_await cloud->SetPendingAsync(std::move(fileIds));
    co_return CloudSaveResult::ErrorCantSave;
  }
  // Also reached when the filter above removed every id: there is nothing to mark, so no upload
  // pass is started.
  if (fileIds.empty()) co_return CloudSaveResult::Success;
  // Marking has to finish first, because the upload takes its files from the pending set and not
  // from this call. Files left pending by earlier calls therefore go up as well, and the result
  // covers them too.
  co_await cloud->SetPendingAsync(std::move(fileIds));
  co_return co_await CloudSavePendingAsync();
}

platform::Task<CloudSaveResult> QVSaveLoad::CloudSavePendingAsync() {
  const CallUnderWay underWay(s_cloudCallsUnderWay);
  const std::shared_ptr<IQVCloudSaveManager> cloud = Current().cloudManager;
  if (!cloud) co_return CloudSaveResult::ErrorCantSave;
  // A function is passed instead of data, so the manager asks for a batch when it is ready for one
  // and says through the argument whether it wants the files compressed.
  co_return co_await cloud->SavePendingFilesAsync(
      [](bool applyCompression) { return GetCloudPendingData(applyCompression); });
}

platform::Task<CloudSaveResult> QVSaveLoad::CloudSaveAll() {
  const CallUnderWay underWay(s_cloudCallsUnderWay);
  const std::shared_ptr<IQVCloudSaveManager> cloud = Current().cloudManager;
  if (!cloud) co_return CloudSaveResult::ErrorCantSave;
  co_return co_await cloud->SaveAllFilesAsync();
}

// --- Pending batches ---

std::vector<std::string> QVSaveLoad::ExtractPrioritizedFiles(const std::vector<std::string>& fileIds) {
  const auto& settings = AshvaleAppConfig::Settings();
  // False as well when no lookup is installed or the lookup does not know the id.
  const auto isLevel = [](const std::string& id) { return Current().levelKindLookup && Current().levelKindLookup(id).has_value(); };

  // 1. Core files.
  std::vector<std::string> batch;
  for (const std::string& id : fileIds) {
    if (IsCoreFile(id)) batch.push_back(id);
  }
  // Each rule returns on its own, so kinds are not mixed here: with one core file, the camp and
  // three boards pending, only the core file is returned, and the others wait for a later call.
  if (!batch.empty()) return batch;

  // 2. The camp.
  if (std::find(fileIds.begin(), fileIds.end(), kHomeLevel) != fileIds.end()) return {kHomeLevel};

  // 3. Level statistics. A rule whose batch comes out empty gives way to the next one, so pending
  // files are never answered with an empty batch.
  const bool anyStats = std::any_of(fileIds.begin(), fileIds.end(),
                                    [](const std::string& id) { return Lower(id).find(kStatsSuffix) != std::string::npos; });
  // The test above finds the suffix anywhere in the lower-cased id, while the filter below wants
  // it exactly at the end and skips levels. The batch can thus be empty even though the test
  // passed.
  if (anyStats) {
    for (const std::string& id : fileIds) {
      if (id.ends_with(kStatsSuffix) && !isLevel(id)) batch.push_back(id);
    }
    batch = FirstOf(std::move(batch), ChunkSize(settings.CloudSaveLevelStatsChunkSize, "CloudSaveLevelStatsChunkSize"));
    if (!batch.empty()) return batch;
  }

  // 4. Level boards, after dropping the event levels that are not the live event's.
  std::vector<std::string> remaining = fileIds;
  const bool anyLevel = std::any_of(fileIds.begin(), fileIds.end(),
                                    [](const std::string& id) { return id.starts_with("Level_"); });
  if (anyLevel) {
    std::optional<std::string> kept;
    // With the setting off or no callback installed, kept stays empty and every event level is
    // dropped, the live one included.
    if (settings.EnableEventLevelCloudSave && Current().liveEventLevel) kept = Current().liveEventLevel();
    std::vector<std::string> oldEventLevels;
    for (const std::string& id : fileIds) {
      if (kept && id == *kept) continue;
      const std::optional<bool> eventLevel = Current().levelKindLookup ? Current().levelKindLookup(id) : std::nullopt;
      // An id of unknown kind counts as no event level and stays in the batch.
      if (eventLevel.value_or(false)) oldEventLevels.push_back(id);
    }
    if (!oldEventLevels.empty()) {
      // Unmarked as well as left out; otherwise the same old levels would come back with the next
      // pending list.
      if (Current().cloudManager) Current().cloudManager->ClearPending(oldEventLevels);
      std::erase_if(remaining, [&oldEventLevels](const std::string& id) {
        return std::find(oldEventLevels.begin(), oldEventLevels.end(), id) != oldEventLevels.end();
      });
    }
    return FirstOf(std::move(remaining), ChunkSize(settings.CloudSaveLevelDataChunkSize, "CloudSaveLevelDataChunkSize"));
  }

  // 5. The rest.
  return remaining;
}

platform::Task<CloudBatch> QVSaveLoad::GetCloudPendingData(bool applyCompression) {
  const std::shared_ptr<IQVCloudSaveManager> cloud = Current().cloudManager;
  if (!cloud) co_return std::nullopt;
  std::vector<std::string> pending = cloud->GetPending();
  std::erase_if(pending, [](const std::string& id) { return NeverUploaded(id); });
  const std::vector<std::string> batch = ExtractPrioritizedFiles(pending);
  // An empty optional tells the caller that there is nothing to upload, in contrast to the throw
  // below, which means a batch existed but could not be built.
  if (batch.empty()) co_return std::nullopt;

  const bool async = AshvaleAppConfig::Settings().UseAsyncCompressCloudsave;
  std::map<std::string, std::string> data;
  for (const std::string& fileId : batch) {
    std::string json = GetFileJson(fileId);
    if (!applyCompression) {
      data.emplace(fileId, std::move(json));
      continue;
    }
    // Files are compressed one after another even in the async case, since each is awaited before
    // the next is read. The setting only moves the work off the calling thread.
    std::optional<std::string> compressed = async ? co_await CompressAsync(std::move(json)) : Compress(json);
    if (!compressed) {
      // Uploading nothing in the file's place would overwrite the cloud copy with an empty one.
      ErrorReporting::RecordException("CloudSaveCompressFail", "The cloud form of a pending file could not be made",
                                       ErrorKeys{{"file_id", fileId}});
      // One failed file gives up the whole batch, including the files already compressed.
      throw std::runtime_error("The cloud form of " + fileId + " could not be made");
    }
    data.emplace(fileId, std::move(*compressed));
  }
  co_return data;
}

// --- Cloud form ---

std::optional<std::string> QVSaveLoad::Compress(std::string_view text) {
  try {
    return CompressOrThrow(text);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    return std::nullopt;
  }
}

// Takes the text by value because the worker may run after the caller's copy is gone. The result
// is handed over on the main thread, not on the worker.
platform::Task<std::optional<std::string>> QVSaveLoad::CompressAsync(std::string text) {
  platform::TaskCompletionSource<std::optional<std::string>> completion;
  platform::ThreadPool::Shared().Post([completion, text = std::move(text)]() mutable {
    std::optional<std::string> result;
    try {
      result = CompressOrThrow(text);
    } catch (const std::exception&) {
      // Not reported here, unlike in Compress; GetCloudPendingData reports the empty result
      // together with the file id.
      result.reset();
    }
    platform::PostToMainThread([completion, result = std::move(result)]() mutable {
      completion.TrySetResult(std::move(result));
    });
  });
  return completion.GetTask();
}

std::optional<std::string> QVSaveLoad::Decompress(std::span<const std::uint8_t> bytes, std::size_t maxText) {
  try {
    z_stream stream{};
    // With 16 added, inflate accepts only the gzip format, matching what Gzip writes. The input
    // must be the raw stream, with any Base64 already decoded.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) throw std::runtime_error("gzip: the decompressor did not start");
    if (bytes.size() > std::numeric_limits<uInt>::max()) {
      inflateEnd(&stream);
      throw std::length_error("gzip: the data is too long");
    }
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string text;
    unsigned char chunk[kInflateChunk];
    int result = Z_OK;
    do {
      stream.next_out = chunk;
      stream.avail_out = sizeof chunk;
      result = inflate(&stream, Z_NO_FLUSH);
      // Input that is empty or ends early lands here too: inflate can make no progress and returns
      // Z_BUF_ERROR, which the check after the loop turns into an error.
      if (result != Z_OK && result != Z_STREAM_END) break;
      // Only the filled part of the chunk is added: a text of 10000 bytes arrives as 4096, 4096
      // and 1808.
      text.append(reinterpret_cast<const char*>(chunk), sizeof chunk - stream.avail_out);
      // Checked inside the loop so that a small stream that expands enormously is stopped early
      // instead of filling memory. A text of exactly maxText bytes is still accepted.
      if (text.size() > maxText) {
        inflateEnd(&stream);
        throw std::length_error("gzip: the text is longer than " + std::to_string(maxText) + " bytes");
      }
    } while (result != Z_STREAM_END);
    inflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("gzip: the stream is damaged or cut short");
    return text;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    return std::nullopt;
  }
}

bool QVSaveLoad::IsGZipped(std::span<const std::uint8_t> bytes) {
  // The two bytes that open every gzip stream. The size is tested first so that short input is not
  // read past its end; a match says nothing about the rest of the stream.
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

}  // namespace ashvale
