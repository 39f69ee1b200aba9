#!/usr/bin/python3
"""Independent implementation of the encrypted backup format, used by the interface tests.

  sauvegarde.py dechiffrer FICHIER PHRASE   -> JSON: plaintext keys in order, record counts, plaintext
  sauvegarde.py chiffrer PHRASE < CLAIR     -> the envelope, indented with two spaces

PBKDF2-HMAC-SHA-256 derives a 256-bit key; AES-GCM, no associated data, tag after the ciphertext.
"""
import json
import os
import sys

from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

ITERATIONS = 600000


def cle(phrase, sel, iterations):
    kdf = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=bytes(sel), iterations=iterations)
    return kdf.derive(phrase.encode("utf-8"))


def dechiffrer(chemin, phrase):
    with open(chemin, encoding="utf-8") as f:
        enveloppe = json.load(f)
    iterations = enveloppe.get("iterations") or ITERATIONS
    clair = AESGCM(cle(phrase, enveloppe["sel"], iterations)).decrypt(bytes(enveloppe["iv"]), bytes(enveloppe["donnees"]), None)
    contenu = json.loads(clair.decode("utf-8"))
    print(json.dumps({
        "cles_enveloppe": list(enveloppe.keys()),
        "cles": list(contenu.keys()),
        "comptes": {k: len(v) for k, v in contenu.items() if isinstance(v, list)},
        "compact": clair.decode("utf-8") == json.dumps(contenu, separators=(",", ":"), ensure_ascii=False),
        "contenu": contenu,
    }, ensure_ascii=False))


def chiffrer(phrase):
    clair = json.dumps(json.load(sys.stdin), separators=(",", ":"), ensure_ascii=False).encode("utf-8")
    sel, iv = os.urandom(16), os.urandom(12)
    donnees = AESGCM(cle(phrase, sel, ITERATIONS)).encrypt(iv, clair, None)
    enveloppe = {
        "version": 1,
        "algorithme": "AES-256-GCM",
        "kdf": "PBKDF2-SHA-256",
        "iterations": ITERATIONS,
        "sel": list(sel),
        "iv": list(iv),
        "donnees": list(donnees),
    }
    print(json.dumps(enveloppe, indent=2))


if __name__ == "__main__":
    if sys.argv[1] == "dechiffrer":
        dechiffrer(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "chiffrer":
        chiffrer(sys.argv[2])
    else:
        sys.exit("commande inconnue")
