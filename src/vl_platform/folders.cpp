#include "vl_platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vl {

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString assetPath(const QString& name)
{
    return QDir::cleanPath(programFolder() + "/../share/vantrel/" + name);
}

QString bundledLibraryPath(const QString& name)
{
    return QDir::cleanPath(programFolder() + "/../lib/vantrel/lib" + name + ".so");
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString configurationFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/vantrel";
}

QString privateTemporaryFolder()
{
    static const QTemporaryDir folder(QDir::tempPath() + "/vantrel_XXXXXX");
    // Where none can be made, writing must fail rather than land in the working or root folder.
    return folder.isValid() ? folder.path() : "/dev/null";
}

}  // namespace vl
