#pragma once

#include "vl_async/scope.h"

#include <QObject>

namespace vl {

class AudioDevices;
class MpvPlayer;

// The message for the learner when a player's error says that the sound device failed.
std::optional<QString> classifyAudioOutputIssue(const QString& message);

// Knows when a player has no sound device, and tries to get it one. Meanwhile the player runs on a
// silent output, so that even a file without a picture plays on.
class AudioRecovery : public QObject {
    Q_OBJECT

public:
    // `reopen` loads the medium again where it stands: the last resort.
    AudioRecovery(MpvPlayer& player, AudioDevices& devices, std::function<Task<Result<>>()> reopen);

    const std::optional<QString>& issue() const { return issue_; }

    // Whether the player's error `message` was an issue, which is then pending.
    bool markAudioIssue(const QString& message);

    // For a new medium: forgets the issue and gives up a running recovery.
    void reset();

    // Tries the devices one by one. Does nothing without an issue or while it runs. Fails only
    // when the medium cannot be opened again.
    Future<Result<>> tryRecover();

signals:
    void issueChanged();

private:
    void onOutput(const QString& output);
    void setIssue(std::optional<QString> issue);
    Task<Result<>> recover();
    // Polls the player, without blocking, until it has a real output again; false after a while.
    Task<bool> audioOutputReturns();

    MpvPlayer& player_;
    AudioDevices& devices_;
    std::function<Task<Result<>>()> reopen_;
    std::optional<QString> issue_;
    bool onFallback_ = false;
    Scope recovering_;
};

}  // namespace vl
