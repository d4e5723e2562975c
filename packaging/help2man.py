#!/usr/bin/env python3
"""Writes a manual page (troff) from a program's --help text.

    help2man.py NAME SECTION "SUMMARY" DATE < help.txt > NAME.SECTION

Lines that begin with two spaces and an option or command word become
tagged paragraphs; lines indented further continue the one above; every
other line is plain text. The first "usage:" line becomes the synopsis.
"""
import re
import sys


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def main():
    name, section, summary, date = sys.argv[1:5]
    lines = sys.stdin.read().splitlines()
    out = [f'.TH "{name.upper()}" "{section}" "{date}" "{name}" "{"Games" if section == "6" else "User Commands"}"',
           ".SH NAME", f"{escape(name)} \\- {escape(summary)}"]
    body = []
    for line in lines:
        usage = re.match(r"(?i)usage:\s*(.*)", line)
        if usage and not any(l.startswith(".SH SYNOPSIS") for l in out):
            out += [".SH SYNOPSIS", f".B {escape(usage.group(1))}"]
            continue
        item = re.match(r"^  (\S.*?)(?:\s{2,}(\S.*))?$", line)
        if item and not line.startswith("   "):
            body += [".TP", f".B {escape(item.group(1))}"]
            if item.group(2):
                body.append(escape(item.group(2)))
        elif line.startswith("   ") and body:
            body.append(escape(line.strip()))
        elif line.strip():
            heading = line.rstrip(":")
            if line.endswith(":") and len(heading.split()) <= 3:
                body += [".SH " + escape(heading.upper())]
            else:
                body += [".PP", escape(line.strip())]
    if body and not body[0].startswith(".SH"):
        body = [".SH OPTIONS"] + body
    out += body
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
