#!/usr/bin/env python3
"""The real page (make web's site) driven in headless Chromium through the DevTools protocol,
as a player's browser would deliver it: a mouse click on the menu's Start into the story; in
room 1 two fingers at once (one held on the floor while the other taps the word START, which
starts the story); keys (P pauses, P again plays on); a reload, after which the save kept in
IndexedDB has the progress; the window resized to other shapes, which the canvas follows; the
page hidden (another tab: the phone's Home key), which the game hears as its focus going (a
pause in room 1, the puzzle of room 5's chapter 16); and the page's messages for a data file missing or wrong (never a
blank page). The game's values are read as a play script reads them (Module.kfQuery).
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
        touch(s, "touchEnd", [(1, 300, 600)])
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
        bad_data(server)
    finally:
        server.close()
    if failures:
        print("web-page: %d failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
