#!/usr/bin/python3
"""A slow link on loopback: a TCP relay between the program and its database server that delays
every burst the client sends by the given milliseconds (the round trip of a school's link) and
counts the round trips: every answer of the server to what the client sent (the server's
greeting answers the connection itself). What the client sends that the server does not answer
(closing a statement, quitting) costs no round trip. What the server sends goes back at once, so
a round trip costs the delay once, as on a real link.

    link-proxy.py <server port> [delay ms]

Prints "ports <relay port> <control port>" when it listens. The control port takes one line
per connection and answers one line:
    stats             -> "<round trips> <connections> <bytes up> <bytes down>"
    reset             -> "ok" (counters to zero)
    delay <ms>        -> "ok"
    stall / resume    -> "ok" (a stalled link passes nothing in either direction: a server that
                         stopped answering, as a dead link looks to the client)
    drop              -> "ok" (every relayed connection is cut, as a lost link)
"""
import asyncio
import os
import sys

# LINK_PROXY_LOG=1: every round trip on standard error (which connection, what the client sent).
LOG = bool(os.environ.get('LINK_PROXY_LOG'))


class Link:
    def __init__(self, server_port, delay_ms):
        self.server_port = server_port
        self.delay = delay_ms / 1000.0
        self.turns = 0
        self.connections = 0
        self.up = 0
        self.down = 0
        self.flowing = asyncio.Event()
        self.flowing.set()
        self.writers = set()

    async def relay(self, client_reader, client_writer):
        loop = asyncio.get_running_loop()
        self.connections += 1
        number = self.connections
        # The connection's own round trip (SYN, SYN-ACK).
        await asyncio.sleep(self.delay)
        try:
            server_reader, server_writer = await asyncio.open_connection('127.0.0.1', self.server_port)
        except OSError:
            client_writer.close()
            return
        self.writers.update((client_writer, server_writer))
        state = {'client_last': True}  # the greeting answers the connection itself
        queue = asyncio.Queue()

        async def from_client():
            try:
                while True:
                    data = await client_reader.read(65536)
                    if not data:
                        break
                    if LOG and not state['client_last']:
                        print(f'  connection {number} sends {len(data)} bytes {data[:24]!r}', file=sys.stderr, flush=True)
                    state['client_last'] = True
                    self.up += len(data)
                    queue.put_nowait((loop.time() + self.delay, data))
            except (OSError, asyncio.CancelledError):
                pass
            queue.put_nowait((loop.time() + self.delay, None))

        async def to_server():
            try:
                while True:
                    due, data = await queue.get()
                    wait = due - loop.time()
                    if wait > 0:
                        await asyncio.sleep(wait)
                    await self.flowing.wait()
                    if data is None:
                        break
                    server_writer.write(data)
                    await server_writer.drain()
            except (OSError, asyncio.CancelledError):
                pass
            server_writer.close()

        async def from_server():
            try:
                while True:
                    data = await server_reader.read(65536)
                    if not data:
                        break
                    await self.flowing.wait()
                    if state['client_last']:
                        self.turns += 1
                        state['client_last'] = False
                        if LOG:
                            print(f'round trip {self.turns}: connection {number} answers', file=sys.stderr, flush=True)
                    self.down += len(data)
                    client_writer.write(data)
                    await client_writer.drain()
            except (OSError, asyncio.CancelledError):
                pass
            client_writer.close()

        await asyncio.gather(from_client(), to_server(), from_server())
        self.writers.discard(client_writer)
        self.writers.discard(server_writer)

    async def control(self, reader, writer):
        line = (await reader.readline()).decode().split()
        answer = 'ok'
        if not line:
            answer = 'error'
        elif line[0] == 'stats':
            answer = f'{self.turns} {self.connections} {self.up} {self.down}'
        elif line[0] == 'reset':
            self.turns = self.connections = self.up = self.down = 0
        elif line[0] == 'delay' and len(line) == 2:
            self.delay = float(line[1]) / 1000.0
        elif line[0] == 'stall':
            self.flowing.clear()
        elif line[0] == 'resume':
            self.flowing.set()
        elif line[0] == 'drop':
            for w in list(self.writers):
                transport = w.transport
                if transport is not None:
                    transport.abort()
            self.writers.clear()
        else:
            answer = 'error'
        writer.write((answer + '\n').encode())
        await writer.drain()
        writer.close()


async def main():
    server_port = int(sys.argv[1])
    link = Link(server_port, float(sys.argv[2]) if len(sys.argv) > 2 else 0.0)
    relay = await asyncio.start_server(link.relay, '127.0.0.1', 0)
    control = await asyncio.start_server(link.control, '127.0.0.1', 0)
    print(f'ports {relay.sockets[0].getsockname()[1]} {control.sockets[0].getsockname()[1]}', flush=True)
    # Ends with its parent: standard input closes when the parent goes.
    loop = asyncio.get_running_loop()
    reader = asyncio.StreamReader()
    await loop.connect_read_pipe(lambda: asyncio.StreamReaderProtocol(reader), sys.stdin)
    await reader.read()


if __name__ == '__main__':
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
