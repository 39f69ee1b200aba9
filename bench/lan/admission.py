#!/usr/bin/env python3
"""Fair admission of the LAN server, measured on quorix-lan-dev (the program's LAN code, its
default limits). Prints figures; never fails a build.

1. Trickled sign-ins: 8 peer addresses without an account, 16 connections each (128, every
   connection thread the server has), each sending a sign-in head then its body one byte a
   second. Meanwhile a signed-in phone asks for the data every 4 s (10 s time-out) and the start
   page is loaded every 5 s: the phone's answered share and the start page's times.
2. One session's held bodies: one operator session sends four change heads and trickles their
   bodies. Meanwhile another session sends a change every second and a phone signs in every
   two seconds: their times and statuses.
Each scenario first runs its measuring clients alone for a few seconds: the baseline.

Addresses 127.0.0.2 to 127.0.0.13 all reach loopback on Linux: each connection binds its source.
Usage: python3 bench/lan/admission.py [path/to/quorix-lan-dev]   (default build/quorix-lan-dev)
Environment: DUREE (seconds of each attack, default 40).
"""
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from processus import free_port, memory_kb

ATTACKERS = [f"127.0.0.{i}" for i in range(2, 10)]
PHONE, PAGE_READER, OTHER_SESSION, NEW_PHONE = "127.0.0.10", "127.0.0.11", "127.0.0.12", "127.0.0.13"
DURATION = float(os.environ.get("DUREE", "40"))
PIN = "a1" * 32


def snapshot():
    def account(ident):
        return {"id": "c-" + ident, "identifiant": ident, "nom_complet": ident, "role": "operateur", "actif": True,
                "sel_hex": "00" * 16, "pin_hash_hex": PIN, "mot_de_passe_hash_hex": "", "premier_acces": False}
    return {"app_nom": "QUORIX Réclamia Pro", "app_version": "1.0.1", "identifiant_paquet": "com.quorix.reclamia",
            "structure": {"nomOrganisme": "Agence Bantu"}, "comptes": [account("awa"), account("binta"), account("chloe")],
            "invitations": [], "tables": {"module1": [{"id": f"r{i}", "nom": "x" * 200} for i in range(200)]},
            "tombstones": []}


def head(method, path, length=0, bearer=None):
    h = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {length}\r\n"
    if bearer:
        h += f"Authorization: Bearer {bearer}\r\n"
    return (h + "\r\n").encode()


class Server:
    def __init__(self, program, folder):
        self.tool = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     env=dict(os.environ, LOCALAPPDATA=folder), text=True)
        started = self.command("demarrer_serveur_wifi", {"port": free_port(), "snapshotJson": json.dumps(snapshot())})
        self.port = json.loads(started["resultat"])["port"]

    def command(self, name, args=None):
        self.tool.stdin.write(json.dumps({"commande": name, "args": args or {}}, ensure_ascii=False) + "\n")
        self.tool.stdin.flush()
        return json.loads(self.tool.stdout.readline())

    def close(self):
        self.tool.stdin.close()
        self.tool.wait(timeout=30)

    def call(self, source, raw, timeout=10.0):
        """One request; (status, body, seconds). Status 0: no answer within the time-out."""
        start = time.monotonic()
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=timeout, source_address=(source, 0)) as s:
                s.settimeout(timeout)
                s.sendall(raw)
                answer = b""
                while True:
                    chunk = s.recv(65536)
                    if not chunk:
                        break
                    answer += chunk
        except OSError:
            return 0, b"", time.monotonic() - start
        status = int(answer[9:12]) if answer.startswith(b"HTTP/1.1 ") else 0
        return status, answer.split(b"\r\n\r\n", 1)[-1], time.monotonic() - start

    def sign_in(self, source, ident):
        body = json.dumps({"identifiant": ident, "pin_hash_hex": PIN}).encode()
        status, answer, seconds = self.call(source, head("POST", "/api/wifi/login", len(body)) + body)
        token = json.loads(answer).get("token") if status == 200 else None
        return token, status, seconds


ATTACK = {"connexions": 0, "octets": 0}
ATTACK_LOCK = threading.Lock()


def trickle(port, source, raw_head, declared, stop):
    """Sends the head, then one body byte a second, again and again until `stop` (counted in ATTACK)."""
    while not stop.is_set():
        sent = 0
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=5, source_address=(source, 0)) as s:
                s.sendall(raw_head)
                for _ in range(declared - 1):
                    if stop.wait(1.0):
                        break
                    s.sendall(b" ")
                    sent += 1
        except OSError:
            stop.wait(0.05)
        with ATTACK_LOCK:
            ATTACK["connexions"] += 1
            ATTACK["octets"] += sent


def measure(every, until, fn):
    """Calls fn every `every` seconds until `until`; the list of its results."""
    results = []
    while time.monotonic() < until:
        t = time.monotonic()
        results.append(fn())
        time.sleep(max(0.0, every - (time.monotonic() - t)))
    return results


def describe(label, samples):
    answered = [s for s in samples if s[0] != 0]
    times = sorted(s[2] for s in answered)
    statuses = {}
    for s in samples:
        statuses[s[0]] = statuses.get(s[0], 0) + 1
    if not times:
        print(f"  {label:38s} aucune réponse sur {len(samples)} ({statuses})")
        return
    p95 = times[min(len(times) - 1, int(0.95 * len(times)))]
    print(f"  {label:38s} {len(answered)}/{len(samples)} répondues, médiane {statistics.median(times) * 1000:7.1f} ms, "
          f"p95 {p95 * 1000:7.1f} ms, max {times[-1] * 1000:7.1f} ms ; statuts {dict(sorted(statuses.items()))}")


def run_with_attack(attack, clients):
    """Baseline (clients alone, 8 s), then the attack with the clients for DURATION seconds."""
    base = {name: measure(every, time.monotonic() + 8, fn) for name, (every, fn) in clients.items()}
    stop = threading.Event()
    threads = attack(stop)
    time.sleep(3)  # the attack takes hold first
    until = time.monotonic() + DURATION
    results = {}
    workers = []
    for name, (every, fn) in clients.items():
        t = threading.Thread(target=lambda n=name, e=every, f=fn: results.__setitem__(n, measure(e, until, f)))
        t.start()
        workers.append(t)
    for t in workers:
        t.join()
    stop.set()
    for t in threads:
        t.join()
    print(f"  (attaque : {ATTACK['connexions']} connexions ouvertes, {ATTACK['octets']} octets de corps acceptés ; "
          f"charge {os.getloadavg()[0]:.2f})")
    ATTACK.update(connexions=0, octets=0)
    return base, results


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "quorix-lan-dev")
    if not os.access(program, os.X_OK):
        print(f"{program} introuvable : construisez d'abord le projet (bash scripts/build.sh).")
        return 0
    print(f"Charge au départ : {os.getloadavg()[0]:.2f} ; attaque de {DURATION:.0f} s par scénario")

    with tempfile.TemporaryDirectory() as folder:
        server = Server(program, folder)
        port = server.port
        phone, _, _ = server.sign_in(PHONE, "awa")

        # 1. Trickled sign-ins from 8 addresses without an account.
        def sign_in_attack(stop):
            body_length = 1000
            raw = head("POST", "/api/wifi/login", body_length)
            threads = [threading.Thread(target=trickle, args=(port, a, raw, body_length, stop))
                       for a in ATTACKERS for _ in range(16)]
            for t in threads:
                t.start()
            return threads

        clients = {
            "téléphone connecté (données, toutes les 4 s)":
                (4.0, lambda: server.call(PHONE, head("GET", "/api/wifi/snapshot", 0, phone))),
            "page d'accueil (toutes les 5 s)": (5.0, lambda: server.call(PAGE_READER, head("GET", "/"))),
        }
        print("1. 128 corps de connexion distillés depuis 8 adresses sans compte")
        base, attacked = run_with_attack(sign_in_attack, clients)
        for name in clients:
            describe("seul — " + name, base[name])
            describe("sous attaque — " + name, attacked[name])

        # 2. One session holding four change bodies.
        holder, _, _ = server.sign_in(PHONE, "binta")
        other, _, _ = server.sign_in(OTHER_SESSION, "chloe")
        counter = iter(range(10 ** 9))

        def change():
            body = json.dumps({"type": "upsert", "table": "module1", "op_uuid": f"op-{next(counter)}",
                               "record": {"id": f"n{next(counter)}", "nom": "Campagne"}}).encode()
            return server.call(OTHER_SESSION, head("POST", "/api/wifi/mutate", len(body), other) + body)

        def held_bodies(stop):
            raw = head("POST", "/api/wifi/mutate", 1024 * 1024, holder)
            threads = [threading.Thread(target=trickle, args=(port, PHONE, raw, 1024 * 1024, stop)) for _ in range(4)]
            for t in threads:
                t.start()
            return threads

        def sign_in_timed():
            _, status, seconds = server.sign_in(NEW_PHONE, "awa")
            return status, b"", seconds

        clients = {
            "changement d'une autre session (1 s)": (1.0, change),
            "connexion d'un téléphone (2 s)": (2.0, sign_in_timed),
        }
        print("2. Quatre corps de changement retenus par une session d'opératrice")
        base, attacked = run_with_attack(held_bodies, clients)
        for name in clients:
            describe("seul — " + name, base[name])
            describe("sous attaque — " + name, attacked[name])

        memory = memory_kb(server.tool.pid)
        print(f"Pic mémoire (VmHWM) : {memory['VmHWM'] / 1024:.1f} Mo ; fils : {memory['Threads']}")
        server.close()
    print(f"Charge à la fin : {os.getloadavg()[0]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
