// Stand-in for the test in a desktop JVM: a change is delivered on the caller's thread.
package android.database;

import android.os.Handler;

public abstract class ContentObserver {
  public ContentObserver(Handler handler) {}

  public void onChange(boolean selfChange) {}

  public final void dispatchChange(boolean selfChange) {
    onChange(selfChange);
  }
}
