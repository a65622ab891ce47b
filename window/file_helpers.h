// Path completion and writing one of the program's own resources to a new file. Kept
// free of widgets so it can be tested without a display; frmMain forwards to it.
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace FileHelpers
{

// A resource is missing, or the file cannot be created or written. The message names
// the resource or the file.
class FileHelperError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// sPath with one backslash appended unless it already ends in one.
QString FixPath(const QString& sPath);

// Writes the bytes of resource ":/CUSTOM/<DataName>" into a new file FileName, unless an
// entry matching FileName (wildcards * and ? in its last part) already exists, in which
// case nothing happens. Throws FileHelperError; leaves no file behind on failure.
void LoadDataIntoFile(std::int16_t DataName, const QString& FileName);

} // namespace FileHelpers
