#!/usr/bin/env python3
"""A database server of the tests' own that wants the password: it speaks just enough of the
MySQL/MariaDB protocol to greet a client, take its login packet and answer "access denied", and
records what the client sent. It never checks anything; it only listens on loopback.

    rogue-db-server.py BEHAVIOUR CERT_DIR LOG_FILE

BEHAVIOUR:
  good           TLS with a certificate of the right authority for 127.0.0.1 (the control)
  notls          offers no TLS
  tlsfirst       offers TLS (good certificate) to the first connection only, then no TLS
  wronghost      TLS with a certificate of the right authority issued to another host
  foreignca      TLS with a certificate for 127.0.0.1 signed by a foreign authority
  clearswitch    no TLS; asks the client to switch to mysql_clear_password after its login packet
  cleargreeting  no TLS; names mysql_clear_password in the greeting itself

CERT_DIR gets ca.pem (the right authority) and the server certificates, made with openssl on the
first run. Each connection appends one JSON line to LOG_FILE:
  {"connection": n, "tls": bool, "tlsError": str, "loginPacket": bool, "user": str,
   "plugin": str, "auth": hex, "switchReply": hex}
The port is printed on the first line of standard output.
"""
import json
import os
import socket
import ssl
import struct
import subprocess
import sys
import threading

CLIENT_LONG_PASSWORD = 0x1
CLIENT_CONNECT_WITH_DB = 0x8
CLIENT_PROTOCOL_41 = 0x200
CLIENT_SSL = 0x800
CLIENT_TRANSACTIONS = 0x2000
CLIENT_SECURE_CONNECTION = 0x8000
CLIENT_MULTI_RESULTS = 0x20000
CLIENT_PLUGIN_AUTH = 0x80000
CLIENT_CONNECT_ATTRS = 0x100000
CLIENT_PLUGIN_AUTH_LENENC = 0x200000


def openssl(*args, cwd):
    subprocess.run(["openssl", *args], cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def server_cert(cwd, ca, name, cn, san):
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + cn, "-keyout", name + "-key.pem",
            "-out", name + ".csr", cwd=cwd)
    with open(os.path.join(cwd, name + ".ext"), "w") as f:
        f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % san)
    openssl("x509", "-req", "-in", name + ".csr", "-CA", ca + ".pem", "-CAkey", ca + "-key.pem", "-CAcreateserial",
            "-days", "3650", "-extfile", name + ".ext", "-out", name + "-cert.pem", cwd=cwd)


def make_certificates(cwd):
    if os.path.exists(os.path.join(cwd, "done")):
        return
    os.makedirs(cwd, exist_ok=True)
    for ca in ("ca", "foreign-ca"):
        openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650", "-subj", "/CN=Kevran database CA",
                "-keyout", ca + "-key.pem", "-out", ca + ".pem", cwd=cwd)
    server_cert(cwd, "ca", "good", "127.0.0.1", "IP:127.0.0.1,DNS:localhost")
    server_cert(cwd, "ca", "wronghost", "db.kevran.example", "DNS:db.kevran.example")
    server_cert(cwd, "foreign-ca", "foreignca", "127.0.0.1", "IP:127.0.0.1,DNS:localhost")
    open(os.path.join(cwd, "done"), "w").close()


def packet(seq, payload):
    return struct.pack("<I", len(payload))[:3] + bytes([seq & 0xFF]) + payload


def read_packet(sock):
    header = read_exactly(sock, 4)
    if header is None:
        return None, None
    length = header[0] | header[1] << 8 | header[2] << 16
    payload = read_exactly(sock, length)
    return header[3], payload


def read_exactly(sock, n):
    data = b""
    while len(data) < n:
        try:
            chunk = sock.recv(n - len(data))
        except (OSError, ssl.SSLError):
            return None
        if not chunk:
            return None
        data += chunk
    return data


def greeting(offer_tls, plugin):
    scramble = os.urandom(20).replace(b"\0", b"\1")
    caps = (CLIENT_LONG_PASSWORD | CLIENT_CONNECT_WITH_DB | CLIENT_PROTOCOL_41 | CLIENT_TRANSACTIONS
            | CLIENT_SECURE_CONNECTION | CLIENT_MULTI_RESULTS | CLIENT_PLUGIN_AUTH | CLIENT_CONNECT_ATTRS
            | CLIENT_PLUGIN_AUTH_LENENC)
    if offer_tls:
        caps |= CLIENT_SSL
    return (b"\x0a" + b"10.11.99-rogue\0" + struct.pack("<I", 7) + scramble[:8] + b"\0"
            + struct.pack("<H", caps & 0xFFFF) + bytes([45]) + struct.pack("<H", 2)
            + struct.pack("<H", caps >> 16) + bytes([21]) + b"\0" * 10 + scramble[8:] + b"\0"
            + plugin.encode() + b"\0")


def lenenc(data, pos):
    first = data[pos]
    if first < 0xFB:
        return first, pos + 1
    if first == 0xFC:
        return struct.unpack_from("<H", data, pos + 1)[0], pos + 3
    if first == 0xFD:
        return int.from_bytes(data[pos + 1:pos + 4], "little"), pos + 4
    return struct.unpack_from("<Q", data, pos + 1)[0], pos + 9


def parse_login(payload, record):
    caps = struct.unpack_from("<I", payload, 0)[0]
    pos = 32
    end = payload.index(b"\0", pos)
    record["user"] = payload[pos:end].decode("utf-8", "replace")
    pos = end + 1
    if caps & CLIENT_PLUGIN_AUTH_LENENC:
        n, pos = lenenc(payload, pos)
    elif caps & CLIENT_SECURE_CONNECTION:
        n, pos = payload[pos], pos + 1
    else:
        n = payload.index(b"\0", pos) - pos
    record["auth"] = payload[pos:pos + n].hex()
    pos += n
    if caps & CLIENT_CONNECT_WITH_DB and pos < len(payload):
        pos = payload.index(b"\0", pos) + 1
    if caps & CLIENT_PLUGIN_AUTH and pos < len(payload):
        end = payload.index(b"\0", pos)
        record["plugin"] = payload[pos:end].decode("ascii", "replace")


class Rogue:
    def __init__(self, behaviour, cert_dir, log_file):
        self.behaviour = behaviour
        self.cert_dir = cert_dir
        self.log_file = log_file
        self.count = 0
        self.lock = threading.Lock()

    def certificate(self):
        name = {"wronghost": "wronghost", "foreignca": "foreignca"}.get(self.behaviour, "good")
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(self.cert_dir, name + "-cert.pem"),
                                os.path.join(self.cert_dir, name + "-key.pem"))
        return context

    def log(self, record):
        with self.lock:
            with open(self.log_file, "a", encoding="utf-8") as f:
                f.write(json.dumps(record) + "\n")

    def serve(self, conn, number):
        record = {"connection": number, "tls": False, "tlsError": "", "loginPacket": False, "user": "",
                  "plugin": "", "auth": "", "switchReply": ""}
        offer_tls = self.behaviour in ("good", "wronghost", "foreignca") or (self.behaviour == "tlsfirst" and number == 1)
        plugin = "mysql_clear_password" if self.behaviour == "cleargreeting" else "mysql_native_password"
        sock = conn
        try:
            conn.sendall(packet(0, greeting(offer_tls, plugin)))
            seq, payload = read_packet(sock)
            if payload is None:
                return
            caps = struct.unpack_from("<I", payload, 0)[0] if len(payload) >= 4 else 0
            if len(payload) == 32 and caps & CLIENT_SSL:
                try:
                    sock = self.certificate().wrap_socket(conn, server_side=True)
                    record["tls"] = True
                except (ssl.SSLError, OSError) as e:
                    record["tlsError"] = str(e)
                    return
                seq, payload = read_packet(sock)
                if payload is None:
                    return
            record["loginPacket"] = True
            parse_login(payload, record)
            seq += 1
            if self.behaviour == "clearswitch":
                sock.sendall(packet(seq, b"\xfemysql_clear_password\0"))
                reply_seq, reply = read_packet(sock)
                if reply is None:
                    return
                record["switchReply"] = reply.hex()
                seq = reply_seq + 1
            sock.sendall(packet(seq, b"\xff" + struct.pack("<H", 1045) + b"#28000"
                                + b"Access denied for user (rogue server)"))
        except (OSError, ssl.SSLError, ValueError, struct.error) as e:
            record["tlsError"] = record["tlsError"] or str(e)
        finally:
            self.log(record)
            try:
                sock.close()
            except OSError:
                pass

    def run(self):
        listener = socket.socket()
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", 0))
        listener.listen(16)
        print(listener.getsockname()[1], flush=True)
        while True:
            conn, _ = listener.accept()
            conn.settimeout(10)
            self.count += 1
            threading.Thread(target=self.serve, args=(conn, self.count), daemon=True).start()


def main():
    behaviour, cert_dir, log_file = sys.argv[1:4]
    make_certificates(cert_dir)
    if behaviour == "certs":
        return
    Rogue(behaviour, cert_dir, log_file).run()


if __name__ == "__main__":
    main()
