#!/usr/bin/env python3
"""The web build's goals, measured beside the native build in the same run (make web-bench,
ctest web-bench), each printed with its figure and limit:
  - the page's first drawn frame within 2 s of navigation from 127.0.0.1 (headless Chromium);
  - the story's frames (headless, story_every_chapter: every chapter, no pictures saved; the
    start taken away) in the browser within 2x the native binary's time;
  - the site's download (index.html, boot.js, index.js, index.wasm, index.data, gzip-compressed
    as a server would send them) at most 8 MB.
The frames' cost is the time of the script's run less that of a run of no frames (the start),
each the median of nine rounds, the native and the browser's runs taken in turns within each
round (a change of a shared machine's load falls on both). Fails when a goal is missed
(--frames-warn: the frames' goal only warns; --frames-limit X: fail beyond X times native
instead of 2, as ctest's regression margin does).
Usage: bench.py --site DIR --native BIN --content DIR [--runner DIR] [--frames-limit X]"""
import argparse
import gzip
import os
import statistics
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kfweb  # noqa: E402

results = []


def goal(name, value, limit, unit, ok):
    results.append(ok)
    print("web-bench: %-4s %s: %s %s (limit %s %s)" % ("ok" if ok else "MISS", name, value, unit, limit, unit),
          flush=True)


SCRIPT = "story_every_chapter.play"


def run_args(script, content, data):
    if script:
        return ["--headless", "--seed", "1", "--script", script, "--content", content, "--data-dir", data,
                "--lang", "en"]
    return ["--headless", "--seed", "1", "--frames", "0", "--content", content, "--data-dir", data, "--lang", "en"]


def native_run(binary, content, plays, script):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    data = "/tmp/kf-web-bench-%d" % os.getpid()
    start = time.perf_counter()
    subprocess.run([binary] + run_args(script and os.path.join(plays, script), content, data), check=True,
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ms = (time.perf_counter() - start) * 1000
    subprocess.run(["rm", "-rf", data])
    return ms


def browser_run(server, script, n):
    args = run_args(script and "/play/" + script, "/content", "/data")
    rid = "bench%d" % n
    query = urllib.parse.urlencode([("id", rid)] + [("a", a) for a in args])
    b = kfweb.Browser(server.url("/index.html?" + query))
    try:
        r = server.wait_result(rid, 300)
    finally:
        b.close()
    if not r or r["code"] != 0:
        raise SystemExit("web-bench: the runner failed: %r" % (r and (r["code"], r["stderr"][-500:])))
    return r["ms"]


def frames_ms(native, web, rounds):
    """The frames' cost in each, from runs taken in turns (a round: native's start, native's
    script, the browser's start, the browser's script), so that a change of the machine's load
    falls on both alike; each cost the median of its rounds' script less start."""
    times = {"native": ([], []), "web": ([], [])}
    for r in range(rounds):
        for name, run in (("native", native), ("web", web)):
            none, some = times[name]
            none.append(run(None))
            some.append(run(SCRIPT))
        print("web-bench: round %d: native %.0f / %.0f ms, browser %.0f / %.0f ms (start / script)" %
              (r + 1, times["native"][0][-1], times["native"][1][-1], times["web"][0][-1], times["web"][1][-1]),
              flush=True)
    return [max(0.0, statistics.median(some) - statistics.median(none)) for none, some in
            (times["native"], times["web"])]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--site", required=True)
    ap.add_argument("--runner", help="the runner's folder (beside the site's unless given)")
    ap.add_argument("--native", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--frames-warn", action="store_true", help="a missed frames' goal warns, not fails")
    ap.add_argument("--frames-limit", type=float, default=2.0, help="the frames' limit, times native (the goal: 2)")
    ap.add_argument("--rounds", type=int, default=9, help="rounds of the frames' runs (each of the four runs)")
    ap.add_argument("--plays", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "play"))
    a = ap.parse_args()
    runner = a.runner or os.path.join(os.path.dirname(os.path.abspath(a.site)), "runner")

    # The download.
    total = 0
    for name in ("index.html", "boot.js", "index.js", "index.wasm", "index.data"):
        raw = open(os.path.join(a.site, name), "rb").read()
        packed = len(gzip.compress(raw, 9))
        total += packed
        print("web-bench: %-10s %8.1f KiB, %8.1f KiB gzip-compressed" % (name, len(raw) / 1024, packed / 1024))
    goal("the site's download, compressed", "%.2f" % (total / 1e6), 8, "MB", total <= 8e6)

    # The first frame, three loads, the median.
    server = kfweb.Server(a.site)
    firsts = []
    try:
        for _ in range(3):
            b = kfweb.Browser(debug=True)
            try:
                s = b.page()
                s.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=1,
                       mobile=False)
                s.call("Page.navigate", url=server.url("/index.html"))
                s.wait_for("window.kfStarted || window.kfProblem", 30)
                t = s.eval("window.kfTimes && window.kfTimes.firstFrame")
                if t is None:
                    raise SystemExit("web-bench: the page drew nothing: %s" % s.eval("window.kfProblem"))
                firsts.append(t)
                s.close()
            finally:
                b.close()
    finally:
        server.close()
    goal("the page's first drawn frame after navigation", "%.0f" % statistics.median(firsts), 2000, "ms",
         statistics.median(firsts) <= 2000)

    # A frame of the story, headless, in both.
    server = kfweb.Server(runner)
    count = [0]

    def in_browser(script):
        count[0] += 1
        return browser_run(server, script, count[0])
    try:
        native, web = frames_ms(lambda script: native_run(a.native, a.content, a.plays, script), in_browser,
                                a.rounds)
    finally:
        server.close()
    goal("the story's frames in the browser (%s; native %.0f ms; %.2fx)" % (SCRIPT, native, web / max(native, 1e-9)),
         "%.0f" % web, "%.0f" % (a.frames_limit * native), "ms", web <= a.frames_limit * native)
    if a.frames_warn and not results[-1]:
        print("web-bench: (the frames' goal is only reported here: --frames-warn)")
        results[-1] = True
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
