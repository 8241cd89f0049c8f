"""A local FTP server for tests and benchmarks: 127.0.0.1 on a free port, one user with a
password and read-write rights on a folder, anonymous read access on the same folder, and
explicit TLS when a certificate is given. Prints the port on its first line, then serves until
it is stopped."""

import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--certificate", help="PEM file with key and certificate: explicit TLS required")
    parser.add_argument("--rate", type=int, default=0, help="bytes a second each data connection may move")
    options = parser.parse_args()

    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(options.user, options.password, options.root, perm="elradfmwMT")
    authorizer.add_anonymous(options.root)

    handler = FTPHandler
    if options.certificate:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DataHandler(TLS_DTPHandler):
            # The library closes a data connection that turns readable before its transfer
            # command arrives, which is exactly when a TLS handshake starts on it.
            def readable(self):
                return True if getattr(self, "_ssl_accepting", False) else super().readable()

        handler = TLS_FTPHandler
        handler.dtp_handler = DataHandler
        handler.certfile = options.certificate
        handler.tls_control_required = True
        handler.tls_data_required = True
    if options.rate:
        from pyftpdlib.handlers import ThrottledDTPHandler

        ThrottledDTPHandler.read_limit = options.rate
        ThrottledDTPHandler.write_limit = options.rate
        handler.dtp_handler = ThrottledDTPHandler
    handler.authorizer = authorizer
    handler.banner = "test server ready"

    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.address[1], flush=True)
    sys.stdout.close()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
