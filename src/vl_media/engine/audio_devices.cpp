/*
 * Keeps track of a player's output devices and boils them down to a key that identifies the
 * current device among those present. Property changes and a timer all lead to `refresh`, which
 * asks the player for both values anew, while `candidates` works from the list last observed.
 * Labels have their profile removed, so that a headset changing its profile does not look like
 * another device.
 */
#include "vl_media/engine/audio_devices.h"

#include "vl_core/json.h"
#include "vl_media/mpv/mpv_player.h"

namespace vl {
namespace {

constexpr auto kRefreshPeriod = 5s;
constexpr int kMostProfileWords = 4;
constexpr qsizetype kMostCandidates = 8;

bool isAutomatic(const QString& name)
{
    return name.trimmed().isEmpty() || name.trimmed() == "auto";
}

std::vector<AudioDevice> devicesOf(const QString& listText)
{
    std::vector<AudioDevice> devices;
    for (const Json& entry : parseJson(listText.toUtf8())) {
        if (const auto name = jsonText(entry, "name"))
            devices.push_back({*name, jsonText(entry, "description")});
    }
    return devices;
}

QString labelOf(const AudioDevice& device)
{
    return logicalDeviceLabel(device.description.value_or(device.name));
}

}  // namespace

QString logicalDeviceLabel(const QString& label)
{
    static const QRegularExpression profileSuffix(
        R"([\s\(\[\-–—_]*(?:hands[\s\-]?free|ag[\s\-]?audio|免提电话|立体声|stereo|headset|耳机)[\s\)\]\-–—_]*$)",
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression separators(R"([\s\-–—_]+$)");

    const QString whole = label.trimmed().toLower();
    QString rest = whole;
    // The pattern is tied to the end, so each pass takes off one profile word: "buds hands-free
    // (stereo)" needs two.
    for (int pass = 0; pass < kMostProfileWords; ++pass)
        rest = rest.remove(profileSuffix).trimmed();
    rest = rest.remove(separators).trimmed();
    // A label made up of profile words alone, such as "Headset", would end up empty and keeps its
    // full text instead.
    return rest.isEmpty() ? whole : rest;
}

std::optional<QString> deviceKeyFor(const QString& current, const std::vector<AudioDevice>& devices)
{
    // A set both sorts the labels and merges the profiles of one device, so the key does not
    // depend on the order of the list.
    std::set<QString> labels;
    // Starts out with the bare name, which then serves as the label if the current device is not
    // in the list.
    AudioDevice chosen{.name = current.trimmed()};
    for (const AudioDevice& device : devices) {
        if (!isAutomatic(device.name))
            labels.insert(labelOf(device));
        if (device.name == chosen.name)
            chosen = device;
    }
    if (labels.empty())
        return std::nullopt;
    // The current device comes first, then all labels: on "auto" with two devices the key is
    // ["auto","buds","speakers"]. The current label therefore appears twice when it is also in the
    // list.
    Json key = Json::array({isAutomatic(current) ? QString("auto") : labelOf(chosen)});
    for (const QString& label : labels)
        key.push_back(label);
    return toJsonText(key);
}

AudioDevices::AudioDevices(MpvPlayer& player) : player_(player)
{
    player.observe("audio-device", [this](const auto&) { refresh(); });
    player.observe("audio-device-list", [this](const std::optional<QString>& text) {
        devices_ = devicesOf(text.value_or(""));
        refresh();
        if (!devices_.empty())
            emit listChanged();
    });
    timer_.callOnTimeout(this, &AudioDevices::refresh);
    timer_.start(kRefreshPeriod);
}

QStringList AudioDevices::candidates() const
{
    // The list starts with ALSA's plug-ins, which are no devices, and names every driver libmpv
    // knows, the ones that players must not use included.
    const QStringList drivers = audioOutputDrivers();
    QStringList ofSoundServer;
    QStringList others;
    for (const auto& [name, description] : devices_) {
        // The part of the name before the first slash is the driver.
        if (isAutomatic(name) || !drivers.contains(name.section('/', 0, 0)))
            continue;
        if (name.startsWith("pipewire") || name.startsWith("pulse"))
            ofSoundServer.append(name);
        else
            others.append(name);
    }
    // Sound server devices go first, so the limit of eight cuts off the others before them.
    return (ofSoundServer + others).mid(0, kMostCandidates);
}

void AudioDevices::refresh()
{
    refreshing_.restart(query());
}

Task<> AudioDevices::query()
{
    const QString list = co_await player_.get("audio-device-list");
    const QString current = co_await player_.get("audio-device");
    // The player may have been closed during the two waits. The signal goes out on each successful
    // query, even with an unchanged key.
    if (const auto key = deviceKeyFor(current, devicesOf(list)); key && !player_.isClosed()) {
        key_ = key;
        emit keyRefreshed(*key);
    }
}

}  // namespace vl
