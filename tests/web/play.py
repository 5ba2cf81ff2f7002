#!/usr/bin/env python3
"""Play scripts played by the headless runner built for the browser (build-web/runner), in
headless Chromium, beside the native binary on the same scripts: the same exit status, the
same output and the same screenshots, pixel for pixel (--tolerance lets a stated number of
pixels differ, by at most --max-diff a channel, where a browser draws differently; both
default to 0). Each script plays from a fresh data folder with seed 1, as tests/play/run.sh
plays it; a first line "#! ARGS" adds its arguments.
Usage: play.py --runner DIR --native BIN --content DIR --plays DIR NAME..."""
import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kfweb  # noqa: E402
import pngdiff  # noqa: E402


def extra_args(script):
    with open(script, encoding="utf-8") as f:
        first = f.readline()
    return first[2:].split() if first.startswith("#!") else []


def native(binary, content, script, work):
    data, shots = os.path.join(work, "data"), os.path.join(work, "shots")
    os.makedirs(shots)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="dummy")
    start = time.time()
    p = subprocess.run([binary, "--headless", "--data-dir", data, "--seed", "1", "--script", script,
                        "--content", content, "--screenshot-dir", shots] + extra_args(script),
                       capture_output=True, text=True, env=env, timeout=600)
    ms = (time.time() - start) * 1000
    pics = {n: open(os.path.join(shots, n), "rb").read() for n in sorted(os.listdir(shots))}
    return p.returncode, p.stdout, p.stderr, pics, ms, (data, shots)


def in_browser(server, name, script_name, script, timeout):
    args = ["--headless", "--data-dir", "/data", "--seed", "1", "--script", "/play/" + script_name,
            "--content", "/content", "--screenshot-dir", "/shots"] + extra_args(script)
    query = urllib.parse.urlencode([("id", name)] + [("a", a) for a in args])
    browser = kfweb.Browser(server.url("/index.html?" + query))
    try:
        r = server.wait_result(name, timeout)
    finally:
        browser.close()
    if r is None:
        return None
    r["shots"] = {n: base64.b64decode(b) for n, b in r["shots"].items()}
    return r


def lines(text, paths):
    for real, shown in paths:
        text = text.replace(real, shown)
    return [l for l in text.splitlines() if l.strip()]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--native", required=True)
    ap.add_argument("--content", required=True)
    ap.add_argument("--plays", required=True)
    ap.add_argument("--tolerance", type=int, default=0, help="pixels a screenshot may differ by")
    ap.add_argument("--max-diff", type=int, default=0, help="how far a channel of such a pixel may be off")
    ap.add_argument("--timeout", type=float, default=300)
    ap.add_argument("--keep", help="a folder to keep the browser's screenshots in")
    ap.add_argument("names", nargs="+")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.runner, "index.wasm")):
        sys.exit("web-play: no runner in %s: run make web" % a.runner)
    server = kfweb.Server(a.runner)
    failed = []
    try:
        for name in a.names:
            rel = name + ".play"
            script = os.path.join(a.plays, rel)
            work = tempfile.mkdtemp(prefix="kf-web-play-")
            try:
                rc, out, err, pics, native_ms, (data, shots) = native(a.native, a.content, script, work)
                got = in_browser(server, name.replace("/", "-"), rel, script, a.timeout)
                problems = []
                if got is None:
                    problems.append("the browser gave no result within %.0f s" % a.timeout)
                else:
                    if got["code"] != rc:
                        problems.append("exit status %r in the browser, %r native" % (got["code"], rc))
                    if got["why"]:
                        problems.append("the browser: " + got["why"])
                    paths = [(data, "DATA"), (shots, "SHOTS"), (os.path.abspath(a.content), "CONTENT"),
                             (a.content, "CONTENT"), (script, "SCRIPT"), ("/data", "DATA"),
                             ("/shots", "SHOTS"), ("/content", "CONTENT"), ("/play/" + rel, "SCRIPT")]
                    if lines(got["stdout"], paths) != lines(out, paths):
                        problems.append("output differs:\n  browser: %r\n  native:  %r" % (got["stdout"][-800:], out[-800:]))
                    if lines(got["stderr"], paths) != lines(err, paths):
                        problems.append("errors differ:\n  browser: %r\n  native:  %r" % (got["stderr"][-800:], err[-800:]))
                    if sorted(got["shots"]) != sorted(pics):
                        problems.append("screenshots %s in the browser, %s native" % (sorted(got["shots"]), sorted(pics)))
                    for n in sorted(set(pics) & set(got["shots"])):
                        why, pixels, worst = pngdiff.compare(got["shots"][n], pics[n])
                        if why and (pixels > a.tolerance or worst > a.max_diff):
                            problems.append("screenshot %s: %s" % (n, why))
                        elif why:
                            print("web-play: %s %s: %s (within the tolerance)" % (name, n, why))
                    if a.keep:
                        os.makedirs(os.path.join(a.keep, name), exist_ok=True)
                        for n, b in got["shots"].items():
                            open(os.path.join(a.keep, name, n), "wb").write(b)
                if problems:
                    failed.append(name)
                    print("web-play: %s FAILED" % name)
                    for p in problems:
                        print("  " + p)
                else:
                    print("web-play: %s: the same in the browser as native (exit %d, %d screenshots equal; "
                          "browser %.0f ms, native %.0f ms)" % (name, rc, len(pics), got["ms"], native_ms))
            finally:
                shutil.rmtree(work, ignore_errors=True)
    finally:
        server.close()
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
