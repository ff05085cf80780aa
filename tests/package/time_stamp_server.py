# SPDX-License-Identifier: GPL-3.0-or-later
"""An RFC 3161 time-stamp server on this machine, for the signing test: each request posted to it
is answered by `openssl ts -reply` with the given configuration. It listens on a free port of
127.0.0.1 and writes the port into PORT_FILE once it listens.
    python3 time_stamp_server.py OPENSSL_CONFIG PORT_FILE"""
import http.server
import subprocess
import sys
import tempfile
from pathlib import Path

config, port_file = sys.argv[1], sys.argv[2]


class TimeStamps(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as work:
            Path(work, "query").write_bytes(query)
            made = subprocess.run(
                ["openssl", "ts", "-reply", "-config", config, "-queryfile", f"{work}/query",
                 "-out", f"{work}/reply"], capture_output=True)
            if made.returncode != 0:
                sys.stderr.write(made.stderr.decode(errors="replace"))
                self.send_error(500)
                return
            reply = Path(work, "reply").read_bytes()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *arguments):
        pass


server = http.server.HTTPServer(("127.0.0.1", 0), TimeStamps)
# Whole or not at all, for the test that waits for it.
Path(port_file + ".part").write_text(str(server.server_address[1]))
Path(port_file + ".part").rename(port_file)
server.serve_forever()
