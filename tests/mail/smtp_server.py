"""A local SMTP server for the mail tests, on 127.0.0.1 and a port of its own.

Prints its port on standard output once it listens, then serves until killed. Each
accepted message is written to FOLDER as NNN.eml (the bytes as received) with NNN.env
(the envelope: MAIL FROM on the first line, one recipient a line after it).
"""

import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.args = args
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address in self.args.refuse:
            return "550 5.1.1 <%s>: Recipient address rejected" % address
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 Ok"

    async def handle_DATA(self, server, session, envelope):
        if self.args.data_reply:
            return self.args.data_reply
        self.count += 1
        stem = os.path.join(self.args.folder, "%03d" % self.count)
        with open(stem + ".env", "w", encoding="utf-8") as env:
            env.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        with open(stem + ".eml", "wb") as eml:
            eml.write(envelope.original_content)
        return "250 2.0.0 Ok: queued as %03d" % self.count


def authenticator(expected):
    user, _, password = expected.partition(":")

    def check(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == user
              and auth_data.password.decode() == password)
        # A refusal must not be marked handled, or the server sends no reply at all.
        return AuthResult(success=ok, handled=False)

    return check


async def silent(reader, writer):
    # Accepts and never says a word.
    await asyncio.Event().wait()


async def stall(reader, writer):
    # Greets, then never answers.
    writer.write(b"220 localhost ESMTP\r\n")
    await writer.drain()
    await asyncio.Event().wait()


async def drop(reader, writer):
    # Greets, reads the first command and hangs up.
    writer.write(b"220 localhost ESMTP\r\n")
    await writer.drain()
    await reader.readline()
    writer.close()


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--auth", help="USER:PASSWORD; AUTH required, over TLS only")
    parser.add_argument("--refuse", action="append", default=[], help="a recipient to refuse")
    parser.add_argument("--data-reply", help='the reply after the data, e.g. "451 4.3.0 Try later"')
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--implicit-tls", action="store_true",
                        help="TLS from the first byte, as on port 465")
    parser.add_argument("--stall", action="store_true", help="greets, then never answers")
    parser.add_argument("--drop", action="store_true", help="greets, then hangs up")
    args = parser.parse_args()

    loop = asyncio.get_running_loop()
    raw = silent if args.silent else stall if args.stall else drop if args.drop else None
    if raw:
        server = await asyncio.start_server(raw, "127.0.0.1", args.port)
    else:
        tls = None
        if args.cert:
            tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            tls.load_cert_chain(args.cert, args.key)
        handler = Handler(args)
        options = dict(hostname="localhost", tls_context=tls, require_starttls=False,
                       timeout=30)
        if args.auth:
            options.update(auth_required=True, auth_require_tls=True,
                           authenticator=authenticator(args.auth))
        implicit = None
        if args.implicit_tls:
            # This aiosmtpd does not see a TLS socket of asyncio's as TLS: it is one here.
            implicit, options["tls_context"] = tls, None
            options["auth_require_tls"] = False
        server = await loop.create_server(lambda: SMTP(handler, **options), "127.0.0.1",
                                          args.port, ssl=implicit)
    print(server.sockets[0].getsockname()[1], flush=True)
    await asyncio.Event().wait()


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
