// Packs the built-in content into bundles: ashvale_pack_bundles <content dir> <packing list> <out dir>
#include <iostream>

#include "assets/AssetBundlePacker.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: ashvale_pack_bundles <content dir> <packing list> <out dir>\n";
    return 2;
  }
  std::string error;
  if (!ashvale::AssetBundlePacker::Pack(argv[1], argv[2], argv[3], error)) {
    std::cerr << "ashvale_pack_bundles: " << error << "\n";
    return 1;
  }
  return 0;
}
