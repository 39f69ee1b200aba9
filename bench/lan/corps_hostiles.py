#!/usr/bin/env python3
"""Peak memory of the LAN server while 8 peer addresses, 16 connections each (every slot the
server has), keep sending oversized bodies to the sign-in, join, change, info and salt routes.

Addresses 127.0.0.2 to 127.0.0.9 all reach loopback on Linux: each connection binds its source
address, so the server sees eight peers with their own per-address limits. Among the changes,
one connection in four carries the session of an operator (so its body is read, up to the
route's bound) with a record made to blow up when parsed (an array of zeros); the others have
no session. Drives quorix-lan-dev (the same LAN code as the program) and prints figures; never
fails a build.

Usage: python3 bench/lan/corps_hostiles.py [path/to/quorix-lan-dev]   (default build/quorix-lan-dev)
Environment: DUREE (seconds of attack, default 10); SEULEMENT (one kind of request only, by the
name printed with the answers, e.g. SEULEMENT="mutate avec session"); ARGS_LAN (options for
quorix-lan-dev, e.g. ARGS_LAN="--fils-acceptation 1").
"""
import collections
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

from processus import free_port, memory_kb

ADDRESSES = [f"127.0.0.{i}" for i in range(2, 10)]
CONNECTIONS_PER_ADDRESS = 16
DURATION = float(os.environ.get("DUREE", "10"))
DECLARED = 4 * 1024 * 1024  # what each request says it sends
MUTATE_BOUND = 1024 * 1024  # what the server reads of a change with a session
PIN = "a1" * 32


def snapshot():
    comptes = [{"id": "c-op", "identifiant": "operatrice", "nom_complet": "Opératrice", "role": "operateur",
                "actif": True, "sel_hex": "00" * 16, "pin_hash_hex": PIN, "mot_de_passe_hash_hex": "",
                "premier_acces": False}]
    return {"app_nom": "QUORIX Réclamia Pro", "app_version": "1.0.1", "identifiant_paquet": "com.quorix.reclamia",
            "structure": {"nomOrganisme": "Agence Bantu"}, "comptes": comptes, "invitations": [],
            "tables": {"module1": []}, "tombstones": []}




def zeros_record(size):
    """A change of exactly `size` bytes whose record holds an array of zeros (16 bytes per value once parsed)."""
    head = '{"type":"upsert","table":"module1","op_uuid":"o","record":{"id":"r","zeros":[0'
    tail = "]}}"
    body = head + ",0" * ((size - len(head) - len(tail)) // 2)
    return (body + " " * (size - len(body) - len(tail)) + tail).encode()


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "quorix-lan-dev")
    if not os.access(program, os.X_OK):
        print(f"{program} introuvable : construisez d'abord le projet (bash scripts/build.sh).")
        return 0
    with tempfile.TemporaryDirectory() as data_folder:
        env = dict(os.environ, LOCALAPPDATA=data_folder)
        tool = subprocess.Popen([program] + os.environ.get("ARGS_LAN", "").split(), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, env=env, text=True)

        def command(name, args=None):
            tool.stdin.write(json.dumps({"commande": name, "args": args or {}}, ensure_ascii=False) + "\n")
            tool.stdin.flush()
            return json.loads(tool.stdout.readline())

        started = command("demarrer_serveur_wifi", {"port": free_port(), "snapshotJson": json.dumps(snapshot())})
        if not started.get("ok"):
            print("Démarrage impossible :", started)
            return 0
        port = json.loads(started["resultat"])["port"]
        before = memory_kb(tool.pid)

        def exchange(source, raw_head, body, timeout=15):
            """Sends the head, then the body as fast as the server takes it; the answer's bytes."""
            with socket.socket() as s:
                s.settimeout(timeout)
                s.bind((source, 0))
                s.connect(("127.0.0.1", port))
                s.sendall(raw_head)
                try:
                    s.sendall(body)
                except OSError:
                    pass  # refused before the body: the server stopped reading
                answer = b""
                try:
                    while True:
                        chunk = s.recv(65536)
                        if not chunk:
                            break
                        answer += chunk
                except OSError:
                    pass
                return answer

        def status_of(answer):
            return int(answer[9:12]) if answer.startswith(b"HTTP/1.1 ") else 0

        login = json.dumps({"identifiant": "operatrice", "pin_hash_hex": PIN}).encode()
        signed = exchange(ADDRESSES[0], b"POST /api/wifi/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: "
                          + str(len(login)).encode() + b"\r\n\r\n", login)
        token = json.loads(signed.split(b"\r\n\r\n", 1)[1])["token"] if status_of(signed) == 200 else None
        if not token:
            print("Connexion de l'opératrice impossible : les changements avec session sont envoyés sans.")

        junk = b"[" + b"0," * (DECLARED // 2 - 1) + b"0]"
        zeros = zeros_record(MUTATE_BOUND)

        def head(method, path, length, bearer=None):
            h = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {length}\r\n"
            if bearer:
                h += f"Authorization: Bearer {bearer}\r\n"
            return (h + "\r\n").encode()

        kinds = [
            ("login", head("POST", "/api/wifi/login", DECLARED), junk),
            ("rejoindre", head("POST", "/api/wifi/rejoindre", DECLARED), junk),
            ("mutate sans session", head("POST", "/api/wifi/mutate", MUTATE_BOUND), zeros),
            ("info", head("GET", "/api/wifi/info", DECLARED), junk),
            ("salt", head("GET", "/api/wifi/salt?identifiant=operatrice", DECLARED), junk),
            ("mutate avec session", head("POST", "/api/wifi/mutate", MUTATE_BOUND, token), zeros),
        ]
        if os.environ.get("SEULEMENT"):
            kinds = [k for k in kinds if k[0] == os.environ["SEULEMENT"]]
        answers = collections.Counter()
        samples = []
        lock = threading.Lock()
        stop_at = time.monotonic() + DURATION

        def attacker(source, n):
            i = n
            while time.monotonic() < stop_at:
                name, raw_head, body = kinds[i % len(kinds)]
                i += 1
                try:
                    status = status_of(exchange(source, raw_head, body))
                except OSError:
                    status = 0
                with lock:
                    answers[(name, status)] += 1

        threads = [threading.Thread(target=attacker, args=(a, n)) for a in ADDRESSES for n in range(CONNECTIONS_PER_ADDRESS)]
        for t in threads:
            t.start()
        while any(t.is_alive() for t in threads):
            samples.append(memory_kb(tool.pid))
            time.sleep(0.1)
        for t in threads:
            t.join()
        time.sleep(0.5)
        after = memory_kb(tool.pid)
        tool.stdin.close()
        tool.wait(timeout=20)

    mb = lambda kb: kb / 1024
    print(f"{len(ADDRESSES)} adresses × {CONNECTIONS_PER_ADDRESS} connexions pendant {DURATION:.0f} s ; "
          f"corps annoncés de {DECLARED // 1024} Kio (changements : {MUTATE_BOUND // 1024} Kio de zéros)")
    print(f"Mémoire résidente avant l'attaque : {mb(before['VmRSS']):6.1f} Mo")
    print(f"Pendant l'attaque (max. échantillonné) : {mb(max(s['VmRSS'] for s in samples)):6.1f} Mo, "
          f"jusqu'à {max(s['Threads'] for s in samples)} fils")
    print(f"Pic (VmHWM) : {mb(after['VmHWM']):6.1f} Mo (objectif < 64 Mo) ; après : {mb(after['VmRSS']):6.1f} Mo")
    print("Réponses (route, statut ; 0 = connexion fermée sans réponse) :")
    for (name, status), count in sorted(answers.items()):
        print(f"  {name:22s} {status:3d} : {count}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
