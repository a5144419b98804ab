/*
 * Prepares command-line arguments and picks the medium to open. launchPathFromArgs sees only
 * absolute paths, so relative ones must go through withAbsolutePaths first.
 */
#include "vantrel_player/app/launch_path.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace vl {
namespace {

bool isAbsolutePath(const QString& argument)
{
    // Both path styles count on every platform: "/a", "\a" and "C:\a" match, "C:a" does not.
    static const QRegularExpression kStart(R"(^([/\\]|[A-Za-z]:[\\/]))");
    return argument.contains(kStart);
}

// "Alien:Romulus.mkv" only looks like an address when there is such a file.
bool isAddress(const QString& argument)
{
    static const QRegularExpression kScheme("^[A-Za-z][A-Za-z0-9+.-]*:");
    return argument.contains(kScheme) && !QFileInfo::exists(argument);
}

}  // namespace

QStringList withAbsolutePaths(QStringList arguments)
{
    for (QString& argument : arguments) {
        // The test for absolute paths must precede isAddress, whose scheme pattern would also
        // match the "C:" of a drive.
        if (argument.isEmpty() || argument.startsWith('-') || isAbsolutePath(argument))
            continue;
        if (!isAddress(argument))
            argument = QDir::current().absoluteFilePath(argument);
        else if (const QUrl address(argument); address.isLocalFile())
            argument = QDir::current().absoluteFilePath(address.path());
    }
    return arguments;
}

std::optional<QString> launchPathFromArgs(const QStringList& arguments)
{
    const auto found = std::ranges::find_if(arguments, isAbsolutePath);
    return found == arguments.end() ? std::nullopt : std::optional(*found);
}

}  // namespace vl
