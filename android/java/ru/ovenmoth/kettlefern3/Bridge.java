// The game's Android plug-in: tells the game how bright the screen is set.
//
// cont(activity) is called once from the game's main thread. It starts watching the system's
// brightness setting and returns at once; the first reading is taken on a background thread and
// every later change arrives through the settings observer. getLight() is called every frame and
// only returns the last reading (0 to 255, larger is brighter): it never touches the settings
// provider, so it never blocks. Before the first reading it answers 255, which counts as bright.
package ru.ovenmoth.kettlefern3;

import android.app.Activity;
import android.content.ContentResolver;
import android.database.ContentObserver;
import android.os.Handler;
import android.os.Looper;
import android.provider.Settings;

public final class Bridge {
  static final float BEFORE_READING = 255f;

  private static volatile float level = BEFORE_READING;
  private static ContentResolver resolver;
  private static ContentObserver observer;

  private Bridge() {}

  public static synchronized void cont(Activity activity) {
    if (activity == null) return;
    final ContentResolver r = activity.getContentResolver();
    if (observer != null && resolver != null) resolver.unregisterContentObserver(observer);
    resolver = r;
    observer = new ContentObserver(new Handler(Looper.getMainLooper())) {
      @Override
      public void onChange(boolean selfChange) {
        read(r);
      }
    };
    r.registerContentObserver(
        Settings.System.getUriFor(Settings.System.SCREEN_BRIGHTNESS), false, observer);
    Thread first = new Thread(() -> read(r), "kettlefern-light");
    first.setDaemon(true);
    first.start();
  }

  public static float getLight() {
    return level;
  }

  static void read(ContentResolver r) {
    try {
      int v = Settings.System.getInt(r, Settings.System.SCREEN_BRIGHTNESS, -1);
      if (v >= 0) level = v;
    } catch (RuntimeException e) {
      // A settings provider that refuses us leaves the last reading in place.
    }
  }
}
