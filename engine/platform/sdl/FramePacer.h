// When the next frame may be shown, on a steady clock. Each frame's deadline
// is one period after the last one's, or now when the frame is already late:
// a slow frame is shown at once and the next one gets a whole period again,
// never a period of sleep on top of a late frame. Pure arithmetic on the
// times it is handed, so it is tested with a made-up clock.
#pragma once

namespace kf {

class FramePacer {
 public:
  // Seconds to wait from `now` (seconds on a steady clock) before showing
  // the frame at `fps` frames a second; 0 when it is due or late. The first
  // frame is due at once.
  double wait(double now, int fps) {
    double period = 1.0 / (fps > 0 ? fps : 60);
    if (!started_ || deadline_ + period < now) {
      deadline_ = now;
      started_ = true;
    } else {
      deadline_ += period;
    }
    return deadline_ > now ? deadline_ - now : 0;
  }
  // Forgets the last deadline (vsync paced meanwhile, the window was hidden).
  void reset() { started_ = false; }

 private:
  double deadline_ = 0;
  bool started_ = false;
};

}  // namespace kf
