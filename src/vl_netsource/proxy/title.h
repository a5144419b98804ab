#pragma once

#include "vl_async/serial_queue.h"
#include "vl_netsource/hls/hls_playlist.h"
#include "vl_netsource/hls/hls_subtitles.h"
#include "vl_netsource/proxy/upstream.h"

#include <deque>
#include <map>
#include <set>

namespace vl {

// A block, segment or auxiliary file on its way into the cache. Any number of responses follow it,
// and it goes on when they leave, so it crosses the network once.
struct Transfer {
    QByteArrayList pieces;
    std::optional<int> status;
    std::optional<QString> contentType;
    bool received = false;        // to its end
    bool versionInDoubt = false;  // waits to tell whether its answer is of the stored file
    // The number of the upstream request that fills it (`TitleDownload::requests`).
    std::uint64_t request = 0;
    Promise<> progressed;
    Promise<Result<>> stored;

    void announce() { std::exchange(progressed, {}).resolve(); }
    // Whether it began before a reader asked, when the title's count of requests was `asked`: a
    // reader that merely joined it may ask again when it fails, for it may fail for a reason of
    // its own.
    bool beganBefore(std::uint64_t asked) const { return request <= asked; }
};

// What is going on for one cache key, whichever registration started it.
struct TitleDownload {
    std::chrono::steady_clock::time_point lastRequest;
    std::int64_t fillPosition = 0;
    int lastSegment = -1;
    bool yieldRequested = false;
    std::set<Scope*> responses;                              // the open ones
    std::map<QString, std::shared_ptr<Transfer>> transfers;  // by the file that they fill
    std::uint64_t requests = 0;  // upstream requests begun for transfers, counted
    // A server that ignores ranges sends the whole file to every request. One reading of it from
    // the start then fills the blocks that are waited for, by their start, and keeps the others
    // too. One that does not tell the length either is measured by that reading, and meanwhile
    // played from its start without ranges.
    bool ignoresRanges = false;
    bool readingWholeFile = false;
    std::uint64_t wholeFileRequest = 0;  // the number of the reading under way
    // A server may answer ranges without telling the length ("bytes 0-1/*"): the title is then
    // read block by block from its start and played from it without ranges, and it ends where the
    // answers run out. `readFromTheStart` is how far those answers have carried it.
    bool untoldLength = false;
    std::int64_t readFromTheStart = 0;
    std::map<std::int64_t, std::shared_ptr<Transfer>> awaitedBlocks;
    SerialQueue rewriting;  // joins, cuts and new segment lists
    Scope transferring;

    bool isPlaying() const { return std::chrono::steady_clock::now() - lastRequest < 1s; }
};

// The numbers of the segments of one relayed copy of a playlist.
struct RelayedSegments {
    int first = 0;
    int end = 0;

    bool holds(int number) const { return number >= first && number < end; }
};

// One registration of a title, and what its playlists have told.
struct CachedMediaTarget {
    QString key;
    QString uri;
    Upstream upstream;
    std::optional<Duration> duration;
    std::optional<QString> synthesizedMaster;
    QString token;
    TitleDownload* download = nullptr;

    bool lengthChecked = false;
    bool separateAudio = false;
    std::optional<int> currentVariant;
    std::optional<QByteArray> masterText;  // as served
    std::map<int, QByteArray> variantTexts;
    std::map<int, QString> variantUris;
    std::map<int, Future<Result<FetchedText>>> variantFetches;
    QHash<QString, QString> relayedUris;      // of files that are not cached, by "s/0/17" or "x/3"
    QHash<QString, QString> relayedAuxNames;  // "x/3" by the file's URI
    std::map<int, std::deque<RelayedSegments>> relayedCopies;  // the last ones, by variant
    std::vector<HlsVariantInfo> variants;
    std::vector<HlsSubtitleInfo> subtitles;
    std::map<int, QString> subtitleTexts;
};

}  // namespace vl
