#include "support/files.h"

#include "support/waiting.h"
#include "vl_async/child_process.h"

#include <QDirIterator>

#include <stdexcept>

namespace vl::test {

QString TempFolder::write(const QString& name, QByteArrayView bytes) const
{
    QDir().mkpath(QFileInfo(path(name)).path());
    QFile file(path(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.toByteArray()) != bytes.size())
        throw std::runtime_error("cannot write " + name.toStdString());
    return file.fileName();
}

QStringList TempFolder::files() const
{
    QStringList names;
    QDirIterator entries(path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext())
        names.append(QDir(path()).relativeFilePath(entries.next()));
    names.sort();
    return names;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

QByteArray runTool(const QString& program, const QStringList& arguments)
{
    const ProcessResult result =
        await(runProcess({.program = program, .arguments = arguments}), kToolPatience);
    if (!result.succeeded())
        throw std::runtime_error((program + " failed: " + result.errorText).toStdString());
    return result.output;
}

void ffmpeg(const QStringList& arguments)
{
    // x264 makes other pictures with another number of threads, and by default it takes as many as
    // the machine has cores: one thread gives a test the same film on every machine. The option
    // goes before the output, which comes last.
    QStringList all{"-nostdin", "-v", "error", "-y"};
    all += arguments.first(arguments.size() - 1);
    all << "-threads" << "1" << arguments.last();
    runTool("ffmpeg", all);
}

}  // namespace vl::test
