#pragma once

#include <QHash>

#include <functional>

class QKeyEvent;

namespace vl {

class PlayerCommands;
class PlayerSessionController;

// The player's shortcuts. A held key acts once, and typing in a field triggers none.
class PlayerKeyMap {
public:
    // Starts with the keys of playback, loops, rate and volume.
    PlayerKeyMap(PlayerSessionController& session, PlayerCommands& commands);

    void bind(Qt::Key key, std::function<void()> action)
    {
        actions_.emplace(key, std::move(action));
    }

    // Answers whether the key was one of ours.
    bool handle(const QKeyEvent& event) const;

private:
    QHash<int, std::function<void()>> actions_;
};

}  // namespace vl
