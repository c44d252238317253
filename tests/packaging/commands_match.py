#!/usr/bin/env python3
"""The commands tarvo-cli --help lists are the ones its manual page and its bash
completion know: none missing on either side."""
import re
import subprocess
import sys

cli, page, completion = sys.argv[1:4]

help_text = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout


def command_of(synopsis):
    # The leading words of a synopsis that are not arguments: "rig status", "--version".
    words = []
    for word in synopsis.split():
        if not re.fullmatch(r"--?[a-z][a-z-]*|[a-z][a-z-]*", word) or (words and word.startswith("-")):
            break
        words.append(word)
    return " ".join(words)


in_help = {command_of(re.split(r"\s{2,}", line.strip())[0]) for line in help_text.splitlines()
           if re.match(r"^  \S", line) and not line.startswith("   ")}

with open(page, encoding="utf-8") as f:
    scd = f.read()
in_page = set()
for section in ("FLAGGOR", "KOMMANDON"):
    body = scd.split("# " + section, 1)[1].split("\n# ", 1)[0]
    for line in body.splitlines():
        if line.startswith("*"):
            in_page.add(command_of(line.split("*")[1]))

with open(completion, encoding="utf-8") as f:
    words = re.search(r'local commands="([^"]*)"', f.read()).group(1).split()
in_completion = set(words)
first_words = {c.split()[0] for c in in_help}

failed = False
for name, found, wanted in (("the manual page", in_page, in_help),
                            ("the bash completion", in_completion, first_words)):
    if found != wanted:
        failed = True
        print(f"{name}: missing {sorted(wanted - found)}, not in --help {sorted(found - wanted)}")
if not in_help:
    failed = True
    print(f"no commands read from --help: {sorted(in_help)}")
sys.exit(1 if failed else 0)
