#!/usr/bin/python3
"""The centre's mail sender: hands over the mail with passwords that the database queued.

The coordinators' programs hold no mailbox password. A password change, a forgotten password
and the first password of a new coordinator's account are queued by the server in the table
tav_outbox of the base database (see db/school.sql). This service, run on the centre's server
with a configuration only root can read, sends each queued mail over SMTP with implicit TLS
and tells the server:

  * handed over: CALL outboxDelivered(id, bcrypt hash) -- a reset or first password comes into
    force now (on the coordinator's database account and as the hash in tav_users), and the
    stored password is wiped;
  * refused or too old: CALL outboxFailed(id, reason) -- the old password stays in force.

A forgotten-password mail older than max_reset_age_seconds is not sent: the program that asked
for it has told the coordinator it was not sent (it waits 30 seconds, see the README).

  kevran-mailer.py [--config /etc/kevran/mailer.conf] [--once]

--once handles what is queued now and exits (for tests and for a cron job); without it the
service polls every poll_seconds. Configuration (INI):

  [database]  socket or host + port, user, password, database (the base database, e.g. olimp)
  [smtp]      server, port (465), mailbox, password, display_name, ca_file (empty: the system's)
  [outbox]    poll_seconds (2), max_reset_age_seconds (120)
"""
import argparse
import configparser
import warnings

with warnings.catch_warnings():
    # Debian 12's Python still has crypt, the one bcrypt at hand without another package.
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt
import datetime
import email.utils
import os
import smtplib
import ssl
import stat
import sys
import time
from email.header import Header
from email.mime.text import MIMEText

import pymysql

FOOTER = ('<p align="center"><Font color="blue">Это письмо создано автоматически. Не отвечайте на него.</font></p>'
          '<p align="center"><Font color="blue">Если это письмо адресовано не Вам, удалите его.</font></p>')

SUBJECTS = {
    "change": "Изменение пароля",
    "reset": "Восстановление пароля",
    "first": "Пароль для входа в АРМ школьного координатора",
}


def html_escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&#39;"))


def body(kind, password):
    heading = "Ваш новый пароль:" if kind == "change" else "Ваш пароль:"
    return ('<P align="center"><B>' + heading + '</B></P><P align="center"><B><font size="+2">'
            + html_escape(password) + "</font></B></P>" + FOOTER)


def bcrypt_hash(password):
    """The hash the centre's systems and the program check: bcrypt with the $2a$ prefix (the
    same algorithm as $2b$ for a password as short as these)."""
    hashed = crypt.crypt(password, crypt.mksalt(crypt.METHOD_BLOWFISH, rounds=1 << 10))
    if not hashed or not hashed.startswith("$2"):
        raise RuntimeError("the system's crypt() makes no bcrypt hashes")
    return "$2a$" + hashed[4:]


def read_config(path):
    info = os.stat(path)
    if info.st_mode & (stat.S_IRWXG | stat.S_IRWXO):
        sys.exit(f"{path} may be readable by its owner only (chmod 600): it holds the mailbox password")
    config = configparser.ConfigParser(interpolation=None)
    with open(path, encoding="utf-8") as f:
        config.read_file(f)
    return config


def connect(config):
    db = config["database"]
    options = dict(user=db["user"], password=db.get("password", ""), database=db["database"],
                   charset="utf8mb4", autocommit=True)
    if db.get("socket"):
        options["unix_socket"] = db["socket"]
    else:
        options["host"] = db.get("host", "127.0.0.1")
        options["port"] = db.getint("port", 3306)
    return pymysql.connect(**options)


def send(config, recipient, subject, html):
    smtp = config["smtp"]
    mailbox = smtp["mailbox"]
    message = MIMEText(html, "html", "utf-8")
    message["Subject"] = Header(subject, "utf-8")
    message["From"] = email.utils.formataddr((str(Header(smtp.get("display_name", ""), "utf-8")), mailbox))
    message["To"] = recipient
    message["Date"] = email.utils.formatdate(localtime=True)
    message["Message-ID"] = email.utils.make_msgid(domain=mailbox.split("@")[-1])
    context = ssl.create_default_context(cafile=smtp.get("ca_file") or None)
    with smtplib.SMTP_SSL(smtp["server"], smtp.getint("port", 465), context=context, timeout=30) as server:
        server.login(mailbox, smtp["password"])
        server.sendmail(mailbox, [recipient], message.as_bytes())


def handle_queue(config, connection):
    max_age = config.getint("outbox", "max_reset_age_seconds", fallback=120)
    with connection.cursor() as cursor:
        cursor.execute("SELECT `id`, `kind`, `recipient`, `secret`, TIMESTAMPDIFF(SECOND, `created`, NOW()) "
                       "FROM `tav_outbox` WHERE `state` = 'queued' ORDER BY `id` LIMIT 50")
        rows = cursor.fetchall()
    handled = 0
    for row_id, kind, recipient, secret, age in rows:
        with connection.cursor() as cursor:
            if kind == "reset" and age is not None and age > max_age:
                cursor.execute("CALL outboxFailed(%s, %s)", (row_id, "too old: the program no longer waits for it"))
                continue
            if not secret or not recipient or "@" not in recipient:
                cursor.execute("CALL outboxFailed(%s, %s)", (row_id, "no password or no address"))
                continue
            try:
                send(config, recipient, SUBJECTS.get(kind, "Пароль"), body(kind, secret))
            except (OSError, smtplib.SMTPException) as error:
                cursor.execute("CALL outboxFailed(%s, %s)", (row_id, f"{type(error).__name__}: {error}"[:255]))
                print(f"{datetime.datetime.now():%F %T} mail {row_id} not sent: {error}", file=sys.stderr)
                continue
            cursor.execute("CALL outboxDelivered(%s, %s)", (row_id, bcrypt_hash(secret)))
            handled += 1
    return handled


def main():
    parser = argparse.ArgumentParser(description="The centre's mail sender for tav_outbox")
    parser.add_argument("--config", default="/etc/kevran/mailer.conf")
    parser.add_argument("--once", action="store_true", help="handle what is queued now and exit")
    args = parser.parse_args()
    config = read_config(args.config)
    poll = config.getfloat("outbox", "poll_seconds", fallback=2.0)
    connection = None
    while True:
        try:
            if connection is None:
                connection = connect(config)
            handle_queue(config, connection)
        except pymysql.MySQLError as error:
            print(f"{datetime.datetime.now():%F %T} database: {error}", file=sys.stderr)
            if connection is not None:
                connection.close()
            connection = None
            if args.once:
                return 1
        if args.once:
            return 0
        time.sleep(poll)


if __name__ == "__main__":
    sys.exit(main())
