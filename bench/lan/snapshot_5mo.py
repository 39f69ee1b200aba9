#!/usr/bin/env python3
"""The first snapshot answer after a new snapshot, at about 5 MB, through quorix-lan-dev.

Publishes a new 5 MB snapshot (maj_snapshot_wifi), then times the first GET /api/wifi/snapshot
of a signed-in collaborator: time to the first byte and to the last. ROUNDS rounds (default 10).
Usage: python3 bench/lan/snapshot_5mo.py [path/to/quorix-lan-dev]. Loopback only; prints figures.
"""
import json
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROUNDS = int(os.environ.get("ROUNDS", "10"))


def snapshot(round_no):
    rows = [{"id": f"r{i}", "nom_client": f"Client {i} tour {round_no}", "texte": "x" * 200, "montant": i}
            for i in range(19000)]
    return {"comptes": [{"id": "c1", "identifiant": "awa", "actif": True, "role": "gestionnaire",
                         "pin_hash_hex": "aa", "sel_hex": "00", "premier_acces": False}],
            "tables": {"campagnes_comm": rows}, "structure": {"nomOrganisme": "Agence"}}


def http(port, method, path, body=b"", token=None, first_byte=None):
    s = socket.create_connection(("127.0.0.1", port), timeout=30)
    head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: {len(body)}\r\n"
    if token:
        head += f"Authorization: Bearer {token}\r\n"
    start = time.perf_counter()
    s.sendall(head.encode() + b"\r\n" + body)
    chunks = []
    while True:
        c = s.recv(1 << 20)
        if not c:
            break
        if not chunks and first_byte is not None:
            first_byte.append((time.perf_counter() - start) * 1000)
        chunks.append(c)
    s.close()
    raw = b"".join(chunks)
    return (time.perf_counter() - start) * 1000, raw[raw.index(b"\r\n\r\n") + 4:]


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "quorix-lan-dev")
    if not os.access(program, os.X_OK):
        print(f"{program} introuvable : construisez d'abord le projet.")
        return
    with tempfile.TemporaryDirectory() as data:
        tool = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                env=dict(os.environ, LOCALAPPDATA=data), text=True)

        def command(name, **args):
            start = time.perf_counter()
            tool.stdin.write(json.dumps({"commande": name, "args": args}) + "\n")
            tool.stdin.flush()
            reply = json.loads(tool.stdout.readline())
            return (time.perf_counter() - start) * 1000, reply

        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            free = s.getsockname()[1]
        _, started = command("demarrer_serveur_wifi", port=free, snapshotJson=json.dumps(snapshot(0)))
        port = json.loads(started["resultat"])["port"]
        _, body = http(port, "POST", "/api/wifi/login", json.dumps({"identifiant": "awa", "pin_hash_hex": "aa"}).encode())
        token = json.loads(body)["token"]
        first, last, publish, size = [], [], [], 0
        for r in range(1, ROUNDS + 1):
            text = json.dumps(snapshot(r))
            ms, _ = command("maj_snapshot_wifi", snapshotJson=text)
            publish.append(ms)
            ms, body = http(port, "GET", "/api/wifi/snapshot", token=token, first_byte=first)
            last.append(ms)
            size = len(body)
            assert json.loads(body)["ok"] is True
        tool.stdin.close()
        tool.wait(timeout=30)
    print(f"Réponse snapshot de {size / 1e6:.1f} Mo, la première après chaque nouveau snapshot ({ROUNDS} tours) :")
    print(f"  premier octet : médiane {statistics.median(first):.2f} ms, max {max(first):.2f} ms  (objectif <= 5 ms)")
    print(f"  dernier octet : médiane {statistics.median(last):.2f} ms, max {max(last):.2f} ms")
    print(f"  maj_snapshot_wifi (texte JSON compris) : médiane {statistics.median(publish):.1f} ms")
    print(f"  charge de la machine : {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
