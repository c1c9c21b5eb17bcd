#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ExcelTextDataObject.h"

namespace ashvale {

// The named-asset lookup. A data sheet the asset map lists comes from its loaded bundle through the
// asset-bundle service; any other ("_Data_" names) is a built-in resource under the key
// "Data/<name>" (the file content/Data/<name>.txt), built from their text on first fetch and then
// shared: every fetch of a name answers the same sheet while its text is unchanged. Names are plain
// names: one with a path separator names no asset. Main thread only.
class PrefabDB {
 public:
  static constexpr std::string_view kDataSheetFolder = "Data";

  // The bundles every start loads before any data sheet is read.
  static const std::vector<std::string>& CoreAssetBundleNames();

  // The asset of type T with that name, or nullptr when there is none (or its data does not load;
  // the import logs why). T = ExcelTextDataObject fetches a data sheet.
  template <class T>
  static std::shared_ptr<T> GetAsset(std::string_view assetName) {
    if constexpr (std::is_same_v<T, ExcelTextDataObject>) {
      return GetDataSheet(assetName);
    } else {
      static_assert(sizeof(T) == 0, "PrefabDB has no assets of this type");
    }
  }

  // The resource key of a data sheet: "Data/" + name; empty for a name that is not a plain name.
  static std::string DataSheetKey(std::string_view assetName);
  // Forgets the sheets built so far (the next fetch builds them again from their text).
  static void ClearCache();

 private:
  static std::shared_ptr<ExcelTextDataObject> GetDataSheet(std::string_view assetName);
};

}  // namespace ashvale
