#!/usr/bin/env python3
"""The preview server with the largest widgets.json the store reads (128 MiB - 1 byte) and a few
clients asking /api/state at once: does it stay up, and how high does its memory go?

    bench/memory/state_burst.py [--clients 4] [--rounds 3] [--budget SIZE]

Loopback only; bounded by --limit seconds (default 600). Prints the peak resident memory (VmHWM),
each round's answers and times, and whether the server survived."""

import argparse
import json
import os
import sys
import tempfile
import threading
import time

from preview import Preview, mib

LARGEST = (128 << 20) - 1


def write_folder(folder, now_ms):
    """A valid widgets.json of exactly LARGEST bytes: many reminders, then blanks to the size."""
    os.makedirs(folder, exist_ok=True)
    head = '{"v":1,"at":%d,"reminders":[' % now_ms
    tail = '],"words":{"today":"Today"}}'
    with open(os.path.join(folder, "widgets.json"), "w") as out:
        out.write(head)
        written = len(head)
        index = 0
        room = LARGEST - len(tail) - 1024
        while True:
            reminder = json.dumps({
                "id": f"x-apple-reminder://{index:08d}",
                "title": f"Reminder {index} with a title of some length, as people write them",
                "due": now_ms - 3600_000 + (index % 2880) * 60_000,
                "timed": index % 3 != 0, "list": "Inbox", "color": ["#007aff", "#0a84ff"],
                "flagged": index % 10 == 0}, separators=(",", ":"))
            piece = ("," if index else "") + reminder
            if written + len(piece) > room:
                break
            out.write(piece)
            written += len(piece)
            index += 1
        out.write(" " * (LARGEST - written - len(tail)))
        out.write(tail)
    with open(os.path.join(folder, "done.json"), "w") as out:
        out.write("[]")
    with open(os.path.join(folder, "key.txt"), "w") as out:
        out.write("bench-key\n")
    assert os.path.getsize(os.path.join(folder, "widgets.json")) == LARGEST
    return index


def burst(preview, clients):
    answers = [None] * clients

    def ask(i):
        start = time.monotonic()
        status, headers, _ = preview.request("GET", "/api/state", timeout=300)
        answers[i] = (status, headers.get("Retry-After"), time.monotonic() - start)

    threads = [threading.Thread(target=ask, args=(i,)) for i in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return answers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clients", type=int, default=4)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--budget", help="the server's --max-memory")
    parser.add_argument("--limit", type=float, default=600)
    options = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="larkspin-largest-") as folder:
        now_ms = int(time.time() * 1000)
        reminders = write_folder(folder, now_ms)
        print(f"widgets.json: {LARGEST} bytes, {reminders} reminders")
        words = ["--folder", folder, "serve"]
        if options.budget:
            words += ["--max-memory", options.budget]
        started = time.monotonic()
        preview = Preview(words)
        try:
            print(f"started: RSS {mib(preview.rss())}")
            for round in range(options.rounds):
                if time.monotonic() - started > options.limit or not preview.alive():
                    break
                answers = burst(preview, options.clients)
                said = ", ".join(f"{status}{' (Retry-After ' + retry + ')' if retry else ''}"
                                 f" in {seconds:.1f} s" for status, retry, seconds in answers)
                print(f"round {round + 1}: {said}; RSS {mib(preview.rss())}, "
                      f"peak {mib(preview.peak())}")
            print(f"peak RSS {mib(preview.peak())} ({preview.peak() / (1 << 30):.2f} GiB); "
                  f"server {'up' if preview.alive() else 'DOWN'}")
            return 0 if preview.alive() else 1
        finally:
            preview.stop()


if __name__ == "__main__":
    sys.exit(main())
