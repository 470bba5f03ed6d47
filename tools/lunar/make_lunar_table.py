#!/usr/bin/python3
"""Computes the month-kind table of the Korean lunisolar calendar for the
lunar years 1841 to 2043 and writes it as C++ source.

Rules of the calendar (the 시헌력 rules that Korea follows):
- a month begins on the local civil day of a new moon;
- the month that holds the winter solstice is the eleventh;
- when eleven new moons lie between two such months (a year of thirteen
  months), the first month that holds no principal solar term (a multiple
  of 30 degrees of the sun's ecliptic longitude) is a leap month and takes
  the number of the month before it.

Dates are those of the civil time of each era (ERAS below).

Needs python3-ephem (Debian's python, /usr/bin/python3). Run from the
repository root:
    /usr/bin/python3 tools/lunar/make_lunar_table.py > core/lunar_month_table.cpp
With --rows it prints one line per year ("year k1 ... k12"), with --starts
the first day of every month ("date year month leap"), for checking.
"""
import datetime
import math
import sys

import ephem

FIRST_YEAR = 1841
LAST_YEAR = 2043

# Civil time of each era: (first UTC instant, offset from UTC in seconds).
# Until the end of 1911 the calendar was reckoned at 8 hours east of
# Greenwich; then Korean standard time, 8:30 from 1954 to 1961.
ERAS = [
    (datetime.datetime(1800, 1, 1), 8 * 3600),
    (datetime.datetime(1911, 12, 31, 15, 0), 9 * 3600),
    (datetime.datetime(1954, 3, 20, 15, 0), 8 * 3600 + 30 * 60),
    (datetime.datetime(1961, 8, 9, 15, 30), 9 * 3600),
]

# New moons within a few minutes of midnight that the calendar as issued
# (computed by the methods of its time) put on the other side of midnight:
# computed local date -> issued date.
ISSUED_NEW_MOONS = {
    datetime.date(1863, 1, 20): datetime.date(1863, 1, 19),  # 00:02
    datetime.date(1880, 11, 2): datetime.date(1880, 11, 3),  # 23:55
    datetime.date(1896, 2, 14): datetime.date(1896, 2, 13),  # 00:12
}


def local_date(instant):
    """The civil date of an ephem date (UT) in the time of its era."""
    utc = instant.datetime()
    offset = ERAS[0][1]
    for start, seconds in ERAS:
        if utc >= start:
            offset = seconds
    return (utc + datetime.timedelta(seconds=offset)).date()


def sun_longitude(instant):
    sun = ephem.Sun(instant)
    return float(ephem.Ecliptic(sun, epoch=instant).lon)


def principal_terms(first, last):
    """Local dates of every principal term between two ephem dates, with
    the term's longitude in degrees (0, 30, ..., 330)."""
    terms = []
    t = first
    while t < last:
        lon = math.degrees(sun_longitude(t))
        target = (math.floor(lon / 30.0) + 1) * 30.0 % 360.0
        # Newton steps on the longitude (about 0.9856 degrees a day).
        guess = ephem.Date(t + ((target - lon) % 360.0) / 0.9856)
        for _ in range(50):
            diff = (target - math.degrees(sun_longitude(guess)) + 180.0) % 360.0 - 180.0
            guess = ephem.Date(guess + diff / 0.9856)
            if abs(diff) < 1e-7:
                break
        terms.append((local_date(guess), int(round(target)) % 360))
        t = ephem.Date(guess + 1)
    return terms


def month_starts(first, last):
    starts = []
    t = ephem.next_new_moon(first)
    while t < last:
        day = local_date(t)
        starts.append(ISSUED_NEW_MOONS.get(day, day))
        t = ephem.next_new_moon(ephem.Date(t + 1))
    return starts


def lunar_months():
    """Every lunar month from the eleventh month of 1839 on: a list of
    (lunar year, month number, is leap, first day, days)."""
    begin = ephem.Date('1839/11/1')
    end = ephem.Date('2045/3/1')
    starts = month_starts(begin, end)
    terms = principal_terms(begin, end)
    term_days = {}
    for day, lon in terms:
        term_days.setdefault(day, []).append(lon)

    def terms_in(i):
        return [lon for day, lons in term_days.items() if starts[i] <= day < starts[i + 1] for lon in lons]

    months = []
    # Index of each month that holds the winter solstice (270 degrees).
    elevenths = [i for i in range(len(starts) - 1) if 270 in terms_in(i)]
    for a, b in zip(elevenths, elevenths[1:]):
        leap_at = None
        if b - a == 13:
            for i in range(a + 1, b):
                if not terms_in(i):
                    leap_at = i
                    break
        number = 11
        year = starts[a].year if starts[a].month > 6 else starts[a].year - 1
        for i in range(a, b):
            if i == leap_at:
                months.append((year, number, True, starts[i], (starts[i + 1] - starts[i]).days))
                continue
            if i != a:
                number += 1
                if number == 13:
                    number = 1
                    year += 1
            months.append((year, number, False, starts[i], (starts[i + 1] - starts[i]).days))
    return months


def kind(days, leap_days):
    if leap_days is None:
        return 1 if days == 29 else 2
    if days == 29:
        return 3 if leap_days == 29 else 4
    return 5 if leap_days == 29 else 6


def table():
    months = lunar_months()
    plain = {}
    leap = {}
    for year, number, is_leap, first, days in months:
        if days not in (29, 30):
            raise SystemExit('month of %d days: %d-%d' % (days, year, number))
        (leap if is_leap else plain)[(year, number)] = days
    first_day = [first for year, number, is_leap, first, days in months
                 if (year, number, is_leap) == (FIRST_YEAR, 1, False)][0]
    if first_day != datetime.date(1841, 1, 23):
        raise SystemExit('lunar 1841-01-01 falls on %s' % first_day)
    rows = []
    for year in range(FIRST_YEAR, LAST_YEAR + 1):
        rows.append([kind(plain[(year, m)], leap.get((year, m))) for m in range(1, 13)])
    return rows


def main():
    rows = table()
    if '--starts' in sys.argv:
        for year, number, is_leap, first, days in lunar_months():
            if first >= datetime.date(1841, 1, 1) and first < datetime.date(2044, 3, 1):
                print(first.isoformat(), year, number, 1 if is_leap else 0)
        return
    if '--rows' in sys.argv:
        for year, row in zip(range(FIRST_YEAR, LAST_YEAR + 1), rows):
            print(year, ' '.join(str(k) for k in row))
        return
    print('// Generated by tools/lunar/make_lunar_table.py; do not edit.')
    print('// One row per lunar year from %d to %d: the kind of each month' % (FIRST_YEAR, LAST_YEAR))
    print('// (1 29 days, 2 30 days; with a leap month after it: 3 29+29, 4 29+30,')
    print('// 5 30+29, 6 30+30).')
    print('#include "core/lunar_calendar.h"')
    print()
    print('const unsigned char lunarMonthTable[LUNAR_YEARS][12] = {')
    for year, row in zip(range(FIRST_YEAR, LAST_YEAR + 1), rows):
        print('    {%s},  // %d' % (', '.join(str(k) for k in row), year))
    print('};')


if __name__ == '__main__':
    main()
