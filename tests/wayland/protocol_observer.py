"""A Wayland proxy between a client and the compositor that passes every byte and file descriptor
on unchanged and reads the client's requests as the compositor gets them, to see what only the
compositor sees: the pixels of the icon buffers a client hands over with xdg-toplevel-icon, read
from the very shared memory the compositor reads them from.

Requests are decoded with the protocols' own XML (libwayland's wayland.xml, wayland-protocols and
this tree's copies); an object is known by the request that created it, and a request to an
object not known (one the compositor created) is passed on unread."""

import array
import glob
import os
import socket
import struct
import threading
import xml.etree.ElementTree as ElementTree

# The first file that defines an interface name gives it: the stable protocols before the others,
# since unstable xdg-shell v5 reuses xdg-shell's names for interfaces of its own.
PROTOCOL_FILES = ["/usr/share/wayland/wayland.xml",
                  *(path for stage in ("stable", "staging", "unstable")
                    for path in sorted(glob.glob(f"/usr/share/wayland-protocols/{stage}/**/*.xml", recursive=True)))]
MAX_FDS = 28  # libwayland sends at most this many descriptors with one message


def request_signatures(files):
    """interface name -> its requests by opcode, each as (name, [(argument type, interface)])."""
    signatures = {}
    for path in files:
        for interface in ElementTree.parse(path).getroot().iter("interface"):
            signatures.setdefault(interface.get("name"), [
                (request.get("name"), [(arg.get("type"), arg.get("interface")) for arg in request.iter("arg")])
                for request in interface.iter("request")])
    return signatures


class IconBuffer:
    """One image of an icon: its size, row stride, wl_shm format and bytes as the client left them."""

    def __init__(self, width, height, stride, shm_format, data):
        self.width, self.height, self.stride, self.format, self.data = width, height, stride, shm_format, data

    def argb(self, x, y):
        """The pixel as a 32-bit value (wl_shm's formats are little-endian words)."""
        return struct.unpack_from("<I", self.data, y * self.stride + x * 4)[0]


class Connection:
    """One client's connection: its requests decoded, the compositor's answers passed back."""

    def __init__(self, observer, client, server):
        self.observer, self.client, self.server = observer, client, server
        self.objects = {1: "wl_display"}
        self.pools, self.buffers, self.icons = {}, {}, {}
        self.fds, self.pending = [], b""

    def run(self):
        threading.Thread(target=self._pass, args=(self.server, self.client, False), daemon=True).start()
        self._pass(self.client, self.server, True)

    def _pass(self, source, target, requests):
        try:
            while True:
                data, ancillary, _, _ = source.recvmsg(65536, socket.CMSG_SPACE(MAX_FDS * 4))
                fds = array.array("i")
                for level, kind, payload in ancillary:
                    if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                        fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
                if not data:
                    break
                if requests and self.observer.failure is None:
                    self.fds += [os.dup(fd) for fd in fds]
                    try:
                        self._read(data)
                    except Exception as failure:  # the bytes still go on; the test hears of it
                        self.observer.failure = f"{type(failure).__name__}: {failure}"
                target.sendmsg([data], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, fds)] if fds else [])
                for fd in fds:
                    os.close(fd)
        except OSError:
            pass
        finally:
            for end in (source, target):
                try:
                    end.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def _read(self, data):
        self.pending += data
        while len(self.pending) >= 8:
            sender, word = struct.unpack_from("<II", self.pending)
            size, opcode = word >> 16, word & 0xFFFF
            if len(self.pending) < size:
                return
            body, self.pending = self.pending[8:size], self.pending[size:]
            interface = self.objects.get(sender)
            requests = self.observer.signatures.get(interface, [])
            if opcode < len(requests):
                name, signature = requests[opcode]
                try:
                    values = self._arguments(signature, body)
                except struct.error as failure:
                    raise ValueError(f"{interface}.{name} of {len(body)} bytes: {failure}") from None
                self._request(sender, interface, name, signature, values)

    def _arguments(self, signature, body):
        values, at = [], 0
        for kind, interface in signature:
            if kind == "fd":
                values.append(self.fds.pop(0))
                continue
            if kind in ("string", "array"):
                length = struct.unpack_from("<I", body, at)[0]
                values.append(body[at + 4:at + 4 + length])
                at += 4 + (length + 3) // 4 * 4
                continue
            if kind == "new_id" and interface is None:  # wl_registry.bind: interface, version, id
                length = struct.unpack_from("<I", body, at)[0]
                interface = body[at + 4:at + 3 + length].decode()
                at += 4 + (length + 3) // 4 * 4 + 4
            value = struct.unpack_from("<i" if kind in ("int", "fixed") else "<I", body, at)[0]
            at += 4
            if kind == "new_id":
                self.objects[value] = interface
            values.append(value)
        return values

    def _request(self, sender, interface, name, signature, values):
        if (interface, name) == ("wl_shm", "create_pool"):
            self.pools[values[0]] = values[1]  # the descriptor's copy stays open: the pool's memory
            return
        if (interface, name) == ("wl_shm_pool", "create_buffer"):
            self.buffers[values[0]] = (self.pools[sender], *values[1:])
        elif (interface, name) == ("xdg_toplevel_icon_manager_v1", "create_icon"):
            self.icons[values[0]] = []
        elif (interface, name) == ("xdg_toplevel_icon_v1", "add_buffer"):
            fd, offset, width, height, stride, shm_format = self.buffers[values[0]]
            data = os.pread(fd, stride * height, offset)
            self.icons[sender].append((values[1], IconBuffer(width, height, stride, shm_format, data)))
        elif (interface, name) == ("xdg_toplevel_icon_manager_v1", "set_icon"):
            self.observer.icons_set.append(self.icons.get(values[1], []))
        for value, (kind, _) in zip(values, signature):
            if kind == "fd":
                os.close(value)


class Observer:
    """Listens on socket_path for clients and connects each to the compositor at server_path.
    icons_set: every icon set on a toplevel, in order, as a list of (scale, IconBuffer);
    failure: what went wrong reading the requests, if anything (they are passed on all the same)."""

    def __init__(self, socket_path, server_path, more_protocol_files=()):
        self.signatures = request_signatures([*PROTOCOL_FILES, *more_protocol_files])
        self.icons_set, self.failure, self.connections = [], None, []
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(socket_path)
        self.listener.listen()
        self.server_path = server_path
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.server_path)
            self.connections.append(Connection(self, client, server))
            threading.Thread(target=self.connections[-1].run, daemon=True).start()

    def close(self):
        self.listener.close()
        for connection in self.connections:
            for fd in connection.pools.values():
                os.close(fd)
            connection.pools.clear()
