// Stand-in for the test in a desktop JVM: a settings address, only its text.
package android.net;

public final class Uri {
  public final String path;

  public Uri(String path) {
    this.path = path;
  }
}
