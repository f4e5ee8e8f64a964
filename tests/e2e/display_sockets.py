"""Display numbers held by the test itself, in every place a client looks for one (the abstract
and the file socket, and TCP on the loopback): either no server answers there, or a relay to a
real Xvfb that can cut a request in the middle or hide an extension. A fixed number could be
anybody's."""

import os
import select
import socket
import struct
import threading

import xharness as xh

SOCKET_FOLDER = "/tmp/.X11-unix"
FIRST_NUMBER = 200  # above the numbers people and other tests pick by hand
# The core protocol's opcodes and event codes.
CONFIGURE_WINDOW, QUERY_EXTENSION = 12, 98
CONFIGURE_NOTIFY, GENERIC_EVENT = 22, 35


class HeldDisplay:
    """A display number whose sockets are bound by this process. listening=False leaves them
    bound but refusing, so that a client gets "connection refused" from each; the number is
    free again at close()."""

    def __init__(self, listening):
        os.makedirs(SOCKET_FOLDER, mode=0o1777, exist_ok=True)
        for number in range(FIRST_NUMBER, FIRST_NUMBER + 1000):
            sockets = self._bind(number)
            if sockets is not None:
                break
        else:
            raise RuntimeError("no display number free to hold")
        self.number, self.name = number, f":{number}"
        self.path = os.path.join(SOCKET_FOLDER, f"X{number}")
        self._sockets = sockets
        if listening:
            for held in sockets[:2]:
                held.listen(4)

    def _bind(self, number):
        places = [(socket.AF_UNIX, f"\0{SOCKET_FOLDER}/X{number}"), (socket.AF_UNIX, f"{SOCKET_FOLDER}/X{number}"),
                  (socket.AF_INET, ("127.0.0.1", 6000 + number))]
        bound = []
        for family, address in places:
            held = socket.socket(family, socket.SOCK_STREAM)
            try:
                held.bind(address)
            except OSError:
                held.close()
                for other in bound:
                    other.close()
                if len(bound) == 2:  # the file socket was made: take it away again
                    os.unlink(places[1][1])
                return None
            bound.append(held)
        return bound

    def accept(self):
        """The next client's connection, on whichever unix socket it came (the abstract one first)."""
        ready, _, _ = select.select(self._sockets[:2], [], [], xh.DEADLINE)
        if not ready:
            raise AssertionError(f"no client connected to {self.name}")
        return ready[0].accept()[0]

    def close(self):
        for held in self._sockets:
            held.close()
        if os.path.exists(self.path):
            os.unlink(self.path)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _exactly(connection, count):
    data = b""
    while len(data) < count:
        chunk = connection.recv(count - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


class Relay:
    """One client's connection relayed to a real server, request by request and reply by reply,
    with two faults a test may ask for:
    - cut_at: of the first request of at least that many bytes only the first `sent` are
      forwarded; the relay then stops reading the client and sets `cut`, so that the test can end
      the server while the rest of that request is still to come;
    - hidden_extensions: the server's answer to QueryExtension for these names says "absent",
      as a server without them answers (Xvfb cannot turn BIG-REQUESTS off);
    - hold(starts, ends): from the server's first packet for which starts(packet) is true, the
      packets are kept back until one for which ends(packet) is true, and then passed on
      together, so that the client finds them all queued at once; `holding` is set meanwhile.
    Every request and every packet from the server is logged, its first 64 bytes, in `requests`
    and `packets`, for a test to wait on what the client asked for and what it was told; each
    request with the number of packets logged before it.
    The server's end is passed on to the client as the loss of its connection."""

    def __init__(self, server_display, cut_at=None, sent=4096, hidden_extensions=()):
        self.display = HeldDisplay(listening=True)
        self.server_address = f"\0{SOCKET_FOLDER}/X{server_display.lstrip(':')}"
        self.cut_at, self.sent = cut_at, sent
        self.hidden_extensions = {name.encode() for name in hidden_extensions}
        self.cut = threading.Event()
        self.cut_request = None  # (opcode, bytes) of the request cut in two
        self.hidden_answers = 0  # QueryExtension replies changed to "absent"
        self._hidden_sequences = set()
        self._queried = {}  # QueryExtension's sequence number: the name asked for
        self.extensions = {}  # name: (major opcode, first event) of the extensions the server has
        self._hold = None
        self.holding = threading.Event()
        self.requests, self.packets = [], []
        self._order = "<"
        self._connections = []
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        try:
            client = self.display.accept()
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.server_address)
            self._connections = [client, server]
            self._requests(client, server)
        except (EOFError, OSError):
            pass

    def _replies(self, server, client):
        """The server's bytes to the client; the server gone, the client loses its connection."""
        try:
            # The set-up's answer: 8 bytes, the last two of its length giving the rest in 4-byte units.
            head = _exactly(server, 8)
            client.sendall(head + _exactly(server, struct.unpack(self._order + "H", head[6:8])[0] * 4))
            while True:
                packet = bytearray(_exactly(server, 32))
                if packet[0] == 1 or packet[0] & 0x7F == GENERIC_EVENT:  # a reply or a generic event is longer
                    packet += _exactly(server, struct.unpack(self._order + "I", packet[4:8])[0] * 4)
                sequence = struct.unpack(self._order + "H", packet[2:4])[0]
                if packet[0] == 1 and sequence in self._queried and packet[8]:  # present
                    self.extensions[self._queried[sequence]] = (packet[9], packet[10])
                if packet[0] == 1 and sequence in self._hidden_sequences:
                    packet[8:12] = bytes(4)  # present, major opcode, first event, first error
                    self.hidden_answers += 1
                self.packets.append(bytes(packet[:64]))
                if self._hold is not None and not self.holding.is_set() and self._hold[0](packet):
                    held = []
                    self.holding.set()
                if self.holding.is_set():
                    held.append(packet)
                    if self._hold[1](packet):
                        client.sendall(b"".join(held))
                        self._hold = None
                        self.holding.clear()
                    continue
                client.sendall(packet)
        except (EOFError, OSError):  # a server killed with bytes unread resets the connection
            pass
        try:
            client.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def _requests(self, client, server):
        # The set-up: byte order, version, then the authorisation's name and data, each padded to 4.
        head = _exactly(client, 12)
        self._order = order = "<" if head[:1] == b"l" else ">"
        name_length, data_length = struct.unpack(order + "HH", head[6:10])
        pad = lambda n: (n + 3) & ~3  # noqa: E731
        server.sendall(head + _exactly(client, pad(name_length) + pad(data_length)))
        threading.Thread(target=self._replies, args=(server, client), daemon=True).start()
        sequence = 0
        while True:
            head = _exactly(client, 4)
            sequence = (sequence + 1) & 0xFFFF
            units = struct.unpack(order + "H", head[2:4])[0]
            if units == 0:  # BIG-REQUESTS: the length follows, in a 32-bit field
                head += _exactly(client, 4)
                units = struct.unpack(order + "I", head[4:8])[0]
            length = units * 4
            if self.cut_at is not None and length >= self.cut_at:
                server.sendall(head + _exactly(client, self.sent - len(head)))
                self.cut_request = (head[0], length)
                self.cut.set()
                return
            request = head + _exactly(client, length - len(head))
            if request[0] == QUERY_EXTENSION:
                name = request[8:8 + struct.unpack(order + "H", request[4:6])[0]]
                self._queried[sequence] = name.decode()
                if name in self.hidden_extensions:
                    self._hidden_sequences.add(sequence)
            self.requests.append((len(self.packets), request[:64]))
            server.sendall(request)

    def hold(self, starts, ends):
        self._hold = (starts, ends)

    def resizes(self, window, since=0):
        """The client sizes the client asked for window (ConfigureWindow) in requests[since:], each
        as (width, height, the number of packets logged before it)."""
        sizes = []
        for packets, request in self.requests[since:]:
            if request[0] != CONFIGURE_WINDOW or struct.unpack(self._order + "I", request[4:8])[0] != window:
                continue
            mask = struct.unpack(self._order + "H", request[8:10])[0]
            fields = [bit for bit in range(7) if mask & (1 << bit)]  # x, y, width, height, border, ...
            values = dict(zip(fields, struct.unpack(self._order + f"{len(fields)}I", request[12:12 + 4 * len(fields)])))
            if 2 in values and 3 in values:  # width and height
                sizes.append((values[2], values[3], packets))
        return sizes

    def configure_notifies(self, window, since=0):
        """The sizes the server (or, synthetic, the window manager) told the client window has, in
        packets[since:]."""
        return [struct.unpack(self._order + "HH", packet[20:24]) for packet in self.packets[since:]
                if packet[0] & 0x7F == CONFIGURE_NOTIFY and struct.unpack(self._order + "I", packet[8:12])[0] == window]

    def close(self):
        for connection in self._connections:
            try:
                connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            connection.close()
        self.display.close()
