#!/usr/bin/env python3
"""Prints a free loopback port for a server of ours to listen on (the test fixtures' servers).

The port is picked at random below the range the system hands out for outgoing connections
(ip_local_port_range), so no client's connection can take it between this check and the
server's start, and it is checked free by binding it."""
import random
import socket


def free_port():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as f:
            low = int(f.read().split()[0])
    except (OSError, ValueError, IndexError):
        low = 32768
    for _ in range(500):
        port = random.randint(max(1024, low - 12000), low - 1)
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise RuntimeError("no free port for a server")


if __name__ == "__main__":
    print(free_port())
