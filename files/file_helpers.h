// SPDX-License-Identifier: MIT
// Path completion and writing one of the program's own resources to a new file. Kept
// free of widgets so it can be tested without a display; frmMain forwards to it.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace FileHelpers {

// A resource is missing, or the file cannot be created or written. The message names
// the resource or the file. The subtypes tell which step stopped.
class FileHelperError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// No resource ":/CUSTOM/<DataName>" (or it cannot be read); nothing was created.
class ResourceNotFoundError : public FileHelperError
{
public:
    using FileHelperError::FileHelperError;
};

// The file could not be created: missing folder, no permission, an invalid name (also a
// name with wildcards that matched nothing), or an entry of that name appeared meanwhile.
class FileCreateError : public FileHelperError
{
public:
    using FileHelperError::FileHelperError;
};

// Writing or closing the new file failed; the partial file has been removed.
class FileWriteError : public FileHelperError
{
public:
    using FileHelperError::FileHelperError;
};

// sPath with one backslash appended unless it already ends in one. Only "\" counts as
// folder separator, so a trailing "/" gets a backslash too.
QString FixPath(const QString &sPath);

// Writes the bytes of resource ":/CUSTOM/<DataName>" into a new file FileName, unless an
// entry matching FileName (wildcards * and ? in its last part) already exists, in which
// case nothing happens. Any entry counts: hidden files, directories, dangling symlinks.
// The file is created exclusively, so nothing that exists is ever opened or overwritten.
// Throws FileHelperError; leaves no file behind on failure.
void LoadDataIntoFile(std::int16_t DataName, const QString &FileName);

} // namespace FileHelpers
