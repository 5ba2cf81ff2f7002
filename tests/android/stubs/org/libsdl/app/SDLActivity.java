// Stand-in for the test in a desktop JVM: the engine's Android player keeps the running activity
// in a static field, which the test fills (or leaves empty).
package org.libsdl.app;

import android.app.Activity;

public class SDLActivity extends Activity {
  public static SDLActivity mSingleton;
}
