#pragma once

#include <QStringList>
#include <QTemporaryDir>

// Files and programs for fixtures. Whatever goes wrong here throws, which fails the test.
namespace vl::test {

// A folder that goes with the test.
class TempFolder {
public:
    QString path() const { return folder_.path(); }
    QString path(const QString& name) const { return folder_.filePath(name); }

    // Makes the file and its folders, and answers its path.
    QString write(const QString& name, QByteArrayView bytes) const;

    // Every file below the folder, by relative path and sorted.
    QStringList files() const;

private:
    QTemporaryDir folder_;
};

QByteArray contentOf(const QString& path);

// Runs a program to its end while the event loop serves the test's servers, and answers its output.
QByteArray runTool(const QString& program, const QStringList& arguments);

// Runs ffmpeg quietly, overwriting its output.
void ffmpeg(const QStringList& arguments);

}  // namespace vl::test
