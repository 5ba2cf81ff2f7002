# The WebAssembly build (emcmake cmake ..., `make web`): the libraries come from the web
# cache that scripts/web-libs.sh fills (KF_WEB_PREFIX), as imported targets under the names
# the desktop build finds them by, linked by their paths (emcc reads -lSDL2 and the like as
# requests for its own ports, which would download). There is no fontconfig: the page
# bundles its font. kf_textgen runs on the build machine (KF_HOST_TEXTGEN, built natively).
set(KF_WEB_PREFIX "$ENV{HOME}/.cache/kettlefern-web/wasm" CACHE PATH
    "The wasm libraries that scripts/web-libs.sh built")
set(KF_HOST_TEXTGEN "" CACHE FILEPATH "kf_textgen built for the build machine")
if(NOT EXISTS "${KF_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no wasm SDL2 in ${KF_WEB_PREFIX}: run make web-libs")
endif()
if(NOT KF_HOST_TEXTGEN)
  message(FATAL_ERROR "the web build needs -DKF_HOST_TEXTGEN=PATH (kf_textgen for this machine)")
endif()

function(kf_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(paths)
  foreach(lib ${ARGN})
    list(APPEND paths "${KF_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${KF_WEB_PREFIX}/include;${KF_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()
kf_web_library(PkgConfig::SDL2 SDL2_ttf SDL2_image SDL2_mixer harfbuzz freetype SDL2)
kf_web_library(PkgConfig::FONTCONFIG)
kf_web_library(box2d::box2d box2d)
kf_web_library(nlohmann_json::nlohmann_json)
kf_web_library(CLI11::CLI11)

# Errors are thrown and caught (a bad file, a refused script): emscripten catches none unless
# asked. WebAssembly's own exceptions cost nothing until one is thrown (every browser of the
# last years has them); -fexceptions, emscripten's older way through JavaScript, slows every
# call that may throw. The static archives are linked whole as the desktop build links them.
set(KF_WEB_EXCEPTIONS -fwasm-exceptions CACHE STRING "How the web build throws and catches")
add_compile_options(${KF_WEB_EXCEPTIONS})
# The blitter's and the rasteriser's loops in WebAssembly's 128-bit vectors (every browser
# of the last years has them), as the desktop's compiler puts them in SSE. -msse2 lets the
# blitter's SSE2 paths (engine/platform/sdl/SoftBlit.cpp) compile to those vectors too: each of
# the intrinsics it uses is one or two WebAssembly instructions, and the pictures come out as
# the desktop's SSE2 paths draw them.
add_compile_options(-msimd128 -msse2)
add_link_options(${KF_WEB_EXCEPTIONS})
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "-Wl,--whole-archive" "<LINK_ITEM>" "-Wl,--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
