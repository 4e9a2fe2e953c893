#!/usr/bin/env python3
"""A long session of the page at 60x: every 0.2 s the state, then every widget's view, picture,
pictures in the three rendering modes and the strip from the entry shown before, as the page asks
for them. Then a load peak (several clients asking strips at once) and a rest, to see whether the
memory is given back.

    bench/memory/soak.py [--minutes 10] [--peak-seconds 20] [--rest-seconds 30]

Loopback only, bounded by the durations given. Prints RSS samples and the figures the goals use:
growth from minute 2 to the end, and the RSS after the rest against the idle figure."""

import argparse
import sys
import threading
import time
from urllib.parse import quote

from preview import Preview, mib

MODES = ("fullColor", "accented", "vibrant")


def visit(preview, shown):
    """One round of the page: the state, then each widget's pictures. `shown` keeps, per widget,
    the entry and generation drawn before, for the strip from it."""
    state = preview.json("/api/state")
    if not state:
        return 0
    asked = 1
    for widget in state["widgets"]:
        base = f"/api/widgets/{quote(widget['id'])}"
        view = preview.json(base + "/view")
        asked += 1
        if not view:
            continue
        entry, generation = view["entry"], view["generation"]
        preview.request("GET", view["image"])
        for mode in MODES:
            preview.request("GET", f"{base}/picture?entry={entry}&g={generation}&mode={mode}")
        before = shown.get(widget["id"])
        if before and before != (entry, generation):
            preview.request("GET", f"{base}/transition?from={before[0]}&fromg={before[1]}"
                                   f"&entry={entry}&g={generation}&frames=12&scale=2")
            asked += 1
        shown[widget["id"]] = (entry, generation)
        asked += 4
    return asked


def peak(preview, clients, seconds):
    """Clients asking every widget's strips between its first entries, as fast as answered."""
    state = preview.json("/api/state")
    end = time.monotonic() + seconds

    def client(offset):
        while time.monotonic() < end:
            for widget in state["widgets"]:
                view = preview.json(f"/api/widgets/{quote(widget['id'])}/view")
                if not view:
                    continue
                g = view["generation"]
                preview.request("GET", f"/api/widgets/{quote(widget['id'])}/transition?from=0"
                                       f"&fromg={g}&entry=1&g={g}&frames=30&scale=2"
                                       f"&scheme={'dark' if offset % 2 else 'light'}")

    threads = [threading.Thread(target=client, args=(i,)) for i in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--every", type=float, default=0.2)
    parser.add_argument("--peak-clients", type=int, default=8)
    parser.add_argument("--peak-seconds", type=float, default=20)
    parser.add_argument("--rest-seconds", type=float, default=30)
    options = parser.parse_args()

    preview = Preview(["serve", "--demo"])
    try:
        # Idle: the page shown once (fonts loaded, every widget drawn), then nothing asked.
        shown = {}
        visit(preview, shown)
        time.sleep(3)
        idle = preview.rss()
        print(f"idle (after the page's first visit): RSS {mib(idle)}")
        preview.request("POST", "/api/clock", {"rate": 60})
        samples, requests = [], 0
        start = time.monotonic()
        next_sample = 0
        while time.monotonic() - start < options.minutes * 60 and preview.alive():
            round_start = time.monotonic()
            requests += visit(preview, shown)
            elapsed = round_start - start
            if elapsed >= next_sample:
                samples.append((elapsed, preview.rss()))
                print(f"{elapsed / 60:5.1f} min: RSS {mib(samples[-1][1])}, {requests} requests",
                      flush=True)
                next_sample += 30
            time.sleep(max(0, options.every - (time.monotonic() - round_start)))
        end_rss = preview.rss()
        at_two = next((rss for at, rss in samples if at >= 120), samples[-1][1])
        print(f"soak: {requests} requests; RSS at minute 2 {mib(at_two)}, at the end "
              f"{mib(end_rss)}: {100 * (end_rss - at_two) / at_two:+.1f} %")

        preview.request("POST", "/api/clock", {"rate": 1})
        time.sleep(2)
        before_peak = preview.rss()
        peak(preview, options.peak_clients, options.peak_seconds)
        at_peak = preview.rss()
        time.sleep(options.rest_seconds)
        rested = preview.rss()
        print(f"peak: {options.peak_clients} clients of 30-frame strips for "
              f"{options.peak_seconds:.0f} s: RSS before {mib(before_peak)}, at the end "
              f"{mib(at_peak)}, highest {mib(preview.peak())}; after {options.rest_seconds:.0f} s "
              f"at rest {mib(rested)} = {rested / idle:.2f}x idle")
        print(f"server {'up' if preview.alive() else 'DOWN'}")
        return 0 if preview.alive() else 1
    finally:
        preview.stop()


if __name__ == "__main__":
    sys.exit(main())
