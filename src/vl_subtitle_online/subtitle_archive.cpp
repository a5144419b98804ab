/*
 * Turns downloaded bytes into those of one subtitle, telling the format by its leading bytes and
 * not by a file name. A ZIP is opened in memory, its subtitle entries are listed and narrowed by
 * episode, and the largest is read. Gzip is inflated, RAR is refused, and other data is returned
 * as it came. Both ways of unpacking stop at kMaxSubtitleBytes.
 */
#include "vl_subtitle_online/subtitle_archive.h"

#include "vl_core/compression.h"
#include "vl_subtitle_online/media_title.h"

#include <QRegularExpression>

#include <zip.h>

namespace vl {
namespace {

// Bounds the scan of an archive's directory; entries after the first thousand are not looked at.
constexpr zip_int64_t kMaxEntries = 1000;

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

struct Entry {
    zip_uint64_t index;
    // The unpacked size that the archive declares, which readEntry holds against the real data.
    zip_uint64_t size;
    std::optional<int> episode;
};

Failure unreadableArchive()
{
    return ParseFailure("字幕压缩包已损坏或过大");
}

Archive openArchive(const QByteArray& bytes)
{
    // The zero leaves the buffer with the caller: libzip reads from `bytes` in place, so they must
    // outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr);
    Archive archive(zip_open_from_source(source, ZIP_RDONLY, nullptr), zip_discard);
    // An opened archive owns its source, but after a failed open the source is still ours to free.
    if (!archive)
        zip_source_free(source);
    return archive;
}

std::vector<Entry> subtitleEntriesOf(zip_t* archive)
{
    // Not the hidden "._name.srt" that macOS packs beside each file.
    static const QRegularExpression subtitleName(R"(^[^.].*\.(srt|vtt|ass|ssa)$)",
                                                 QRegularExpression::CaseInsensitiveOption);
    std::vector<Entry> entries;
    const zip_int64_t count = std::min(zip_get_num_entries(archive, 0), kMaxEntries);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) != 0)
            continue;
        // Only the last part of the path counts: "Subs/Film.SRT" is tested as "Film.SRT", and a
        // folder such as "Subs/" gives an empty name that does not match.
        const QString name = QString::fromUtf8(stat.name).section('/', -1);
        if (name.contains(subtitleName))
            entries.push_back({stat.index, stat.size, MediaTitle::parse(name).episode});
    }
    return entries;
}

Result<QByteArray> readEntry(zip_t* archive, const Entry& entry)
{
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen_index(archive, entry.index, 0), zip_fclose);
    // The size must be checked before it is used to allocate the buffer below.
    if (!file || entry.size > kMaxSubtitleBytes)
        return Err(unreadableArchive());
    // Reading on to the end checks the declared size and the checksum.
    const auto size = static_cast<qsizetype>(entry.size);
    QByteArray bytes(size, Qt::Uninitialized);
    char beyond = 0;
    // For a declared 100 bytes the reads must return 100 and then 0. A second result of 1 means
    // more data than declared, and -1 an error such as a wrong checksum.
    if (zip_fread(file.get(), bytes.data(), size) != size || zip_fread(file.get(), &beyond, 1) != 0)
        return Err(unreadableArchive());
    return bytes;
}

Result<QByteArray> unzipSubtitle(const QByteArray& bytes, std::optional<int> episode)
{
    const Archive archive = openArchive(bytes);
    if (!archive)
        return Err(unreadableArchive());
    std::vector<Entry> entries = subtitleEntriesOf(archive.get());
    if (entries.empty())
        return Err(ParseFailure("压缩包里没有可用的字幕文件"));
    const auto tellsEpisode = [](const Entry& entry) { return entry.episode.has_value(); };
    // A lone file is taken whatever its name says, and so are files that tell no episodes.
    // Otherwise, with episode 2 wanted, files of other episodes go, and so do those without a
    // number.
    if (episode && entries.size() > 1 && std::ranges::any_of(entries, tellsEpisode))
        std::erase_if(entries, [&](const Entry& entry) { return entry.episode != episode; });
    if (entries.empty())
        return Err(ParseFailure("压缩包里没有这一集的字幕"));
    return readEntry(archive.get(), std::ranges::max(entries, {}, &Entry::size));
}

}  // namespace

Result<QByteArray> unpackSubtitle(const QByteArray& download, std::optional<int> episode)
{
    if (download.startsWith("PK"))
        return unzipSubtitle(download, episode);
    if (download.startsWith("Rar!"))
        return Err(ParseFailure("这条字幕是 RAR 压缩包，暂不支持，请换一条"));
    // These two bytes open every gzip stream; data without them is taken for the subtitle itself.
    if (!download.startsWith("\x1f\x8b"))
        return download;
    if (const auto inflated = inflateBytes(download, kMaxSubtitleBytes))
        return *inflated;
    return Err(unreadableArchive());
}

}  // namespace vl
