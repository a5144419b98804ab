/*
 * Seals short texts with libsodium's secretbox under one key file in the configuration folder.
 * `protectSecret` makes that file when there is none, and answers a prefix followed by the Base64
 * of nonce, tag and ciphertext. `revealSecret` undoes this, and passes on a text without the
 * prefix. The key is read from disk for each call and not kept between them.
 */
#include "vl_platform/secrets.h"

#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QDir>
#include <QTemporaryFile>

#include <sodium.h>
#include <unistd.h>

namespace vl {
namespace {

constexpr QLatin1String kPrefix("vlsecret1:");
constexpr qsizetype kNonceSize = crypto_secretbox_NONCEBYTES;
// A sealed text is longer than its clear one by 24 bytes of nonce and 16 of tag: a secret of 10
// bytes seals to 50.
constexpr qsizetype kOverhead = kNonceSize + crypto_secretbox_MACBYTES;

unsigned char* raw(QByteArray& bytes)
{
    return reinterpret_cast<unsigned char*>(bytes.data());
}

QString keyPath()
{
    return configurationFolder() + "/secret.key";
}

std::optional<QByteArray> readKey()
{
    const auto key = readFile(keyPath());
    if (sodium_init() < 0 || !key || key->size() != crypto_secretbox_KEYBYTES)
        return std::nullopt;
    return *key;
}

// A QTemporaryFile has mode 0600 from its first moment, and renaming it never replaces a key that
// another instance has made meanwhile.
void createKey()
{
    QDir().mkpath(configurationFolder());
    QTemporaryFile file(keyPath());
    if (sodium_init() < 0 || !file.open())
        return;
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_secretbox_keygen(raw(key));
    // The bytes are on disk before the file gets its final name, so a failed write leaves no
    // partial key there. Until the rename succeeds, the temporary file still removes itself.
    if (file.write(key) == key.size() && file.flush() && fsync(file.handle()) == 0)
        file.setAutoRemove(!file.rename(keyPath()));
}

}  // namespace

Result<QString> protectSecret(const QString& secret)
{
    if (!QFile::exists(keyPath()))
        createKey();
    // Read back from the file, so that a key made first by another instance is the one used.
    auto key = readKey();
    if (!key)
        return Err(StorageFailure("无法加密保存密钥", "no usable key at " + keyPath()));

    QByteArray clear = secret.toUtf8();
    QByteArray sealed(kOverhead + clear.size(), Qt::Uninitialized);
    // A new nonce for each call, since one must not serve twice under the same key. It goes in
    // front, where `revealSecret` finds it.
    randombytes_buf(raw(sealed), kNonceSize);
    crypto_secretbox_easy(raw(sealed) + kNonceSize, raw(clear), clear.size(), raw(sealed),
                          raw(*key));
    return kPrefix + QString::fromLatin1(sealed.toBase64());
}

bool isProtectedSecret(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

std::optional<QString> revealSecret(const QString& stored)
{
    if (!isProtectedSecret(stored))
        return stored;
    auto key = readKey();
    QByteArray sealed = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    // Anything shorter cannot hold a nonce and a tag, and would give the buffer below a negative
    // size.
    if (!key || sealed.size() < kOverhead)
        return std::nullopt;

    QByteArray clear(sealed.size() - kOverhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(raw(clear), raw(sealed) + kNonceSize, sealed.size() - kNonceSize,
                                   raw(sealed), raw(*key))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(clear);
}

}  // namespace vl
