// Stand-in for the test in a desktop JVM.
package android.os;

public class Handler {
  public Handler(Looper looper) {}
}
