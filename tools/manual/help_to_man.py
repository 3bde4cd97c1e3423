#!/usr/bin/python3
"""The manual page velmira(1) from the program's own help: `velmira --help` and each
sub-command's `velmira <command> --help`, so that the manual and the help never differ.

    help_to_man.py PROGRAM OUT.1
"""
import re
import subprocess
import sys

SECTIONS = ("Usage:", "Application options:", "Named scenes (--scene NAME):")


def run(program, *args):
    done = subprocess.run([program, *args], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout


def roff(text):
    """Text as roff: backslashes and hyphens escaped, no line read as a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def usage_entries(lines):
    """The Usage section's entries: (synopses, descriptions) of each command."""
    entries = []
    for line in lines:
        if not line.strip():
            continue
        text = line.strip()
        if line.startswith("  velmira "):
            parts = re.split(r"\s{3,}", text, maxsplit=1)
            entries.append(([parts[0]], [parts[1]] if len(parts) > 1 else []))
        elif entries:
            synopses, about = entries[-1]
            name = synopses[0].split()[1]
            if text.startswith(("[", "-", "|")):
                synopses[-1] += " " + text
            elif text.startswith(name + " "):
                parts = re.split(r"\s{3,}", text, maxsplit=1)
                synopses.append("velmira " + parts[0])
                about.extend(parts[1:])
            else:
                about.append(text)
    return entries


def main():
    program, out = sys.argv[1], sys.argv[2]
    status, help_text = run(program, "--help")
    if status != 0:
        sys.exit("help_to_man: %s --help failed" % program)
    _, version = run(program, "--version")
    lines = help_text.splitlines()
    title = lines[0]
    sections, current = {}, None
    for line in lines[1:]:
        if line.strip() in SECTIONS:
            current = line.strip()
            sections[current] = []
        elif current:
            sections[current].append(line)

    page = [
        '.TH VELMIRA 1 "" "%s" "User Commands"' % roff(version.strip()),
        ".SH NAME",
        "velmira \\- prayer times, Qibla, Hijri calendar, Quran and daily practice",
        ".SH SYNOPSIS",
    ]
    entries = usage_entries(sections.get("Usage:", []))
    for synopses, _ in entries:
        for s in synopses:
            page += [".br", ".B " + roff(s.split(" ", 1)[0]) + (" " + roff(s.split(" ", 1)[1]) if " " in s else "")]
    page += [".SH DESCRIPTION", roff(title)]
    page += [".SH COMMANDS"]
    for synopses, about in entries:
        for i, s in enumerate(synopses):
            page += [".TP" if i == 0 else ".TQ", ".B " + roff(s)]
        page.append(roff(" ".join(about)) if about else "")
        words = synopses[0].split()
        if len(words) > 1 and not words[1].startswith("-") and words[1] != "[options]":
            status, own = run(program, words[1], "--help")
            if status == 0 and own.strip():
                page += [".RS", ".PP", ".nf"] + [roff(l) for l in own.rstrip().splitlines()] + [".fi", ".RE"]
    page.append(".SH OPTIONS")
    for line in sections.get("Application options:", []):
        parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
        if parts[0]:
            page += [".TP", ".B " + roff(parts[0]), roff(parts[1] if len(parts) > 1 else "")]
    page.append(".SH SCENES")
    page.append("Names for \\fB\\-\\-scene\\fR:")
    for line in sections.get("Named scenes (--scene NAME):", []):
        parts = re.split(r"\s{2,}", line.strip(), maxsplit=1)
        if parts[0]:
            page += [".TP", ".B " + roff(parts[0]), roff(parts[1] if len(parts) > 1 else "")]
    page += [
        ".SH FILES",
        ".TP",
        ".I ~/.config/velmira/velmira.conf",
        "the settings (\\fBvelmira settings\\fR shows them and where each value comes from)",
        ".TP",
        ".I /usr/share/velmira/resources",
        "the program's resources",
        ".SH SEE ALSO",
        "\\fBvelmira settings\\fR, \\fBvelmira times \\-\\-help\\fR, \\fBvelmira alarms \\-\\-help\\fR",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
