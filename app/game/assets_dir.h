#pragma once
#include <string>

namespace app {

// The assets folder: $ZARVELLO_ASSETS when set, else the one the build was made from, else
// "assets" next to the executable (an installed copy).
std::string FindAssetsDir();

}  // namespace app
