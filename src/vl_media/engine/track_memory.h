#pragma once

#include "vl_media/engine/playback_state.h"

#include <algorithm>

namespace vl {

// The tracks of one kind and the choice among them, kept through the moments in which the player
// lists none, so that a menu and its tick stay put.
template <class Track>
class TrackMemory {
public:
    // Takes the player's present list. The fullest one so far is the one remembered.
    void remember(const std::vector<Track>& live)
    {
        live_ = live;
        if (live.size() >= remembered_.size())
            remembered_ = live;
    }

    const std::vector<Track>& resolve() const { return live_.empty() ? remembered_ : live_; }

    void select(const QString& id) { selected_ = id; }
    const std::optional<QString>& resolveSelected() const { return selected_; }

    // Among the present tracks, then the remembered ones.
    std::optional<Track> find(const QString& id) const
    {
        for (const auto* tracks : {&live_, &remembered_}) {
            if (const auto found = std::ranges::find(*tracks, id, &Track::id);
                found != tracks->end())
                return *found;
        }
        return std::nullopt;
    }

    void clear() { *this = {}; }

private:
    std::vector<Track> live_;
    std::vector<Track> remembered_;
    std::optional<QString> selected_;
};

using AudioTrackMemory = TrackMemory<PlaybackAudioTrack>;
using VideoTrackMemory = TrackMemory<PlaybackVideoTrack>;

}  // namespace vl
