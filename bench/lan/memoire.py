#!/usr/bin/env python3
"""Resident memory of the LAN server after 20 simulated collaborators each fetch a 5 MB snapshot
10 times. Drives quorix-lan-dev (the same LAN code as the program) on 127.0.0.1 and prints
figures; never fails a build.

Usage: python3 bench/lan/memoire.py [path/to/quorix-lan-dev]   (default build/quorix-lan-dev)
"""
import http.client
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from processus import free_port, memory_kb

COLLABORATORS = 20
FETCHES = 10
TABLES = 5
RECORDS = 2000
PIN = "a1" * 32


def record(table, n):
    return {
        "id": f"{table:02d}{n:06d}-4c1d-4a7e-9b3f-{n:012x}",
        "op_uuid": f"{table:02d}{n:06d}-0000-4000-8000-{n:012x}",
        "cree_le": "2026-03-07T09:05:02.041Z",
        "modifie_le": "2026-11-21T16:45:10.512Z",
        "version_enregistrement": 1 + n % 9,
        "est_exemple": False,
        "est_formation": False,
        "client": f"Boutique Mbemba & Fils {n}",
        "objet": "Campagne affichage 4x3 carrefour Moungali",
        "montant": 150000 + n * 25,
        "date_debut": "01/12/2026",
        "date_fin": "31/12/2026",
        "statut": "En cours",
        "telephone": "+242 06 555 01 00",
        "notes": "Pose prévue lundi matin ; BAT validé par le client.",
    }


def snapshot():
    comptes = [
        {"id": f"c{i}", "identifiant": f"collab{i:02d}", "nom_complet": f"Collaborateur {i}", "role": "operateur",
         "actif": True, "sel_hex": "00" * 16, "pin_hash_hex": PIN, "mot_de_passe_hash_hex": "", "premier_acces": False}
        for i in range(COLLABORATORS)
    ]
    tables = {f"module{t}": [record(t, n) for n in range(RECORDS)] for t in range(1, TABLES + 1)}
    return {"app_nom": "QUORIX Réclamia Pro", "app_version": "1.0.1", "identifiant_paquet": "com.quorix.reclamia",
            "structure": {"nomOrganisme": "Agence Bantu"}, "comptes": comptes, "invitations": [],
            "tables": tables, "tombstones": []}




def request(port, method, path, body=None, token=None):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    conn.request(method, path, body=body, headers=headers)
    response = conn.getresponse()
    data = response.read()
    conn.close()
    return response.status, data


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "quorix-lan-dev")
    if not os.access(program, os.X_OK):
        print(f"{program} introuvable : construisez d'abord le projet (bash scripts/build.sh).")
        return 0
    doc = snapshot()
    text = json.dumps(doc, ensure_ascii=False, separators=(",", ":"))
    with tempfile.TemporaryDirectory() as data_folder:
        env = dict(os.environ, LOCALAPPDATA=data_folder)
        # Every collaborator here shares one loopback address: lift the per-peer cap for them.
        tool = subprocess.Popen([program, "--connexions-par-pair", "128"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)

        def command(name, args=None):
            tool.stdin.write(json.dumps({"commande": name, "args": args or {}}, ensure_ascii=False) + "\n")
            tool.stdin.flush()
            return json.loads(tool.stdout.readline())

        command("etat_serveur_wifi")  # the tool is up and answering
        idle = memory_kb(tool.pid)
        port = free_port()
        started = command("demarrer_serveur_wifi", {"port": port, "snapshotJson": text})
        if not started.get("ok"):
            print("Démarrage impossible :", started)
            return 0
        port = json.loads(started["resultat"])["port"]
        loaded = memory_kb(tool.pid)

        times, sizes, errors = [], [], []
        lock = threading.Lock()

        def collaborator(i):
            login = json.dumps({"identifiant": f"collab{i:02d}", "pin_hash_hex": PIN, "device_label": f"Tel {i}"})
            status, body = request(port, "POST", "/api/wifi/login", login)
            if status != 200:
                errors.append(status)
                return
            token = json.loads(body)["token"]
            for _ in range(FETCHES):
                start = time.perf_counter()
                status, body = request(port, "GET", "/api/wifi/snapshot", token=token)
                elapsed = time.perf_counter() - start
                with lock:
                    times.append(elapsed)
                    sizes.append(len(body))
                    if status != 200:
                        errors.append(status)

        threads = [threading.Thread(target=collaborator, args=(i,)) for i in range(COLLABORATORS)]
        begin = time.perf_counter()
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        total = time.perf_counter() - begin
        time.sleep(0.5)  # connection threads end after their answer
        after = memory_kb(tool.pid)
        tool.stdin.close()
        tool.wait(timeout=10)

    mb = lambda kb: kb / 1024
    print(f"Snapshot : {len(text) / 1e6:.2f} Mo ({TABLES} tables × {RECORDS} fiches)")
    print(f"Mémoire résidente au repos        : {mb(idle['VmRSS']):7.1f} Mo")
    print(f"Après démarrage avec le snapshot  : {mb(loaded['VmRSS']):7.1f} Mo")
    print(f"Après {COLLABORATORS} collaborateurs × {FETCHES} lectures : {mb(after['VmRSS']):7.1f} Mo "
          f"(pic {mb(after['VmHWM']):.1f} Mo, {after['Threads']} fils)")
    if times:
        print(f"Lecture du snapshot (client, {len(times)} lectures concurrentes) : médiane "
              f"{statistics.median(times) * 1000:.1f} ms, total {total:.2f} s, réponse {statistics.median(sizes) / 1e6:.2f} Mo")
    if errors:
        print("Réponses en erreur :", errors[:10])
    return 0


if __name__ == "__main__":
    sys.exit(main())
