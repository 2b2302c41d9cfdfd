"""A small client of the Chrome DevTools Protocol, enough to play the browser
game in Debian's headless Chromium: start the browser, open a page, hear
its console, take screenshots and send the mouse, touches and keys.

Only Debian's python3-websocket is needed besides Python itself. One thread
reads the browser's messages: replies go to the call waiting for them,
console lines to a list (and a log file) that the tests read.
"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

try:
    import websocket
except ImportError:
    # Debian's python3-websocket, when the python3 that runs this is not
    # Debian's (one of the user's own).
    sys.path.append("/usr/lib/python3/dist-packages")
    import websocket


class DevToolsError(Exception):
    pass


def wait_until(seconds, what, condition, interval=0.2):
    """Polls `condition` until it is true; DevToolsError naming `what` after
    `seconds`. Returns the condition's value."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise DevToolsError(f"no {what} after {seconds} s")
        time.sleep(interval)


class Page:
    """One browser tab, driven over its DevTools web socket."""

    def __init__(self, socket_url, log_path):
        # Chromium refuses a socket whose handshake names an origin it was
        # not told to allow; a client outside any page sends none.
        self._socket = websocket.create_connection(socket_url, suppress_origin=True, enable_multithread=True)
        self._lock = threading.Condition()
        self._next_id = 0
        self._replies = {}
        self._closed = False
        self.console = []  # the page's console lines, in order
        self.errors = []  # uncaught exceptions and the browser's own errors
        self.events = []  # (method, params) of the events a test listens for
        self.listening = set()  # their methods
        self._log = open(log_path, "w", encoding="utf-8")
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self._socket.recv())
            except (websocket.WebSocketException, OSError, ValueError):
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            with self._lock:
                if "id" in message:
                    self._replies[message["id"]] = message
                else:
                    self._event(message.get("method"), message.get("params", {}))
                self._lock.notify_all()

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            for line in " ".join(str(arg.get("value", arg.get("description", ""))) for arg in params["args"]).split(
                "\n"
            ):
                self.console.append(line)
                self._log.write(line + "\n")
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description", details.get("text", ""))
            self.errors.append(text)
            self._log.write(f"[exception] {text}\n")
        elif method == "Log.entryAdded":
            entry = params["entry"]
            if entry["level"] == "error":
                self.errors.append(entry["text"])
            self._log.write(f"[{entry['source']} {entry['level']}] {entry['text']}\n")
        elif method in self.listening:
            # Handled on the test's own thread: this one must go on reading
            # the replies to the calls the handling makes.
            self.events.append((method, params))
            return
        else:
            return
        self._log.flush()

    def call(self, method, params=None, timeout=120):
        """Sends one command and returns its result."""
        with self._lock:
            self._next_id += 1
            call_id = self._next_id
        self._socket.send(json.dumps({"id": call_id, "method": method, "params": params or {}}))
        deadline = time.monotonic() + timeout
        with self._lock:
            while call_id not in self._replies:
                if self._closed:
                    raise DevToolsError(f"{method}: the browser closed the connection")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise DevToolsError(f"{method}: no answer after {timeout} s")
                self._lock.wait(left)
            reply = self._replies.pop(call_id)
        if "error" in reply:
            raise DevToolsError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def close(self):
        try:
            self._socket.close()
        finally:
            self._log.close()

    # --- what the tests use -----------------------------------------------

    def take_events(self, method):
        """The events named `method` heard since the last take (the method
        must be in `listening`)."""
        with self._lock:
            taken = [params for name, params in self.events if name == method]
            self.events = [(name, params) for name, params in self.events if name != method]
        return taken

    def lines(self):
        with self._lock:
            return list(self.console)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise DevToolsError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def frames(self, count):
        """Returns once the page has shown `count` more frames (the game
        steps once per frame of the page)."""
        self.call(
            "Runtime.evaluate",
            {
                "expression": f"new Promise(done => {{ let left = {count}; const frame = () => "
                "--left > 0 ? requestAnimationFrame(frame) : done(0); requestAnimationFrame(frame); })",
                "awaitPromise": True,
            },
        )

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))

    def mouse(self, kind, x, y, pressed=True):
        """kind: mousePressed, mouseReleased or mouseMoved, at CSS pixels;
        the left button, held while `pressed` for a move."""
        params = {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1}
        if kind == "mouseMoved":
            params["buttons"] = 1 if pressed else 0
            params["button"] = "left" if pressed else "none"
        self.call("Input.dispatchMouseEvent", params)

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd; `points` every finger still
        down as (id, x, y) in CSS pixels (none for touchEnd)."""
        self.call(
            "Input.dispatchTouchEvent",
            {"type": kind, "touchPoints": [{"id": i, "x": x, "y": y} for i, x, y in points]},
        )

    def key(self, kind, key, code, key_code, modifiers=0):
        """kind: keyDown or keyUp; `key`, `code` and `key_code` as the DOM
        names them ("F11", "F11", 122)."""
        self.call(
            "Input.dispatchKeyEvent",
            {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code, "modifiers": modifiers},
        )


class Browser:
    """Debian's Chromium, headless, drawing WebGL through SwiftShader, in a
    profile of its own that is removed afterwards."""

    def __init__(self, out, width, height):
        self.out = out
        self._profile = tempfile.mkdtemp(prefix="puddlestep-chromium.")
        self._stderr = open(os.path.join(out, "chromium.log"), "w", encoding="utf-8")
        self._process = subprocess.Popen(
            [
                "chromium",
                "--headless=new",
                "--no-sandbox",
                "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0",
                f"--user-data-dir={self._profile}",
                f"--window-size={width},{height}",
                "--no-first-run",
                "--no-default-browser-check",
                "--mute-audio",
                "about:blank",
            ],
            stdout=subprocess.DEVNULL,
            stderr=self._stderr,
        )
        # The browser writes its port once it listens.
        port_file = os.path.join(self._profile, "DevToolsActivePort")

        def port():
            if self._process.poll() is not None:
                raise DevToolsError(f"chromium exited with {self._process.returncode} (see chromium.log)")
            try:
                with open(port_file, encoding="utf-8") as file:
                    first = file.readline().strip()
            except OSError:
                return None
            return first if first.isdigit() else None

        self.port = int(wait_until(60, "DevTools port from chromium", port))
        self.page_id = None  # the tab open_page drives

    def open_page(self, log_name):
        """The browser's first tab, with its console heard from here on."""

        def first_tab():
            with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=10) as answer:
                tabs = [t for t in json.load(answer) if t.get("type") == "page"]
            return tabs[0] if tabs else None

        tab = wait_until(30, "tab in chromium", first_tab)
        self.page_id = tab["id"]
        page = Page(tab["webSocketDebuggerUrl"], os.path.join(self.out, log_name))
        for domain in ("Page", "Runtime", "Log"):
            page.call(f"{domain}.enable")
        return page

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()
            try:
                self._process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._stderr.close()
        shutil.rmtree(self._profile, ignore_errors=True)


class Server:
    """tools/serve-web.sh on a free port of the loopback address."""

    def __init__(self, source_dir, out):
        self._stderr_path = os.path.join(out, "serve-web.log")
        self._stderr = open(self._stderr_path, "w", encoding="utf-8")
        self._process = subprocess.Popen(
            [os.path.join(source_dir, "tools", "serve-web.sh"), "0"], stdout=subprocess.DEVNULL, stderr=self._stderr
        )

        def address():
            if self._process.poll() is not None:
                raise DevToolsError(f"serve-web.sh exited with {self._process.returncode} (see serve-web.log)")
            with open(self._stderr_path, encoding="utf-8") as file:
                for line in file:
                    if line.startswith("serve-web: http://"):
                        return line.split()[1]
            return None

        self.url = wait_until(30, "address from serve-web.sh", address)

    def close(self):
        if self._process.poll() is None:
            self._process.terminate()
            self._process.wait()
        self._stderr.close()
