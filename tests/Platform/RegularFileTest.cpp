/*
 * Checks which paths RegularFile::read returns bytes for, what status it reports for the others,
 * and where its size limit falls. One test puts a plain file, a FIFO, a bound socket and two links
 * in a temporary home and runs them, with a device, a folder and an absent path, through one
 * table. The other reads small files at the limit and one byte past it.
 */
#include "Platform/RegularFile.h"
#include "Support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using RegularFileTest = TemporaryHomeTest;
using Status = RegularFile::Status;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

TEST_F(RegularFileTest, OnlyPlainFilesAreReadAndNothingElseBlocks)
{
    const QString plain = m_home.writeFile("plain.json", "{}");
    const QString fifo = m_home.home() + "/fifo.json";
    ASSERT_EQ(::mkfifo(native(fifo).constData(), 0600), 0);
    const QString socketPath = m_home.home() + "/socket.json";
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most one byte less than the array is copied, so the path
    // stays terminated.
    std::strncpy(address.sun_path, native(socketPath).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QString linkToPlain = m_home.home() + "/link.json";
    const QString linkToFifo = m_home.home() + "/fifo-link.json";
    ASSERT_EQ(::symlink(native(plain).constData(), native(linkToPlain).constData()), 0);
    ASSERT_EQ(::symlink(native(fifo).constData(), native(linkToFifo).constData()), 0);

    const struct {
        QString path;
        Status status;
    } cases[] = {
        {plain, Status::read},
        {linkToPlain, Status::read},
        {fifo, Status::notRegular}, // no writer ever comes: opening it blocking would wait for ever
        {linkToFifo, Status::notRegular},
        {socketPath, Status::notRegular},
        {"/dev/null", Status::notRegular},
        {m_home.home(), Status::notRegular},
        {m_home.home() + "/absent.json", Status::missing},
    };
    for (const auto& c : cases) {
        const RegularFile::Result result = RegularFile::read(c.path);
        EXPECT_EQ(result.status, c.status) << c.path.toStdString();
        // The error text must be empty exactly when the status is read, so a refusal without a
        // reason fails here too.
        EXPECT_EQ(result.error.isEmpty(), c.status == Status::read) << c.path.toStdString();
    }
    EXPECT_EQ(RegularFile::read(linkToPlain).bytes, "{}");
    ::close(listening);
}

TEST_F(RegularFileTest, TheSizeLimitIsInclusive)
{
    const QString path = m_home.writeFile("four.txt", "1234");
    EXPECT_EQ(RegularFile::read(path, 4).bytes, "1234");
    EXPECT_EQ(RegularFile::read(path, 3).status, Status::tooLarge);
    // An empty file has 0 bytes, which is not more than a limit of 0, so it is read.
    EXPECT_EQ(RegularFile::read(m_home.writeFile("empty.txt", ""), 0).status, Status::read);
}

} // namespace
