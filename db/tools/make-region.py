#!/usr/bin/python3
"""Writes a whole region for the scale measurements: tab-separated files and a load script.

The region is the demo municipality (db/demo.sql and db/demo-*.sql, loaded first) plus
generated ones: 30 municipalities, 1,000 schools, 300,000 pupils with their olympiads,
mentors, school, municipal and regional results over the school years of lookups.sql,
experts, coordinators and accompanying persons. The two demo schools keep their ids and
sizes, so one school can be measured alone in the demo database and inside the region.

Deterministic: the same seed and scale give the same files. The data are written for bulk
loading (LOAD DATA LOCAL INFILE), which takes minutes for millions of rows where row-by-row
inserts would take hours:

    /usr/bin/python3 db/tools/make-region.py -o DIR               # the full region
    /usr/bin/python3 db/tools/make-region.py -o DIR --scale 0.01  # a tiny one, for a smoke run
    mariadb --local-infile=1 DATABASE < DIR/load.sql

scripts/region-db.sh does all of it (server, demo database, region) in one command.

Ids of generated rows start far above the demo's (users from 100001, schools from 1001,
participation records from 1000001), so the demo rows keep theirs. The ids of lookups.sql
(olympiads, statuses, stages, periods, kinds of mentor) are repeated here; keep both in step.
"""

import argparse
import os
import random
import sys
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt  # noqa: E402

SEED = 2027
AREAS = 30                      # municipalities of the region (lookups.sql names 1 to 10)
SCHOOLS = 1000                  # schools of the region, the two demo schools included
PUPILS = 300000                 # pupils of the region, the demo's 300 included
DEMO_SCHOOLS = 2
DEMO_PUPILS = 300
DEMO_AREA = 4                   # the demo municipality gets no generated schools
REGION_AREA = 1                 # venue of the regional stage
ACTIVE_PERIOD = 6
PERIODS = (1, 2, 3, 4, 5, 6)    # the school years of lookups.sql, 2021-2022 to 2026-2027

FIRST_USER, FIRST_SCHOOL, FIRST_MAINTAINER = 100001, 1001, 1001
FIRST_ROW = 1000001             # participation, choices, mentors, personal data

PASSING = {1: 48.5, 2: 35, 3: 50, 4: 45, 5: 40, 6: 55, 8: 50, 11: 52.5, 12: 40, 13: 45,
           14: 55, 15: 60, 16: 50, 17: 47.5, 18: 55, 19: 38, 20: 65, 21: 45, 22: 42,
           23: 50, 24: 45}
PRIZE_MIN, PRIZE_MAX, WINNER_MIN = 50.0, 74.99, 75.0
CHOICES = {12: (5, 30), 17: (5, 28), 1: (5, 18), 3: (5, 16), 8: (5, 15), 14: (6, 14),
           11: (5, 12), 4: (5, 12), 19: (7, 12), 22: (8, 10), 5: (5, 10), 20: (5, 10),
           15: (5, 8), 23: (5, 6), 6: (5, 6), 18: (5, 7), 13: (5, 4), 21: (5, 3),
           2: (7, 4), 16: (9, 5), 24: (7, 4), 7: (5, 1), 9: (5, 1), 10: (5, 1)}
ELEMENTARY = (27, 28, 29)
# Current year: municipal applications formed for these olympiads in every municipality.
MUNICIPAL_NOW = (12, 17, 19, 8, 3)
# Subject areas of experts (tav_subjects) by olympiad, for the expert rows.
SUBJECTS = list(range(1, 15))

COORD_PASSWORD = "Region2026!"
PUPIL_PASSWORD = "Pupil2026"
EXPERT_PASSWORD = "Expert2026"

# The demo's first names, so that a pupil of the region reads like one of the demo.
def _demo_module():
    import importlib.util
    spec = importlib.util.spec_from_file_location(
        "make_demo", os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-demo.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


_demo = _demo_module()
MALE = _demo.MALE_NAMES
FEMALE = _demo.FEMALE_NAMES
PATRONYMICS = [("Александрович", "Александровна"), ("Алексеевич", "Алексеевна"),
               ("Андреевич", "Андреевна"), ("Васильевич", "Васильевна"),
               ("Викторович", "Викторовна"), ("Владимирович", "Владимировна"),
               ("Дмитриевич", "Дмитриевна"), ("Евгеньевич", "Евгеньевна"),
               ("Иванович", "Ивановна"), ("Игоревич", "Игоревна"), ("Михайлович", "Михайловна"),
               ("Николаевич", "Николаевна"), ("Олегович", "Олеговна"), ("Павлович", "Павловна"),
               ("Петрович", "Петровна"), ("Сергеевич", "Сергеевна"), ("Юрьевич", "Юрьевна")]
SURNAMES = """Иванов Смирнов Кузнецов Попов Васильев Петров Соколов Михайлов Новиков Фёдоров
Морозов Волков Алексеев Лебедев Семёнов Егоров Павлов Козлов Степанов Николаев Орлов Андреев
Макаров Никитин Захаров Зайцев Соловьёв Борисов Яковлев Григорьев Романов Воробьёв Сергеев
Кузьмин Фролов Александров Дмитриев Королёв Гусев Киселёв Ильин Максимов Поляков Сорокин
Виноградов Ковалёв Белов Медведев Антонов Тарасов Жуков Баранов Филиппов Комаров Давыдов
Беляев Герасимов Богданов Осипов Сидоров Матвеев Титов Марков Миронов Крылов Куликов Карпов
Власов Мельников Денисов Гаврилов Тихонов Казаков Афанасьев Данилов Савельев Тимофеев Фомин""".split()
PLACES = """Берёзовка Васильево Верхнее Гора Горки Заречье Зелёный Каменка Ключи Красное Лесное
Липовка Луговое Малиновка Михайловское Никольское Новое Озёрное Покровское Полевое Приозёрный
Речное Рябиновка Садовое Сосновка Степное Троицкое Успенское Холмы Черёмушки""".split()
NEW_AREAS = ["Белозёрский", "Вельский", "Верхнереченский", "Глинский", "Дубравный", "Еловский",
             "Житный", "Заозёрный", "Ивановский", "Каменский", "Кедровый", "Луговской",
             "Малоречный", "Надеждинский", "Ольховский", "Поморский", "Родниковый",
             "Северный", "Таёжный", "Устьинский"]


def female(s):
    if s.endswith(("ов", "ев", "ёв", "ин", "ын")):
        return s + "а"
    return s


class Table:
    """One tab-separated file in the format LOAD DATA reads by default (\\N is NULL)."""

    def __init__(self, folder, name, columns):
        self.name, self.columns = name, columns
        self.path = os.path.join(folder, name + ".tsv")
        self.file = open(self.path, "w", encoding="utf-8", newline="\n")
        self.count = 0

    def row(self, *values):
        out = []
        for v in values:
            if v is None:
                out.append("\\N")
            elif isinstance(v, str):
                out.append(v.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n"))
            elif isinstance(v, float):
                out.append(repr(v))
            else:
                out.append(str(v))
        self.file.write("\t".join(out) + "\n")
        self.count += 1

    def close(self):
        self.file.close()


def bcrypt(rng, password):
    alphabet = "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    salt = "".join(rng.choice(alphabet) for _ in range(21)) + rng.choice(".Oeu")
    h = crypt.crypt(password, "$2a$10$" + salt)
    if not h or len(h) != 60:
        sys.exit("libcrypt did not produce a $2a$ bcrypt hash")
    return h


def build(folder, scale):
    rng = random.Random(SEED)
    rand, randint, choice, gauss = rng.random, rng.randint, rng.choice, rng.gauss
    os.makedirs(folder, exist_ok=True)
    T = {}

    def table(name, columns):
        T[name] = Table(folder, name, columns)
        return T[name]

    areas = table("tav_areas", ["id", "name"])
    schools = table("tav_schools", ["id", "area_id", "name", "fullname", "adress", "phone", "email",
                                    "schoolstatusID", "isActive"])
    sizes = table("tav_studentsize", ["schoolID"] + ["class%d" % i for i in range(1, 12)]
                  + ["ovz%d" % i for i in range(1, 12)])
    users = table("tav_users", ["id", "roleID", "surname", "name", "patronymic", "phone", "email",
                                "password", "IDhash", "areaID", "schoolID", "dateCreate",
                                "dateLastEnter", "isActive"])
    users3 = table("tav_users3add", ["id", "user_id", "placeWork", "postWork"])
    users4 = table("tav_users4add", ["id", "usersID", "classStudy", "birthday", "citizenship",
                                     "gender", "snils", "usersTypeDocID", "numberDoc",
                                     "issuedData", "ovz"])
    choices = table("tav_userseducation", ["id", "usersID", "educationListID", "periodsID",
                                           "classPart"])
    mentors = table("tav_usersmentor", ["id", "usersID", "educationListID", "periodsID",
                                        "usersmentortypeID", "surname", "name", "patronymic",
                                        "placeOfwork", "postWork", "phone"])
    apps = table("tav_application", ["id", "userID", "educationlListID", "levelolimpID", "periodID",
                                     "areaID", "koordID", "actionareaID", "hotel", "dateIn",
                                     "dateOut", "maintainerID", "statusparticipantID", "result",
                                     "dateReg", "classStudy", "classPart"])
    maint = table("tav_maintainer", ["id", "areaID", "surname", "name", "patronymic", "post",
                                     "educationalOrg", "eMail", "phone", "hotel", "isActive"])
    works = table("tav_untestedwork", ["id", "user_id", "educationallistID", "fileName", "dateLoad"])

    n_schools = max(3, int(round(SCHOOLS * scale))) - DEMO_SCHOOLS
    n_pupils = max(100, int(round(PUPILS * scale))) - DEMO_PUPILS
    n_areas = AREAS

    for a in range(11, n_areas + 1):
        areas.row(a, NEW_AREAS[(a - 11) % len(NEW_AREAS)] + " муниципальный округ")
    area_ids = [a for a in range(1, n_areas + 1) if a != DEMO_AREA]

    # School sizes: a few large town schools, many small rural ones (log-normal), scaled so
    # that they add up to the pupils of the region.
    raw = [rng.lognormvariate(0, 0.8) for _ in range(n_schools)]
    total = sum(raw)
    school_sizes = [max(8, int(r / total * n_pupils)) for r in raw]
    school_sizes[0] += n_pupils - sum(school_sizes)

    pupil_hash = bcrypt(rng, PUPIL_PASSWORD)
    coord_hash = bcrypt(rng, COORD_PASSWORD)
    expert_hash = bcrypt(rng, EXPERT_PASSWORD)

    ids = {"user": FIRST_USER, "row": FIRST_ROW, "app": FIRST_ROW, "mentor": FIRST_ROW,
           "choice": FIRST_ROW, "u4": FIRST_ROW, "u3": FIRST_USER, "work": FIRST_USER}

    def next_id(kind):
        v = ids[kind]
        ids[kind] = v + 1
        return v

    # Accompanying persons: eight per municipality.
    maint_of_area = {}
    mid = FIRST_MAINTAINER
    for a in area_ids:
        maint_of_area[a] = []
        for _ in range(8):
            g = randint(0, 1)
            sn = choice(SURNAMES)
            maint.row(mid, a, sn if g else female(sn), choice(MALE if g else FEMALE),
                      choice(PATRONYMICS)[0 if g else 1], "учитель", "Общеобразовательная организация",
                      "maintainer%d@region.demo" % mid, "8-900-%03d-%02d-%02d" % (mid % 1000, mid % 97, mid % 89),
                      randint(0, 1), 1)
            maint_of_area[a].append(mid)
            mid += 1

    def phone():
        return "+7 (9%02d) %03d-%02d-%02d" % (randint(0, 99), randint(0, 999), randint(0, 99), randint(0, 99))

    def day(year, m0, m1):
        return "%04d-%02d-%02d" % (year, randint(m0, m1), randint(1, 28))

    def score(ability, spread, base, k):
        v = base + k * ability + gauss(0, spread)
        return max(0.0, min(100.0, round(v * 2) / 2))

    pool_by_class = {}
    for cls in range(5, 12):
        pool = [e for e, (lo, _) in CHOICES.items() if cls >= lo]
        pool_by_class[cls] = (pool, [CHOICES[e][1] for e in pool])

    def pick(cls, ability):
        if cls < 4:
            return ()
        if cls == 4:
            return rng.sample(ELEMENTARY, rng.choices((0, 1, 2, 3), (0.4, 0.3, 0.2, 0.1))[0])
        k = rng.choices((0, 1, 2, 3, 4, 5, 6), (0.14, 0.22, 0.22, 0.17, 0.12, 0.08, 0.05))[0]
        if ability > 1.0:
            k = min(6, k + 1)
        pool, weights = pool_by_class[cls]
        out = set()
        while len(out) < k:
            out.add(rng.choices(pool, weights)[0])
        return sorted(out)

    for s in range(n_schools):
        sid = FIRST_SCHOOL + s
        area = area_ids[s % len(area_ids)] if s >= len(area_ids) else area_ids[s]
        # The regional centre (area 1) has more schools than a rural district.
        if rand() < 0.08:
            area = REGION_AREA
        place = PLACES[s % len(PLACES)]
        rural = 2 if school_sizes[s] < 250 else 1
        short = "МБОУ «%s СОШ № %d»" % (place, s + 1)
        schools.row(sid, area, short, "Муниципальное бюджетное общеобразовательное учреждение "
                    "«%s средняя общеобразовательная школа № %d»" % (place, s + 1),
                    "%d, Зарьянская область, %s, ул. Школьная, д. %d" % (164000 + s, place, s % 40 + 1),
                    "+7 (818%02d) %d-%02d-%02d" % (s % 100, randint(2, 7), randint(0, 99), randint(0, 99)),
                    "school%d@region.demo" % sid, rural, 1)
        fullname = "МБОУ «%s СОШ № %d»" % (place, s + 1)

        # The coordinator and the school's experts.
        coord = next_id("user")
        users.row(coord, 7, choice(SURNAMES), choice(MALE), choice(PATRONYMICS)[0], phone(),
                  "koordinator@school%d.region.demo" % sid, coord_hash, None, area, sid,
                  "2021-09-01 09:00:00", day(2026, 9, 12), 1)
        users3.row(next_id("u3"), coord, fullname, "заместитель директора по учебной работе")
        for _ in range(randint(2, 8)):
            e = next_id("user")
            g = randint(0, 1)
            sn = choice(SURNAMES)
            users.row(e, 11, sn if g else female(sn), choice(MALE if g else FEMALE),
                      choice(PATRONYMICS)[0 if g else 1], phone(), "expert%d@region.demo" % e,
                      expert_hash, None, area, sid, "2024-09-02 10:00:00", day(2026, 9, 11),
                      1 if rand() < 0.95 else 0)
            users3.row(next_id("u3"), e, fullname, "учитель")
            for subj in rng.sample(SUBJECTS, randint(1, 2)):
                choices.row(next_id("choice"), e, subj, None, None)

        # Pupils, class by class.
        size = school_sizes[s]
        per_class = [0] * 11
        for _ in range(size):
            per_class[randint(0, 10)] += 1
        sizes.row(sid, *[n + randint(0, 3) for n in per_class], *[randint(0, 2) for _ in per_class])
        maints = maint_of_area[area]
        for cls0, count in enumerate(per_class):
            cls = cls0 + 1
            for _ in range(count):
                uid = next_id("user")
                g = randint(0, 1)
                sn = choice(SURNAMES)
                ability = gauss(0, 1)
                birth_year = 2026 - cls - 7 + (1 if randint(1, 12) < 9 else 0) - 1
                users.row(uid, 4, sn if g else female(sn), choice(MALE if g else FEMALE),
                          choice(PATRONYMICS)[0 if g else 1], phone() if rand() < 0.6 else None,
                          "pupil%d@region.demo" % uid, pupil_hash,
                          "%06d" % randint(0, 999999) if rand() < 0.4 else None, area, sid,
                          "%04d-09-0%d 10:00:00" % (max(2021, 2026 - cls + 1), randint(1, 9)),
                          day(2026, 9, 12) if rand() < 0.8 else None, 1 if rand() < 0.97 else 0)
                users4.row(next_id("u4"), uid, cls, day(birth_year, 1, 12), "РФ", g,
                           "%03d-%03d-%03d %02d" % (randint(100, 999), randint(0, 999), randint(0, 999), randint(0, 99)),
                           1 if cls >= 8 else 2, "%06d" % randint(0, 999999), day(birth_year + 1, 1, 12),
                           1 if rand() < 0.03 else 0)
                for period in PERIODS:
                    cls_then = cls - (ACTIVE_PERIOD - period)
                    if cls_then < 4:
                        continue
                    year = 2020 + period
                    for edu in pick(cls_then, ability):
                        choices.row(next_id("choice"), uid, edu, period, cls_then)
                        if rand() < (0.45 if period == ACTIVE_PERIOD else 0.8):
                            mentors.row(next_id("mentor"), uid, edu, period, 1, choice(SURNAMES),
                                        choice(MALE), choice(PATRONYMICS)[0], fullname, "учитель", phone())
                        else:
                            mentors.row(next_id("mentor"), uid, edu, period, 1, None, None, None,
                                        None, None, None)
                        if period == ACTIVE_PERIOD and rand() < 0.08:
                            continue  # chosen, not yet on the school-stage list
                        result = score(ability, 12.0, 42.0, 19.0)
                        status = 5 if result >= WINNER_MIN else (11 if PRIZE_MIN <= result <= PRIZE_MAX else 2)
                        if rand() < 0.025:
                            result, status = None, 13
                        reg = "%04d-09-%02d 10:%02d:00" % (year, randint(10, 25), randint(0, 59))
                        apps.row(next_id("app"), uid, edu, 1, period, area, coord, area, 0, None, None,
                                 146, status, result, reg, cls_then, cls_then)
                        passing = PASSING.get(edu)
                        if result is None or passing is None or cls_then < 7 or result < passing:
                            continue
                        if period == ACTIVE_PERIOD:
                            if edu in MUNICIPAL_NOW:
                                apps.row(next_id("app"), uid, edu, 2, period, area, coord, area, 0,
                                         None, None, choice(maints) if rand() < 0.5 else 146, 4, 0.0,
                                         "2026-11-%02d 11:00:00" % randint(2, 12), cls_then, cls_then)
                            continue
                        m_score = score(ability, 10.0, 38.0, 21.0)
                        m_status = 6 if m_score >= 80 else (12 if m_score >= 62 else choice((3, 4)))
                        mday = "%04d-11-%02d" % (year, randint(10, 28))
                        apps.row(next_id("app"), uid, edu, 2, period, area, coord, area, 0, mday, mday,
                                 choice(maints) if rand() < 0.8 else 146, m_status, m_score,
                                 "%04d-10-%02d 12:00:00" % (year, randint(20, 30)), cls_then, cls_then)
                        if cls_then >= 9 and m_status in (6, 12) and m_score >= 66:
                            r_score = score(ability, 11.0, 26.0, 20.0)
                            r_status = 7 if r_score >= 80 else (10 if r_score >= 60 else 4)
                            rday = randint(12, 26)
                            apps.row(next_id("app"), uid, edu, 3, period, area, coord, REGION_AREA, 1,
                                     "%04d-%02d-%02d" % (year + 1, 1, rday - 1),
                                     "%04d-%02d-%02d" % (year + 1, 1, rday + 1), choice(maints),
                                     r_status, r_score, "%04d-12-%02d 09:00:00" % (year, randint(10, 20)),
                                     cls_then, cls_then)
                            if rand() < 0.85:
                                works.row(next_id("work"), uid, edu, "work_%d_%d_%d.pdf" % (edu, uid, period),
                                          "%04d-02-%02d 12:00:00" % (year + 1, randint(1, 28)))

    for t in T.values():
        t.close()

    # The load script: tables in a fixed order, unique checks off while loading (the
    # generator keeps them), then the thresholds of the new municipalities.
    with open(os.path.join(folder, "load.sql"), "w", encoding="utf-8", newline="\n") as f:
        f.write("-- Generated by db/tools/make-region.py; load with mariadb --local-infile=1\n")
        f.write("SET NAMES utf8mb4;\nSET unique_checks = 0;\nSET foreign_key_checks = 0;\n")
        for t in T.values():
            if t.count == 0:
                continue
            f.write("LOAD DATA LOCAL INFILE '%s' INTO TABLE `%s` CHARACTER SET utf8mb4 (%s);\n"
                    % (os.path.abspath(t.path).replace("\\", "/").replace("'", "''"), t.name,
                       ", ".join("`%s`" % c for c in t.columns)))
        f.write("SET unique_checks = 1;\n")
        f.write("INSERT INTO `tav_winnermo` (`areaID`, `eduID`, `prizeWinnerMin`, `prizeWinnerMax`, `Winner`)\n"
                "SELECT a.`id`, e.`id`, 50, 74.99, 75\n"
                "  FROM `tav_areas` a CROSS JOIN `tav_educationallist` e\n"
                " WHERE NOT EXISTS (SELECT 1 FROM `tav_winnermo` w WHERE w.`areaID` = a.`id` AND w.`eduID` = e.`id`);\n")
        f.write("ANALYZE TABLE %s;\n" % ", ".join("`%s`" % t.name for t in T.values()))
    return {t.name: t.count for t in T.values()}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-o", "--output", required=True, help="folder for the files")
    ap.add_argument("--scale", type=float, default=1.0, help="share of the full region (1.0)")
    args = ap.parse_args()
    counts = build(args.output, args.scale)
    print("region written to %s: %s" % (args.output, ", ".join("%s %d" % kv for kv in counts.items())))


if __name__ == "__main__":
    main()
