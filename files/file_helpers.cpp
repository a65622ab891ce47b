// SPDX-License-Identifier: MIT
#include "file_helpers.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace FileHelpers {
namespace {

constexpr QChar kBackslash = u'\\';
constexpr QChar kFolderSeparator = u'/';

struct SplitName
{
    QString folder;
    QString name;
};

// Folder part and last part of FileName; a name without folder lies in the current folder.
SplitName Split(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(kFolderSeparator);
    if (slash < 0)
        return {QStringLiteral("."), fileName};
    return {slash == 0 ? QStringLiteral("/") : fileName.left(slash), fileName.mid(slash + 1)};
}

bool HasWildcards(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// "*" matches any run of characters (none too), "?" exactly one; everything else, brackets
// included, is literal and compared case-sensitively, as the file system here compares names.
bool MatchesPattern(const QList<uint> &pattern, const QList<uint> &name)
{
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starAt = -1; // last "*" seen, to backtrack to
    qsizetype starMatched = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && pattern[p] == uint{'*'})
        {
            starAt = p++;
            starMatched = n;
        }
        else if (p < pattern.size() && (pattern[p] == uint{'?'} || pattern[p] == name[n]))
        {
            ++p;
            ++n;
        }
        else if (starAt >= 0)
        {
            p = starAt + 1;
            n = ++starMatched;
        }
        else
        {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == uint{'*'})
        ++p;
    return p == pattern.size();
}

// Directory search for FileName. Any kind of entry counts, so that nothing that exists is
// ever written into: hidden files, directories, FIFOs, and symlinks even when dangling.
bool EntryExists(const QString &fileName)
{
    if (fileName.contains(QChar(0)))
        return false; // no entry can have such a name
    const SplitName split = Split(fileName);
    if (split.name.isEmpty())
        return false;

    if (!HasWildcards(split.name))
    {
        struct stat info = {};
        return ::lstat(QFile::encodeName(fileName).constData(), &info) == 0;
    }

    const std::unique_ptr<DIR, int (*)(DIR *)> dir(
        ::opendir(QFile::encodeName(split.folder).constData()), &::closedir);
    if (!dir)
        return false; // an unreadable folder shows no match; creation then refuses the name
    const QList<uint> pattern = split.name.toUcs4(); // code points, so "?" takes one
    while (const dirent *entry = ::readdir(dir.get()))
    {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (MatchesPattern(pattern, QFile::decodeName(entry->d_name).toUcs4()))
            return true;
    }
    return false;
}

// The name as shown in messages; a NUL would cut the message short.
std::string Quoted(const QString &fileName)
{
    QString shown = fileName;
    shown.replace(QChar(0), QStringLiteral("\\0"));
    return '"' + shown.toStdString() + '"';
}

std::string SystemText(int error)
{
    return std::string(std::strerror(error)) + ", errno " + std::to_string(error);
}

QByteArray ReadResource(std::int16_t dataName)
{
    const QString path = QStringLiteral(":/CUSTOM/") + QString::number(dataName);
    const std::string shown =
        "Resource CUSTOM " + std::to_string(dataName) + " (\"" + path.toStdString() + "\")";
    if (!QFileInfo(path).isFile())
        throw ResourceNotFoundError(shown + " not found");
    // Read through QFile, which unpacks what rcc stored compressed.
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly))
        throw ResourceNotFoundError(shown +
                                    " cannot be opened: " + resource.errorString().toStdString());
    QByteArray bytes = resource.readAll();
    if (resource.error() != QFileDevice::NoError)
        throw ResourceNotFoundError(shown +
                                    " cannot be read: " + resource.errorString().toStdString());
    return bytes;
}

std::string CreateReason(int error)
{
    switch (error)
    {
    case ENOENT:
        return "the folder does not exist";
    case ENOTDIR:
        return "a part of the folder path is not a folder";
    case EACCES:
    case EPERM:
        return "no permission to create it";
    case EROFS:
        return "the file system is read-only";
    case EEXIST:
        return "an entry of that name appeared after the existence check";
    case EISDIR:
        return "a directory of that name exists";
    case ENAMETOOLONG:
        return "the name is too long";
    default:
        return "the system refused";
    }
}

// Creates the file exclusively: an entry of that name that appeared since the existence
// check, a symlink included, makes this fail instead of being opened.
int CreateExclusive(const QString &fileName)
{
    const QString name = Split(fileName).name;
    if (name.isEmpty() || fileName.contains(QChar(0)))
        throw FileCreateError("Cannot create file " + Quoted(fileName) + ": invalid file name");
    // A wildcard name that matched nothing is refused rather than created literally: a file
    // named "*" would match every later search and cannot exist on other systems.
    if (HasWildcards(name))
        throw FileCreateError("Cannot create file " + Quoted(fileName) +
                              ": no entry matches the wildcards, and a name with \"*\" or "
                              "\"?\" is not created");

    const QByteArray path = QFile::encodeName(fileName);
    int fd = -1;
    do
    {
        // 0666 is narrowed by the process's umask, as for any new file.
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
    {
        const int error = errno;
        throw FileCreateError("Cannot create file " + Quoted(fileName) + ": " +
                              CreateReason(error) + " (" + SystemText(error) + ")");
    }
    return fd;
}

// Removes the new file, but only if the name still refers to the file this call created.
void RemoveIfOurs(const QByteArray &path, const struct stat &created)
{
    struct stat now = {};
    if (::lstat(path.constData(), &now) == 0 && now.st_dev == created.st_dev &&
        now.st_ino == created.st_ino)
        ::unlink(path.constData());
}

[[noreturn]] void ThrowWriteError(const QString &fileName, int error)
{
    throw FileWriteError("Cannot write file " + Quoted(fileName) + " (" + SystemText(error) +
                         "); the partial file was removed");
}

// Writes the whole block into the new file and closes it. On failure the handle is released
// and the file removed before the error passes on.
void WriteAll(int fd, const QString &fileName, const QByteArray &bytes)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat created = {};
    if (::fstat(fd, &created) != 0)
    {
        const int error = errno;
        ::close(fd);
        ::unlink(path.constData()); // just created exclusively, and not yet written
        ThrowWriteError(fileName, error);
    }

    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // A zero-byte write of a non-empty block makes no progress: treat it as a full disk.
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            RemoveIfOurs(path, created);
            ThrowWriteError(fileName, error);
        }
        data += written;
        left -= written;
    }
    // Some file systems report a failed write only at close. close() releases the handle
    // even when it fails, so it is not called again.
    if (::close(fd) != 0)
    {
        const int error = errno;
        RemoveIfOurs(path, created);
        ThrowWriteError(fileName, error);
    }
}

} // namespace

QString FixPath(const QString &sPath)
{
    if (sPath.endsWith(kBackslash))
        return sPath;
    return sPath + kBackslash;
}

void LoadDataIntoFile(std::int16_t DataName, const QString &FileName)
{
    if (EntryExists(FileName))
        return;
    // The resource comes first, so a missing one leaves no empty file behind.
    const QByteArray bytes = ReadResource(DataName);
    const int fd = CreateExclusive(FileName);
    WriteAll(fd, FileName, bytes);
}

} // namespace FileHelpers
