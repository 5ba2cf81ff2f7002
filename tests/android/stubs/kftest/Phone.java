// The test's phone: the brightness setting behind the stand-in settings provider, how slowly and
// how badly that provider answers, and the observers registered with it.
package kftest;

import android.database.ContentObserver;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.concurrent.CountDownLatch;

public final class Phone {
  public static volatile int brightness = 180;
  public static volatile boolean refuseRead = false;      // getInt throws SecurityException
  public static volatile boolean refuseObserver = false;  // registering an observer throws
  public static volatile CountDownLatch readGate = new CountDownLatch(0);  // reads wait on it
  public static final List<ContentObserver> observers = new CopyOnWriteArrayList<>();

  private Phone() {}

  public static int readBrightness() {
    try {
      readGate.await();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
    if (refuseRead) throw new SecurityException("settings refused");
    return brightness;
  }

  // The player moves the slider: the setting changes and every observer hears of it.
  public static void setBrightness(int v) {
    brightness = v;
    for (ContentObserver o : observers) o.dispatchChange(false);
  }

  public static void holdReads() {
    readGate = new CountDownLatch(1);
  }

  public static void releaseReads() {
    readGate.countDown();
  }

  public static void reset() {
    releaseReads();
    brightness = 180;
    refuseRead = false;
    refuseObserver = false;
    observers.clear();
  }
}
