#pragma once

#include "vl_core/result.h"

#include <QByteArrayView>

namespace vl {

// What the model's files must be, as scripts/get-models wrote it down beside them.
struct PhonemeModelManifest {
    std::int64_t modelBytes = 0;
    QString modelFingerprint;  // fnv1a64 of its first, middle and last 64 KiB
    QString modelSha256;       // names the model; too slow to check
    QString vocabSha256;
    std::int64_t lexiconBytes = 0;
    QString lexiconFingerprint;
};

// The folder of the phoneme model. These calls read the disk.
struct ModelResourceSet {
    QString folder;

    QString modelPath() const { return folder + "/wav2vec2_int8.onnx"; }
    QString vocabPath() const { return folder + "/vocab.json"; }
    QString lexiconPath() const { return folder + "/lexicon.tsv"; }
    QString manifestPath() const { return folder + "/manifest.json"; }

    // The folder's own ONNX Runtime, else the one that ships with the program.
    QString runtimePath() const;

    bool isComplete() const;
};

struct CheckedModelFiles {
    PhonemeModelManifest manifest;
    QByteArray vocabulary;
    QByteArray lexicon;
};

// Fails unless the files are those of the manifest.
Result<CheckedModelFiles> checkModelFiles(const ModelResourceSet& resources);

// In lower-case hexadecimal digits.
QString sha256Hex(const QByteArray& bytes);
QString fnv1a64(QByteArrayView bytes);

}  // namespace vl
