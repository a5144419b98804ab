/*
 * Builds the dialog that lists the dubs and, when the learner opened it and the engine supports
 * native tuning, a section for the audio delay. Both sections follow the session: handlers call
 * its controls, and followSession() redraws the list or the readings when the watched values
 * change. The delay section switches between a stepper and the questions of a running calibration.
 */
#include "vantrel_player/player/dialogs/audio_language_dialog.h"

#include "vantrel_player/player/controls/bar_widgets.h"
#include "vantrel_player/player/dialogs/choice_option.h"
#include "vantrel_player/player/follow_session.h"
#include "vantrel_player/session/tracks/track_switch.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

const TextStyle kMuted{.color = VlTheme::kTextMuted, .lineHeight = 1.5};

QString hintFor(const std::vector<PlaybackAudioTrack>& tracks, bool automatic)
{
    // No neighbouring pair with different labels means that the labels are all equal. A single
    // track therefore counts as alike, while an empty list is ruled out first, because the search
    // would find no pair there either.
    const bool alike = !tracks.empty()
                       && std::ranges::adjacent_find(tracks, std::not_equal_to(),
                                                     AudioTrackSelector::audioTrackLabel)
                              == tracks.end();
    if (!automatic) {
        return alike
                   ? "这几条是同一段声音的不同码率，换了也不换语言；字幕语言与字幕轨请到「字幕」里选择。"
                   : "切换配音不会影响字幕；字幕语言与字幕轨请到「字幕」里选择。";
    }
    return QString(alike ? "共 %1 条音轨，都是同一段声音的不同码率。字幕语言请到「字幕」里选。"
                         : "共 %1 条音轨，可以换另一种语言的配音。字幕语言请到「字幕」里选。")
        .arg(tracks.size());
}

QString audioDetail(const PlaybackAudioTrack& track)
{
    // A missing bitrate compares as less than 0, so it is left out just like a bitrate of 0.
    // Absent parts become empty strings and are removed below, which avoids stray separators.
    QStringList parts{track.bitrate > 0 ? formatBitrate(*track.bitrate) : QString(),
                      track.codec.value_or(QString()).toUpper(), track.isDefault ? "容器默认" : ""};
    parts.removeAll("");
    return parts.join(" · ");
}

QString msLabel(std::int64_t ms)
{
    // Negative numbers bring their own sign, so only positive ones get one added: 25 gives "+25
    // ms", 0 gives "0 ms" and -200 gives "-200 ms".
    return QString(ms > 0 ? "+%1 ms" : "%1 ms").arg(ms);
}

QWidget* delayStepper(PlayerSessionController& session)
{
    // A reference into the session, not a local object, so the button handlers can go on using it
    // after this function has returned.
    AudioDelayControl& control = session.audioDelay();
    auto* earlier =
        stepButton(Icon::Remove, "声音提前 25 ms", [&] { control.nudgeAudioDelay(-1); });
    auto* later = stepButton(Icon::Add, "声音延后 25 ms", [&] { control.nudgeAudioDelay(1); });
    auto* reset = textButton("归零", [&] { control.setAudioDelay(0s); })->compact();
    auto* calibrate =
        textButton("自动对齐", [&] { control.startAudioDelayCalibration(); })->compact();
    auto* reading = label({}, {.size = 12, .weight = 600})->align(Qt::AlignHCenter);
    // A fixed width keeps the buttons on both sides in place while the number of digits changes.
    reading->setFixedWidth(74);

    // The buttons never set the reading themselves; it shows the delay that the session holds. The
    // earlier button is disabled from -1 s downwards and the later one from 1 s upwards, and the
    // reset works just for a delay other than 0.
    followSession(
        session, reading, [&] { return control.audioDelay(); },
        [=](Duration delay) {
            reading->setText(msLabel(wholeMilliseconds(delay)));
            reading->setColor(delay == 0s ? VlTheme::kText : VlTheme::kPrimary);
            earlier->setEnabled(delay > -1s);
            later->setEnabled(delay < 1s);
            reset->setEnabled(delay != 0s);
        });
    return widgetOf(row(8, {toolbarGroup({earlier, reading, later}), reset, calibrate, stretch}));
}

// The answers to one calibration round. True reports that the sound came late and false that it
// came early; the other two buttons end the calibration, by accepting or by cancelling.
QLayout* calibrationAnswers(AudioDelayControl& control)
{
    return flow(8, 4,
                {
                    outlinedButton("声音晚了", [&] { control.reportAudioDelay(true); }),
                    filledButton("正好", [&] { control.acceptAudioDelayCalibration(); }),
                    outlinedButton("声音早了", [&] { control.reportAudioDelay(false); }),
                    textButton("取消", [&] { control.cancelAudioDelayCalibration(); }),
                });
}

QString roundOf(const std::optional<AudioDelayCalibration>& calibration)
{
    // Empty text means that no calibration is running, and buildDelaySection() relies on this to
    // choose what it shows. Round 2 with a probe of -150 ms reads "第 2 轮 · 试 -150 ms".
    return calibration ? QString("第 %1 轮 · 试 ").arg(calibration->probeNumber)
                             + msLabel(calibration->probeMs)
                       : QString();
}

}  // namespace

AudioLanguageDialog::AudioLanguageDialog(PlayerSessionController& session, Options options)
    : Dialog(508), session_(session)
{
    const auto& tracks = session.state().audioTracks;
    // When the player offers the dialog by itself, the question is just which dub to play, so the
    // delay is left out.
    const bool offersDelay = !options.automatic && session.engine().supportsNativeTuning();
    setBody(options.automatic ? "这个视频有多条配音" : "配音",
            column(16,
                   {
                       paragraph(hintFor(tracks, options.automatic),
                                 {.color = VlTheme::kTextSecondary, .lineHeight = 1.5}),
                       tracks.empty() ? LayoutItem(label("这个文件没有可切换的配音音轨。", kMuted))
                                      : buildTrackList(),
                       offersDelay ? buildDelaySection() : nullptr,
                   }),
            {textButton(options.automatic ? "保持当前" : "关闭", [this] {
                // Cancels the calibration before closing. The call is made without asking whether
                // one is running or whether the delay section was built.
                session_.audioDelay().cancelAudioDelayCalibration();
                dismiss();
            })});
}

QLayout* AudioLanguageDialog::buildTrackList()
{
    auto* list = column(4);
    const auto choices = [this] {
        // The pair holds its own copy of the tracks beside the selected id, so a change of either
        // one leads to a new list.
        return std::pair(session_.state().audioTracks,
                         session_.audioTracks().selectedAudioTrackId());
    };
    followSession(session_, this, choices, [this, list](const auto& now) {
        clearLayout(list);
        for (const PlaybackAudioTrack& track : now.first) {
            const bool selected = track.id == now.second;
            // Takes the id by value, because the handler outlives the loop's track. A tap on the
            // selected track just closes the dialog and does not select it again.
            const auto choose = [this, selected, id = track.id] {
                dismiss();
                if (!selected)
                    session_.audioTracks().selectAudioTrack(id);
            };
            append(list, new ChoiceOption({.selected = selected,
                                           .label = AudioTrackSelector::audioTrackLabel(track),
                                           .detail = audioDetail(track),
                                           .onTap = choose}));
        }
    });
    return column(8, {new VlSectionLabel("配音音轨"), list});
}

QLayout* AudioLanguageDialog::buildDelaySection()
{
    AudioDelayControl& control = session_.audioDelay();
    auto* round = label({}, {.weight = 600, .color = VlTheme::kPrimary});
    QWidget* stepper = delayStepper(session_);
    QWidget* calibration = widgetOf(
        column(4, {round, label("反复听同一句", kMuted), gap(4), calibrationAnswers(control)}));
    // Stepper and calibration share one place, and the handler below shows exactly one of them.
    QWidget* controls = widgetOf(column(0, {stepper, calibration}));

    followSession(
        session_, this, [&] { return roundOf(control.audioCalibration()); },
        [=](const QString& text) {
            round->setText(text);
            stepper->setVisible(text.isEmpty());
            calibration->setVisible(!text.isEmpty());
        });
    return column(
        8,
        {new VlSectionLabel("音频延迟"),
         paragraph(
             "声音比画面晚调负数（蓝牙多为 -200 ~ -600 ms）。按输出设备记住，没调过的设备自动归零。",
             kMuted),
         controls});
}

}  // namespace vl
