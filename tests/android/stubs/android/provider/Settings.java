// Stand-in for the test in a desktop JVM: the system settings answer from kftest.Phone, as
// slowly or as badly as the test sets it to.
package android.provider;

import android.content.ContentResolver;
import android.net.Uri;
import kftest.Phone;

public final class Settings {
  public static final class System {
    public static final String SCREEN_BRIGHTNESS = "screen_brightness";

    public static Uri getUriFor(String name) {
      return new Uri("content://settings/system/" + name);
    }

    public static int getInt(ContentResolver cr, String name, int def) {
      return SCREEN_BRIGHTNESS.equals(name) ? Phone.readBrightness() : def;
    }
  }
}
