// A plug-in whose getLight throws, to prove the game clears the exception and counts bright.
package kftest;

public final class ThrowingBridge {
  private ThrowingBridge() {}

  public static float getLight() {
    throw new IllegalStateException("no light here");
  }
}
