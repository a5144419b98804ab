/*
 * Holds one input field with its buttons and a status line, and passes the cleaned text to a
 * callback when the learner submits. Typing, pasting, clearing and prefilling all end in refresh,
 * which derives the status and the buttons from the field's text and working_. Text set by code
 * goes through replaceText, so that lastLength_ stays right for telling a paste from typing.
 * setWorking locks the bar during an opening and gives the focus back afterwards if the field had
 * it.
 */
#include "vantrel_player/home/quick_open_bar.h"

#include "vl_core/online_input.h"
#include "vl_design/kit.h"
#include "vl_netsource/sources/online_source.h"
#include "vl_platform/capabilities.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vl {
namespace {

constexpr qsizetype kMostTypedAtOnce = 8;  // an edit that adds more is a paste
constexpr qsizetype kMaxClipboardLength = 2048;
constexpr int kControlHeight = 40;
constexpr int kFramePadding = 7;

// Empty for what simply plays.
QString statusText(const QString& text)
{
    // An empty field and a local path get no message, and are settled before the text is
    // classified as a link.
    if (text.isEmpty() || OnlineInput::looksLikeLocalPath(text))
        return {};
    switch (const OnlineSource source = OnlineSource::classify(text); source.kind) {
    case OnlineSourceKind::Netdrive:
        return "需要登录网盘";
    case OnlineSourceKind::SubtitleFile:
        return "字幕文件";
    case OnlineSourceKind::Unsupported:
        return source.hint.value_or("只支持 http/https 地址");
    case OnlineSourceKind::Invalid:
        return source.hint.value_or("请粘贴链接或本地文件路径");
    default:
        return {};
    }
}

}  // namespace

QuickOpenBar::QuickOpenBar(std::function<void(const QString&)> onSubmit, Action onPickLocal)
    : onSubmit_(std::move(onSubmit)),
      field_(new TextField("粘贴链接或本地文件路径", Icon::Link)),
      clear_(iconButton(
          Icon::Close, "清除", [this] { replaceText({}); }, 16)),
      play_(filledButton("播放", [this] { submit(); }, Icon::PlayArrow))
{
    // The button is given the field's height of 40, so that the two line up in the frame.
    ButtonLook look = play_->look();
    look.height = kControlHeight;
    look.box.radius = VlTheme::kRadius;
    look.padding = 18;
    play_->setLook(look);

    field_->setFixedHeight(kControlHeight);
    field_->setTextStyle({.size = 14});
    field_->setBare();
    field_->addTrailing(clear_);
    field_->addTrailing(
        iconButton(Icon::FolderOpen, "打开本地文件", std::move(onPickLocal), 20, 36));
    // Lets eventFilter colour the frame by the field's focus and catch the shortcut before the
    // field does.
    field_->installEventFilter(this);
    // textEdited comes only from the learner's own edits, not from setText, so replaceText cannot
    // call this handler again.
    connect(field_, &QLineEdit::textEdited, this, &QuickOpenBar::handleUserInput);
    connect(field_, &QLineEdit::returnPressed, this, &QuickOpenBar::submit);
    connect(field_, &TextField::escaped, this, [this] { replaceText({}); });

    // The frame's corner is rounder than those inside it by half the padding: 7 / 2.0 adds 3.5.
    frame_ = new VlPanel(
        row(2, {expanded(field_), play_}),
        {.radius = VlTheme::kRadius + kFramePadding / 2.0, .padding = QMargins() + kFramePadding});
    setLayout(column(0, {frame_, padded({12, 6, 12, 0}, status_)}));
    refresh();
}

void QuickOpenBar::setWorking(bool working)
{
    // Set first, since refresh and focusField below both read it.
    working_ = working;
    if (working) {
        // Must be read before the focus is cleared, or it would always be false.
        focusedBeforeWork_ = window()->focusWidget() == field_;
        field_->clearFocus();  // or disabling would hand the focus to some button
    }
    field_->setEnabled(!working);
    play_->setBusy(working);
    refresh();
    // At the start of work this does nothing, because focusField refuses while working_ is set. At
    // the end it restores the focus only if the field had it.
    if (focusedBeforeWork_)
        focusField();
}

void QuickOpenBar::focusField()
{
    if (!working_ && isVisible())
        field_->setFocus();
}

// The modifiers are compared as a whole, so Ctrl+Shift+K does not match. On macOS Qt reports
// Command as Control and the Control key as Meta, so either works there.
bool QuickOpenBar::isFocusShortcut(const QKeyEvent& event)
{
    return event.key() == Qt::Key_K
           && (event.modifiers() == Qt::ControlModifier || event.modifiers() == Qt::MetaModifier);
}

// The link pattern is anchored at the start, so a sentence that merely contains a link does not
// match it. Callers trim the text first.
bool QuickOpenBar::looksLikeClipboardInput(const QString& text)
{
    static const QRegularExpression kLink(R"(^(https?://|www\.|magnet:|vantrel-netdrive://))",
                                          QRegularExpression::CaseInsensitiveOption);
    return text.size() <= kMaxClipboardLength && !text.contains('\n')
           && (OnlineInput::looksLikeMediaFile(text) || text.contains(kLink));
}

void QuickOpenBar::showEvent(QShowEvent*)
{
    if (std::exchange(shownBefore_, true))
        return;
    if (LocalCapabilityResolver::levelOf(VlFeature::HomeInputAutoFocus) == VlCapabilityLevel::Full)
        QTimer::singleShot(0, this, &QuickOpenBar::focusField);  // after the page has taken it
    QTimer::singleShot(0, this, &QuickOpenBar::prefillFromClipboard);
}

// Focus events only recolour the frame and travel on to the field. Only the shortcut is swallowed,
// and the cast is sound because the type is tested before it.
bool QuickOpenBar::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        frame_->setColors(mixed(VlTheme::kSurface, VlTheme::kPrimary, 0.05),
                          withOpacity(VlTheme::kPrimary, 0.7));
    else if (event->type() == QEvent::FocusOut)
        frame_->setColors(VlTheme::kSurface, VlTheme::kHairline);
    // The field would take the shortcut for "delete to the end of the line".
    return event->type() == QEvent::KeyPress && isFocusShortcut(*static_cast<QKeyEvent*>(event));
}

QString QuickOpenBar::currentText() const
{
    return OnlineInput::parse(field_->text()).text;
}

void QuickOpenBar::handleUserInput(const QString& text)
{
    // Pasting 60 characters into an empty field gives a growth of 60, above 8, so the field is cut
    // down to the extracted link. A typed character gives 1 and leaves the text alone, even if a
    // link could be extracted from it.
    const qsizetype growth = text.size() - std::exchange(lastLength_, text.size());
    if (const auto input = OnlineInput::parse(text); input.extracted && growth > kMostTypedAtOnce)
        replaceText(input.text);
    refresh();
}

void QuickOpenBar::prefillFromClipboard()
{
    if (working_)
        return;  // reading waits for the clipboard's owner, which must not hold up a film
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    // Text already in the field is never overwritten.
    if (field_->text().isEmpty() && looksLikeClipboardInput(text))
        replaceText(text);
}

void QuickOpenBar::replaceText(const QString& text)
{
    field_->setText(text);
    // A stale length would hide a paste: after 100 characters are cleared, pasting 60 would count
    // as -40 instead of 60.
    lastLength_ = text.size();
    refresh();
}

void QuickOpenBar::submit()
{
    // Enter arrives here without passing the button, so the button's state is asked, which refresh
    // keeps off while working or when there is nothing to submit.
    if (play_->isEnabled())
        onSubmit_(currentText());
}

void QuickOpenBar::refresh()
{
    // Clearing goes by the raw text, while the status and the play button go by the parsed text
    // that would be submitted.
    clear_->setVisible(!field_->text().isEmpty());
    status_->setText(statusText(currentText()));
    status_->setVisible(!status_->text().isEmpty());
    play_->setEnabled(!working_ && !currentText().isEmpty());
}

}  // namespace vl
