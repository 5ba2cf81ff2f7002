"""What the browser tests share: a server for a site on 127.0.0.1 that also takes the pages'
results (POST /result/ID), headless Chromium started and ended by its process id, and a
small client of Chromium's DevTools protocol (through python3-websocket)."""
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

try:
    import websocket  # python3-websocket (scripts/web-deps.sh)
except ImportError:  # a python3 other than Debian's (pyenv and the like) misses its modules
    import sys
    sys.path.append("/usr/lib/python3/dist-packages")
    import websocket

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream",
         ".js": "text/javascript", ".html": "text/html", ".svg": "image/svg+xml"}


class Server:
    """Serves `root` on a free port of the loopback. `override[path]` replaces a file's bytes
    (None: not found); `results[id]` holds what the pages posted."""

    def __init__(self, root, port=0):
        self.root = os.path.abspath(root)
        self.override = {}
        self.results = {}
        self.cond = threading.Condition()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)

            def __init__(self, *a, **kw):
                super().__init__(*a, directory=server.root, **kw)

            def log_message(self, *a):
                pass

            def end_headers(self):
                self.send_header("Cache-Control", "no-store")
                super().end_headers()

            def do_GET(self):
                path = self.path.split("?")[0]
                if path in server.override:
                    body = server.override[path]
                    if body is None:
                        self.send_error(404)
                        return
                    self.send_response(200)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                super().do_GET()

            def do_POST(self):
                if not self.path.startswith("/result/"):
                    self.send_error(404)
                    return
                n = int(self.headers.get("Content-Length", "0"))
                body = self.rfile.read(n)
                self.send_response(204)
                self.end_headers()
                with server.cond:
                    server.results[self.path[len("/result/"):]] = json.loads(body)
                    server.cond.notify_all()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path="/"):
        return "http://127.0.0.1:%d%s" % (self.port, path)

    def wait_result(self, rid, timeout):
        end = time.time() + timeout
        with self.cond:
            while rid not in self.results:
                left = end - time.time()
                if left <= 0:
                    return None
                self.cond.wait(left)
            return self.results.pop(rid)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium_path():
    for name in ("chromium", "chromium-browser"):
        p = shutil.which(name)
        if p:
            return p
    raise SystemExit("no chromium: run make web-deps")


class Browser:
    """Headless Chromium with its own profile; ended by its own process id."""

    def __init__(self, url="about:blank", debug=False, size=(1280, 720), autoplay=True):
        """autoplay=False: sound waits for the player's first gesture, as in a player's browser."""
        self.profile = tempfile.mkdtemp(prefix="kf-chromium-")
        args = [chromium_path(), "--headless=new", "--no-first-run", "--disable-gpu",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--mute-audio",
                "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % size]
        args.append("--autoplay-policy=" + ("no-user-gesture-required" if autoplay else
                                            "user-gesture-required"))
        if os.getuid() == 0:
            args.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        if debug:
            args.append("--remote-debugging-port=0")
        args.append(url)
        self.log = open(os.path.join(self.profile, "browser.log"), "wb")
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        self.port = None
        if debug:
            port_file = os.path.join(self.profile, "DevToolsActivePort")
            end = time.time() + 30
            while time.time() < end and self.proc.poll() is None:
                if os.path.exists(port_file):
                    lines = open(port_file).read().split("\n")
                    if lines and lines[0].strip():
                        self.port = int(lines[0])
                        break
                time.sleep(0.05)
            if self.port is None:
                self.close()
                raise RuntimeError("chromium gave no DevTools port")

    def targets(self):
        """The browser's tabs and workers, as DevTools lists them."""
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as r:
            return json.load(r)

    def page(self):
        """The DevTools session of the browser's first page."""
        end = time.time() + 10
        while True:
            pages = [t for t in self.targets() if t.get("type") == "page"]
            if pages or time.time() > end:
                break
            time.sleep(0.1)
        return Session(pages[0]["webSocketDebuggerUrl"])

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Session:
    """One DevTools connection: call(method, **params) waits for its answer; events are kept."""

    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        mid = self.next_id
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == mid:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"]))
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def eval(self, expr, await_promise=False):
        r = self.call("Runtime.evaluate", expression=expr, returnByValue=True,
                      awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expr, r["exceptionDetails"]))
        return r["result"].get("value")

    def wait_for(self, expr, timeout, step=0.05):
        end = time.time() + timeout
        while True:
            v = self.eval(expr)
            if v:
                return v
            if time.time() > end:
                return v
            time.sleep(step)

    def close(self):
        self.ws.close()


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port
