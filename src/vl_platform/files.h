#pragma once

#include "vl_core/result.h"

#include <QFile>

// Whole-file operations. They block, so the UI thread hands them to a worker. A failure is a
// StorageFailure whose cause is the system's reason.
namespace vl {

Result<QByteArray> readFile(const QString& path);

// Renames `from` to `to`, replacing a file of that name in one step.
Result<> renameOver(const QString& from, const QString& to);

struct AtomicWrite {
    QString temporarySuffix;  // appended to the target's name; by default a unique one in ".tmp"
    bool durable = false;     // reach the disk before the rename: for what cannot be made again
};

// Writes a file under a temporary name beside its target and renames it over the target, so that
// a reader finds the old content or the new, never a part. Without `commit` nothing is left.
// A target that exists keeps its mode, and a symbolic link stays one.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path, const AtomicWrite& options = {});
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    // False once anything has failed; `commit` then says why.
    bool write(QByteArrayView bytes);

    Result<> commit();

private:
    QString target_;
    QFile temporary_;
    bool durable_;
    bool ok_;
    bool committed_ = false;
};

Result<> writeFileAtomically(const QString& path, QByteArrayView bytes,
                             const AtomicWrite& options = {});

}  // namespace vl
