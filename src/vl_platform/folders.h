#pragma once

#include <QString>

// Where this system keeps things. The program's own files lie around its executable, in the same
// way in a build folder and in an installation.
namespace vl {

// The folder of the running executable.
QString programFolder();

// A file or folder of those that ship with the program, such as "dictionaries/en.sqlite.gz".
QString assetPath(const QString& name);

// The file of a library that ships with the program: "vl_ocr_bridge" is ".../libvl_ocr_bridge.so".
QString bundledLibraryPath(const QString& name);

// The user's documents folder, which may not exist yet.
QString documentsFolder();

// The program's folder among the user's configuration, which may not exist yet.
QString configurationFolder();

// A folder for temporary files that only this user can enter. It goes when the process ends.
QString privateTemporaryFolder();

}  // namespace vl
