/*
 * Makes names and paths from a torrent fit for use on disk. A path is cleaned part by part, each
 * with characters replaced, ends trimmed and, if still too long, its stem cut so that a short
 * extension survives.
 */
#include "vl_torrent/format/torrent_file.h"

namespace vl {
namespace {

constexpr QStringView kForbiddenCharacters = u"<>:\"/\\|?*";
constexpr qsizetype kMaxNameLength = 120;
constexpr qsizetype kMaxExtensionLength = 10;

// File systems take 255; the rest is room for the suffixes of the working files.
constexpr qsizetype kMaxNameBytes = 240;

bool fits(const QString& name)
{
    // Both limits matter: 100 Chinese characters are few enough but take 300 bytes in UTF-8.
    return name.size() <= kMaxNameLength && name.toUtf8().size() <= kMaxNameBytes;
}

QString shortened(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const bool hasExtension = dot > 0 && name.size() - dot <= kMaxExtensionLength;
    const QString extension = hasExtension ? name.sliced(dot) : QString();
    QString stem = name.chopped(extension.size()).left(kMaxNameLength);
    // 150 letters and ".mkv" are cut to 120 letters, then to 116. The second condition drops half
    // of a surrogate pair left by a cut.
    while (!fits(stem + extension) || stem.back().isHighSurrogate())
        stem.chop(1);
    return stem + extension;
}

}  // namespace

QString TorrentFile::extension() const
{
    // Without a dot, section would return the whole name.
    return name().contains(u'.') ? name().section(u'.', -1).toLower() : QString();
}

QString sanitizeFileName(QString text)
{
    text.removeIf([](QChar character) { return character < u' '; });
    for (const QChar forbidden : kForbiddenCharacters)
        text.replace(forbidden, u'_');
    text = text.trimmed();
    // Dots and spaces can alternate at the end, so both go in one loop; "." and ".." end up empty.
    while (!text.isEmpty() && (text.back() == u'.' || text.back().isSpace()))
        text.chop(1);
    return fits(text) ? text : shortened(text);
}

QString sanitizeRelativePath(const QStringList& parts)
{
    QStringList cleaned;
    for (const QString& part : parts) {
        if (const QString name = sanitizeFileName(part); !name.isEmpty())
            cleaned.append(name);
    }
    return cleaned.join(u'/');
}

}  // namespace vl
