/*
 * Finds a speech recognition model on disk and copies a shipped one into the models folder. The
 * search goes through candidate folders in order of priority and takes the first that has encoder,
 * decoder, joiner and token list. Installing fills "asr" in the models folder, which is one of the
 * candidates, so it must come before the search that is to find those files.
 */
#include "vl_asr/asr_model.h"

#include "vl_core/text.h"
#include "vl_platform/files.h"

#include <QDir>

namespace vl {
namespace {

using PathsByName = std::map<QString, QString>;

// The order is the priority. With "/m" and "/p" and no variable set, it starts with "/m/asr", then
// the published name in "/m", then "/p/asr".
QStringList candidateDirectories(const QString& executableDirectory, const QString& modelsDirectory)
{
    const QString published = "sherpa-onnx-streaming-zipformer-en-20M-2023-02-17";
    QStringList folders;
    if (const auto chosen = nonBlank(qEnvironmentVariable("VL_ASR_MODEL_DIR")))
        folders << *chosen;
    if (!modelsDirectory.isEmpty())
        folders << modelsDirectory + "/asr" << modelsDirectory + '/' + published;
    if (!executableDirectory.isEmpty()) {
        for (const QString& place : QStringList{"/asr", "/models/asr", "/models/" + published})
            folders << executableDirectory + place;
    }
    return folders;
}

// The first by name, preferring a quantised one.
std::optional<QString> pick(const PathsByName& files, const QString& prefix)
{
    std::optional<QString> first;
    // The map is sorted by name. Of "decoder-a.onnx" and "decoder-b.int8.onnx" the second is
    // returned; without it, the first stays the choice.
    for (const auto& [name, path] : files) {
        if (!name.startsWith(prefix) || !name.endsWith(".onnx"))
            continue;
        if (name.contains(".int8."))
            return path;
        first = first.value_or(path);
    }
    return first;
}

std::optional<AsrModel> fromDirectory(const QString& folder)
{
    PathsByName files;
    // Keys are in lower case, so matching ignores case, while the paths keep their spelling.
    // Symbolic links are left out, so a folder of links does not count as a model.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks))
        files[file.fileName().toLower()] = file.filePath();
    const auto encoder = pick(files, "encoder");
    const auto decoder = pick(files, "decoder");
    const auto joiner = pick(files, "joiner");
    if (!encoder || !decoder || !joiner || !files.contains("tokens.txt"))
        return std::nullopt;
    return AsrModel{
        .directory = folder,
        .encoder = *encoder,
        .decoder = *decoder,
        .joiner = *joiner,
        .tokens = files["tokens.txt"],
        .modelType = nonBlank(qEnvironmentVariable("VL_ASR_MODEL_TYPE")).value_or("zipformer"),
    };
}

}  // namespace

Result<bool> installBundledAsrModel(const QString& bundleDirectory, const QString& modelsDirectory)
{
    const QDir target(modelsDirectory + "/asr");
    bool unpacked = false;
    for (const char* name : {"encoder-epoch-99-avg-1.int8.onnx", "decoder-epoch-99-avg-1.int8.onnx",
                             "joiner-epoch-99-avg-1.int8.onnx", "tokens.txt"}) {
        // The size of a missing file is 0, so missing and empty files are both copied, and a file
        // with content is never replaced.
        if (QFileInfo(target.filePath(name)).size() > 0)
            continue;
        const auto copied =
            readFile(bundleDirectory + '/' + name).and_then([&](const QByteArray& bytes) {
                QDir().mkpath(target.path());
                // The size check cannot tell half a file from a whole one, so an interrupted copy
                // must not leave a part under the final name.
                return writeFileAtomically(target.filePath(name), bytes,
                                           {.temporarySuffix = ".tmp"});
            });
        // Stops at the first failure. Files already copied stay, and the next call skips them.
        if (!copied)
            return Err(StorageFailure("解包内置识别模型失败", copied.error().cause));
        unpacked = true;
    }
    return unpacked;
}

std::optional<AsrModel> locateAsrModel(const QString& executableDirectory,
                                       const QString& modelsDirectory)
{
    for (const QString& folder : candidateDirectories(executableDirectory, modelsDirectory)) {
        if (auto model = fromDirectory(folder))
            return model;
    }
    return std::nullopt;
}

}  // namespace vl
