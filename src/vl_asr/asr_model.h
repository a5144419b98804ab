#pragma once

#include "vl_core/result.h"

namespace vl {

// A streaming transducer model, by the paths of its files.
struct AsrModel {
    QString directory;
    QString encoder;
    QString decoder;
    QString joiner;
    QString tokens;
    QString modelType;

    QString describe() const { return directory + " (" + modelType + ')'; }
};

// Copies what is missing of the model in `bundleDirectory`, which a package may ship, into "asr"
// of the models folder. Answers whether anything was. Blocks.
Result<bool> installBundledAsrModel(const QString& bundleDirectory, const QString& modelsDirectory);

// The first complete model in $VL_ASR_MODEL_DIR, the models folder or the program's folder.
// $VL_ASR_MODEL_TYPE names its type. Blocks.
std::optional<AsrModel> locateAsrModel(const QString& executableDirectory,
                                       const QString& modelsDirectory);

}  // namespace vl
