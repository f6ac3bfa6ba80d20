#!/usr/bin/python3
"""Writes db/demo.sql: demo data of one municipality with two schools.

Deterministic: the same seed gives the same file, hashes included, so the output can be
committed and regenerated at will. Run with Debian's interpreter, which has the crypt
module (libcrypt's bcrypt):

    /usr/bin/python3 db/tools/make-demo.py            # writes db/demo.sql
    /usr/bin/python3 db/tools/make-demo.py -o FILE    # writes FILE

The ids of lookups.sql (areas, olympiads, statuses, periods, subjects) are repeated
here; keep both in step.
"""

import argparse
import datetime as dt
import os
import random
import sys
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt  # noqa: E402  (deprecated in 3.11, still the simplest way to libcrypt)

SEED = 2026
TODAY = dt.date(2026, 12, 11)          # the data look as seen on this day

AREA = 4                               # Красноборский муниципальный округ
REGION_AREA = 1                        # г. Зарьянск, venue of the regional stage
AREA_GENITIVE = "Красноборского муниципального округа"
ACTIVE_PERIOD = 6                      # 2026-2027
PAST_PERIODS = (3, 4, 5)               # 2023-2024 ... 2025-2026
PASSING = {1: 48.5, 2: 35, 3: 50, 4: 45, 5: 40, 6: 55, 8: 50, 11: 52.5, 12: 40, 13: 45,
           14: 55, 15: 60, 16: 50, 17: 47.5, 18: 55, 19: 38, 20: 65, 21: 45, 22: 42,
           23: 50, 24: 45}
# School-stage thresholds of lookups.sql (prize-winner 50 to 74.99, winner from 75).
PRIZE_MIN, PRIZE_MAX, WINNER_MIN = 50.0, 74.99, 75.0

COORD_PASSWORDS = {101: "Demo2026!", 102: "Ilinsk2026!", 103: "Demo2026!"}
EXPERT_PASSWORD = "Expert2026"
PUPIL_PASSWORD = "Pupil2026"
SERVICE_PASSWORD = "Service2026"

SALT_ALPHABET = "./ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"

rng = random.Random(SEED)


def bcrypt(password):
    # 21 free salt characters and a last one from ".Oeu": the last character carries only
    # two bits of the 16-byte salt, and these four are the canonical spellings.
    salt = "".join(rng.choice(SALT_ALPHABET) for _ in range(21)) + rng.choice(".Oeu")
    h = crypt.crypt(password, "$2a$10$" + salt)
    if not h or not h.startswith("$2a$10$") or len(h) != 60 or crypt.crypt(password, h) != h:
        sys.exit("libcrypt did not produce a $2a$ bcrypt hash")
    return h


# ----------------------------------------------------------------------------------------
# SQL text helpers
# ----------------------------------------------------------------------------------------

def q(v):
    """A value as an SQL literal (default sql_mode: backslash escapes are on)."""
    if v is None:
        return "NULL"
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        return repr(round(v, 2))
    if isinstance(v, dt.datetime):
        return "'" + v.strftime("%Y-%m-%d %H:%M:%S") + "'"
    if isinstance(v, dt.date):
        return "'" + v.isoformat() + "'"
    s = str(v).replace("\\", "\\\\").replace("'", "''")
    return "'" + s + "'"


class Sql:
    def __init__(self):
        self.parts = []

    def comment(self, text):
        for line in text.strip("\n").split("\n"):
            if ":" in line:
                raise ValueError("no colons in comments, Qt takes them for placeholders: " + line)
            self.parts.append(("-- " + line).rstrip())

    def blank(self):
        self.parts.append("")

    def raw(self, text):
        self.parts.append(text)

    def insert(self, table, columns, rows, chunk=100, first_id=None):
        """Multi-row INSERTs. With first_id the rows get explicit ids counted from it;
        returns the next free id."""
        if first_id is not None:
            columns = ["id"] + list(columns)
            rows = [(first_id + i,) + tuple(r) for i, r in enumerate(rows)]
        if not rows:
            return first_id
        cols = ", ".join("`%s`" % c for c in columns)
        for i in range(0, len(rows), chunk):
            body = ",\n".join("    (" + ", ".join(q(v) for v in r) + ")" for r in rows[i:i + chunk])
            self.parts.append("INSERT INTO `%s` (%s) VALUES\n%s;" % (table, cols, body))
        self.parts.append("")
        return None if first_id is None else first_id + len(rows)

    def text(self):
        return "\n".join(self.parts) + "\n"


# ----------------------------------------------------------------------------------------
# Names
# ----------------------------------------------------------------------------------------

MALE_NAMES = """Александр Алексей Андрей Артём Арсений Богдан Вадим Владимир Глеб Георгий Даниил
Денис Дмитрий Егор Захар Иван Игорь Илья Кирилл Константин Лев Максим Марк Матвей Мирон
Михаил Никита Николай Павел Роман Савелий Сергей Степан Тимофей Тимур Фёдор Ярослав""".split()
FEMALE_NAMES = """Алина Алиса Александра Анастасия Анна Арина Варвара Валерия Василиса Вера
Вероника Виктория Дарья Диана Ева Екатерина Елизавета Есения Злата Кира Ксения Маргарита
Мария Милана Мирослава Надежда Олеся Полина София Софья Таисия Ульяна Юлия Яна""".split()

# Father's name -> (son's patronymic, daughter's patronymic).
PATRONYMICS = [
    ("Александрович", "Александровна"), ("Алексеевич", "Алексеевна"),
    ("Андреевич", "Андреевна"), ("Анатольевич", "Анатольевна"), ("Антонович", "Антоновна"),
    ("Васильевич", "Васильевна"), ("Валерьевич", "Валерьевна"), ("Викторович", "Викторовна"),
    ("Владимирович", "Владимировна"), ("Геннадьевич", "Геннадьевна"),
    ("Григорьевич", "Григорьевна"), ("Денисович", "Денисовна"), ("Дмитриевич", "Дмитриевна"),
    ("Евгеньевич", "Евгеньевна"), ("Иванович", "Ивановна"), ("Игоревич", "Игоревна"),
    ("Ильич", "Ильинична"), ("Константинович", "Константиновна"),
    ("Максимович", "Максимовна"), ("Михайлович", "Михайловна"), ("Никитич", "Никитична"),
    ("Николаевич", "Николаевна"), ("Олегович", "Олеговна"), ("Павлович", "Павловна"),
    ("Петрович", "Петровна"), ("Романович", "Романовна"), ("Сергеевич", "Сергеевна"),
    ("Фёдорович", "Фёдоровна"), ("Юрьевич", "Юрьевна"), ("Артёмович", "Артёмовна"),
]

SURNAMES = """Иванов Смирнов Кузнецов Попов Васильев Петров Соколов Михайлов Новиков Фёдоров
Морозов Волков Алексеев Лебедев Семёнов Егоров Павлов Козлов Степанов Николаев Орлов Андреев
Макаров Никитин Захаров Зайцев Соловьёв Борисов Яковлев Григорьев Романов Воробьёв Сергеев
Кузьмин Фролов Александров Дмитриев Королёв Гусев Киселёв Ильин Максимов Поляков Сорокин
Виноградов Ковалёв Белов Медведев Антонов Тарасов Жуков Баранов Филиппов Комаров Давыдов
Беляев Герасимов Богданов Осипов Сидоров Матвеев Титов Марков Миронов Крылов Куликов Карпов
Власов Мельников Денисов Гаврилов Тихонов Казаков Афанасьев Данилов Савельев Тимофеев Фомин
Чернов Абрамов Мартынов Ефимов Федотов Щербаков Назаров Калинин Исаев Быков Маслов Родионов
Коновалов Лазарев Воронин Климов Филатов Пономарёв Голубев Кудрявцев Прохоров Наумов Потапов
Журавлёв Овчинников Трофимов Леонов Соболев Ермаков Колесников Гончаров Емельянов Никифоров
Грачёв Котов Гришин Ефремов Архипов Громов Кириллов Малышев Панов Моисеев Румянцев Акимов
Кондратьев Бирюков Горбунов Анисимов Ерёмин Тихомиров Галкин Лукьянов Михеев Скворцов Юдин
Белоусов Нестеров Симонов Харитонов Князев Цветков Левин Воронов Аксёнов Мальцев Логинов
Горшков Савин Краснов Майоров Демидов Елисеев Рыбаков Сафонов Плотников Хохлов Жданов
Вишневский Покровский Островский Чайковский Лозинский Толстой Шевченко Ковальчук Черных Седых
Бондаренко Руденко Пестов Лаптев Ершов Шилов Зуев Рябов Хабаров Дьячков Беспалов Кротов""".split()


def female_surname(s):
    """The feminine form of a Russian surname given in the masculine form."""
    for end, fem in (("ский", "ская"), ("цкий", "цкая"), ("ой", "ая"), ("ый", "ая")):
        if s.endswith(end):
            return s[: -len(end)] + fem
    if s.endswith(("ов", "ев", "ёв", "ин", "ын")):
        return s + "а"
    return s  # -ко, -ук, -их, -ых do not change


TRANSLIT = dict(zip(
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя",
    ["a", "b", "v", "g", "d", "e", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
     "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya"]))


def translit(s):
    return "".join(TRANSLIT.get(ch, ch) for ch in s.lower() if ch.isalnum())


def phone():
    return "+7 (9%02d) %03d-%02d-%02d" % (rng.randint(0, 99), rng.randint(0, 999),
                                          rng.randint(0, 99), rng.randint(0, 99))


def snils():
    while True:
        digits = [rng.randint(0, 9) for _ in range(9)]
        if int("".join(map(str, digits))) > 1001998:
            break
    s = sum(d * w for d, w in zip(digits, range(9, 0, -1)))
    cs = s if s < 100 else (0 if s in (100, 101) else s % 101)
    if cs == 100:
        cs = 0
    d = "".join(map(str, digits))
    return "%s-%s-%s %02d" % (d[0:3], d[3:6], d[6:9], cs)


def inn():
    d = [2, 9] + [rng.randint(0, 9) for _ in range(8)]
    n11 = sum(a * b for a, b in zip(d, (7, 2, 4, 10, 3, 5, 9, 4, 6, 8))) % 11 % 10
    d.append(n11)
    n12 = sum(a * b for a, b in zip(d, (3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8))) % 11 % 10
    d.append(n12)
    return "".join(map(str, d))


def rand_date(a, b):
    return a + dt.timedelta(days=rng.randint(0, (b - a).days))


def rand_time(day, h0=8, h1=19):
    return dt.datetime(day.year, day.month, day.day, rng.randint(h0, h1), rng.randint(0, 59),
                       rng.randint(0, 59))


def period_start_year(p):
    return 2020 + p  # period 6 is 2026-2027


def add_years(d, years):
    try:
        return d.replace(year=d.year + years)
    except ValueError:  # 29 February
        return d.replace(year=d.year + years, day=28)


# ----------------------------------------------------------------------------------------
# Schools and staff
# ----------------------------------------------------------------------------------------

SCHOOL1, SCHOOL2 = 12, 15
SCHOOLS = [
    # id, short name, full name, address, phone, e-mail, kind (1 urban, 2 rural)
    (SCHOOL1, "МБОУ «СОШ № 1 г. Красноборска»",
     "Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная "
     "школа № 1 г. Красноборска»",
     "164400, Зарьянская область, г. Красноборск, ул. Ленина, д. 14",
     "+7 (81840) 3-12-45", "priemnaya@school1.demo", 1),
    (SCHOOL2, "МБОУ «Ильинская СОШ»",
     "Муниципальное бюджетное общеобразовательное учреждение «Ильинская средняя "
     "общеобразовательная школа»",
     "164415, Зарьянская область, Красноборский муниципальный округ, с. Ильинское, "
     "ул. Школьная, д. 3",
     "+7 (81840) 5-21-07", "ilinskaya@school2.demo", 2),
]
SCHOOL_FULL = {s[0]: s[2] for s in SCHOOLS}
COORD_OF = {SCHOOL1: 101, SCHOOL2: 102}

# Teachers: key -> (surname, name, patronymic, post, school, subject areas of tav_subjects)
TEACHERS = {
    "T1": ("Соколова", "Ирина", "Петровна", "учитель математики", SCHOOL1, [1]),
    "T2": ("Воронцов", "Алексей", "Геннадьевич", "учитель физики и астрономии", SCHOOL1, [3]),
    "T3": ("Панкратова", "Светлана", "Юрьевна", "учитель русского языка и литературы", SCHOOL1, [2]),
    "T4": ("Хабарова", "Ольга", "Николаевна", "учитель истории и обществознания", SCHOOL1, [8]),
    "T5": ("Мартыненко", "Людмила", "Васильевна", "учитель биологии и химии", SCHOOL1, [5, 4]),
    "T6": ("Громов", "Павел", "Андреевич", "учитель физической культуры", SCHOOL1, [13]),
    "T7": ("Дьячкова", "Анна", "Сергеевна", "учитель английского языка", SCHOOL1, [9]),
    "T8": ("Лаптев", "Сергей", "Иванович", "учитель информатики", SCHOOL1, [7]),
    "T9": ("Беспалова", "Галина", "Ивановна", "учитель географии", SCHOOL1, [6]),
    "T10": ("Кротова", "Елена", "Викторовна", "учитель начальных классов", SCHOOL1, [14]),
    "T11": ("Сидорчук", "Василий", "Петрович", "учитель труда (технологии)", SCHOOL1, [12]),
    "U1": ("Ершова", "Наталья", "Владимировна", "учитель русского языка и литературы", SCHOOL2, [2]),
    "U2": ("Рябова", "Татьяна", "Михайловна", "учитель биологии и географии", SCHOOL2, [5, 6]),
    "U3": ("Пестов", "Николай", "Алексеевич", "учитель математики и физики", SCHOOL2, [1, 3]),
    "U4": ("Шилова", "Марина", "Андреевна", "учитель истории и обществознания", SCHOOL2, [8]),
}
TEACHER_PHONE = {k: phone() for k in TEACHERS}
TEACHER_MAIL = {k: "%s.%s@school%d.demo" % (translit(v[1])[0], translit(v[0]),
                                               1 if v[4] == SCHOOL1 else 2)
                for k, v in TEACHERS.items()}

# Olympiad -> teacher who prepares the pupils, per school.
MENTOR_OF = {
    SCHOOL1: {12: "T1", 19: "T2", 2: "T2", 17: "T3", 11: "T3", 6: "T3", 8: "T4", 14: "T4",
              16: "T4", 24: "T4", 3: "T5", 22: "T5", 23: "T5", 20: "T6", 15: "T6", 1: "T7",
              13: "T7", 21: "T7", 7: "T7", 9: "T7", 10: "T7", 5: "T8", 4: "T9", 18: "T11",
              27: "T10", 28: "T10", 29: "T10"},
    SCHOOL2: {12: "U3", 19: "U3", 2: "U3", 5: "U3", 17: "U1", 11: "U1", 6: "U1", 1: "U1",
              13: "U1", 21: "U1", 3: "U2", 22: "U2", 23: "U2", 4: "U2", 8: "U4", 14: "U4",
              16: "U4", 24: "U4", 20: "U4", 15: "U4", 18: "U4", 27: "U1", 28: "U1", 29: "U2"},
}
OTHER_MENTORS = [
    # kind 2, teachers of additional education of the municipality
    ("Кольцова", "Вера", "Анатольевна", "МБУ ДО «Дом детского творчества» г. Красноборска",
     "педагог дополнительного образования"),
    ("Нефёдов", "Игорь", "Семёнович", "МБУ ДО «Центр цифрового образования «IT-куб»",
     "педагог дополнительного образования"),
]

# Olympiads a pupil may choose: id -> (lowest class, weight).
CHOICES = {12: (5, 30), 17: (5, 28), 1: (5, 18), 3: (5, 16), 8: (5, 15), 14: (6, 14),
           11: (5, 12), 4: (5, 12), 19: (7, 12), 22: (8, 10), 5: (5, 10), 20: (5, 10),
           15: (5, 8), 23: (5, 6), 6: (5, 6), 18: (5, 7), 13: (5, 4), 21: (5, 3),
           2: (7, 4), 16: (9, 5), 24: (7, 4), 7: (5, 1), 9: (5, 1), 10: (5, 1)}
ELEMENTARY = (27, 28, 29)

# Active period, school stage: scores not entered yet / scores entered but the rules
# not applied (every status still 2).
NO_SCORES_YET = {4}
NOT_RATED_YET = {13, 21, 18}
# Active period, municipal stage: applications formed for these olympiads; the value
# is the accompanying person (146 = not assigned yet) and whether venue, hotel and
# dates have been filled in.
MUNICIPAL_NOW = {12: (1, True), 17: (3, True), 19: (146, False), 8: (146, False),
                 3: (4, True)}
MUNICIPAL_DATES = {12: (dt.date(2026, 11, 24), dt.date(2026, 11, 24)),
                   17: (dt.date(2026, 11, 27), dt.date(2026, 11, 28)),
                   3: (dt.date(2026, 12, 2), dt.date(2026, 12, 2))}


def school_stage_status(score):
    if score is None:
        return 2
    if score >= WINNER_MIN:
        return 5
    if PRIZE_MIN <= score <= PRIZE_MAX:
        return 11
    return 2


def score_of(ability, spread=12.0, base=42.0, scale=19.0):
    v = base + scale * ability + rng.gauss(0, spread)
    return max(0.0, min(100.0, round(v * 2) / 2))


# ----------------------------------------------------------------------------------------
# Build
# ----------------------------------------------------------------------------------------

def build():
    sql = Sql()
    users, users3, users4 = [], [], []
    emails = set()

    def unique_email(local, domain):
        e = "%s@%s" % (local, domain)
        n = 2
        while e in emails:
            e = "%s%d@%s" % (local, n, domain)
            n += 1
        emails.add(e)
        return e

    coord_hash = {uid: bcrypt(pw) for uid, pw in COORD_PASSWORDS.items()}
    expert_hash = bcrypt(EXPERT_PASSWORD)
    pupil_hash = bcrypt(PUPIL_PASSWORD)
    service_hash = bcrypt(SERVICE_PASSWORD)

    # --- coordinators --------------------------------------------------------------------
    coords = [
        (101, "Смирнова", "Ольга", "Викторовна", "+7 (921) 481-23-67", "koordinator@school1.demo",
         SCHOOL1, dt.datetime(2023, 8, 28, 10, 12, 40), dt.date(2026, 12, 10), 1,
         "заместитель директора по учебно-воспитательной работе"),
        (102, "Кузнецов", "Андрей", "Николаевич", "+7 (911) 562-08-14", "koordinator@school2.demo",
         SCHOOL2, dt.datetime(2021, 9, 6, 14, 3, 11), dt.date(2026, 12, 8), 1,
         "заместитель директора по учебной работе"),
        # The coordinator of school 1 until 2024, blocked since.
        (103, "Белова", "Марина", "Сергеевна", "+7 (921) 300-45-12", "koordinator.old@school1.demo",
         SCHOOL1, dt.datetime(2019, 9, 2, 9, 40, 0), dt.date(2024, 6, 20), 0,
         "заместитель директора по учебно-воспитательной работе"),
    ]
    for uid, sn, nm, pt, ph, em, sch, created, last, active, post in coords:
        emails.add(em)
        users.append((uid, 7, sn, nm, pt, ph, em, coord_hash[uid], None, AREA, sch, created, last, active))
        users3.append((uid, SCHOOL_FULL[sch], post))

    # --- experts -------------------------------------------------------------------------
    expert_rows = [("T1", 111, 1), ("T2", 112, 1), ("T3", 113, 1), ("T4", 114, 1), ("T5", 115, 1),
                   ("T7", 116, 1), ("T8", 117, 0), ("U1", 118, 1), ("U3", 119, 1)]
    expert_subjects = []
    for key, uid, active in expert_rows:
        sn, nm, pt, post, sch, subjects = TEACHERS[key]
        email = TEACHER_MAIL[key]
        emails.add(email)
        created = rand_time(rand_date(dt.date(2024, 9, 2), dt.date(2025, 9, 20)))
        last = rand_date(dt.date(2026, 9, 1), TODAY) if active else dt.date(2025, 10, 30)
        users.append((uid, 11, sn, nm, pt, TEACHER_PHONE[key], email, expert_hash, None, AREA, sch,
                      created, last, active))
        if uid in (116, 119):
            # Made by the expert-registration window, which writes these fixed texts.
            users3.append((uid, "Не определено", "Не определена"))
        else:
            users3.append((uid, SCHOOL_FULL[sch], post))
        for s in subjects:
            expert_subjects.append((uid, s))

    # A service account of the centre; the role-change window never lists its role.
    users.append((120, 54279, "Служебная", "Учетная", "Запись", None, "service.import@school1.demo",
                  service_hash, None, AREA, SCHOOL1, dt.datetime(2022, 1, 17, 12, 0, 0), None, 1))
    emails.add("service.import@school1.demo")

    # --- pupils --------------------------------------------------------------------------
    per_class = {SCHOOL1: [24, 23, 22, 22, 23, 22, 21, 22, 20, 21, 20],
                 SCHOOL2: [6, 6, 5, 6, 5, 6, 5, 6, 5, 5, 5]}
    pupils = []
    uid = 1001
    for sch in (SCHOOL1, SCHOOL2):
        for cls, n in enumerate(per_class[sch], start=1):
            for _ in range(n):
                pupils.append({"id": uid, "school": sch, "cls": cls})
                uid += 1

    # Pupils without a patronymic (foreign citizens).
    foreign = {1034: ("Ахмедов", "Рустам", 1, "Республика Узбекистан"),
               1187: ("Каримова", "Мадина", 0, "Республика Таджикистан"),
               1268: ("Ли", "Алексей", 1, "Республика Казахстан")}
    emergency = set(rng.sample([p["id"] for p in pupils if p["id"] not in foreign], 12))
    inactive = set(rng.sample([p["id"] for p in pupils if p["id"] not in foreign
                               and p["id"] not in emergency], 11))

    for p in pupils:
        pid, cls = p["id"], p["cls"]
        if pid in foreign:
            sn, nm, gender, citizen = foreign[pid]
            pt = None
        else:
            gender = rng.randint(0, 1)
            base = rng.choice(SURNAMES)
            sn = base if gender else female_surname(base)
            nm = rng.choice(MALE_NAMES if gender else FEMALE_NAMES)
            pt = rng.choice(PATRONYMICS)[0 if gender else 1]
            citizen = "РФ"
        p.update(surname=sn, name=nm, patronymic=pt, gender=gender, citizen=citizen,
                 ability=rng.gauss(0, 1), active=0 if pid in inactive else 1)
        # Born so that he is in class cls in the school year 2026-2027.
        first = dt.date(2026 - cls - 7, 9, 1)
        p["birthday"] = rand_date(first, dt.date(first.year + 1, 8, 31))

    # --- choices, applications, mentors --------------------------------------------------
    choices = []            # (id, usersID, eduID, period, classPart)
    mentors = []            # rows of tav_usersmentor
    apps = []               # rows of tav_application as dicts
    first_year = {}

    def pick_olympiads(cls, ability):
        if cls < 4:
            return []
        if cls == 4:
            k = rng.choices([0, 1, 2, 3], [0.4, 0.3, 0.2, 0.1])[0]
            return rng.sample(list(ELEMENTARY), k)
        k = rng.choices([0, 1, 2, 3, 4, 5, 6], [0.14, 0.22, 0.22, 0.17, 0.12, 0.08, 0.05])[0]
        if ability > 1.0:
            k = min(6, k + 1)
        pool = [e for e, (lo, _) in CHOICES.items() if cls >= lo]
        weights = [CHOICES[e][1] for e in pool]
        out = []
        while len(out) < min(k, len(pool)):
            e = rng.choices(pool, weights)[0]
            if e not in out:
                out.append(e)
        return out

    def add_mentor(p, edu, period):
        sch = p["school"]
        r = rng.random()
        filled = r < (0.45 if period == ACTIVE_PERIOD else 0.8)
        base = [None, p["id"], edu, period]
        if not filled:
            # A bare row as made by the olympiad-choice window; the kind takes its default.
            mentors.append(base + [1, None, None, None, None, None, None, None])
            return
        kind = rng.choices([1, 2, 5, 6], [0.86, 0.06, 0.05, 0.03])[0]
        if kind == 1 and edu in MENTOR_OF[sch]:
            t = TEACHERS[MENTOR_OF[sch][edu]]
            key = MENTOR_OF[sch][edu]
            mentors.append(base + [1, t[0], t[1], t[2], SCHOOL_FULL[sch], t[3],
                                   TEACHER_PHONE[key], TEACHER_MAIL[key]])
        elif kind == 2:
            m = rng.choice(OTHER_MENTORS)
            mentors.append(base + [2, m[0], m[1], m[2], m[3], m[4], phone(), None])
        elif kind == 5:
            # The mother; her surname is the feminine form of the pupil's.
            sn = female_surname(p["surname"]) if p["gender"] else p["surname"]
            mentors.append(base + [5, sn, rng.choice(FEMALE_NAMES), rng.choice(PATRONYMICS)[1],
                                   "ГБУЗ «Красноборская центральная районная больница»", "врач-терапевт",
                                   phone(), None])
        else:
            # Prepared on his own: only the kind is given.
            mentors.append(base + [6, None, None, None, None, None, None, None])
        # A few pupils are prepared by two people.
        if kind == 1 and rng.random() < 0.04:
            m = rng.choice(OTHER_MENTORS)
            mentors.append(base + [2, m[0], m[1], m[2], m[3], m[4], phone(), None])

    for p in pupils:
        for period in PAST_PERIODS + (ACTIVE_PERIOD,):
            cls_then = p["cls"] - (ACTIVE_PERIOD - period)
            if cls_then < 4:
                continue
            if period != ACTIVE_PERIOD and p["id"] in emergency:
                continue
            picked = pick_olympiads(cls_then, p["ability"])
            if period == ACTIVE_PERIOD and p["id"] in emergency and rng.random() < 0.6:
                picked = []
            for edu in picked:
                class_part = cls_then
                if cls_then < 11 and edu not in ELEMENTARY and rng.random() < 0.03:
                    class_part = cls_then + 1
                choices.append([None, p["id"], edu, period, class_part])
                add_mentor(p, edu, period)
                first_year.setdefault(p["id"], period)
                first_year[p["id"]] = min(first_year[p["id"]], period)

    def koord_for(school, period):
        if school == SCHOOL1 and period == 3:
            return 103
        return COORD_OF[school]

    pupil_by_id = {p["id"]: p for p in pupils}
    for _, user, edu, period, class_part in choices:
        p = pupil_by_id[user]
        cls_then = p["cls"] - (ACTIVE_PERIOD - period)
        if period == ACTIVE_PERIOD and rng.random() < 0.08:
            continue  # chosen, but not yet moved to the school-stage list
        y = period_start_year(period)
        reg = rand_time(rand_date(dt.date(y, 9, 10), dt.date(y, 9, 25)))
        score = score_of(p["ability"])
        status = school_stage_status(score)
        if period == ACTIVE_PERIOD:
            if edu in NO_SCORES_YET:
                score, status = None, 2
            elif edu in NOT_RATED_YET:
                status = 2
        if rng.random() < 0.025:
            score, status = None, 13   # did not come to the school stage
        apps.append(dict(userID=user, edu=edu, level=1, period=period, areaID=AREA,
                         koordID=koord_for(p["school"], period), actionareaID=AREA, hotel=0,
                         dateIn=None, dateOut=None, maintainerID=146, status=status,
                         result=score, dateReg=reg, classStudy=cls_then, classPart=class_part))

    # Manual statuses of the current school stage, set by the coordinator afterwards.
    current = [a for a in apps if a["period"] == ACTIVE_PERIOD and a["level"] == 1
               and a["edu"] not in NO_SCORES_YET and a["edu"] not in NOT_RATED_YET]
    for a in rng.sample(current, 2):
        a["status"] = 9            # added at the last moment
    for a in [a for a in current if a["status"] == 5 and a["classStudy"] >= 9][:1]:
        a["status"] = 8            # winner of past years

    # Municipal and regional stages.
    higher = []
    for a in apps:
        if a["level"] != 1 or a["result"] is None or a["classStudy"] < 7:
            continue
        edu, period = a["edu"], a["period"]
        passing = PASSING.get(edu)
        if passing is None or a["result"] < passing:
            continue
        p = pupil_by_id[a["userID"]]
        y = period_start_year(period)
        if period == ACTIVE_PERIOD:
            if edu not in MUNICIPAL_NOW:
                continue
            maint, filled = MUNICIPAL_NOW[edu]
            d_in, d_out = MUNICIPAL_DATES.get(edu, (None, None)) if filled else (None, None)
            if edu == 17:
                # Entered all at once: status 3, registration time copied.
                status, reg = 3, a["dateReg"]
            else:
                status, reg = 4, rand_time(rand_date(dt.date(2026, 11, 2), dt.date(2026, 11, 12)))
            higher.append(dict(a, level=2, status=status, result=0.0, maintainerID=maint,
                               dateIn=d_in, dateOut=d_out,
                               hotel=1 if filled and p["school"] == SCHOOL2 else 0, dateReg=reg))
            continue
        # Earlier years: the municipal stage has taken place and been scored.
        m_score = score_of(p["ability"], spread=10, base=38, scale=21)
        m_status = 6 if m_score >= 80 else (12 if m_score >= 62 else rng.choice([3, 4]))
        muni_day = dt.date(y, 11, rng.randint(10, 28))
        maint = rng.choice([1, 2, 3, 4]) if rng.random() < 0.8 else 146
        higher.append(dict(a, level=2, status=m_status, result=m_score, maintainerID=maint,
                           dateIn=muni_day, dateOut=muni_day, hotel=0,
                           dateReg=rand_time(rand_date(dt.date(y, 10, 20), dt.date(y, 10, 30)))))
        if a["classStudy"] >= 9 and m_status in (6, 12) and m_score >= 66:
            r_score = score_of(p["ability"], spread=11, base=26, scale=20)
            r_status = 7 if r_score >= 80 else (10 if r_score >= 60 else 4)
            reg_day = dt.date(y + 1, rng.randint(1, 2), rng.randint(12, 26))
            higher.append(dict(a, level=3, status=r_status, result=r_score,
                               maintainerID=rng.choice([1, 2, 4]), actionareaID=REGION_AREA,
                               hotel=1, dateIn=reg_day - dt.timedelta(days=1),
                               dateOut=reg_day + dt.timedelta(days=1),
                               dateReg=rand_time(rand_date(dt.date(y, 12, 10), dt.date(y, 12, 20)))))
    apps.extend(higher)
    apps.sort(key=lambda a: (a["period"], a["level"], a["edu"], a["userID"]))

    # Uploaded works of the regional stage (checked before a diploma is drawn).
    works = []
    for a in apps:
        if a["level"] == 3 and rng.random() < 0.85:
            up = rand_time(a["dateOut"] + dt.timedelta(days=rng.randint(2, 10)))
            works.append((a["userID"], a["edu"], "work_%d_%d_%d.pdf" % (a["edu"], a["userID"], a["period"]), up))

    # --- pupils' accounts and personal data ---------------------------------------------
    ovz_pupils = set(rng.sample([p["id"] for p in pupils], 9))
    domains = ["mail.demo", "inbox.demo", "post.demo", "list.demo"]
    for p in pupils:
        pid, cls, sch = p["id"], p["cls"], p["school"]
        if pid in emergency:
            created = rand_time(rand_date(dt.date(2026, 9, 1), dt.date(2026, 9, 9)))
            last = created.date()
        else:
            y = period_start_year(first_year.get(pid, ACTIVE_PERIOD - min(max(cls - 1, 0), 3)))
            created = rand_time(rand_date(dt.date(y, 9, 1), dt.date(y, 9, 9)))
            last = None if rng.random() < 0.18 else rand_date(created.date(), TODAY)
        local = "%s.%s%s" % (translit(p["surname"]), translit(p["name"]),
                             str(p["birthday"].year)[2:])
        email = unique_email(local, rng.choice(domains))
        pin = "%06d" % rng.randint(0, 999999) if rng.random() < 0.4 else None
        users.append((pid, 4, p["surname"], p["name"], p["patronymic"],
                      phone() if rng.random() < 0.6 else None, email, pupil_hash, pin, AREA, sch,
                      created, last, p["active"]))
        if pid in emergency:
            # As emergency registration leaves it: class, an estimated birthday, document 1.
            users4.append((pid, cls, add_years(created.date(), -(cls + 6)), None, None, None, None,
                           1, None, None, created.date(), None, 0))
            continue
        age14 = add_years(p["birthday"], 14)
        if age14 <= TODAY:
            doc, series = 1 if p["citizen"] == "РФ" else 3, "11%02d" % rng.randint(14, 25)
            issued_on = age14 + dt.timedelta(days=rng.randint(5, 60))
            issued_by = "ОМВД России по Красноборскому муниципальному округу"
            if doc == 3:
                series, issued_by = None, None
        else:
            doc = 2 if p["citizen"] == "РФ" else 7
            # Series of birth certificates start with Roman numerals in Latin letters,
            # which the personal-data form refuses; the series is left empty.
            series = None
            issued_on = p["birthday"] + dt.timedelta(days=rng.randint(7, 40))
            issued_by = "Отдел ЗАГС администрации " + AREA_GENITIVE if doc == 2 else None
        users4.append((pid, cls, p["birthday"], p["citizen"], p["gender"], snils(),
                       inn() if rng.random() < 0.5 else None, doc, series,
                       "%06d" % rng.randint(0, 999999), issued_on, issued_by,
                       1 if pid in ovz_pupils else 0))

    # --- regional events of the current year ---------------------------------------------
    events_choice, events_app = [], []
    for p in rng.sample([p for p in pupils if p["cls"] >= 5 and p["active"]], 24):
        for ev in rng.sample([2, 3, 4, 5, 6], rng.choice([1, 1, 2])):
            events_choice.append((p["id"], ev, ACTIVE_PERIOD, p["cls"]))
            if rng.random() < 0.5:
                events_app.append((p["id"], ev, ACTIVE_PERIOD, p["cls"],
                                   rand_time(rand_date(dt.date(2026, 10, 1), dt.date(2026, 11, 20)))))

    # ------------------------------------------------------------------------------------
    # Write
    # ------------------------------------------------------------------------------------
    sql.comment("""
Demo data of one municipality, generated by db/tools/make-demo.py (do not edit by hand).
Load after schema.sql, procedures.sql and lookups.sql.

Municipality 4 "Красноборский муниципальный округ" with two schools
  school 12  МБОУ «СОШ № 1 г. Красноборска» (urban), 240 pupils
  school 15  МБОУ «Ильинская СОШ» (rural), 60 pupils

Sign-in to the coordinator's workstation (login / password)
  koordinator@school1.demo      /  Demo2026!     user 101, school 12
  koordinator@school2.demo      /  Ilinsk2026!   user 102, school 15
  koordinator.old@school1.demo  /  Demo2026!     user 103, blocked (isActive = 0)
Other accounts
  experts (role 11), users 111 to 119, password Expert2026 (user 117 is blocked)
  pupils (role 4), users 1001 to 1300, password Pupil2026, some blocked
  service account (role 54279), user 120

School year 2026-2027 is the current one. The school stage is over and scored, except
geography (no scores yet) and German, French and labour (scores in, rating not applied).
Municipal applications are formed for mathematics, Russian, physics, history and biology.
Earlier years hold school, municipal and regional results.""")
    sql.blank()
    sql.raw("SET NAMES utf8mb4;")
    sql.blank()

    sql.comment("Educational organisations of the municipality.")
    sql.insert("tav_schools", ["id", "area_id", "name", "fullname", "adress", "phone", "email",
                               "schoolstatusID", "isActive"],
               [(s[0], AREA, s[1], s[2], s[3], s[4], s[5], s[6], 1) for s in SCHOOLS])

    sql.comment("Pupil numbers reported by the schools (a little above the registered ones).")
    sizes = []
    for sch in (SCHOOL1, SCHOOL2):
        counts = [n + rng.randint(0, 3) for n in per_class[sch]]
        ovz = [rng.choice([0, 0, 0, 1, 1, 2]) for _ in counts]
        sizes.append([sch] + counts + ovz)
    sql.insert("tav_studentsize", ["schoolID"] + ["class%d" % i for i in range(1, 12)]
               + ["ovz%d" % i for i in range(1, 12)], sizes, first_id=1)

    sql.comment("Accounts. Hashes are bcrypt ($2a$, cost 10); all pupils share the hash of Pupil2026.")
    users.sort(key=lambda u: u[0])
    sql.insert("tav_users", ["id", "roleID", "surname", "name", "patronymic", "phone", "email",
                             "password", "IDhash", "areaID", "schoolID", "dateCreate",
                             "dateLastEnter", "isActive"], users)

    sql.comment("Work place and post of the staff.")
    sql.insert("tav_users3add", ["user_id", "placeWork", "postWork"], sorted(users3), first_id=1)

    sql.comment("Personal data of the pupils; emergency-registered pupils have only the basics.")
    sql.insert("tav_users4add", ["usersID", "classStudy", "birthday", "citizenship", "gender",
                                 "snils", "INN", "usersTypeDocID", "seriesDoc", "numberDoc",
                                 "issuedData", "issued", "ovz"], users4, first_id=1)

    sql.comment("Subject areas of the experts (no period, no class).")
    next_id = sql.insert("tav_userseducation", ["usersID", "educationListID"], expert_subjects,
                         first_id=1)

    sql.comment("Olympiads chosen by the pupils, per school year.")
    choices.sort(key=lambda c: (c[3], c[1], c[2]))
    sql.insert("tav_userseducation", ["usersID", "educationListID", "periodsID", "classPart"],
               [c[1:] for c in choices], first_id=next_id)

    sql.comment("Mentors, one row per chosen olympiad (bare rows are still to be filled in).")
    mentors.sort(key=lambda m: (m[3], m[1], m[2]))
    sql.insert("tav_usersmentor", ["usersID", "educationListID", "periodsID", "usersmentortypeID",
                                   "surname", "name", "patronymic", "placeOfwork", "postWork",
                                   "phone", "email"], [m[1:] for m in mentors], first_id=1)

    sql.comment("""
Accompanying persons. 1 to 6 belong to this municipality (5 is switched off), 7 to 10 to
others; 146, the placeholder, comes from lookups.sql.""")
    maint = [
        (1, AREA, "Соколова", "Ирина", "Петровна", "учитель математики", SCHOOL_FULL[SCHOOL1],
         TEACHER_MAIL["T1"], "8-921-481-02-33", 0, dt.date(2026, 11, 24), dt.date(2026, 11, 24), 1),
        (2, AREA, "Громов", "Павел", "Андреевич", "учитель физической культуры", SCHOOL_FULL[SCHOOL1],
         TEACHER_MAIL["T6"], "8-911-200-17-45", 1, dt.date(2026, 11, 30), dt.date(2026, 12, 1), 1),
        (3, AREA, "Ершова", "Наталья", "Владимировна", "учитель русского языка и литературы",
         SCHOOL_FULL[SCHOOL2], TEACHER_MAIL["U1"], "8-921-733-58-10", 1, dt.date(2026, 11, 27),
         dt.date(2026, 11, 28), 1),
        (4, AREA, "Лаптев", "Сергей", "Иванович", "учитель информатики", SCHOOL_FULL[SCHOOL1],
         TEACHER_MAIL["T8"], "8-900-915-44-21", 0, dt.date(2026, 12, 2), dt.date(2026, 12, 2), 1),
        (5, AREA, "Рябова", "Татьяна", "Михайловна", "учитель биологии и географии",
         SCHOOL_FULL[SCHOOL2], TEACHER_MAIL["U2"], "8-921-640-11-09", 0, dt.date(2025, 11, 20),
         dt.date(2025, 11, 20), 0),
        (6, AREA, "Зуева", "Елена", "Александровна", "методист",
         "Управление образования администрации " + AREA_GENITIVE, "zueva.ea@uo-krasnobor.demo",
         "8-818-403-11-52", 1, dt.date(2026, 11, 24), dt.date(2026, 11, 25), 1),
        (7, 1, "Морозова", "Светлана", "Игоревна", "учитель химии", "МАОУ «Гимназия № 3 г. Зарьянска»",
         "morozova.si@gymn3.demo", "8-921-255-70-70", 0, None, None, 1),
        (8, 2, "Тарасов", "Виктор", "Павлович", "учитель физики", "МБОУ «Заречная СОШ»",
         "tarasov.vp@zarech.demo", "8-911-101-33-44", 1, dt.date(2026, 11, 26), dt.date(2026, 11, 27), 1),
        (9, 9, "Голованова", "Юлия", "Сергеевна", "педагог-организатор", "МБОУ «Сосновская СОШ № 2»",
         "golovanova@sosn2.demo", "8-900-300-90-12", 0, None, None, 1),
        (10, 5, "Шестаков", "Олег", "Николаевич", "учитель истории", "МБОУ «Лесогорская СОШ»",
         None, "8-921-810-66-01", 0, None, None, 0),
    ]
    sql.insert("tav_maintainer", ["id", "areaID", "surname", "name", "patronymic", "post",
                                  "educationalOrg", "eMail", "phone", "hotel", "dateIn", "dateOut",
                                  "isActive"], maint)

    sql.comment("""
Participation records. School stage for every year; municipal and regional stages of
earlier years with their results; municipal applications of the current year (result 0,
status 4 as the application list makes them).""")
    sql.insert("tav_application",
               ["id", "userID", "educationlListID", "levelolimpID", "periodID", "areaID", "koordID",
                "actionareaID", "hotel", "dateIn", "dateOut", "maintainerID", "statusparticipantID",
                "result", "dateReg", "classStudy", "classPart"],
               [(i, a["userID"], a["edu"], a["level"], a["period"], a["areaID"], a["koordID"],
                 a["actionareaID"], a["hotel"], a["dateIn"], a["dateOut"], a["maintainerID"],
                 a["status"], a["result"], a["dateReg"], a["classStudy"], a["classPart"])
                for i, a in enumerate(apps, start=1)])

    sql.comment("Works uploaded by regional-stage participants.")
    sql.insert("tav_untestedwork", ["user_id", "educationallistID", "fileName", "dateLoad"], works,
               first_id=1)

    sql.comment("Regional events chosen for the current year, and registered participations.")
    sql.insert("tav_userseducation_reg", ["usersID", "educationListID", "periodsID", "classPart"],
               events_choice, first_id=1)
    sql.insert("tav_application_reg", ["userID", "educationListID", "periodID", "classPart", "dateReg"],
               events_app, first_id=1)

    sql.comment("""
Menu permissions. Every row of the coordinator's role (7) allows its item, so the demo
coordinator has every command; the rows of other roles do not concern this workstation.""")
    items7 = ["N102", "N104", "N143", "N13", "N14", "N31", "N44", "N45", "N30", "N32", "N17",
              "N20", "N18", "N19", "N29", "N47", "PIN1", "N34", "N36", "N24", "N23", "N46",
              "N28", "N16", "N58", "N59", "N37", "N33", "N35", "N40", "N42", "N113", "N51",
              "N53", "N54", "N52", "N55", "N56", "N11"]
    perms = [(7, it, 1) for it in items7]
    perms += [(3, "N23", 0), (3, "N24", 0), (3, "N17", 0), (3, "N113", 1), (11, "N4", 0),
              (11, "N8", 0), (11, "N9", 0), (11, "N113", 1)]
    sql.insert("tav_permissionuser", ["roleID", "MenuItem", "permission"], perms, first_id=1)

    sql.comment("""
Announcements. The coordinators' one is active; the pupils' one is switched off.
BodyAdv is RTF in plain ASCII (Cyrillic as cp1251 escapes); ColorCanvas is
blue-green-red, 15794175 is a light ivory.""")
    sql.insert("tav_advertisement1", ["id", "roleID", "isActive", "BodyAdv", "ColorCanvas", "dateCreate"],
               [(1, 7, 1, announcement_rtf(), 15794175, dt.datetime(2026, 11, 2, 9, 0, 0)),
                (2, 4, 0, rtf_document("Уважаемые участники!",
                                       ["Регистрация на школьный этап 2026/27 учебного года завершена."]),
                 15794160, dt.datetime(2026, 9, 1, 9, 0, 0))])

    sql.comment("Methodology materials.")
    sql.insert("tav_methodology", ["educationlListID", "periodID", "comment", "bodyFile"],
               [(12, 6, "Задания и критерии оценивания школьного этапа", "MAT_2026-2027_school.pdf")],
               first_id=1)

    return sql.text(), dict(users=len(users), pupils=len(pupils), apps=len(apps),
                            choices=len(choices), mentors=len(mentors))


# ----------------------------------------------------------------------------------------
# RTF
# ----------------------------------------------------------------------------------------

def rtf_escape(text):
    out = []
    for ch in text:
        if ch in "\\{}":
            out.append("\\" + ch)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append("\\'%02x" % ch.encode("cp1251")[0])
    return "".join(out)


def rtf_document(title, paragraphs):
    body = ["{\\rtf1\\ansi\\ansicpg1251\\deff0",
            "{\\fonttbl{\\f0\\fswiss\\fcharset204 Tahoma;}}",
            "{\\colortbl ;\\red0\\green0\\blue128;\\red192\\green0\\blue0;}",
            "\\viewkind4\\uc1\\pard\\qc\\cf1\\b\\f0\\fs28 " + rtf_escape(title) + "\\par",
            "\\pard\\cf0\\b0\\fs20"]
    for para in paragraphs:
        body.append("\\par " + rtf_escape(para) + "\\par")
    body.append("}")
    return "\r\n".join(body)


def announcement_rtf():
    # Written here rather than taken from the test fixtures, so that the text fits the demo
    # year and the output depends on nothing but this script.
    return rtf_document(
        "Уважаемые школьные координаторы!",
        ["Муниципальный этап всероссийской олимпиады школьников 2026/27 учебного года проходит "
         "с 10 ноября по 20 декабря 2026 года.",
         "Списки участников, сопровождающих, даты заезда и выезда сформируйте в АРМ не позднее "
         "чем за пять дней до олимпиады по предмету.",
         "Ввод баллов школьного этапа открыт по всем предметам, кроме экологии и экономики.",
         "Образовательный центр «Кевран»"])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("-o", "--output", default=os.path.join(here, "..", "demo.sql"))
    args = ap.parse_args()
    text, counts = build()
    with open(args.output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print("%s written: %s" % (os.path.normpath(args.output),
                              ", ".join("%s %d" % kv for kv in counts.items())))


if __name__ == "__main__":
    main()
