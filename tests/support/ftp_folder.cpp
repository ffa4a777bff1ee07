/*
 * Gives a test a folder of its own on the local FTP server, named after the running test and the
 * tick count, so that repeated runs get different names.
 */
#include "support/ftp_folder.h"

#include <gtest/gtest.h>

#include "comm/storage/file_system_ftp.h"

OString FtpServerAddress() {
    const char* port = std::getenv("CORVANE_FTP_PORT");
    EXPECT_TRUE(port) << "No FTP server: run this through ./test";
    return OString("127.0.0.1:") + port;
}

OString MakeFtpFolder() {
    const OString path = FtpServerAddress() + "\\" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                         OString::FromNumber(GetTickCount64());
    EXPECT_EQ(FileSystem_FTP().MakeDirectory(path), FS_SUCCESS);
    return path;
}
