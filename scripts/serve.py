#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1, each file compressed where the build made FILE.gz
beside it and the browser takes gzip (Content-Encoding: gzip), the file itself otherwise.

    serve.py DIR PORT      (PORT 0: a free port; the first line printed is the address)
"""
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
    ".bin": "application/octet-stream",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        kind = TYPES.get(os.path.splitext(path)[1])
        packed = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if kind is None or not os.path.isfile(path):
            return super().send_head()
        sent = packed if takes_gzip and os.path.isfile(packed) else path
        try:
            body = open(sent, "rb")
        except OSError:
            self.send_error(404)
            return None
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        # The page is built anew often: a browser asks again each time, cheaply.
        self.send_header("Cache-Control", "no-cache")
        if sent == packed:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        return body


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *args, **kwargs: PageHandler(*args, directory=folder, **kwargs)  # noqa: E731
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
