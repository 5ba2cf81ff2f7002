// Stand-in for the test in a desktop JVM: observers are kept in kftest.Phone, which can refuse
// them the way a settings provider can.
package android.content;

import android.database.ContentObserver;
import android.net.Uri;
import kftest.Phone;

public class ContentResolver {
  public static final ContentResolver PHONE = new ContentResolver();

  public final void registerContentObserver(
      Uri uri, boolean notifyForDescendants, ContentObserver observer) {
    if (Phone.refuseObserver) throw new SecurityException("no observer for " + uri.path);
    Phone.observers.add(observer);
  }

  public final void unregisterContentObserver(ContentObserver observer) {
    Phone.observers.remove(observer);
  }
}
