/*
 * Names, starts and clears away the downloaded installers.
 */
#include "vl_platform/app_installer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vl {
namespace {

const QString kExtension = ".exe";

}  // namespace

QString updateTargetForPlatform()
{
    return "linux-x64";
}

QString AppInstaller::pathFor(const QString& updatesFolder, const QString& version)
{
    return updatesFolder + "/vantrel-update-" + version + kExtension;
}

Result<> AppInstaller::installSilently(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return Err(UpdateFailure("安装包不存在，请重新下载"));
    // Adds the owner's execute bit to the permissions already there; without it a Unix system
    // refuses to start the file.
    QFile::setPermissions(path, file.permissions() | QFile::ExeOwner);
    QProcess installer;
    installer.setProgram(file.absoluteFilePath());
    installer.setArguments({"/S"});
    if (!installer.startDetached())
        return Err(UpdateFailure("拉不起安装器，请手动运行下载的安装包", installer.errorString()));
    return Ok();
}

void AppInstaller::prune(const QString& updatesFolder)
{
    QDir folder(updatesFolder);
    // Matches by extension and not by version, so an installer still waiting to be started would
    // go too. Links are left alone.
    for (const QString& name : folder.entryList({'*' + kExtension}, QDir::Files | QDir::NoSymLinks))
        folder.remove(name);
}

}  // namespace vl
