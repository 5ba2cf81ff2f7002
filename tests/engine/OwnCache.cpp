// Every test process keeps a window's picture rasters in the build folder, never in the user's own
// cache: no test reads a raster a real game left there, and none leaves one behind. Linked into
// each test binary; a test of the cache's folder sets XDG_CACHE_HOME itself.
#include <cstdlib>

namespace {
const bool kOwnCache = [] { return setenv("XDG_CACHE_HOME", KF_TEST_CACHE_DIR, 1) == 0; }();
}  // namespace
