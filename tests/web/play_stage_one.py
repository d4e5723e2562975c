#!/usr/bin/env python3
"""Stage 1 played in the browser build, as a player with a touch screen would.

Serves build/web on 127.0.0.1 (a free port), opens it in Debian's headless
Chromium with software WebGL, waits for stage 1, taps the two blocks of the
stage's recorded solution with touch events through the DevTools protocol,
and checks the screenshot of the cleared board: every free cell shows the
colour the game says it carries, and every target has bloomed. It also
checks that the progress is kept in the page's storage and notes the start-up
time, the frame rate and the download size.

Screenshots and a short report go to build/artefacts/. Without Chromium the
test is skipped, except under CI (CI=true), where that is a failure.
"""
import functools
import gzip
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
WEB = ROOT / "build" / "web"
ARTEFACTS = ROOT / "build" / "artefacts"
MOVES = ROOT / "data" / "stages" / "src" / "Stage_1.moves"


class Failure(Exception):
    pass


# ---------------------------------------------------------------- the page's server

class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=str(folder))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# ---------------------------------------------------------------- DevTools over a pipe

class Browser:
    """Headless Chromium driven through --remote-debugging-pipe (fd 3 in, fd 4 out)."""

    def __init__(self, chromium, profile):
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        flags = [
            "--headless", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-extensions",
            "--mute-audio", "--remote-debugging-pipe", f"--user-data-dir={profile}",
            "--window-size=1280,720",
        ]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to run its sandbox as root
        # The pipe ends become fds 3 and 4 of the browser.
        self._process = subprocess.Popen(
            ["sh", "-c", f'exec "$@" 3<&{to_browser_r} 4>&{from_browser_w}', "sh", chromium, *flags, "about:blank"],
            pass_fds=(to_browser_r, from_browser_w), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.session = None

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self._process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise Failure("the browser did not answer in time")
            import select
            ready, _, _ = select.select([self._from_browser], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                continue
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise Failure("the browser closed its end of the pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise Failure(f"{method}: {answer['error'].get('message')}")
                return answer.get("result", {})

    def open_page(self):
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            why = details.get("exception", {}).get("description") or details.get("text")
            raise Failure(f"page script failed: {expression}: {why}")
        return result["result"].get("value")

    def resize(self, width, height):
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def tap(self, x, y):
        point = [{"x": x, "y": y, "id": 1}]
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        import base64
        raw = base64.b64decode(data)
        path.write_bytes(raw)
        return decode_png(raw)


def wait_for(what, poll, timeout):
    """Polls until poll() gives something true; bounded by timeout seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = poll()
        if value:
            return value
        time.sleep(0.05)
    raise Failure(f"gave up waiting for {what} after {timeout} s")


# ---------------------------------------------------------------- pictures

def decode_png(data):
    """8-bit RGB or RGBA, not interlaced (what Chromium writes): (width, height, rows of RGB)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("the screenshot is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure("unexpected screenshot format")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(b for j, b in enumerate(line) if j % 4 != 3))
        previous = line
    return width, height, rows


def patch(image, x, y, radius=2):
    width, height, rows = image
    total, n = [0, 0, 0], 0
    for yy in range(y - radius, y + radius + 1):
        for xx in range(x - radius, x + radius + 1):
            if 0 <= xx < width and 0 <= yy < height:
                for c in range(3):
                    total[c] += rows[yy][xx * 3 + c]
                n += 1
    return [t // max(n, 1) for t in total]


def hsv(r, g, b):
    high, low = max(r, g, b), min(r, g, b)
    saturation = (high - low) / high if high else 0
    if high == low:
        return 0, saturation, high
    d = high - low
    if high == r:
        hue = 60 * (((g - b) / d) % 6)
    elif high == g:
        hue = 60 * ((b - r) / d + 2)
    else:
        hue = 60 * ((r - g) / d + 4)
    return hue, saturation, high


def shows(pixel, want, tolerance=22):
    """The pixel shows the colour `want` (0..1 floats) lit: same hue, clearly coloured."""
    got = hsv(*(c / 255 for c in pixel))
    wanted = hsv(*want)
    distance = abs(got[0] - wanted[0]) % 360
    return got[1] > 0.25 and got[2] > 0.2 and min(distance, 360 - distance) <= tolerance


def shows_bare_floor(pixel):
    _, saturation, value = hsv(*(c / 255 for c in pixel))
    return saturation < 0.2 and value > 0.55


def board_misses(image, board):
    """Free cells whose pixels do not show their colour (painted, or the bare
    floor); cells a block may hide and the band of the invitation's text at the
    bottom of the screen are left out."""
    free = {(c["x"], c["y"]) for c in board["cells"]}
    occupied = lambda x, y: x >= 0 and y >= 0 and (x, y) not in free
    misses, checked = [], 0
    width, height, _ = image
    for cell in board["cells"]:
        x, y = cell["x"], cell["y"]
        px, py = round(cell["at"][0]), round(cell["at"][1])
        if not cell["paintable"] or cell["colour"] == "White":  # a White tile is hidden
            continue
        if occupied(x - 1, y - 1) or occupied(x - 2, y - 2):
            continue  # a block (or a flower on it) in front may cover the cell's middle
        if not (3 <= px < width - 3 and 3 <= py < height * 0.8):
            continue
        checked += 1
        got = patch(image, px, py)
        bare = cell["colour"] == "None"
        if not (shows_bare_floor(got) if bare else shows(got, cell["rgb"])):
            misses.append(f"{cell['colour']}({x},{y}) got {got}")
    return checked, misses


# ---------------------------------------------------------------- the test

def read_moves():
    moves = []
    for line in MOVES.read_text().splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        moves.append((words[0], [tuple(int(v) for v in w.split(",")) for w in words[1:]]))
    return moves


def download_size():
    files = [p for p in WEB.rglob("*") if p.is_file()]
    raw = sum(p.stat().st_size for p in files)
    packed = sum(len(gzip.compress(p.read_bytes(), 9)) for p in files)
    return raw, packed


def play(browser, url, report):
    browser.open_page()
    browser.resize(800, 600)
    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    browser.call("Page.navigate", {"url": url})
    state = lambda: browser.evaluate(
        "typeof Module !== 'undefined' && Module.calledRun ? "
        "JSON.parse(Module.UTF8ToString(Module._bloomlight_probe_state())) : null")
    board = lambda: browser.evaluate(
        "JSON.parse(Module.UTF8ToString(Module._bloomlight_probe_board()))")
    wait_for("the first frame", lambda: browser.evaluate("typeof Module !== 'undefined' && "
                                                         "Module.bloomlightFirstFrameMs"), 60)
    report["first frame (ms)"] = round(browser.evaluate("Module.bloomlightFirstFrameMs"))

    # The logo, then the title, which waits for a touch to start play.
    def in_play():
        s = state()
        if s and s["playing"] and s["stage"] == 1 and s["units"] > 0:
            return s
        if not s or s["stage"] == 0:
            browser.tap(400, 300)
            time.sleep(0.5)
        return None
    wait_for("stage 1", in_play, 60)
    time.sleep(1.5)  # the opening fade
    browser.screenshot(ARTEFACTS / "web-stage1-800x600.png")

    browser.resize(1280, 720)
    frames_before, clock = state()["frames"], time.monotonic()
    time.sleep(2.0)
    report["frame rate (fps)"] = round((state()["frames"] - frames_before) / (time.monotonic() - clock), 1)
    image = browser.screenshot(ARTEFACTS / "web-stage1-1280x720.png")
    if image[0] != 1280 or image[1] != 720:
        raise Failure(f"the page did not follow the window: {image[0]}x{image[1]}")

    before = board()
    if before["targets"] == 0 or before["bloomed"] == before["targets"]:
        raise Failure("stage 1 should start with targets not yet in bloom")
    for verb, cells in read_moves():
        if verb != "swap":
            raise Failure(f"only swaps are tapped here, not '{verb}'")
        for cell in cells:
            spot = next((b["at"] for b in board()["blocks"] if (b["x"], b["y"]) == cell), None)
            if spot is None:
                raise Failure(f"no point of the page reaches the block at {cell}")
            browser.tap(spot[0], spot[1])
            time.sleep(0.3)
    wait_for("the clear", lambda: not state()["playing"], 15)
    time.sleep(1.5)  # the swap has landed and the flowers are out
    cleared = board()
    image = browser.screenshot(ARTEFACTS / "web-stage1-cleared-1280x720.png")
    if cleared["bloomed"] != cleared["targets"]:
        raise Failure(f"{cleared['bloomed']} of {cleared['targets']} targets bloomed")
    checked, misses = board_misses(image, cleared)
    painted = sum(1 for c in cleared["cells"] if c["colour"] not in ("None", "White"))
    if checked < 20 or painted < 2 or misses:
        raise Failure(f"the cleared board shows the wrong colours ({checked} cells looked at): {' '.join(misses)}")
    report["cells checked"] = checked

    stored = wait_for("the progress in the page's storage",
                      lambda: (lambda t: t if t and "Stage_1_IsClear\t1" in t else None)(
                          browser.evaluate("localStorage.getItem('bloomlight/prefs')")), 5)
    report["stored keys"] = len(stored.splitlines()) - 1


def main():
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    in_ci = os.environ.get("CI") == "true"
    if not chromium or not (WEB / "index.html").exists():
        why = "no Chromium" if not chromium else "build/web is not built (scripts/web)"
        print(f"web test: {why}", file=sys.stderr)
        return 1 if in_ci else 0
    ARTEFACTS.mkdir(parents=True, exist_ok=True)
    report = {}
    server = serve(WEB)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory(prefix="bloomlight-chromium-") as profile:
        browser = Browser(chromium, profile)
        try:
            play(browser, url, report)
        except Failure as failure:
            try:
                browser.screenshot(ARTEFACTS / "web-failure.png")
            except Exception:
                pass
            print(f"web test FAILED: {failure}", file=sys.stderr)
            return 1
        finally:
            browser.close()
            server.shutdown()
    raw, packed = download_size()
    report["download (KiB)"] = round(raw / 1024)
    report["download gzip (KiB)"] = round(packed / 1024)
    lines = [f"{name}: {value}" for name, value in report.items()]
    (ARTEFACTS / "web-report.txt").write_text("\n".join(lines) + "\n")
    print("web test passed: " + "; ".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())
