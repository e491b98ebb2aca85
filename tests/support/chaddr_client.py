#!/usr/bin/env python3
# A DHCP client whose request names another hardware address than its own:
# it sends DISCOVER and REQUEST from INTERFACE (its own link address in the
# frames) with CHADDR in the request's chaddr field, asks for broadcast
# replies and prints the address the server acknowledged. No client
# identifier is sent, so the server knows the lease by CHADDR alone. Used
# inside the test sandbox only (run in the client namespace, as root).
#
#   chaddr_client.py INTERFACE CHADDR [SECONDS]

import os
import random
import select
import socket
import struct
import sys
import time

ETH_P_IP = 0x0800


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def frame(own, chaddr, xid, options):
    bootp = struct.pack("!BBBBIHH4s4s4s4s16s64s128s", 1, 1, 6, 0, xid, 0, 0x8000, b"\0" * 4, b"\0" * 4,
                        b"\0" * 4, b"\0" * 4, chaddr + b"\0" * 10, b"\0" * 64, b"\0" * 128)
    payload = bootp + b"\x63\x82\x53\x63" + options + b"\xff"
    udp = struct.pack("!HHHH", 68, 67, 8 + len(payload), 0) + payload
    ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(udp), 0, 0, 64, 17, 0, b"\0" * 4, b"\xff" * 4)
    ip = ip[:10] + struct.pack("!H", checksum(ip)) + ip[12:]
    return b"\xff" * 6 + own + struct.pack("!H", ETH_P_IP) + ip + udp


def options_of(data):
    found = {}
    i = 0
    while i < len(data) and data[i] != 255:
        if data[i] == 0:
            i += 1
            continue
        if i + 1 >= len(data):
            break
        length = data[i + 1]
        found[data[i]] = data[i + 2:i + 2 + length]
        i += 2 + length
    return found


def answer(sock, xid, wanted, deadline):
    while time.time() < deadline:
        ready, _, _ = select.select([sock], [], [], max(0.0, deadline - time.time()))
        if not ready:
            break
        data = sock.recv(2048)
        if len(data) < 14 + 20 + 8 + 240 or struct.unpack("!H", data[12:14])[0] != ETH_P_IP:
            continue
        ihl = (data[14] & 0x0F) * 4
        if data[14 + 9] != 17:
            continue
        udp = 14 + ihl
        if struct.unpack("!H", data[udp + 2:udp + 4])[0] != 68:
            continue
        bootp = data[udp + 8:]
        if bootp[0] != 2 or struct.unpack("!I", bootp[4:8])[0] != xid or bootp[236:240] != b"\x63\x82\x53\x63":
            continue
        options = options_of(bootp[240:])
        if options.get(53) == bytes([wanted]):
            return bootp[16:20], options.get(54, b"")
    return None, None


def main():
    interface, chaddr_text = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    chaddr = bytes.fromhex(chaddr_text.replace(":", ""))
    own = bytes.fromhex(open("/sys/class/net/%s/address" % interface).read().strip().replace(":", ""))
    sock = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_IP))
    sock.bind((interface, 0))
    xid = random.getrandbits(32)
    deadline = time.time() + seconds
    offered = server = None
    while offered is None and time.time() < deadline:
        sock.send(frame(own, chaddr, xid, b"\x35\x01\x01"))
        offered, server = answer(sock, xid, 2, min(deadline, time.time() + 1))
    if offered is None:
        sys.exit("no offer")
    acked = None
    while acked is None and time.time() < deadline:
        request = b"\x35\x01\x03" + b"\x32\x04" + offered + (b"\x36\x04" + server if server else b"")
        sock.send(frame(own, chaddr, xid, request))
        acked, _ = answer(sock, xid, 5, min(deadline, time.time() + 1))
    if acked is None:
        sys.exit("no acknowledgement")
    print(socket.inet_ntoa(acked))


if __name__ == "__main__":
    os.umask(0o077)
    main()
