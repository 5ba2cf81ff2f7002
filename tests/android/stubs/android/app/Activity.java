// Stand-in for the test in a desktop JVM: an activity hands out the phone's one content resolver.
package android.app;

import android.content.ContentResolver;
import android.content.Context;

public class Activity extends Context {
  @Override
  public ContentResolver getContentResolver() {
    return ContentResolver.PHONE;
  }
}
