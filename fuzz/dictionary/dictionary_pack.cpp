#include "vl_core/bytes.h"
#include "vl_core/compression.h"
#include "vl_dictionary/offline_dictionary.h"
#include "vl_dictionary/zh_dictionary.h"
#include "vl_platform/files.h"

#include <QCoreApplication>
#include <QDir>

using namespace vl;

// The bytes as a pack to unpack, and as an unpacked file that is damaged, looked up in both kinds.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QByteArrayView bytes(data, size);
    inflateBytes(bytes, kMiB);
    static const QString path = QDir::temp().filePath(
        QString("fuzz_dictionary_%1.sqlite").arg(QCoreApplication::applicationPid()));
    if (!writeFileAtomically(path, bytes))
        return 0;
    const LookupQuery query{{"Running", "run", "跑步"}};
    if (const auto english = OfflineDictionaryProvider::open(path))
        std::ignore = (*english)->lookup(query);
    if (const auto chinese = ChineseDictionaryProvider::open(path))
        std::ignore = (*chinese)->lookup(query);
    return 0;
}
