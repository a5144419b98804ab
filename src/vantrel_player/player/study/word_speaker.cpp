/*
 * Plays a word on request and keeps the widgets it made in step with the playback. Requests go
 * through playing_.restart() into playWord(), which records its progress in loading_ and failed_
 * and emits changed() before and after the wait. The buttons and the error line read those two
 * fields when the signal arrives.
 */
#include "vantrel_player/player/study/word_speaker.h"

#include "vl_design/kit.h"
#include "vl_pronunciation/pronunciation_service.h"

namespace vl {

using enum PronunciationAccent;

WordSpeaker::~WordSpeaker()
{
    service_.stop();
}

QLayout* WordSpeaker::pronunciationBar(const QString& word, const QString& fallbackWord)
{
    QWidget* error =
        widgetOf(row(6, {new IconView(Icon::VolumeOff, 14, VlTheme::kTextMuted),
                         expanded(label("没有取到读音，请检查网络后重试", VlTheme::caption()))}));
    error->hide();
    // With `error` as the context object, Qt drops the connection when that widget is destroyed.
    connect(this, &WordSpeaker::changed, error, [this, error] { error->setVisible(failed_); });
    QLayout* buttons =
        row(8, {pronounceButton({word, Us, fallbackWord}, {}),
                pronounceButton({word, Uk, fallbackWord}, {}), autoPlaySwitch(), stretch});
    // This comes after the buttons are made, so they are already listening when playWord() emits
    // changed().
    if (service_.autoPlay())
        playing_.restart(playWord({word, Us, fallbackWord}));
    return column(6, {buttons, error});
}

QLayout* WordSpeaker::compactButtons(const QString& word)
{
    // The prefix puts the word into the tooltip, as in "run 美式发音".
    return row(6, {pronounceButton({word, Us, {}}, word + ' ')->compact(),
                   pronounceButton({word, Uk, {}}, word + ' ')->compact()});
}

Button* WordSpeaker::pronounceButton(const Request& request, const QString& tooltipPrefix)
{
    const bool american = request.accent == Us;
    Button* button = outlinedButton(
        american ? "美式" : "英式", [this, request] { playing_.restart(playWord(request)); },
        Icon::VolumeUp);
    button->setToolTip(tooltipPrefix + (american ? "美式发音" : "英式发音"));
    connect(this, &WordSpeaker::changed, button, [this, button, request] {
        // Case and the fallback word are ignored: while "Run" loads in the American accent, an
        // American button for "run" is busy too, but a British one is not.
        button->setBusy(loading_ && loading_->accent == request.accent
                        && loading_->word.toLower() == request.word.toLower());
    });
    return button;
}

Button* WordSpeaker::autoPlaySwitch()
{
    Button* button = iconButton(Icon::Hearing, {}, {});
    const auto showState = [button](bool on) {
        button->setColor(on ? VlTheme::kPrimary : VlTheme::kTextMuted);
        button->setToolTip(on ? "自动发音已开启" : "自动发音已关闭");
    };
    button->setCheckable(true);
    // The initial state is set before toggled is connected, so showing the stored setting does not
    // write it back.
    button->setChecked(service_.autoPlay());
    showState(service_.autoPlay());
    connect(button, &Button::toggled, this, [this, showState](bool on) {
        showState(on);
        service_.setAutoPlay(on);
    });
    return button;
}

Task<> WordSpeaker::playWord(Request request)
{
    loading_ = request;
    failed_ = false;
    emit changed();
    const auto played = co_await service_.play(request.word, request.accent, request.fallbackWord);
    loading_.reset();
    // A cancelled play is no failure, so the error line stays hidden for it.
    failed_ = !played && !played.error().is<CancelledFailure>();
    emit changed();
}

}  // namespace vl
