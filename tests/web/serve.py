#!/usr/bin/env python3
"""Serves the web build's site on 127.0.0.1 (`make web-play`) until Ctrl+C."""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kfweb  # noqa: E402

ap = argparse.ArgumentParser(description=__doc__)
ap.add_argument("--port", type=int, default=8030)
ap.add_argument("site")
a = ap.parse_args()
if not os.path.isfile(os.path.join(a.site, "index.html")):
    sys.exit("serve: %s has no index.html; run make web" % a.site)
server = kfweb.Server(a.site, a.port)
print("serve: open %s in a browser" % server.url("/"), flush=True)
try:
    while True:
        time.sleep(3600)
except KeyboardInterrupt:
    server.close()
