#pragma once

#include "core/base/ostring.h"

// The address of the FTP server that ./test runs (ftp_server.py), as a disk's name.
OString FtpServerAddress();
// Makes a folder there that no other test uses, and gives its path.
OString MakeFtpFolder();
