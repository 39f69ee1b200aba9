#!/usr/bin/env python3
"""Adds up the Windows checks: GoogleTest XML reports, Vitest JSON reports and the script's own
checks (one line each: "passed NAME", "failed NAME: why" or "skipped NAME: why"), prints every
failure and skip by name, and "N passed, M failed, K skipped" last. Exits 1 when anything failed.

Usage: summary.py RESULTS_FOLDER
"""
import glob
import json
import os
import sys
import xml.etree.ElementTree as ET


def main():
    folder = sys.argv[1]
    passed, failed, skipped = 0, [], []
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        for case in ET.parse(path).getroot().iter("testcase"):
            name = "%s.%s" % (case.get("classname"), case.get("name"))
            failure = case.find("failure")
            skip = case.find("skipped")
            if failure is not None:
                failed.append("%s: %s" % (name, (failure.get("message") or "").splitlines()[0][:300]))
            elif skip is not None or case.get("result") == "skipped" or case.get("status") == "notrun":
                message = (skip.get("message") if skip is not None else "") or "skipped"
                # GoogleTest's message starts with "file:line"; the reason follows it.
                lines = [l.strip() for l in message.splitlines() if l.strip()]
                skipped.append("%s: %s" % (name, lines[-1] if lines else "skipped"))
            else:
                passed += 1
    for path in sorted(glob.glob(os.path.join(folder, "*.json"))):
        with open(path, encoding="utf-8") as f:
            report = json.load(f)
        for result in report.get("testResults", []):
            for a in result.get("assertionResults", []):
                name = "%s: %s" % (os.path.basename(result.get("name", "")), a.get("fullName") or a.get("title"))
                if a.get("status") == "passed":
                    passed += 1
                elif a.get("status") == "failed":
                    failed.append("%s: %s" % (name, ((a.get("failureMessages") or [""])[0].splitlines() or [""])[0][:300]))
                else:
                    skipped.append("%s: %s" % (name, a.get("status")))
        if not report.get("testResults") and not report.get("success", True):
            failed.append("%s: the suite did not run" % os.path.basename(path))
    checks = os.path.join(folder, "checks.txt")
    if os.path.exists(checks):
        with open(checks, encoding="utf-8") as f:
            for line in f:
                kind, _, rest = line.strip().partition(" ")
                if kind == "passed":
                    passed += 1
                elif kind == "failed":
                    failed.append(rest)
                elif kind == "skipped":
                    skipped.append(rest)
    for s in skipped:
        print("skipped:", s)
    for f in failed:
        print("FAILED:", f)
    print("%d passed, %d failed, %d skipped" % (passed, len(failed), len(skipped)))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
