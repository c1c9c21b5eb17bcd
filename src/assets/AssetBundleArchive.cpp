#include "assets/AssetBundleArchive.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <set>

namespace ashvale {
namespace {

constexpr char kMagic[8] = {'A', 'V', 'B', 'U', 'N', 'D', 'L', 'E'};

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

bool IsStoredType(BundleAssetType type) {
  return type == BundleAssetType::Text || type == BundleAssetType::Image || type == BundleAssetType::Template;
}

// A bounded little-endian reader.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::size_t left() const { return m_bytes.size() - m_pos; }
  bool Take(std::size_t count, std::span<const std::uint8_t>& out) {
    if (count > left()) return false;
    out = m_bytes.subspan(m_pos, count);
    m_pos += count;
    return true;
  }
  bool U8(std::uint8_t& v) {
    std::span<const std::uint8_t> b;
    if (!Take(1, b)) return false;
    v = b[0];
    return true;
  }
  bool U16(std::uint16_t& v) {
    std::span<const std::uint8_t> b;
    if (!Take(2, b)) return false;
    v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    return true;
  }
  bool U32(std::uint32_t& v) {
    std::span<const std::uint8_t> b;
    if (!Take(4, b)) return false;
    v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[static_cast<std::size_t>(i)];
    return true;
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
};

}  // namespace

bool AssetBundleArchive::Write(const std::vector<BundleAsset>& assets, std::vector<std::uint8_t>& out,
                               std::string& error) {
  out.clear();
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  PutU32(out, kFormatVersion);
  PutU32(out, static_cast<std::uint32_t>(assets.size()));
  std::set<std::string, std::less<>> names;
  for (const auto& asset : assets) {
    if (asset.name.empty() || asset.name.size() > kMaxNameLength || asset.name.find('\0') != std::string::npos) {
      error = "asset name \"" + asset.name.substr(0, 64) + "\" is empty, too long or holds a NUL";
      return false;
    }
    if (!names.insert(asset.name).second) {
      error = "asset \"" + asset.name + "\" is listed twice";
      return false;
    }
    if (!IsStoredType(asset.type)) {
      error = "asset \"" + asset.name + "\" has no type";
      return false;
    }
    if (asset.data.size() > std::numeric_limits<std::uint32_t>::max()) {
      error = "asset \"" + asset.name + "\" is too large";
      return false;
    }
    out.push_back(static_cast<std::uint8_t>(asset.type));
    PutU16(out, static_cast<std::uint16_t>(asset.name.size()));
    out.insert(out.end(), asset.name.begin(), asset.name.end());
    PutU32(out, static_cast<std::uint32_t>(asset.data.size()));
    out.insert(out.end(), asset.data.begin(), asset.data.end());
  }
  return true;
}

AssetBundleArchive::ReadResult AssetBundleArchive::Read(std::span<const std::uint8_t> bytes) {
  ReadResult result;
  Reader reader(bytes);
  std::span<const std::uint8_t> magic;
  if (!reader.Take(sizeof kMagic, magic) || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
    result.error = "not a bundle file";
    return result;
  }
  std::uint32_t version = 0;
  std::uint32_t count = 0;
  if (!reader.U32(version) || version != kFormatVersion) {
    result.error = "unsupported bundle format version";
    return result;
  }
  if (!reader.U32(count)) {
    result.error = "truncated header";
    return result;
  }
  std::set<std::string, std::less<>> names;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t type = 0;
    std::uint16_t nameLength = 0;
    std::uint32_t dataLength = 0;
    std::span<const std::uint8_t> name;
    std::span<const std::uint8_t> data;
    if (!reader.U8(type) || !reader.U16(nameLength) || !reader.Take(nameLength, name) || !reader.U32(dataLength) ||
        !reader.Take(dataLength, data)) {
      result.error = "asset " + std::to_string(i) + " runs past the end of the file";
      result.assets.clear();
      return result;
    }
    BundleAsset asset;
    asset.type = static_cast<BundleAssetType>(type);
    asset.name.assign(name.begin(), name.end());
    if (!IsStoredType(asset.type) || asset.name.empty() || asset.name.find('\0') != std::string::npos ||
        !names.insert(asset.name).second) {
      result.error = "asset " + std::to_string(i) + " has an unknown type or a bad or repeated name";
      result.assets.clear();
      return result;
    }
    asset.data.assign(data.begin(), data.end());
    result.assets.push_back(std::move(asset));
  }
  if (reader.left() != 0) {
    result.error = "trailing bytes after the last asset";
    result.assets.clear();
  }
  return result;
}

std::uint32_t AssetBundleArchive::Crc32(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    crc = crc32(crc, bytes.data() + done, chunk);
    done += chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

}  // namespace ashvale
