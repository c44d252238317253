/*
 * Checks ReadWholeFile against a table of paths. Regular files come back byte for byte.
 * Directories, FIFOs, devices, unreadable files and files that fail mid-read give an error naming
 * the path, with Errno left 0 for the refusals based on the file's kind. A second test shows the
 * size limit applies to the bytes actually read, not to the size the file reports.
 */
#include "platform/WholeFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo::test {
namespace {

namespace fs = std::filesystem;

TEST(WholeFile, ReadsRegularFilesAndRefusesEverythingElseWithAMessage) {
    const fs::path folder = TestFolder();
    fs::remove_all(folder);
    fs::create_directories(folder / "dir.bin");
    // The content holds an embedded NUL and a 0xff byte, so the check shows binary content is
    // returned whole rather than cut at the first zero.
    std::ofstream(folder / "log.bin", std::ios::binary) << std::string("TPF0\0\xff", 6);
    std::ofstream(folder / "empty.bin");
    ASSERT_EQ(::mkfifo((folder / "fifo.bin").c_str(), 0600), 0);
    std::ofstream(folder / "locked.bin") << "secret";
    // With no permission bits, open fails with EACCES for any non-root user, which is why that
    // case is added below only when not running as root.
    fs::permissions(folder / "locked.bin", fs::perms::none);

    struct Case {
        fs::path path;
        std::string bytes;
        std::string error; // empty when the file reads
        // Stays 0 for the refusals that follow from the file's kind rather than from a failed
        // system call.
        int errorNumber = 0;
    };
    const auto p = [&folder](const char* name) { return (folder / name).string(); };
    std::vector<Case> cases = {
        {folder / "log.bin", std::string("TPF0\0\xff", 6), ""},
        {folder / "empty.bin", "", ""},
        {folder / "none.bin", "", "Kan inte öppna " + p("none.bin") + ": No such file or directory",
         ENOENT},
        {folder / "dir.bin", "", p("dir.bin") + " är en mapp, inte en fil"},
        // Nobody writes to the FIFO: it must be refused, not waited on.
        {folder / "fifo.bin", "", p("fifo.bin") + " är en FIFO, inte en fil"},
        // /dev/zero never ends.
        {"/dev/zero", "", "/dev/zero är en enhet, inte en fil"},
        // Reading the process's memory at address 0 fails as a failing disk does.
        {"/proc/self/mem", "",
         "Kan inte läsa /proc/self/mem: in- eller utmatningsfel (EIO), mediet kan vara skadat "
         "eller borttaget",
         EIO},
    };
    // Root reads a file whatever its mode.
    if (::geteuid() != 0)
        cases.push_back({folder / "locked.bin", "",
                         "Kan inte öppna " + p("locked.bin") + ": Permission denied", EACCES});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TWholeFile read = ReadWholeFile(c.path);
        EXPECT_EQ(read.Error, c.error);
        // Ok() must agree with an empty Error, and every failing case expects empty Bytes, so no
        // partial content reaches a caller.
        EXPECT_EQ(read.Ok(), c.error.empty());
        EXPECT_EQ(read.Bytes, c.bytes);
        EXPECT_EQ(read.Errno, c.errorNumber);
    }
}

TEST(WholeFile, RefusesAFileLongerThanTheReaderTakesEvenWhenItsSizeSaysLess) {
    const fs::path folder = TestFolder();
    fs::create_directories(folder);
    std::ofstream(folder / "ten.txt") << "0123456789";
    // A limit equal to the length is allowed: 10 bytes read with limit 10, while limit 9 fails and
    // the message gives both numbers.
    EXPECT_EQ(ReadWholeFile(folder / "ten.txt", 10).Bytes, "0123456789");
    EXPECT_EQ(ReadWholeFile(folder / "ten.txt", 9).Error,
              (folder / "ten.txt").string() + " är för stor (10 byte, högst 9)");

    // Files under /proc tell a size of 0: the limit holds while reading.
    const TWholeFile status = ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status.Ok()) << status.Error;
    EXPECT_NE(status.Bytes.find("Name:"), std::string::npos);
    const TWholeFile cut = ReadWholeFile("/proc/self/status", 16);
    EXPECT_EQ(cut.Error.rfind("/proc/self/status är för stor (", 0), 0u) << cut.Error;
    // Once the limit is passed the bytes read so far are dropped, not returned.
    EXPECT_TRUE(cut.Bytes.empty());
}

} // namespace
} // namespace tarvo::test
