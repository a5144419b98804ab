/*
 * Builds the panel's widgets once and then keeps them in step with the flow, which holds the
 * attempt and its state. Buttons call the flow, and its signals come back by three routes:
 * entering a stage rebuilds the result, an assessment rebuilds the scores alone, and every other
 * change just updates existing widgets and repaints. What depends on the cue is refreshed
 * separately, on construction and on retargeting. The panel paints its own border and recording
 * bars behind its children.
 */
#include "vantrel_player/player/study/shadowing/shadowing_panel.h"

#include "vantrel_player/player/study/shadowing/marked_sentence.h"
#include "vantrel_player/player/study/shadowing/shadowing_result_view.h"
#include "vl_design/kit.h"

#include <QScrollBar>

namespace vl {
namespace {

// How a stage appears in the header and on the border; the defaults suit a stage that is at rest.
struct StageLook {
    QString label;
    QColor dot;
    QColor border = VlTheme::kHairline;
    bool pulsing = false;
};

StageLook lookOf(const ShadowingAttempt& attempt)
{
    const QColor red = VlTheme::kError;
    const QColor amber = VlTheme::kAmber;
    switch (attempt.stage) {
    // Ready leaves the switch for the plain look at the end.
    case ShadowingStage::Ready:
        break;
    case ShadowingStage::Preparing:
        return {"正在准备麦克风…", amber, withOpacity(amber, 0.4), true};
    case ShadowingStage::Recording:
        // One decimal place: 3.24 s elapsed reads as 3.2s.
        return {QString("录音中 %1s").arg(toSeconds(attempt.elapsed), 0, 'f', 1), red,
                withOpacity(red, 0.5), true};
    case ShadowingStage::Analyzing:
        return {"正在出结果…", amber, withOpacity(amber, 0.4), true};
    case ShadowingStage::Result:
        // A free take has no diff to give a ratio, so it is just reported as saved. A ratio of
        // 0.857 shows as 86%.
        return {attempt.diff ? QString("正确率 %1%").arg(qRound(attempt.diff->matchRatio() * 100))
                             : "跟读已保存",
                VlTheme::kGreen};
    case ShadowingStage::Failed:
        return {"本次跟读未完成", withOpacity(red, 0.55), withOpacity(red, 0.4)};
    }
    return {"待录音", VlTheme::kTextMuted};
}

// Draws one bar for each peak, centred on the middle line and spread over the whole width. With
// 100 peaks across 300 px each slot is 3 px and each bar 1.86 px wide; in an area 100 px high the
// tallest is 94, so a peak of 0.5 stands 47 px high. Silence still shows as a bar 1 px high.
void paintBars(QPainter& painter, const QRectF& area, const std::vector<double>& peaks,
               const QColor& color)
{
    if (area.isEmpty())
        return;
    const double tallest = std::min(area.height() - 6, 140.0);
    for (size_t i = 0; i < peaks.size(); ++i) {
        const double slot = area.width() / double(peaks.size());
        QRectF bar(0, 0, std::max(1.0, 0.62 * slot), std::max(1.0, peaks[i] * tallest));
        bar.moveCenter({area.left() + (double(i) + 0.5) * slot, area.center().y()});
        paintBox(painter, bar, {.color = withOpacity(color, 0.14 * 0.9), .radius = 1.5});
    }
}

// Runs at every progress update, so text and icon are set only when the text differs. The icon
// therefore changes only along with the text: two states of a button that differ in icon must
// differ in text too.
void present(Button* button, const QString& text, Icon icon, bool enabled)
{
    if (button->text() != text) {
        button->setText(text);
        button->setIcon(icon);
    }
    button->setEnabled(enabled);
}

}  // namespace

// The header's small stage light, steady or pulsing.
class ShadowingStatusDot : public QWidget {
public:
    ShadowingStatusDot() { setFixedSize(9, 9); }

    void setLook(const QColor& color, bool pulsing)
    {
        color_ = color;
        pulsing_ = pulsing;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (pulsing_) {
            // The opacity swings between 1.0 and 0.3 and back: a phase of 0 gives 1.0, 0.25 gives
            // 0.65 and 0.5 gives 0.3.
            painter.setOpacity(std::lerp(0.3, 1.0, std::abs(2 * cyclePhase(2 * 850ms) - 1)));
            // Each pulsing paint asks for the next frame, so the animation ends by itself at the
            // first paint after pulsing_ turns false.
            ticker_.requestFrame();
        }
        paintBox(painter, rect(), {.color = color_, .radius = VlTheme::kRadiusPill});
    }

private:
    QColor color_;
    bool pulsing_ = false;
    FrameTicker ticker_{this};
};

ShadowingPanel::ShadowingPanel(ShadowingHost host, SpeechServices& speech, Actions actions)
    : actions_(std::move(actions)), flow_(std::move(host), speech)
{
    setObjectName("shadowing-panel");
    // Keeps clicks and drags that the panel does not use from reaching the layer beneath it.
    setAttribute(Qt::WA_NoMousePropagation);
    setLayout(column(0, {buildHeader(), divider(), expanded(buildBody()), divider(),
                         padded({16, 8, 16, 12}, buildActions())}));
    // The flow emits stageEntered before changed, so the result is rebuilt before the progress
    // widgets are updated.
    connect(&flow_, &ShadowingFlow::stageEntered, this, &ShadowingPanel::showStage);
    connect(&flow_, &ShadowingFlow::assessed, this, &ShadowingPanel::showAssessment);
    connect(&flow_, &ShadowingFlow::changed, this, &ShadowingPanel::showProgress);
    // The signals tell only of later changes, so the first state has to be shown by hand.
    showHost();
    showStage();
    showProgress();
}

void ShadowingPanel::retarget(ShadowingHost host)
{
    // The flow takes the new host first, because showHost() reads it back from there.
    flow_.retarget(std::move(host));
    showHost();
}

// Serves two kinds of watched widget: the finish and start buttons, whose double clicks it
// swallows, and the header, whose presses and moves drag the panel.
bool ShadowingPanel::eventFilter(QObject* watched, QEvent* event)
{
    // 重录 takes the place of 结束 as soon as the result is there, and 结束 that of 开始录音 as
    // soon as recording begins: the second press of a double click is no press of its own.
    if (watched == finish_ || watched == start_) {
        // Qt sends the second press of a double click as this event in place of an ordinary press,
        // so single presses go through untouched.
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        start_->setDown(false);
        finish_->setDown(false);
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Global coordinates, because the header moves along with the panel and local ones would shift
    // under the pointer. A press only records the point; a move from (100, 100) to (110, 105) then
    // reports (10, 5).
    const QPoint before = std::exchange(dragPoint_, mouse->globalPosition().toPoint());
    if (event->type() == QEvent::MouseMove && mouse->buttons().testFlag(Qt::LeftButton))
        actions_.onDrag(dragPoint_ - before);
    return true;
}

void ShadowingPanel::paintEvent(QPaintEvent*)
{
    const ShadowingAttempt& attempt = flow_.attempt();
    QPainter painter(this);
    paintBox(painter, rect(), {VlTheme::kRaised, lookOf(attempt).border, VlTheme::kRadius});
    // While the take is under way the bars span the whole panel. If there is no room beside the
    // buttons the area is empty and paintBars() draws nothing.
    paintBars(painter, attempt.ended() ? roomBesideButtons() : QRectF(rect()),
              attempt.waveform.normalizedPeaks(),
              attempt.stage == ShadowingStage::Recording ? VlTheme::kError : VlTheme::kAmber);
}

// Once the take has ended the body is full of text, so its bars go beside its buttons.
QRectF ShadowingPanel::roomBesideButtons() const
{
    constexpr int kGap = 16;
    constexpr int kNarrowest = 48;
    // A default QRect has top 0 and right -1, so a visible button in the panel beats it.
    QRect last;
    for (const QWidget* button : std::initializer_list<const QWidget*>{
             finish_, start_, playRecording_, playReference_, spinner_}) {
        const QRect box(button->mapTo(this, QPoint()), button->size());
        // The pair compares rows first and right edges second, since the buttons wrap into further
        // rows in a narrow panel. Hidden buttons are passed over, as their geometry may be out of
        // date.
        if (button->isVisible()
            && std::pair(box.top(), box.right()) > std::pair(last.top(), last.right()))
            last = box;  // the rightmost of the lowest row
    }
    // In a panel 520 wide whose last button ends at 300, the bars get 188 px from x = 316. Under
    // 48 px they are left out.
    const QRectF room(last.right() + kGap, last.top(), width() - kGap - last.right() - kGap,
                      last.height());
    return room.width() >= kNarrowest ? room : QRectF();
}

QWidget* ShadowingPanel::buildHeader()
{
    dot_ = new ShadowingStatusDot;
    stageLabel_ = label({}, {.weight = 600});
    cueLabel_ = label({}, {.size = 12, .color = VlTheme::kTextSecondary});
    // The host is fetched at the click and not captured, so after a retarget the step starts from
    // the new cue.
    previous_ = iconButton(Icon::ChevronLeft, "上一句 (J)", [this] { flow_.host().stepBack(); });
    previous_->setObjectName("shadowing-previous-sentence");
    next_ = iconButton(Icon::ChevronRight, "下一句 (L)", [this] { flow_.host().stepForward(); });
    next_->setObjectName("shadowing-next-sentence");
    Button* closeButton = iconButton(Icon::Close, "关闭", actions_.onClose);
    closeButton->setObjectName("shadowing-close");

    QWidget* header = widgetOf(
        padded({10, 4, 6, 4},
               row(4, {new IconView(Icon::DragIndicator, 16, VlTheme::kTextMuted), dot_, gap(4),
                       stageLabel_, stretch, previous_, cueLabel_, next_, closeButton})));
    header->setObjectName("shadowing-drag-handle");
    header->setCursor(Qt::OpenHandCursor);
    // The header is a plain widget without mouse handling of its own; the panel's eventFilter()
    // does the dragging.
    header->installEventFilter(this);
    return header;
}

// Lays out every part the body can show, top to bottom. The reference, result and assessment
// columns start empty and are refilled by the show methods; the live text, notice and error stay
// and merely change their contents.
QWidget* ShadowingPanel::buildBody()
{
    reference_ = column(6);
    liveText_ = new MarkedSentence(VlTheme::reading(16));
    liveScore_ = label({}, {.size = 12});
    liveScore_->setObjectName("shadowing-live-intelligibility");
    live_ = widgetOf(column(2, {label("识别中", VlTheme::caption()), liveText_, liveScore_}));
    notice_ = new HintCard(QString(), VlTheme::kTextSecondary);
    error_ = new HintCard(QString(), VlTheme::kError, Icon::ErrorOutline);
    result_ = column(0);
    assessment_ = column(0);
    body_ = new ScrollArea(padded(
        16, 12, column(12, {reference_, live_, notice_, error_, result_, assessment_, stretch})));
    return body_;
}

QLayout* ShadowingPanel::buildActions()
{
    // The buttons start without text; the first showActions() gives them text and icon through
    // present().
    finish_ = filledButton({}, [this] { flow_.finish(); });
    finish_->setObjectName("shadowing-finish");
    // Changes only the colours of the filled look, keeping the rest of it.
    ButtonLook red = finish_->look();
    red.box.color = VlTheme::kError;
    red.hoverColor = mixed(VlTheme::kError, VlTheme::kWhite, 0.14);
    finish_->setLook(red);
    start_ = filledButton({}, [this] { flow_.begin(); });
    start_->setObjectName("shadowing-restart");
    // The filter has to sit on both, since each can turn up under the pointer in place of the
    // other.
    for (Button* button : {finish_, start_})
        button->installEventFilter(this);
    playRecording_ = outlinedButton({}, [this] { flow_.togglePlayback(); });
    playRecording_->setObjectName("shadowing-playback");
    playReference_ = outlinedButton({}, [this] { flow_.toggleReferenceReplay(); });
    spinner_ = new Spinner;
    return vl::flow(8, 8, {finish_, start_, playRecording_, playReference_, spinner_});
}

void ShadowingPanel::showHost()
{
    const ShadowingHost& host = flow_.host();
    cueLabel_->setText(host.cueLabel());
    // Stepping and replaying make sense only with text to follow; a cue whose text is blank counts
    // as none here.
    for (Button* button : {previous_, next_, playReference_})
        button->setVisible(host.hasReference());
    previous_->setEnabled(host.canStepBack());
    next_->setEnabled(host.canStepForward());

    // Runs again at each retarget, so the old line has to go before the new one is added.
    clearLayout(reference_);
    append(reference_, new VlSectionLabel(host.hasReference() ? "跟着读" : "自由跟读"));
    // Ends here with a reference; the offer to load subtitles below is for a free take.
    if (host.hasReference())
        return append(reference_, paragraph(host.referenceText(), VlTheme::reading(20)));
    append(reference_, label("未加载字幕，录音照常", {.color = VlTheme::kTextSecondary}));

    Button* load = outlinedButton("加载字幕", actions_.onOpenSubtitles, Icon::Subtitles);
    load->setObjectName("shadowing-load-subtitle");
    append(reference_, aligned(Qt::AlignLeft, load->compact()));
}

void ShadowingPanel::showStage()
{
    // Emptied at every stage, so a result never outlasts its attempt.
    clearLayout(result_);
    if (flow_.attempt().stage == ShadowingStage::Result)
        append(result_, shadowingResultView(flow_.attempt(), flow_.host()));
    // Clears the old scores too, or shows that scoring is under way once the result is there.
    showAssessment();
    // The new content starts at its top, however far the last was scrolled.
    body_->verticalScrollBar()->setValue(0);
}

void ShadowingPanel::showAssessment()
{
    // Fixed at compile time: where the feature is unsupported the section is never filled.
    constexpr bool kOffered = LocalCapabilityResolver::levelOf(VlFeature::ProfessionalAssessment)
                              != VlCapabilityLevel::Unsupported;
    clearLayout(assessment_);
    if (kOffered && flow_.attempt().stage == ShadowingStage::Result)
        append(assessment_, professionalAssessmentView(flow_.attempt().assessment));
}

// Runs for each change, down to the clock and the sound level, so it updates widgets in place and
// builds none.
void ShadowingPanel::showProgress()
{
    const ShadowingAttempt& attempt = flow_.attempt();
    const StageLook look = lookOf(attempt);
    dot_->setLook(look.dot, look.pulsing);
    stageLabel_->setText(look.label);

    const bool listening =
        attempt.stage == ShadowingStage::Recording || attempt.stage == ShadowingStage::Analyzing;
    // Shown during analysis as well, so the last words heard stay in view until the result
    // replaces them.
    live_->setVisible(listening && attempt.transcribing);
    const int understood = attempt.intelligibility.percent;
    const QString heard = attempt.transcript.isEmpty() ? "…" : attempt.transcript;
    liveText_->setPieces({{heard, VlTheme::kText, MarkedSentence::Stroke::Italic}});
    // A percentage of 0 hides the score. At 49 it is red, at 50 already grey.
    liveScore_->setVisible(understood > 0);
    liveScore_->setText(QString("听懂 %1%").arg(understood));
    liveScore_->setColor(understood < 50 ? VlTheme::kError : VlTheme::kTextSecondary);
    notice_->setText(attempt.notice);
    error_->setText(attempt.error);
    showActions();
    // The border and bars are painted from the attempt in paintEvent(), so no widget above would
    // bring them up to date.
    update();
}

// Sets text, icon, enabled state and visibility of the buttons from the attempt and from what is
// playing. Each playback button turns into a stop button while its own sound plays.
void ShadowingPanel::showActions()
{
    const ShadowingAttempt& attempt = flow_.attempt();
    const bool again = attempt.stage == ShadowingStage::Result;
    const bool ownVoice = flow_.playback() == ShadowingPlayback::Recording;
    const bool original = flow_.playback() == ShadowingPlayback::Reference;
    present(finish_, flow_.host().hasReference() ? "结束并比对" : "结束录音", Icon::Stop, true);
    present(start_, again ? "重录" : "开始录音", again ? Icon::Replay : Icon::Mic,
            flow_.canBegin());
    present(playRecording_, ownVoice ? "停止回放" : "播放我的录音",
            ownVoice ? Icon::Stop : Icon::PlayArrow, attempt.recordingPath.has_value());
    present(playReference_, original ? "停止原句" : "回放原句",
            original ? Icon::Stop : Icon::VolumeUp, flow_.canReplayReference());
    // Exactly one of finish and start is visible at a time, which is what makes them trade places.
    finish_->setVisible(attempt.stage == ShadowingStage::Recording);
    start_->setVisible(attempt.stage != ShadowingStage::Recording);
    // Turns on the same condition that disables start, so a start button that cannot be pressed
    // has its reason beside it.
    spinner_->setVisible(!flow_.canBegin());
}

}  // namespace vl
