// Stand-in for the test in a desktop JVM: what Bridge asks of a context.
package android.content;

public abstract class Context {
  public abstract ContentResolver getContentResolver();
}
