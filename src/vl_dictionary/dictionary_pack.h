#pragma once

#include "vl_async/worker.h"
#include "vl_core/result.h"

#include <memory>

namespace vl {

// A dictionary that ships with the program, as a gzip-compressed SQLite file.
struct DictionaryPack {
    QString id;
    QString version;
    QString language;
    QString assetPath;   // of the compressed file
    QString fileName;    // of the unpacked one
    int entryCount = 0;  // reported when the entries cannot be counted
};

DictionaryPack englishPack();
DictionaryPack chinesePack();

struct DictionaryInstaller {
    // Unpacks `pack` into the folder "dict" of `directory`, unless this very build of it is there
    // already, untouched since it was unpacked, and answers the file's path. A failure leaves an
    // older file as it was. Blocks.
    static Result<QString> install(const QString& directory, const DictionaryPack& pack);
};

struct DictionaryInfo {
    DictionaryPack pack;
    int entryCount = 0;
};

template <class Provider>
struct InstalledPack {
    std::shared_ptr<Provider> provider;
    DictionaryInfo info;
};

// Installs `pack` and opens it as a Provider, on a worker.
template <class Provider>
Future<Result<InstalledPack<Provider>>> installAndOpen(QString directory, DictionaryPack pack)
{
    return runOnWorker([=] {
        return DictionaryInstaller::install(directory, pack)
            .and_then(&Provider::open)
            .map([&](const std::shared_ptr<Provider>& provider) {
                return InstalledPack<Provider>{provider, {pack, provider->entryCount()}};
            });
    });
}

}  // namespace vl
