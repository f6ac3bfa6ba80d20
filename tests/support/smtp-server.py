#!/usr/bin/python3
"""SMTP server with implicit TLS on a free loopback port, for the mail tests.

  smtp-server.py start ENV_FILE   make a temporary folder with a self-signed certificate,
                                  start the server in the background, write ENV_FILE
  smtp-server.py stop ENV_FILE    stop the server by its pid and remove the folder

Each received message is kept as N.eml (as sent) and N.json (envelope and the message as
Python's own mail parser decodes it), so tests check the mail with a decoder not their own.
"""
import json
import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time

USER = "olimp@kevran.test"
PASSWORD = "TestMailbox2026abcde"


def make_certificate(folder, name, common_name):
    key = os.path.join(folder, name + ".key")
    cert = os.path.join(folder, name + ".pem")
    subprocess.run(
        ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
         "-keyout", key, "-out", cert, "-subj", "/CN=" + common_name,
         "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
         "-addext", "basicConstraints=critical,CA:TRUE"],
        check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def free_port():
    """The fixtures' one way to pick a port (scripts/free_port.py)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
    from free_port import free_port as pick
    return pick()


def serve(folder, port):
    from aiosmtpd.controller import Controller
    from aiosmtpd.smtp import AuthResult, LoginPassword
    import email
    import email.header
    import email.policy
    import email.utils

    mailbox = os.path.join(folder, "mail")
    counter = {"n": 0}

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            counter["n"] += 1
            base = os.path.join(mailbox, "%d-%06d" % (os.getpid(), counter["n"]))
            with open(base + ".eml", "wb") as f:
                f.write(envelope.original_content or envelope.content)
            message = email.message_from_bytes(envelope.original_content or envelope.content,
                                               policy=email.policy.default)
            # The new parser splits a display name made of several encoded words wrongly
            # ("К евран"); the older one joins them as RFC 2047 says.
            legacy = email.message_from_bytes(envelope.original_content or envelope.content,
                                              policy=email.policy.compat32)
            raw_name, raw_address = email.utils.parseaddr(legacy["From"] or "")
            from_name = str(email.header.make_header(email.header.decode_header(raw_name)))
            part = message.get_body(preferencelist=("html", "plain")) or message
            record = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "from_name": from_name,
                "from_address": raw_address,
                "to": str(message["To"] or ""),
                "subject": str(message["Subject"] or ""),
                "date": str(message["Date"] or ""),
                "message_id": str(message["Message-ID"] or ""),
                "content_type": part.get_content_type(),
                "charset": part.get_content_charset() or "",
                "body": part.get_content(),
            }
            # Written under a temporary name first, so a reader never sees half a file.
            with open(base + ".tmp", "w", encoding="utf-8") as f:
                json.dump(record, f, ensure_ascii=False)
            os.rename(base + ".tmp", base + ".json")
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and \
            auth_data.login.decode() == USER and auth_data.password.decode() == PASSWORD
        return AuthResult(success=ok, handled=False)

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    # Implicit TLS: the socket is encrypted from the start, so AUTH needs no STARTTLS.
    controller = Controller(Handler(), hostname="127.0.0.1", port=port, ssl_context=context,
                            authenticator=authenticator, auth_required=True,
                            auth_require_tls=False)
    controller.start()
    stop = {"now": False}
    signal.signal(signal.SIGTERM, lambda *_: stop.update(now=True))
    while not stop["now"]:
        time.sleep(0.2)
    controller.stop()


def read_env(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition("=")
            values[key] = value
    return values


def start(env_file):
    # A server left by an interrupted run is stopped first, so none is ever orphaned.
    stop(env_file)
    folder = tempfile.mkdtemp(prefix="kevran-smtp-")
    os.makedirs(os.path.join(folder, "mail"))
    ca, _ = make_certificate(folder, "server", "localhost")
    untrusted, _ = make_certificate(folder, "other", "localhost")
    port = free_port()
    log = open(os.path.join(folder, "server.log"), "wb")
    process = subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", folder, str(port)],
                               stdout=log, stderr=log, stdin=subprocess.DEVNULL, start_new_session=True)
    context = ssl.create_default_context(cafile=ca)
    deadline = time.time() + 20
    while True:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1) as raw:
                with context.wrap_socket(raw, server_hostname="127.0.0.1") as tls:
                    if tls.recv(100).startswith(b"220"):
                        break
        except OSError:
            pass
        if process.poll() is not None or time.time() > deadline:
            process.kill()
            sys.exit("the SMTP server did not start; see " + os.path.join(folder, "server.log"))
        time.sleep(0.1)
    with open(env_file, "w", encoding="utf-8") as f:
        f.write("SMTP_PID=%d\nSMTP_PORT=%d\nSMTP_DIR=%s\nSMTP_MAILDIR=%s\nSMTP_CA=%s\n"
                "SMTP_UNTRUSTED_CA=%s\nSMTP_USER=%s\nSMTP_PASSWORD=%s\n"
                % (process.pid, port, folder, os.path.join(folder, "mail"), ca, untrusted, USER, PASSWORD))
    print("SMTP server pid %d on 127.0.0.1:%d" % (process.pid, port))


def stop(env_file):
    if not os.path.exists(env_file):
        return
    values = read_env(env_file)
    pid = int(values.get("SMTP_PID", "0"))
    if pid > 0:
        try:
            os.kill(pid, signal.SIGTERM)
            for _ in range(100):
                os.kill(pid, 0)
                time.sleep(0.1)
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    folder = values.get("SMTP_DIR", "")
    if folder.startswith(tempfile.gettempdir()) and "kevran-smtp-" in folder:
        shutil.rmtree(folder, ignore_errors=True)
    os.remove(env_file)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "start":
        start(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "stop":
        stop(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "serve":
        serve(sys.argv[2], int(sys.argv[3]))
    else:
        sys.exit(__doc__)
