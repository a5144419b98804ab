#pragma once

#include "vl_async/scope.h"

#include <QObject>
#include <QTimer>

namespace vl {

class MpvPlayer;

struct AudioDevice {
    QString name;
    std::optional<QString> description;
};

// A device's name or description in lower case and without its profile: "Buds (Stereo)" and
// "Buds Hands-Free" are both "buds".
QString logicalDeviceLabel(const QString& label);

// A JSON array of the current device's label and the sorted labels of all. Nothing when there is
// no device but "auto".
std::optional<QString> deviceKeyFor(const QString& current,
                                    const std::vector<AudioDevice>& devices);

// Watches a player's audio outputs.
class AudioDevices : public QObject {
    Q_OBJECT

public:
    explicit AudioDevices(MpvPlayer& player);

    const std::optional<QString>& key() const { return key_; }

    // The names worth trying when there is no sound, the likeliest first.
    QStringList candidates() const;

    // Asks the player again, as happens every 5 s and on every change.
    void refresh();

signals:
    void keyRefreshed(const QString& key);

    // The list changed and is not empty.
    void listChanged();

private:
    Task<> query();

    MpvPlayer& player_;
    std::vector<AudioDevice> devices_;
    std::optional<QString> key_;
    QTimer timer_;
    Scope refreshing_;
};

}  // namespace vl
