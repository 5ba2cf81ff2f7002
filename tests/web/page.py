#!/usr/bin/env python3
"""The real page (make web's site) driven in headless Chromium through the DevTools protocol,
as a player's browser would deliver it: a mouse click on the menu's Start into the story; in
room 1 two fingers at once (one held on the floor while the other taps the word START, which
starts the story); keys (P pauses, P again plays on); a reload, after which the save kept in
IndexedDB has the progress; the window resized to other shapes, which the canvas follows; the
page hidden (another tab: the phone's Home key), which the game hears as its focus going (a
pause in room 1, the puzzle of room 5's chapter 16); the devices: the sound held until the
first gesture, the tilt from the device's orientation and from its motion, a light sensor's
readings as the brightness, a gamepad (its up jumps the hero, its Start pauses), two fingers in
room 1's arrow puzzle (one holds the jump button while the other drags the arrow to its slot);
the ending's rate button opening a new tab; and the page's messages for a data file missing or
wrong (never a blank page). The game's values are read as a play script reads them
(Module.kfQuery; the page's own tilt.x, tilt.y, tilt.z and brightness).
Usage: page.py --site DIR"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kfweb  # noqa: E402

W, H = 1280, 720
failures = []


def check(ok, what):
    print("web-page: %s %s" % ("ok  " if ok else "FAILED", what), flush=True)
    if not ok:
        failures.append(what)
    return ok


def open_page(server, browser, path="/index.html?lang=en"):
    s = browser.page()
    s.call("Runtime.enable")
    s.call("Emulation.setDeviceMetricsOverride", width=W, height=H, deviceScaleFactor=1, mobile=False)
    s.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    s.call("Page.navigate", url=server.url(path))
    return s


def value(s, text):
    v = s.eval("window.Module && Module.kfQuery ? Module.kfQuery(%r) : '?'" % text)
    try:
        return float(v)
    except (TypeError, ValueError):
        return v


def until(s, text, want, timeout):
    end = time.time() + timeout
    while time.time() < end:
        if value(s, text) == want:
            return True
        time.sleep(0.05)
    return False


def click(s, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        s.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)
        time.sleep(0.05)


def key(s, name, code, vk):
    for kind in ("rawKeyDown", "keyUp"):
        s.call("Input.dispatchKeyEvent", type=kind, key=name, code=code, windowsVirtualKeyCode=vk,
               nativeVirtualKeyCode=vk)
        time.sleep(0.1)


def touch(s, kind, points):
    s.call("Input.dispatchTouchEvent", type=kind,
           touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                        for i, x, y in points])
    time.sleep(0.08)


def play(server):
    browser = kfweb.Browser(debug=True, size=(W, H))
    try:
        s = open_page(server, browser)
        check(s.wait_for("window.kfStarted || window.kfProblem", 30) is True, "the page starts and draws")
        check(value(s, "scene") == 0, "the menu first (scene 0)")
        time.sleep(0.5)
        # The mouse on Start.
        click(s, 640, 240)
        check(until(s, "scene", 1, 10), "a click on Start opens the story (scene 1)")
        check(until(s, "room1Scr.caption", "LET\u2019S              THE GAME", 10) or
              value(s, "#Room1/Part0/Start.active") == 1, "room 1 asks to START the game")
        time.sleep(0.3)
        # Two fingers: one on the floor, held; the other taps START; then both up.
        touch(s, "touchStart", [(1, 300, 600)])
        touch(s, "touchStart", [(1, 300, 600), (2, 560, 118)])
        touch(s, "touchMove", [(1, 300, 600)])  # the second finger lifted, the first still down
        touch(s, "touchEnd", [])
        check(until(s, "pref.progress", 1, 5), "a second finger's tap on START while the first is held "
              "starts the story (progress 1)")
        # Keys: P pauses, P plays on.
        time.sleep(0.5)
        key(s, "p", "KeyP", 80)
        check(until(s, "timescale", 0, 3), "the P key pauses")
        key(s, "p", "KeyP", 80)
        check(until(s, "timescale", 1, 3), "P again plays on")
        # The page hidden: the game hears its focus go (the phone's Home key) and pauses.
        s.eval("Object.defineProperty(document, 'hidden', {value: true, configurable: true});"
               "Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange')); 1")
        check(until(s, "timescale", 0, 3), "the page hidden (Home) pauses the game")
        s.eval("Object.defineProperty(document, 'hidden', {value: false, configurable: true});"
               "Object.defineProperty(document, 'visibilityState', {value: 'visible', configurable: true});"
               "document.dispatchEvent(new Event('visibilitychange')); 1")
        # The save reaches IndexedDB; a reload finds it.
        check(s.wait_for("Module.kfSynced > 0 && !Module.kfSaving()", 10) is True,
              "the save is sent to IndexedDB")
        s.call("Page.reload", ignoreCache=True)
        time.sleep(0.3)
        check(s.wait_for("window.kfStarted || window.kfProblem", 30) is True, "the page starts again")
        check(until(s, "pref.progress", 1, 5), "after the reload the progress is kept (progress 1)")
        # The window at other sizes and shapes (a turned phone, a wide screen): the game's canvas
        # follows it whole.
        for w, h in ((1680, 720), (400, 800), (W, H)):
            s.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1, mobile=False)
            end = time.time() + 3
            size = None
            while time.time() < end:
                size = s.eval("[Module.canvas.width, Module.canvas.height]")
                if size == [w, h]:
                    break
                time.sleep(0.05)
            check(size == [w, h], "a window of %dx%d: the game's canvas is %s" % (w, h, size))
        s.close()
    finally:
        browser.close()


def hide(s, hidden):
    state = "hidden" if hidden else "visible"
    s.eval("Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
           "Object.defineProperty(document, 'visibilityState', {value: '%s', configurable: true});"
           "document.dispatchEvent(new Event('visibilitychange')); 1" % ("true" if hidden else "false", state))


def room5_home(server):
    """Room 5's chapter 16 asks the player to leave the game: a save at that chapter, put in the
    page's IndexedDB, a reload, Start, then the page hidden and shown again: the house appears
    (chapter 17)."""
    browser = kfweb.Browser(debug=True, size=(W, H))
    try:
        s = open_page(server, browser)
        s.wait_for("window.kfStarted", 30)
        s.eval("FS.writeFile('/save/prefs.json', JSON.stringify({lang: 0, progress: 16})); "
               "Module.kfSyncSaves(); 1")
        s.wait_for("!Module.kfSaving()", 10)
        s.call("Page.reload", ignoreCache=True)
        time.sleep(0.3)
        s.wait_for("window.kfStarted", 30)
        check(until(s, "pref.progress", 16, 5), "a save at room 5's chapter 16 read from IndexedDB")
        time.sleep(1)
        click(s, 640, 240)
        check(until(s, "scene", 1, 10), "Start opens the story in room 5")
        check(until(s, "room5scr.caption", value(s, "text.30"), 6) and value(s, "roomScr.progress") == 16,
              "room 5 asks to hide the game")
        time.sleep(1)
        hide(s, True)
        time.sleep(0.4)
        hide(s, False)
        check(until(s, "pref.progress", 17, 3) and value(s, "@room5scr.home.active") == 1,
              "the page hidden and shown again is the Home key: the house appears (chapter 17)")
        s.close()
    finally:
        browser.close()


def near(s, texts, want, timeout, within=0.02):
    """Waits until each of the game's values `texts` is within `within` of its `want`."""
    end = time.time() + timeout
    got = None
    while time.time() < end:
        got = [value(s, t) for t in texts]
        if all(isinstance(g, float) and abs(g - w) <= within for g, w in zip(got, want)):
            return True
        time.sleep(0.05)
    print("web-page:        (%s: %s, not %s)" % (", ".join(texts), got, want))
    return False


def ui_point(s, sel):
    """Where on the page an interface object of the game is (its canvas at 1280x720: y up)."""
    return value(s, sel + ".x"), H - value(s, sel + ".y")


def world_point(s, sel):
    """Where on the page an object of the story's world is (the camera's 9 units high)."""
    k = H / 9.0
    cx, cy = value(s, "#StoryCamera.x"), value(s, "#StoryCamera.y")
    return W / 2 + (value(s, sel + ".x") - cx) * k, H / 2 - (value(s, sel + ".y") - cy) * k


# Before the page's own script: a gamepad of the standard layout that the test presses
# (navigator.getGamepads as the browser gives it), and window.open noted before it opens.
DEVICES = r"""
(function () {
  var buttons = [];
  for (var i = 0; i < 17; i++) buttons.push({pressed: false, touched: false, value: 0});
  var pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
             timestamp: 1, axes: [0, 0, 0, 0], buttons: buttons};
  window.kfTestPad = {
    press: function (i, down) {
      pad.buttons[i] = {pressed: down, touched: down, value: down ? 1 : 0};
      pad.timestamp += 1;
    }
  };
  navigator.getGamepads = function () { return [pad, null, null, null]; };
  // A light sensor as the browsers that have one give it.
  class AmbientLightSensor extends EventTarget {
    constructor() { super(); this.illuminance = null; window.kfTestLight = this; }
    start() {}
    stop() {}
    read(lux) { this.illuminance = lux; this.dispatchEvent(new Event('reading')); }
  }
  window.AmbientLightSensor = AmbientLightSensor;
  window.kfOpened = [];
  var open = window.open;
  window.open = function (url, target, features) {
    window.kfOpened.push([String(url), String(target)]);
    return open.apply(window, arguments);
  };
})();
"""

PAD_UP, PAD_START = 12, 9


def pad(s, button, down):
    s.eval("kfTestPad.press(%d, %s); 1" % (button, "true" if down else "false"))
    time.sleep(0.1)


def start_at(server, browser, progress):
    """A page whose save (in IndexedDB) is at `progress`, in the story after Start."""
    s = browser.page()
    s.call("Runtime.enable")
    s.call("Page.enable")
    s.call("Page.addScriptToEvaluateOnNewDocument", source=DEVICES)
    s.call("Emulation.setDeviceMetricsOverride", width=W, height=H, deviceScaleFactor=1, mobile=False)
    s.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    # Opened and reloaded by the page's own script: no gesture of the player's comes with it.
    s.eval("location.href = %r; 1" % server.url("/index.html?lang=en"))
    time.sleep(0.3)
    s.wait_for("window.kfStarted", 30)
    s.eval("FS.writeFile('/save/prefs.json', JSON.stringify({lang: 0, progress: %d})); "
           "Module.kfSyncSaves(); 1" % progress)
    s.wait_for("!Module.kfSaving()", 10)
    s.eval("location.reload(); 1")
    time.sleep(0.3)
    s.wait_for("window.kfStarted", 30)
    return s


def devices(server):
    """The browser's devices reaching the game: sound waiting for the first gesture, the tilt
    from the orientation and from the motion, a gamepad jumping the hero and pausing, and two
    fingers in room 1's arrow puzzle (one holding the jump button, the other dragging the arrow
    onto its slot, as tests/play/room1_two_hands.play plays it)."""
    browser = kfweb.Browser(debug=True, size=(W, H), autoplay=False)
    try:
        s = start_at(server, browser, 2)
        ctx = "Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state"
        # Headless Chromium lets a page's sound start without a gesture; a player's browser
        # does not: its context is held as theirs would be until the first gesture.
        check(s.eval("!navigator.userActivation.hasBeenActive && !!Module.SDL2.audioContext") is True,
              "the game's sound is open, no gesture yet")
        s.eval("Module.SDL2.audioContext.suspend().then(function () { return 1; })", await_promise=True)
        check(s.eval(ctx) == "suspended", "before any gesture the sound waits (%s)" % s.eval(ctx))
        check(until(s, "scene", 0, 5) and value(s, "tilt.y") == -1, "the menu, the device upright (tilt.y -1)")
        # The orientation where the motion gives no gravity: beta 60, gamma 30 degrees.
        s.eval("window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', "
               "{alpha: 10, beta: 60, gamma: 30})); 1")
        check(near(s, ["tilt.x", "tilt.y", "tilt.z"], [0.25, -0.866, -0.433], 3),
              "the device's orientation (beta 60, gamma 30) is the game's tilt")
        # The motion's gravity, once it gives one, is the tilt; the orientation no longer.
        s.eval("window.dispatchEvent(new DeviceMotionEvent('devicemotion', {accelerationIncludingGravity: "
               "{x: 4.903, y: 8.493, z: 0}})); 1")
        check(near(s, ["tilt.x", "tilt.y", "tilt.z"], [-0.5, -0.866, 0], 3),
              "the device's motion (gravity 30 degrees to the left) is the game's tilt")
        s.eval("window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', "
               "{alpha: 0, beta: 90, gamma: 0})); 1")
        time.sleep(0.3)
        check(near(s, ["tilt.x", "tilt.y"], [-0.5, -0.866], 1), "then the motion's gravity holds")
        s.eval("window.dispatchEvent(new DeviceMotionEvent('devicemotion', {accelerationIncludingGravity: "
               "{x: 0, y: 9.80665, z: 0}})); 1")
        check(near(s, ["tilt.x", "tilt.y", "tilt.z"], [0, -1, 0], 3), "upright again")
        # The light sensor's readings are the screen's brightness (dark 0, daylight 255).
        for lux, level in ((1000, 255), (0, 0), (30, 127), (50000, 255)):
            s.eval("kfTestLight.read(%d); 1" % lux)
            check(near(s, ["brightness"], [level], 3, within=0.5), "the light sensor's %d lux: brightness %d" %
                  (lux, level))
        # The first click (Start) lets the sound play.
        check(s.eval(ctx) == "suspended", "with no gesture yet the sound still waits")
        click(s, 640, 240)
        check(until(s, "scene", 1, 10), "Start opens the story in room 1")
        check(s.wait_for(ctx + " === 'running'", 5) is True, "the first click starts the sound (%s)" % s.eval(ctx))
        check(until(s, "@RoomUI.b_up.active", 1, 6) and value(s, "shaker.i") == 1,
              "room 1 at the arrow's puzzle (the jump button shown)")
        # The gamepad: its Start pauses and plays on; its up jumps the hero, nine times, which
        # shakes the arrow loose.
        pad(s, PAD_START, True)
        pad(s, PAD_START, False)
        check(until(s, "timescale", 0, 3), "the gamepad's Start pauses")
        pad(s, PAD_START, True)
        pad(s, PAD_START, False)
        check(until(s, "timescale", 1, 3), "its Start again plays on")
        jumped = 0
        for _ in range(9):
            pad(s, PAD_UP, True)
            if until(s, "PlayerScr.isGrounded", "false", 1):
                jumped += 1
            pad(s, PAD_UP, False)
            until(s, "PlayerScr.isGrounded", "true", 3)
            time.sleep(0.1)
        check(jumped == 9, "the gamepad's up jumps the hero (%d of 9 jumps)" % jumped)
        check(until(s, "rightT.can", "true", 3) and until(s, "shaker.shake", "false", 3),
              "the jumps shook the arrow loose")
        # Two fingers: one holds the jump button, the other drags the arrow onto its slot.
        up = ui_point(s, "@RoomUI.b_up")
        slot = ui_point(s, "@RoomUI.b_left")
        ax, ay = world_point(s, "@rightT")
        touch(s, "touchStart", [(1, up[0], up[1])])
        check(until(s, "RoomUI.isU", "true", 2), "the first finger holds the jump button")
        touch(s, "touchStart", [(1, up[0], up[1]), (2, ax, ay)])
        for i in range(1, 21):
            f = i / 20.0
            touch(s, "touchMove", [(1, up[0], up[1]), (2, ax + (slot[0] - ax) * f, ay + (slot[1] - ay) * f)])
        # (A touch point left out of the next event is that finger lifted.)
        touch(s, "touchMove", [(1, up[0], up[1])])
        check(value(s, "RoomUI.isU") == "true", "the jump button is still held by the first finger")
        check(until(s, "pref.progress", 3, 3) and value(s, "@RoomUI.b_left.active") == 1,
              "the second finger put the arrow in its slot (progress 3)")
        touch(s, "touchEnd", [])
        check(until(s, "RoomUI.isU", "false", 2), "the first finger let go")
        s.close()
    finally:
        browser.close()


def links(server):
    """The ending's rate button opens the store's page in a new tab."""
    browser = kfweb.Browser(debug=True, size=(W, H))
    try:
        s = browser.page()
        s.call("Runtime.enable")
        s.call("Page.enable")
        s.call("Page.addScriptToEvaluateOnNewDocument", source=DEVICES)
        s.call("Emulation.setDeviceMetricsOverride", width=W, height=H, deviceScaleFactor=1, mobile=False)
        s.call("Page.navigate", url=server.url("/index.html?lang=en&scene=12"))
        s.wait_for("window.kfStarted", 30)
        check(until(s, "scene", 12, 5), "the address's scene=12 starts in the ending")
        time.sleep(1)
        x, y = ui_point(s, "=megaendScr.clickRate")
        click(s, x, y)
        opened = s.wait_for("window.kfOpened.length && window.kfOpened", 5)
        check(opened == [["https://ovenmoth.ru/kettlefern", "_blank"]], "the rate button opens %s" % opened)
        end = time.time() + 5
        tabs = []
        while time.time() < end:
            tabs = [t for t in browser.targets() if t.get("type") == "page"]
            if len(tabs) > 1:
                break
            time.sleep(0.1)
        check(len(tabs) == 2, "in a tab of its own beside the game's (%d tabs)" % len(tabs))
        s.close()
    finally:
        browser.close()


def bad_data(server):
    cases = [("missing", None, "did not load"), ("cut short", b"\0" * 1000, "damaged")]
    real = open(os.path.join(server.root, "index.data"), "rb").read()
    cases.append(("of the right size but wrong", bytes(len(real)), "damaged|stopped"))
    import re
    for name, body, want in cases:
        server.override["/index.data"] = body
        browser = kfweb.Browser(debug=True, size=(W, H))
        try:
            s = open_page(server, browser)
            shown = s.wait_for("window.kfProblem", 30)
            visible = s.eval("!document.getElementById('problem').hidden && "
                             "document.getElementById('problem-text').textContent")
            check(bool(shown) and bool(visible) and re.search(want, visible or "") is not None,
                  "a data file %s: the page says %r" % (name, visible))
            s.close()
        finally:
            browser.close()
    server.override.clear()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--site", required=True)
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.site, "index.wasm")):
        sys.exit("web-page: no site in %s: run make web" % a.site)
    server = kfweb.Server(a.site)
    try:
        play(server)
        room5_home(server)
        devices(server)
        links(server)
        bad_data(server)
    finally:
        server.close()
    if failures:
        print("web-page: %d failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
