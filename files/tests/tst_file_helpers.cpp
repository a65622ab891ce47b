// SPDX-License-Identifier: MIT
// FixPath and LoadDataIntoFile against real folders. The CUSTOM resources come from the
// test's own data/test_resources.qrc: 101 holds NUL bytes, 102 is empty, -7 is text and 103
// is stored compressed.
#include "file_helpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <csignal>
#include <cstdint>
#include <dirent.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileHelpers;

namespace {

enum class EntryKind
{
    File,
    Directory,
    LinkToOutsideFile,
    DanglingLink,
};

const QByteArray kNulBytes("A\0B\0\0C\xff\n\r\0", 10);
const QByteArray kFixtureBytes("kept as it was\n");
// Far in the past, so any rewrite of a fixture shows in its modification time.
const QDateTime kOldTime(QDate(2001, 1, 1), QTime(12, 0), QTimeZone::utc());

// Every entry of a folder, hidden ones and dangling symlinks included, with what it holds:
// a change of any kind shows as a difference in QCOMPARE's output.
QStringList Snapshot(const QString &folder)
{
    QStringList entries;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return {QStringLiteral("<no folder>")};
    while (const dirent *entry = ::readdir(dir))
    {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QStringLiteral(".") || name == QStringLiteral(".."))
            continue;
        const QString path = folder + u'/' + name;
        const QFileInfo info(path);
        if (info.isSymLink())
            entries << name + QStringLiteral(" -> ") + info.symLinkTarget();
        else if (info.isDir())
            entries << name + QStringLiteral("/");
        else
        {
            QFile file(path);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
            entries << name + u' ' + QString::fromLatin1(bytes.toHex()) + u' ' +
                           info.lastModified().toUTC().toString(Qt::ISODateWithMs);
        }
    }
    ::closedir(dir);
    entries.sort();
    return entries;
}

void MakeFixtureFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(kFixtureBytes), kFixtureBytes.size());
    file.close();
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(kOldTime, QFileDevice::FileModificationTime));
}

int OpenHandles()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).count());
}

// Runs the call and reports what it threw, so each row can name the step that must stop.
enum class Outcome
{
    Done,
    ResourceNotFound,
    CreateFailed,
    WriteFailed,
    OtherError,
};

Outcome Run(const std::function<void()> &call, QString *message = nullptr)
{
    try
    {
        call();
        return Outcome::Done;
    }
    catch (const ResourceNotFoundError &error)
    {
        if (message)
            *message = QString::fromStdString(error.what());
        return Outcome::ResourceNotFound;
    }
    catch (const FileCreateError &error)
    {
        if (message)
            *message = QString::fromStdString(error.what());
        return Outcome::CreateFailed;
    }
    catch (const FileWriteError &error)
    {
        if (message)
            *message = QString::fromStdString(error.what());
        return Outcome::WriteFailed;
    }
    catch (const std::exception &error)
    {
        if (message)
            *message = QString::fromStdString(error.what());
        return Outcome::OtherError;
    }
}

} // namespace

class TestFileHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fixPath_data();
    void fixPath();

    void existingEntryIsLeftAlone_data();
    void existingEntryIsLeftAlone();

    void missingResourceFailsBeforeAnyFile_data();
    void missingResourceFailsBeforeAnyFile();

    void resourceIsWrittenByteExact_data();
    void resourceIsWrittenByteExact();

    void creationFailureLeavesNothing_data();
    void creationFailureLeavesNothing();

    void readOnlyFolderFails();
    void failedWriteRemovesPartialFile();
};

void TestFileHelpers::initTestCase()
{
    // The byte-exact test relies on this to show that compressed resources are unpacked.
    QVERIFY2(QResource(QStringLiteral(":/CUSTOM/103")).compressionAlgorithm() !=
                 QResource::NoCompression,
             "fixture :/CUSTOM/103 should be stored compressed");
}

void TestFileHelpers::fixPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << ""
                           << "\\";
    QTest::newRow("ends in backslash") << "C:\\Datos\\"
                                       << "C:\\Datos\\";
    QTest::newRow("only a backslash") << "\\"
                                      << "\\";
    QTest::newRow("drive name") << "C:"
                                << "C:\\";
    QTest::newRow("ends in forward slash") << "datos/luna/"
                                           << "datos/luna/\\";
    QTest::newRow("plain folder") << "C:\\Datos\\Luna"
                                  << "C:\\Datos\\Luna\\";
    QTest::newRow("trailing blank kept") << "C:\\Datos "
                                         << "C:\\Datos \\";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Año\\Niño")
                               << QString::fromUtf8("Año\\Niño\\");
}

void TestFileHelpers::fixPath()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(FixPath(path), expected);
}

void TestFileHelpers::existingEntryIsLeftAlone_data()
{
    QTest::addColumn<EntryKind>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("dataName");

    using K = EntryKind;
    // With a resource present, a missed existence test would overwrite or add a file.
    QTest::newRow("file, no such resource") << K::File << "luna.bin"
                                            << "luna.bin" << 999;
    QTest::newRow("file, resource present") << K::File << "luna.bin"
                                            << "luna.bin" << 101;
    QTest::newRow("hidden file") << K::File << ".luna"
                                 << ".luna" << 101;
    QTest::newRow("directory") << K::Directory << "luna.bin"
                               << "luna.bin" << 101;
    QTest::newRow("star matches file") << K::File << "notas.txt"
                                       << "*.txt" << 101;
    QTest::newRow("question mark matches file") << K::File << "notas.txt"
                                                << "no?as.txt" << 101;
    QTest::newRow("star matches hidden file") << K::File << ".oculto"
                                              << "*" << 101;
    QTest::newRow("star matches directory") << K::Directory << "sub"
                                            << "s*" << 101;
    QTest::newRow("brackets literal in pattern") << K::File << "a[1].txt"
                                                 << "a[1]*" << 101;
    QTest::newRow("symlink to outside file") << K::LinkToOutsideFile << "enlace"
                                             << "enlace" << 101;
    QTest::newRow("dangling symlink") << K::DanglingLink << "enlace"
                                      << "enlace" << 101;
    QTest::newRow("star matches dangling symlink") << K::DanglingLink << "enlace"
                                                   << "enl*" << 101;
}

void TestFileHelpers::existingEntryIsLeftAlone()
{
    QFETCH(EntryKind, kind);
    QFETCH(QString, entry);
    QFETCH(QString, request);
    QFETCH(int, dataName);

    QTemporaryDir folder;
    QTemporaryDir outside;
    QVERIFY(folder.isValid() && outside.isValid());
    const QString entryPath = folder.filePath(entry);
    const QString outsidePath = outside.filePath(QStringLiteral("victima.bin"));
    switch (kind)
    {
    case EntryKind::File:
        MakeFixtureFile(entryPath);
        break;
    case EntryKind::Directory:
        QVERIFY(QDir().mkdir(entryPath));
        break;
    case EntryKind::LinkToOutsideFile:
        MakeFixtureFile(outsidePath);
        QVERIFY(QFile::link(outsidePath, entryPath));
        break;
    case EntryKind::DanglingLink:
        QVERIFY(QFile::link(outsidePath, entryPath));
        break;
    }
    const QStringList before = Snapshot(folder.path());
    const QStringList outsideBefore = Snapshot(outside.path());

    QString message;
    const Outcome outcome = Run(
        [&] { LoadDataIntoFile(static_cast<std::int16_t>(dataName), folder.filePath(request)); },
        &message);

    QVERIFY2(outcome == Outcome::Done, qPrintable(message));
    QCOMPARE(Snapshot(folder.path()), before);
    // Never followed: the link target is neither created nor rewritten.
    QCOMPARE(Snapshot(outside.path()), outsideBefore);
}

void TestFileHelpers::missingResourceFailsBeforeAnyFile_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("dataName");

    QTest::newRow("plain name") << "nuevo.bin" << 999;
    QTest::newRow("negative id") << "nuevo.bin" << -1;
    QTest::newRow("lowest id") << "nuevo.bin" << -32768;
    // The resource is read first, so these fail there, not at creation.
    QTest::newRow("wildcard name matching nothing") << "*.bin" << 0;
    QTest::newRow("missing folder") << "falta/nuevo.bin" << 32767;
}

void TestFileHelpers::missingResourceFailsBeforeAnyFile()
{
    QFETCH(QString, request);
    QFETCH(int, dataName);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString message;
    const Outcome outcome = Run(
        [&] { LoadDataIntoFile(static_cast<std::int16_t>(dataName), folder.filePath(request)); },
        &message);

    QVERIFY2(outcome == Outcome::ResourceNotFound, qPrintable(message));
    const QString resourcePath = QStringLiteral(":/CUSTOM/") + QString::number(dataName);
    QVERIFY2(message.contains(resourcePath), qPrintable(message));
    QCOMPARE(Snapshot(folder.path()), QStringList());
}

void TestFileHelpers::resourceIsWrittenByteExact_data()
{
    QTest::addColumn<int>("dataName");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("neighbour"); // a file already in the folder, if any
    QTest::addColumn<bool>("fromCurrentFolder");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("NUL bytes") << 101 << "datos.bin"
                               << "" << false << kNulBytes;
    QTest::newRow("empty resource") << 102 << "vacio.bin"
                                    << "" << false << QByteArray();
    QTest::newRow("negative id") << -7 << "negativo.txt"
                                 << "" << false << QByteArray("negative id\n");
    QTest::newRow("stored compressed") << 103 << "ceros.bin"
                                       << "" << false << QByteArray(4096, '\0');
    QTest::newRow("brackets are not wildcards") << 101 << "a[1].bin"
                                                << "a1.bin" << false << kNulBytes;
    QTest::newRow("relative to current folder") << 101 << "relativo.bin"
                                                << "" << true << kNulBytes;
    QTest::newRow("non-ASCII name")
        << 101 << QString::fromUtf8("Luna ñ.bin") << "" << false << kNulBytes;
}

void TestFileHelpers::resourceIsWrittenByteExact()
{
    QFETCH(int, dataName);
    QFETCH(QString, request);
    QFETCH(QString, neighbour);
    QFETCH(bool, fromCurrentFolder);
    QFETCH(QByteArray, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList expectedEntries;
    if (!neighbour.isEmpty())
    {
        MakeFixtureFile(folder.filePath(neighbour));
        expectedEntries = Snapshot(folder.path());
    }
    const QString savedCurrent = QDir::currentPath();
    if (fromCurrentFolder)
        QVERIFY(QDir::setCurrent(folder.path()));
    const QString fileName = fromCurrentFolder ? request : folder.filePath(request);

    QString message;
    const Outcome outcome =
        Run([&] { LoadDataIntoFile(static_cast<std::int16_t>(dataName), fileName); }, &message);
    QDir::setCurrent(savedCurrent);
    QVERIFY2(outcome == Outcome::Done, qPrintable(message));

    const QString written = folder.filePath(request);
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes, expected);
    QFile resource(QStringLiteral(":/CUSTOM/") + QString::number(dataName));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    QCOMPARE(bytes, resource.readAll());

    // Only the new file was added, with the mode any new file gets.
    const QStringList entries = Snapshot(folder.path());
    QCOMPARE(entries.size(), expectedEntries.size() + 1);
    for (const QString &entry : expectedEntries)
        QVERIFY2(entries.contains(entry), qPrintable(entry));
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(written).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, 0666 & ~mask);
}

void TestFileHelpers::creationFailureLeavesNothing_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("fixtureFile"); // made first, if any
    QTest::addColumn<QString>("mentions");    // expected in the message

    QTest::newRow("missing folder") << "falta/nuevo.bin"
                                    << ""
                                    << "folder does not exist";
    QTest::newRow("folder part is a file") << "plano.txt/nuevo.bin"
                                           << "plano.txt"
                                           << "not a folder";
    QTest::newRow("wildcard name matching nothing") << "*.bin"
                                                    << "otro.txt"
                                                    << "wildcards";
    QTest::newRow("no name after the folder") << ""
                                              << ""
                                              << "invalid file name";
    QTest::newRow("NUL inside the name")
        << QStringLiteral("malo") + QChar(0) + QStringLiteral(".bin") << ""
        << "malo\\0.bin";
    QTest::newRow("name too long") << QString(300, u'x') << ""
                                   << "too long";
}

void TestFileHelpers::creationFailureLeavesNothing()
{
    QFETCH(QString, request);
    QFETCH(QString, fixtureFile);
    QFETCH(QString, mentions);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (!fixtureFile.isEmpty())
        MakeFixtureFile(folder.filePath(fixtureFile));
    const QStringList before = Snapshot(folder.path());

    // Joined by hand: filePath("") would name the folder itself, without the separator.
    const QString fileName = folder.path() + u'/' + request;
    QString message;
    const Outcome outcome = Run([&] { LoadDataIntoFile(101, fileName); }, &message);

    QVERIFY2(outcome == Outcome::CreateFailed, qPrintable(message));
    QVERIFY2(message.contains(mentions), qPrintable(message));
    QCOMPARE(Snapshot(folder.path()), before);
}

void TestFileHelpers::readOnlyFolderFails()
{
    if (::geteuid() == 0)
        QSKIP("permissions do not bind the superuser");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    QString message;
    const Outcome outcome =
        Run([&] { LoadDataIntoFile(101, folder.filePath(QStringLiteral("nuevo.bin"))); }, &message);
    const QStringList after = Snapshot(folder.path());
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QVERIFY2(outcome == Outcome::CreateFailed, qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("no permission")) &&
                 message.contains(QStringLiteral("nuevo.bin")),
             qPrintable(message));
    QCOMPARE(after, QStringList());
}

void TestFileHelpers::failedWriteRemovesPartialFile()
{
    // A file size limit below the resource's 4096 bytes makes the write stop part-way
    // (a short write, then EFBIG), as a full disk would.
    if (OpenHandles() == 0)
        QSKIP("needs /proc/self/fd to count open handles");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const int handlesBefore = OpenHandles();

    rlimit saved{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 1000;
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    const Outcome outcome =
        Run([&] { LoadDataIntoFile(103, folder.filePath(QStringLiteral("ceros.bin"))); }, &message);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    QVERIFY2(outcome == Outcome::WriteFailed, qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("ceros.bin")), qPrintable(message));
    QCOMPARE(Snapshot(folder.path()), QStringList());
    QCOMPARE(OpenHandles(), handlesBefore);
}

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_file_helpers.moc"
