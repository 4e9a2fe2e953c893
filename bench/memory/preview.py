"""A preview server of the built program, started on loopback for a benchmark and measured from
outside: its resident memory from /proc, its answers over plain HTTP."""

import http.client
import json
import os
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PROGRAM = os.path.join(ROOT, "build", "larkspin-widgets")


class Preview:
    def __init__(self, words, program=PROGRAM):
        self.scratch = tempfile.TemporaryDirectory(prefix="larkspin-bench-")
        environment = dict(os.environ, XDG_STATE_HOME=os.path.join(self.scratch.name, "state"),
                           TMPDIR=self.scratch.name, HOME=self.scratch.name)
        self.process = subprocess.Popen([program] + words + ["--host", "127.0.0.1", "--port", "0"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        env=environment, text=True)
        line = self.process.stdout.readline().strip()
        if not line.startswith("http://127.0.0.1:"):
            self.stop()
            raise RuntimeError("the preview did not start")
        self.port = int(line.rsplit(":", 1)[1].strip("/"))

    def alive(self):
        return self.process.poll() is None

    def status(self, field):
        """A figure of /proc/PID/status in bytes (VmRSS, VmHWM); 0 once the process is gone."""
        try:
            with open(f"/proc/{self.process.pid}/status") as status:
                for line in status:
                    if line.startswith(field + ":"):
                        return int(line.split()[1]) * 1024
        except OSError:
            pass
        return 0

    def rss(self):
        return self.status("VmRSS")

    def peak(self):
        return self.status("VmHWM")

    def request(self, method, path, body=None, timeout=60):
        """(status, headers, body bytes); status 0 when the connection failed."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        headers = {"Host": f"127.0.0.1:{self.port}"}
        data = None
        if method != "GET":
            headers["X-Larkspin-Preview"] = "1"
        if body is not None:
            headers["Content-Type"] = "application/json"
            data = json.dumps(body)
        try:
            connection.request(method, path, body=data, headers=headers)
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        except (OSError, http.client.HTTPException):
            return 0, {}, b""
        finally:
            connection.close()

    def json(self, path):
        status, _, body = self.request("GET", path)
        return json.loads(body) if status == 200 else None

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.scratch.cleanup()


def mib(size):
    return f"{size / (1 << 20):.0f} MiB"
