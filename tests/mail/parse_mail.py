"""Reads one message with Python's email package, as a mail program would, and writes what
it found: the headers the tests look at, the body lines, and each attachment's bytes into
OUT/<its file name>.
"""

import email
import email.policy
import os
import sys


def main(eml, out):
    with open(eml, "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.default)
    lines = []
    for name in ("Subject", "From", "To", "Cc", "Bcc"):
        value = message.get(name)
        lines.append("%s: %s" % (name, "" if value is None else value))
    lines.append("Date: %s" % bool(message.get("Date") and message["Date"].datetime))
    lines.append("Message-ID: %s" % bool(message.get("Message-ID")))
    lines.append("Type: %s" % message.get_content_type())
    os.makedirs(out, exist_ok=True)
    for part in message.iter_parts():
        if part.get_content_disposition() == "attachment":
            name = part.get_filename()
            lines.append("Attachment: %s" % name)
            with open(os.path.join(out, name), "wb") as f:
                f.write(part.get_payload(decode=True))
        else:
            lines.append("Body: %s" % part.get_content_type())
            lines.extend("| " + line for line in part.get_content().splitlines())
    with open(os.path.join(out, "summary.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
