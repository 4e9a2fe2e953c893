#!/usr/bin/env python3
"""Checks the calendar against Python's zoneinfo, an independent reader of the same database.

For every zone of the system's time-zone database, and for the days around each change of offset
from 2023 to 2027 (a few days of each year where there is none), it asks the program named on the
command line (ZoneDays) for the start of the day, the end of today, two days on, the same time
tomorrow, the timeline's midnights and the short time, and compares each with what zoneinfo gives
for the same rules: a day starts at its first instant, adding days keeps the wall-clock time, a time
that does not exist moves forward by the gap and a repeated one is its first occurrence.

Exit status 0 when all agree, 1 with the differences listed, 77 (skipped) without zoneinfo.
"""
import subprocess
import sys
from datetime import date, datetime, time, timedelta, timezone

try:
    import zoneinfo
except ImportError:
    print("zoneinfo is not available", file=sys.stderr)
    sys.exit(77)

FIRST_YEAR, LAST_YEAR = 2023, 2027
HORIZON = 129600  # the timeline's 36 hours
# Zones whose recent changes the calendar must have right; they must be in the run.
REQUIRED = ["America/Mexico_City", "Africa/Cairo", "America/Nuuk", "Asia/Almaty",
            "Africa/Casablanca", "Australia/Lord_Howe"]


def local(ts, zone):
    return datetime.fromtimestamp(ts, zone)


def reading(day, wall, zone):
    """The instant of a wall-clock time on a day: the first occurrence when it is repeated, moved
    forward by the gap when the clocks skipped it (zoneinfo's fold=0 reading)."""
    return int(datetime.combine(day, wall.replace(fold=0), tzinfo=zone).timestamp())


def start_of_day(day, zone):
    midnight = datetime.combine(day, time(0), tzinfo=zone)
    first = int(midnight.timestamp())
    second = int(midnight.replace(fold=1).timestamp())
    earlier, later = min(first, second), max(first, second)
    if local(earlier, zone).replace(tzinfo=None) == datetime.combine(day, time(0)):
        return earlier
    # Midnight was skipped: the day begins at the first second whose local date is `day`.
    while later - earlier > 1:
        middle = (earlier + later) // 2
        if local(middle, zone).date() >= day:
            later = middle
        else:
            earlier = middle
    return later


def adding_days(ts, days, zone):
    wall = local(ts, zone)
    return reading(wall.date() + timedelta(days=days), wall.time(), zone)


def expected(zone, ts):
    wall = local(ts, zone)
    start = start_of_day(wall.date(), zone)
    end, two = adding_days(start, 1, zone), adding_days(start, 2, zone)
    midnights = []
    for midnight in (end, two):
        if midnight < ts + HORIZON and midnight not in midnights:
            midnights.append(midnight)
    return [str(start), str(end), str(two), str(adding_days(ts, 1, zone)),
            ",".join(map(str, midnights)) or "-", wall.strftime("%H:%M"),
            f"{start},{start_of_day(wall.date() + timedelta(days=1), zone)}"]


def offset_changes(zone):
    """The instants at which the zone's offset changes, 2023 to 2027, found day by day and then to
    the second."""
    changes = []
    begin = int(datetime(FIRST_YEAR, 1, 1, tzinfo=timezone.utc).timestamp())
    end = int(datetime(LAST_YEAR + 1, 1, 1, tzinfo=timezone.utc).timestamp())
    offset = lambda ts: local(ts, zone).utcoffset()
    before, previous = begin, offset(begin)
    for ts in range(begin + 86400, end + 1, 86400):
        now = offset(ts)
        if now != previous:
            low, high = before, ts
            while high - low > 1:
                middle = (low + high) // 2
                if offset(middle) == previous:
                    low = middle
                else:
                    high = middle
            changes.append(high)
            previous = now
        before = ts
    return changes


def moments(zone):
    """The moments to ask about: on the days around each change, the day's start, its end, noon and
    the wall-clock times of the change itself (so that adding a day lands in a gap or a repeat)."""
    days, walls = set(), set()
    changes = offset_changes(zone)
    for change in changes:
        for ts in (change - 1, change):
            day = local(ts, zone).date()
            days.update(day + timedelta(days=n) for n in (-2, -1, 0, 1))
            walls.add(local(ts, zone).time().replace(fold=0))
    if not changes:
        days.update({date(FIRST_YEAR, 1, 1), date(2025, 6, 15), date(LAST_YEAR, 12, 31)})
    walls.update({time(0), time(0, 30), time(12), time(23, 30)})
    out = set()
    for day in days:
        start = start_of_day(day, zone)
        out.update({start, start_of_day(day + timedelta(days=1), zone) - 1})
        out.update(reading(day, wall, zone) for wall in walls)
    out.update(changes)
    out.update(change - 1 for change in changes)
    return sorted(out)


def main():
    program = sys.argv[1]
    zones = sorted(zoneinfo.available_timezones())
    missing = [zone for zone in REQUIRED if zone not in zones]
    if missing:
        print("the database lacks " + ", ".join(missing), file=sys.stderr)
        return 1
    questions, answers = [], {}
    for name in zones:
        zone = zoneinfo.ZoneInfo(name)
        for ts in moments(zone):
            questions.append(f"{name} {ts}")
            answers[(name, ts)] = expected(zone, ts)
    result = subprocess.run([program], input="\n".join(questions) + "\n", capture_output=True,
                            text=True, check=True)
    lines = result.stdout.splitlines()
    differences = []
    if len(lines) != len(questions):
        differences.append(f"{len(questions)} questions, {len(lines)} answers")
    fields = ["start", "end of today", "two days on", "same time tomorrow", "midnights", "time",
              "day"]
    for line in lines:
        name, ts, *got = line.split(" ")
        want = answers[(name, int(ts))]
        if got == ["unknown"]:
            differences.append(f"{name}: not a known zone")
            continue
        for field, a, b in zip(fields, got, want):
            if a != b:
                differences.append(f"{name} at {ts} ({local(int(ts), zoneinfo.ZoneInfo(name))}): "
                                   f"{field} {a}, zoneinfo says {b}")
    print(f"{len(zones)} zones, {len(questions)} moments, {len(differences)} differences")
    for difference in differences[:40]:
        print(difference)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
