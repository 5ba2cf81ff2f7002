// Whether this process may start threads of its own. A browser page built without shared memory
// has none but the page's: whatever would run beside the frame (the blitter's bands, pictures
// made ahead, sounds made and the audio device opened in the background) runs in the frame
// there, and gives the same results. The desktop and phones have threads; a test plays the page
// by turning them off.
#pragma once

#include <atomic>

namespace kf {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsShareMemory = false;
#else
inline constexpr bool kThreadsShareMemory = true;
#endif

namespace detail {
inline std::atomic<bool>& threadsFlag() {
  static std::atomic<bool> on{kThreadsShareMemory};
  return on;
}
}  // namespace detail

inline bool threadsHere() { return detail::threadsFlag(); }
// Tests only (a page without threads played on the desktop); never turns threads on where there
// are none. Set it while nothing runs beside the frame.
inline void setThreadsHere(bool on) { detail::threadsFlag() = on && kThreadsShareMemory; }

}  // namespace kf
