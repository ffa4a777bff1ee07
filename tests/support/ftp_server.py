"""The FTP server of the tests. It prints its port on loopback, and serves until its standard input closes.

It admits "anonymous", and "packer" with the password "a:b", to one temporary folder. To play a server that dies, it
drops the connection halfway through a file, or a folder's listing, whose name begins with "dies".
"""

import logging
import os
import sys
import tempfile
import threading
import warnings

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import ThreadedFTPServer

ALL_RIGHTS = "elradfmw"


def dies(path):
    return os.path.basename(path).startswith("dies")


class DataHandler(DTPHandler):
    def close(self):
        if self.cmd_channel.dying:
            self.cmd_channel.dying = False
            self._resp = ()
            self.cmd_channel.close()
        super().close()


class Handler(FTPHandler):
    dtp_handler = DataHandler
    auth_failed_timeout = 0.01
    dying = False

    def die_after(self, data):
        self.dying = True
        self.push_dtp_data(data)

    def ftp_RETR(self, file):
        if not dies(file):
            return super().ftp_RETR(file)
        with open(file, "rb") as source:
            return self.die_after(source.read(os.path.getsize(file) // 2))

    def ftp_LIST(self, path):
        if not dies(path):
            return super().ftp_LIST(path)
        return self.die_after(b"".join(self.fs.format_list(path, self.fs.listdir(path)[:1])))


def main():
    warnings.simplefilter("ignore")
    logging.basicConfig(level=logging.CRITICAL)
    with tempfile.TemporaryDirectory() as folder:
        Handler.authorizer = DummyAuthorizer()
        Handler.authorizer.add_anonymous(folder, perm=ALL_RIGHTS)
        Handler.authorizer.add_user("packer", "a:b", folder, perm=ALL_RIGHTS)
        # In active mode pyftpdlib unregisters a data socket twice. In a loop that all clients share, the second time
        # can hit a new client that has been given the same descriptor, and that client is never heard.
        server = ThreadedFTPServer(("127.0.0.1", 0), Handler)
        print(server.address[1], flush=True)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        sys.stdin.read()


main()
