#!/usr/bin/env python3
"""The centre's file server for the demo and the tests: serves a folder over HTTP on loopback.

A path may start with a prefix that makes the answer misbehave, for the tests:
  /slow/...       waits 30 s before answering
  /throttle/...   sends the file in small pieces with pauses (progress can be seen)
  /truncated/...  announces the whole file but sends half of it, then closes
  /garbage/...    answers 200 with a body that is not a picture
Every request is appended to the log file (one "METHOD path" line each), if one is given.
"""
import argparse
import http.server
import os
import posixpath
import sys
import time
import urllib.parse


def make_handler(root, log_path):
    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def log_message(self, fmt, *args):
            pass

        def record(self):
            if log_path:
                with open(log_path, "a", encoding="utf-8") as log:
                    log.write("%s %s\n" % (self.command, urllib.parse.unquote(self.path)))

        def translate_path(self, path):
            # Windows-style separators in addresses ("MethodologyMaterials\file.pdf") are folders too.
            path = urllib.parse.unquote(path.split("?", 1)[0].split("#", 1)[0]).replace("\\", "/")
            parts = [p for p in posixpath.normpath(path).split("/") if p not in ("", ".", "..")]
            return os.path.join(root, *parts)

        def do_GET(self):
            self.record()
            mode = None
            for prefix in ("slow", "throttle", "truncated", "garbage"):
                if self.path.startswith("/" + prefix + "/"):
                    mode = prefix
                    self.path = self.path[len(prefix) + 1:]
                    break
            if mode == "slow":
                time.sleep(30)
            if mode == "garbage":
                body = "Это не картинка.\n".encode("utf-8")
                self.send_response(200)
                self.send_header("Content-Type", "image/jpeg")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            if mode in ("throttle", "truncated"):
                file_path = self.translate_path(self.path)
                if not os.path.isfile(file_path):
                    self.send_error(404, "Not Found")
                    return
                with open(file_path, "rb") as f:
                    data = f.read()
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(file_path))
                self.send_header("Content-Length", str(len(data)))
                if mode == "truncated":
                    self.send_header("Connection", "close")
                self.end_headers()
                if mode == "truncated":
                    self.wfile.write(data[: len(data) // 2])
                    self.wfile.flush()
                    self.close_connection = True
                    return
                step = max(1, len(data) // 20)
                for i in range(0, len(data), step):
                    self.wfile.write(data[i : i + step])
                    self.wfile.flush()
                    time.sleep(0.15)
                return
            super().do_GET()

        def do_HEAD(self):
            self.record()
            super().do_HEAD()

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--log")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    server = http.server.ThreadingHTTPServer((args.host, args.port), make_handler(root, args.log))
    server.daemon_threads = True
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
