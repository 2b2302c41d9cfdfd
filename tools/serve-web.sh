#!/usr/bin/env bash
# Serves the browser game (build/web/, made by tools/build-web.sh) on the
# loopback address, by default at http://127.0.0.1:8080/.
#   tools/serve-web.sh [PORT]
# PORT 0 takes a free port; either way the first line on standard error
# names the address served ("serve-web: http://127.0.0.1:PORT/ ...").
# Every answer carries the cross-origin isolation headers (Cross-Origin-Opener-
# Policy and Cross-Origin-Embedder-Policy), which a build with threads needs
# for SharedArrayBuffer, and asks not to be cached, so that a rebuilt game is
# what the next reload gets.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8080}
if [ ! -f build/web/index.html ]; then
  echo "serve-web: no build/web/index.html: build the game first (tools/build-web.sh)" >&2
  exit 1
fi
exec python3 - "$port" build/web <<'PYTHON'
import functools
import http.server
import sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".svg": "image/svg+xml",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

port, folder = int(sys.argv[1]), sys.argv[2]
server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
port = server.server_address[1]
print(f"serve-web: http://127.0.0.1:{port}/ (Ctrl+C ends)", file=sys.stderr, flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PYTHON
