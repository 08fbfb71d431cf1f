"""Web servers that are not a working board, for the sending tests.

    python3 stand_in.py MODE PORT_FILE

Listens on a free loopback port, writes the port into PORT_FILE, and serves until killed:
  slow         reads each request and never answers
  not-a-board  answers every request with a web server's HTML page (status 200)
"""
import http.server
import os
import sys
import time


class Slow(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        time.sleep(3600)

    do_GET = do_DELETE = do_POST

    def log_message(self, *args):
        pass


class NotABoard(http.server.BaseHTTPRequestHandler):
    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        body = b"<!doctype html><title>Welcome</title><p>It works!</p>\n"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    do_GET = do_POST = do_DELETE = answer

    def log_message(self, *args):
        pass


def main():
    mode, port_file = sys.argv[1], sys.argv[2]
    handler = {"slow": Slow, "not-a-board": NotABoard}[mode]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    with open(port_file + ".part", "w") as out:
        out.write(str(server.server_address[1]))
    os.rename(port_file + ".part", port_file)
    server.serve_forever()


main()
