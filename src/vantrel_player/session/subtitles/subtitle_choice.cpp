/*
 * Turns the places a medium's subtitles can come from into one list of entries to choose from.
 * Container tracks come first, then stream renditions, then bitmap tracks that still need
 * recognition, and finally the stored tracks that no entry has taken. The builders share one
 * SubtitleSources: claim moves a stored track out of it into the entry with the same id, so a
 * cached track doesn't appear a second time on its own.
 */
#include "vantrel_player/session/subtitles/subtitle_choice.h"

#include "vantrel_player/app/language_names.h"
#include "vantrel_player/library/ids.h"
#include "vl_core/subtitle_track_naming.h"
#include "vl_core/text.h"

namespace vl {
namespace {

QString nameOrLanguage(const std::optional<QString>& name, const std::optional<QString>& language)
{
    return nonBlank(name).value_or(languageDisplayName(language));
}

QString trackDetail(const SubtitleTrack& track, bool editedCopy)
{
    if (track.kind == SubtitleTrackKind::Online)
        return onlineSubtitleTrackDetail(track, editedCopy);
    if (track.kind == SubtitleTrackKind::Ocr) {
        if (editedCopy)
            return "编辑副本 · 识别结果，可能有错字";
        if (const auto number = ocrSourceTrackNumber(track.id))
            return QString("来自容器轨道 #%1 的识别结果，可能有错字").arg(*number);
        return "画面硬字幕识别结果，可能有错字";
    }
    // The last part of the path, with backslashes turned first, so C:\subs\a.srt gives a.srt. A
    // missing source or a path that ends in a slash leaves it empty, and a fallback is used.
    const QString name = track.sourceUri.value_or(QString()).replace('\\', '/').section('/', -1);
    return !name.isEmpty() ? name : editedCopy ? "编辑副本" : "应用内缓存";
}

// The entry for a track id. It takes the stored track of that id out of `sources`.
SubtitleChoice claim(SubtitleSources& sources, const QString& trackId)
{
    SubtitleChoice choice{.trackId = trackId, .isCurrent = trackId == sources.currentTrackId};
    if (const auto stored = std::ranges::find(sources.stored, trackId, &SubtitleTrack::id);
        stored != sources.stored.end()) {
        // The edit mark is looked up only for a stored track.
        choice.isEdited = sources.edits.contains(trackId);
        choice.storedTrack = *stored;
        sources.stored.erase(stored);
    }
    return choice;
}

SubtitleChoice containerChoice(SubtitleSources& sources, const EmbeddedSubtitleInfo& track)
{
    SubtitleChoice choice = claim(sources, embeddedTrackId(sources.mediaId, track.number));
    choice.containerTrack = track;
    choice.label = nameOrLanguage(track.name, track.language);
    choice.detail = QString("轨道 #%1").arg(track.number) + (track.isDefault ? " · 默认" : "")
                    + (choice.isStored() ? " · 已缓存" : "");
    return choice;
}

// Sets no track id and claims nothing, so the entry is neither current nor stored.
SubtitleChoice bitmapChoice(const EmbeddedSubtitleInfo& track, bool running)
{
    return {.label = nameOrLanguage(track.name, track.language) + " · 位图字幕 · "
                     + (running ? "识别中" : "未识别"),
            .detail = running ? "正在 OCR 识别，完成后会作为新字幕出现在列表里"
                              : QString("轨道 #%1 · %2 · 需要 OCR 识别后才能显示")
                                    .arg(track.number)
                                    .arg(track.codec),
            .bitmapTrack = track};
}

SubtitleChoice streamChoice(SubtitleSources& sources, const HlsSubtitleInfo& rendition)
{
    const auto idOf = [&](const HlsSubtitleInfo& info, bool hasEarlierNamesake) {
        return hlsSubtitleTrackId(sources.mediaId, info.language, info.index, hasEarlierNamesake);
    };
    // Renditions can share an id when it's built without the flag. Of those, the one with the
    // lowest index keeps the plain id: with indexes 0 and 3, only 3 passes true. The index
    // decides, not the place in the list.
    const bool hasEarlierNamesake = std::ranges::any_of(sources.renditions, [&](const auto& other) {
        return other.index < rendition.index && idOf(other, false) == idOf(rendition, false);
    });
    SubtitleChoice choice = claim(sources, idOf(rendition, hasEarlierNamesake));
    choice.streamRendition = rendition;
    choice.label = nameOrLanguage(rendition.name, rendition.language);
    choice.detail = QString("片源字幕") + (rendition.isDefault ? " · 默认" : "")
                    + (choice.isStored() ? " · 已下载" : " · 首次切换需下载");
    return choice;
}

// Takes the track by value, because claim erases the element it came from while the label and
// detail are still to be made.
SubtitleChoice storedChoice(SubtitleSources& sources, SubtitleTrack track)
{
    const bool editedCopy = sources.edits.value(track.id).copyOf.has_value();
    SubtitleChoice choice = claim(sources, track.id);
    choice.label = describeTrack(track) + (editedCopy ? " · 编辑副本" : "");
    choice.detail = trackDetail(track, editedCopy);
    return choice;
}

}  // namespace

SubtitleTab tabOf(SubtitleTrackKind kind)
{
    if (kind == SubtitleTrackKind::Sidecar)
        return SubtitleTab::Sidecar;
    return kind == SubtitleTrackKind::Online ? SubtitleTab::Online : SubtitleTab::Embedded;
}

QString describeTrack(const SubtitleTrack& track)
{
    // Indexed by the value of the kind, so the labels must stay in the enumerators' order.
    constexpr std::array kKindLabels{"内嵌字幕", "外挂字幕", "OCR 字幕", "在线字幕"};
    return QString(kKindLabels[static_cast<size_t>(track.kind)]) + " · "
           + languageDisplayName(track.language);
}

SubtitleTab SubtitleChoice::tab() const
{
    return storedTrack ? tabOf(storedTrack->kind) : SubtitleTab::Embedded;
}

std::vector<SubtitleChoice> subtitleChoicesOf(SubtitleSources sources)
{
    std::vector<SubtitleChoice> choices;
    choices.reserve(sources.textTracks.size() + sources.renditions.size()
                    + sources.bitmapTracks.size());
    for (const EmbeddedSubtitleInfo& track : sources.textTracks)
        choices.push_back(containerChoice(sources, track));
    for (const HlsSubtitleInfo& rendition : sources.renditions)
        choices.push_back(streamChoice(sources, rendition));
    for (const EmbeddedSubtitleInfo& track : sources.bitmapTracks) {
        const QString recognized = ocrTrackId(sources.mediaId, track.number);
        // Only counted, not claimed: the recognised track stays in the stored list and gets its
        // entry from the loop below.
        if (std::ranges::count(sources.stored, recognized, &SubtitleTrack::id) == 0)
            choices.push_back(bitmapChoice(track, sources.recognizingTrack == track.number));
    }
    // Each round claims the front track, and that removal is what ends the loop.
    while (!sources.stored.empty())
        choices.push_back(storedChoice(sources, sources.stored.front()));
    return choices;
}

}  // namespace vl
