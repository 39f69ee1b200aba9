#!/usr/bin/env python3
"""While slow clients trickle their requests, how fast are a normal client and a host command?

120 clients (each from its own loopback address, 127.0.0.2 and up, so the per-peer cap does not
stop them) send their request head one byte every TRICKLE seconds and reconnect when dropped.
Meanwhile a normal client asks for the start page from 127.0.0.1 and the main device runs
`etat_serveur_wifi` through quorix-lan-dev's standard input. Loopback only, bounded in time.
Usage: python3 bench/lan/clients_lents.py [path/to/quorix-lan-dev]   (default build/quorix-lan-dev)
Environment: SLOW (default 120), DURATION (s, default 20), TRICKLE (s, default 1.0).
Prints figures; never fails.
"""
import json
import os
import selectors
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from processus import free_port

SLOW = int(os.environ.get("SLOW", "120"))
DURATION = float(os.environ.get("DURATION", "20"))
TRICKLE = float(os.environ.get("TRICKLE", "1.0"))
HEAD = b"GET /api/wifi/info HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Lent: " + b"x" * 200 + b"\r\n\r\n"



def tricklers(port, stop, counts):
    sel = selectors.DefaultSelector()
    conns = {}

    def open_one(i):
        s = socket.socket()
        s.bind((f"127.0.0.{2 + i}", 0))
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        conns[i] = [s, 0]
        sel.register(s, selectors.EVENT_READ, i)
        counts["opened"] += 1

    for i in range(SLOW):
        open_one(i)
    next_tick = time.monotonic()
    while not stop.is_set():
        timeout = max(0.0, next_tick - time.monotonic())
        for key, _ in sel.select(timeout):
            i = key.data
            s = conns[i][0]
            try:
                data = s.recv(4096)
            except OSError:
                data = b""
            if not data:  # dropped by the server: come back
                sel.unregister(s)
                s.close()
                counts["dropped"] += 1
                open_one(i)
        if time.monotonic() >= next_tick:
            next_tick += TRICKLE
            for i, (s, sent) in list(conns.items()):
                try:
                    s.send(HEAD[sent % len(HEAD): sent % len(HEAD) + 1])
                    conns[i][1] = sent + 1
                except OSError:
                    pass
    for s, _ in conns.values():
        s.close()


def timed_get(port):
    start = time.perf_counter()
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
    ok = data.startswith(b"HTTP/1.1 200")
    return (time.perf_counter() - start) * 1000, ok


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "quorix-lan-dev")
    if not os.access(program, os.X_OK):
        print(f"{program} introuvable : construisez d'abord le projet.")
        return
    with tempfile.TemporaryDirectory() as data:
        env = dict(os.environ, LOCALAPPDATA=data)
        tool = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)

        def command(line):
            start = time.perf_counter()
            tool.stdin.write(json.dumps(line) + "\n")
            tool.stdin.flush()
            reply = json.loads(tool.stdout.readline())
            return (time.perf_counter() - start) * 1000, reply

        _, started = command({"commande": "demarrer_serveur_wifi", "args": {"port": free_port(), "snapshotJson": "{}"}})
        port = json.loads(started["resultat"])["port"]
        stop = threading.Event()
        counts = {"opened": 0, "dropped": 0}
        t = threading.Thread(target=tricklers, args=(port, stop, counts))
        t.start()
        time.sleep(2)  # every trickler holds its slot
        pages, commands, failures = [], [], 0
        end = time.monotonic() + DURATION
        while time.monotonic() < end:
            ms, ok = timed_get(port)
            pages.append(ms)
            failures += 0 if ok else 1
            ms, reply = command({"commande": "etat_serveur_wifi"})
            commands.append(ms)
            time.sleep(0.05)
        stop.set()
        t.join()
        tool.stdin.close()
        tool.wait(timeout=30)

    def summary(values):
        values = sorted(values)
        p95 = values[int(0.95 * (len(values) - 1))]
        return f"médiane {statistics.median(values):.2f} ms, p95 {p95:.2f} ms, max {values[-1]:.2f} ms"

    print(f"{SLOW} clients lents (un octet toutes les {TRICKLE} s), {DURATION:.0f} s de mesure ; "
          f"connexions lentes ouvertes {counts['opened']}, coupées par le serveur {counts['dropped']}")
    print(f"  page d'accueil ({len(pages)} requêtes, {failures} échecs) : {summary(pages)}  (objectif < 50 ms)")
    print(f"  etat_serveur_wifi ({len(commands)} appels) : {summary(commands)}  (objectif < 5 ms)")
    print(f"  charge de la machine : {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
