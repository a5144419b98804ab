/*
 * Builds a centred dialog card and two ready-made dialogs, a question and a message. setBody
 * stacks title, scrolling body and actions and hands them to Modal, which asks roomForCard and
 * cardPosition for the geometry. confirm and showMessage fill a new dialog before opening it, and
 * their buttons close it through dismiss.
 */
#include "vl_design/navigation/dialog.h"

#include "vl_design/controls/buttons.h"
#include "vl_design/controls/scroll_area.h"
#include "vl_design/labels.h"

namespace vl {
namespace {

constexpr int kPadding = 24;

Label* messageText(const QString& text)
{
    return paragraph(text, {.size = 14, .color = VlTheme::kTextSecondary, .lineHeight = 1.55});
}

}  // namespace

Dialog::Dialog(int maxWidth) : Modal(maxWidth) {}

void Dialog::setBody(const QString& title, const LayoutItem& body, const LayoutItems& actions)
{
    QBoxLayout* content = column(0, {gap(22)});
    if (!title.isEmpty())
        append(content, padded({kPadding, 0, kPadding, 14}, label(title, VlTheme::title())));
    // The body alone has a share, so it takes the spare height while the title and the buttons
    // keep theirs.
    append(content,
           expanded(new ScrollArea(padded(kPadding, 0, body), ScrollArea::Height::Content)));
    // Without actions, the room below matches the 22 above.
    append(content, actions.empty()
                        ? gap(22)
                        : padded({kPadding, 18, 16, 16}, flow(8, 8, actions, Qt::AlignRight)));
    setContent(content);
}

QSize Dialog::roomForCard() const
{
    // Keeps 24 free on every side: 800 by 600 leaves 752 by 552.
    return size().shrunkBy(QMargins() + kPadding);
}

QPoint Dialog::cardPosition(QSize size, double entered) const
{
    constexpr int kRise = 8;
    // The card rises into place: 8 below the middle at 0, 4 at 0.5, centred at 1.
    return {(width() - size.width()) / 2,
            (height() - size.height()) / 2 + qRound(kRise * (1 - entered))};
}

Future<bool> confirm(const QWidget* context, const Question& question)
{
    const Promise<bool> answer;
    auto* dialog = new Dialog;
    // Only dismisses; the false answer comes from the destroyed handler.
    Button* no = textButton(question.no, [dialog] { dialog->dismiss(); });
    Button* yes = textButton(question.yes, [dialog, answer] {
        answer.resolve(true);
        dialog->dismiss();
    });
    no->setColor(VlTheme::kTextSecondary);
    if (question.destructive)
        yes->setColor(VlTheme::kError);
    // Covers every way of closing. After a yes this resolves a second time, so the first answer
    // has to stand, and yes must resolve before it dismisses.
    QObject::connect(dialog, &QObject::destroyed, [answer] { answer.resolve(false); });
    dialog->setBody(question.title, messageText(question.text), {no, yes});
    dialog->open(context);
    return answer.future();
}

Future<> showMessage(const QWidget* context, const QString& title, const QString& text)
{
    auto* dialog = new Dialog;
    dialog->setBody(title, messageText(text),
                    {textButton("知道了", [dialog] { dialog->dismiss(); })});
    return dialog->open(context);
}

}  // namespace vl
