/*
 * Compares the phoneme model's files with their manifest before they are used. ModelResourceSet
 * supplies the paths, and checkModelFiles stops at the first mismatch in size, fingerprint or
 * hash. On success the vocabulary and lexicon are passed on as the very bytes that were checked,
 * while the model itself is only sampled and closed again.
 */
#include "vl_phoneme_onnx/model_manifest.h"

#include "vl_core/bytes.h"
#include "vl_core/json.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace vl {
namespace {

PhonemeModelManifest parseManifest(const QByteArray& bytes)
{
    const Json json = parseJson(bytes);
    return {
        .modelBytes = jsonInteger(json, "modelBytes").value_or(0),
        .modelFingerprint = jsonText(json, "modelFingerprint").value_or(""),
        .modelSha256 = jsonText(json, "modelSha256").value_or(""),
        .vocabSha256 = jsonText(json, "vocabSha256").value_or(""),
        .lexiconBytes = jsonInteger(json, "lexiconBytes").value_or(0),
        .lexiconFingerprint = jsonText(json, "lexiconFingerprint").value_or(""),
    };
}

// Reads at most 192 KiB, however large the model is. In a small file the windows overlap: for 100
// KiB they start at 0, 50 and 36 KiB and yield 64, 50 and 64 KiB. Their order is part of the
// fingerprint.
QString sampledFingerprint(QFile& model)
{
    constexpr qint64 kWindow = 64 * kKiB;
    QByteArray windows;
    for (const qint64 offset : {0LL, model.size() / 2, std::max(0LL, model.size() - kWindow)}) {
        model.seek(offset);
        windows += model.read(kWindow);
    }
    return fnv1a64(windows);
}

}  // namespace

QString ModelResourceSet::runtimePath() const
{
    const QString bundled = bundledLibraryPath("onnxruntime");
    const QString own = folder + '/' + QFileInfo(bundled).fileName();
    return QFile::exists(own) ? own : bundled;
}

bool ModelResourceSet::isComplete() const
{
    return QFile::exists(modelPath()) && QFile::exists(vocabPath()) && QFile::exists(lexiconPath())
           && QFile::exists(runtimePath());
}

Result<CheckedModelFiles> checkModelFiles(const ModelResourceSet& resources)
{
    const auto manifestBytes = readFile(resources.manifestPath());
    const auto vocabulary = readFile(resources.vocabPath());
    const auto lexicon = readFile(resources.lexiconPath());
    QFile model(resources.modelPath());
    if (!manifestBytes || !vocabulary || !lexicon || !model.open(QFile::ReadOnly))
        return Err(AssessmentFailure("音素资源校验失败", "a file is missing or unreadable"));

    const PhonemeModelManifest manifest = parseManifest(*manifestBytes);
    if (model.size() != manifest.modelBytes)
        return Err(AssessmentFailure("音素模型文件大小不符，已停用音素评分"));
    if (sampledFingerprint(model) != manifest.modelFingerprint)
        return Err(AssessmentFailure("音素模型指纹不符，已停用音素评分"));
    if (sha256Hex(*vocabulary) != manifest.vocabSha256)
        return Err(AssessmentFailure("音素词表校验失败，已停用音素评分"));
    if (lexicon->size() != manifest.lexiconBytes
        || fnv1a64(*lexicon) != manifest.lexiconFingerprint)
        return Err(AssessmentFailure("发音词典校验失败，已停用音素评分"));
    return CheckedModelFiles{manifest, *vocabulary, *lexicon};
}

QString sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString fnv1a64(QByteArrayView bytes)
{
    quint64 hash = 0xcbf29ce484222325;
    // char may be signed: without the cast, 0x80 would be sign-extended and flip the high bits
    // too. The product wraps modulo 2^64, as the hash requires.
    for (const char byte : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x100000001b3;
    // Padded to 16 digits because fingerprints are compared as text: 0xab gives 00000000000000ab.
    return QString("%1").arg(hash, 16, 16, QChar('0'));
}

}  // namespace vl
