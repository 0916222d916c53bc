#!/usr/bin/env python3
"""Writes the country list's table (game/src/online/CountryTable.cpp) once, by hand.

Each country's point is the first zone of its code in the tz database's zone.tab (public domain);
the rows the game's design fixes, and the codes zone.tab lacks, take the values below. The game never
reads zone.tab itself: the table is committed.
"""
import sys

CODES = """AF AL DZ AS AD AO AI AQ AG AR AM AW AU AT AZ BS BH BD BB BY BE BZ BJ BM BT BO BA BW BV BR IO BN BG BF
BI KH CM CA CV KY CF TD CL CN CX CC CO KM CG CD CK CR CI HR CU CY CZ DK DJ DM DO TP EC EG SV GQ ER EE ET FK FO FJ
FI FR FX GF PF TF GA GM GE DE GH GI GR GL GD GP GU GT GN GW GY HT HM VA HN HK HU IS IN ID IR IQ IE IL IT JM JP JO
KZ KE KI KP KR KW KG LA LV LB LS LR LY LI LT LU MO MK MG MW MY MV ML MT MH MQ MR MU YT MX FM MD MC MN MS MA MZ MM
NA NR NP NL AN NC NZ NI NE NG NU NF MP NO OM PK PW PA PG PY PE PH PN PL PT PR QA RE RO RU RW KN LC VC WS SM ST SA
SN SC SL SG SK SI SB SO ZA GS ES LK SH PM SD SR SJ SZ SE CH SY TW TJ TZ TH TG TK TO TT TN TR TM TC TV UG UA AE GB
US UM UY UZ VU VE VN VG VI WF EH YE RS ME ZM ZW""".split()

FIXED = {
    "AF": (34.46, 69.18), "AQ": (-80.0, 0.0), "AR": (-35.5, -60.0), "RS": (44.83, 20.61),
    "ME": (42.27, 19.28), "ZW": (-16.28, 31.03),
    # Not in zone.tab: Bouvet Island, East Timor (old code), metropolitan France, Heard Island,
    # Netherlands Antilles.
    "BV": (-54.42, 3.36), "TP": (-8.55, 125.57), "FX": (46.0, 2.0), "HM": (-53.1, 73.5),
    "AN": (12.17, -68.98),
}


def degrees(text, whole_digits):
    sign = -1.0 if text[0] == "-" else 1.0
    digits = text[1:]
    whole = int(digits[:whole_digits])
    minutes = int(digits[whole_digits:whole_digits + 2])
    seconds = int(digits[whole_digits + 2:] or 0)
    return sign * (whole + minutes / 60.0 + seconds / 3600.0)


def zone_points(path):
    points = {}
    for line in open(path, encoding="utf-8"):
        if line.startswith("#"):
            continue
        code, coordinates = line.split("\t")[:2]
        split = max(coordinates.rfind("+"), coordinates.rfind("-"))
        latitude = degrees(coordinates[:split], 2)
        longitude = degrees(coordinates[split:], 3)
        points.setdefault(code, (round(latitude, 2), round(longitude, 2)))
    return points


def main():
    zone_tab = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/zoneinfo/zone.tab"
    points = zone_points(zone_tab)
    assert len(CODES) == 240
    rows = ['    {u"--", 0.0f, 0.0f},']
    for code in CODES:
        latitude, longitude = FIXED.get(code) or points[code]
        rows.append(f'    {{u"{code}", {latitude!r}f, {longitude!r}f}},')
    print("""// Written once by tools/online/derive_country_table.py from the tz database's zone.tab (public domain).

#include "online/CountryList.h"

const std::array<CountryRow, CountryList::NUM_COUNTRIES> CountryList::countryTable = {{
%s
}};""" % "\n".join(rows))


main()
