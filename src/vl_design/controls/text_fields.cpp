/*
 * Text editors that paint their own box under Qt's transparent ones, and a label that turns into
 * such an editor. TextField reserves text margins for its icon and its trailing widgets, and
 * placeTrailing renews them whenever either may have changed. TextArea follows the size of its
 * document through sizeHint. EditableValue swaps a label for a TextField in beginEdit, and the
 * field's returnPressed, focusLost and escaped signals all lead to endEdit, where the editing_
 * flag lets just the first one count.
 */
#include "vl_design/controls/text_fields.h"

#include "vl_design/controls/menu.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QRegularExpressionValidator>

#include <cmath>

namespace vl {
namespace {

constexpr Box kFieldBox{{0, 0, 0, 56}, VlTheme::kHairline, VlTheme::kRadiusSmall};
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;

void applyStyle(QWidget& editor, const TextStyle& style)
{
    QPalette palette = VlTheme::dark();
    // Qt would otherwise fill the editor with the base colour and cover the box painted beneath
    // the text.
    palette.setColor(QPalette::Base, VlTheme::kTransparent);
    palette.setColor(QPalette::Active, QPalette::Text, style.color);
    palette.setColor(QPalette::Inactive, QPalette::Text, style.color);
    editor.setPalette(palette);
    editor.setFont(style.font());
}

template <class Editor>
void showEditMenu(Editor* editor, bool canCopy, QPoint at)
{
    // Read when the menu opens: a read-only editor can still copy and select, but not cut or
    // paste.
    const bool writable = !editor->isReadOnly();
    showMenu(editor,
             {{.text = "剪切", .onChosen = [=] { editor->cut(); }, .enabled = canCopy && writable},
              {.text = "复制", .onChosen = [=] { editor->copy(); }, .enabled = canCopy},
              {.text = "粘贴", .onChosen = [=] { editor->paste(); }, .enabled = writable},
              {.text = "全选", .onChosen = [=] { editor->selectAll(); }}},
             {.minWidth = 120, .rowHeight = 32, .at = at});
}

}  // namespace

bool isEditingText()
{
    const QWidget* focused = QApplication::focusWidget();
    // The cast of a null pointer gives null, so the answer is false when nothing has the focus.
    return qobject_cast<const QLineEdit*>(focused) || qobject_cast<const QTextEdit*>(focused);
}

TextField::TextField(const QString& hint, Icon icon)
    : icon_(icon), box_(kFieldBox), trailing_(widgetOf(row(2)))
{
    trailing_->setParent(this);
    trailing_->setCursor(Qt::ArrowCursor);
    setFrame(false);
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setTextStyle({});
    placeTrailing();
}

void TextField::addTrailing(QWidget* widget)
{
    trailing_->layout()->addWidget(widget);
    placeTrailing();
}

void TextField::setTextStyle(const TextStyle& style)
{
    applyStyle(*this, style);
}

void TextField::setBox(const Box& box)
{
    box_ = box;
    update();
}

void TextField::setBare()
{
    box_.reset();
    update();
}

void TextField::setPadding(int padding)
{
    padding_ = padding;
    placeTrailing();
}

void TextField::setInvalid(bool invalid)
{
    invalid_ = invalid;
    update();
}

void TextField::focusAndSelectAll()
{
    setFocus();
    selectAll();
}

bool TextField::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // A layout request comes when the trailing widgets change their size or are shown or hidden,
    // which changes the room left for the text.
    if (type == QEvent::Resize || type == QEvent::LayoutRequest || type == QEvent::Show)
        placeTrailing();
    return QLineEdit::event(event);
}

void TextField::paintEvent(QPaintEvent* event)
{
    Box box = box_.value_or(Box());
    // An error outranks the focus, and a bare field shows neither.
    if (box_ && (invalid_ || hasFocus()))
        box.borderColor = invalid_ ? VlTheme::kError : VlTheme::kPrimary;
    QPainter painter(this);
    paintBox(painter, rect(), box);
    paintIcon(painter, icon_, QRectF(padding_, 0, kIconSize, height()), kIconSize,
              VlTheme::kTextMuted);
    // QLineEdit opens its own painter on this widget, and only one may be active at a time.
    painter.end();
    QLineEdit::paintEvent(event);
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    // Escape is taken only when somebody listens; otherwise QLineEdit handles it like any other
    // key.
    if (event->key() == Qt::Key_Escape
        && isSignalConnected(QMetaMethod::fromSignal(&TextField::escaped))) {
        emit escaped();
        return;
    }
    QLineEdit::keyPressEvent(event);
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isEnter && isSignalConnected(QMetaMethod::fromSignal(&TextField::returnPressed)))
        event->accept();  // or it would also press a clickable row around the field
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Opening the field's own menu takes the focus with this reason. Were it reported, an
    // EditableValue would end its edit before the user could paste.
    if (event->reason() != Qt::PopupFocusReason)
        emit focusLost();
}

void TextField::contextMenuEvent(QContextMenuEvent* event)
{
    // With another echo mode, as for a password, the hidden text can be neither cut nor copied
    // from the menu.
    showEditMenu(this, hasSelectedText() && echoMode() == Normal, event->pos());
}

void TextField::placeTrailing()
{
    const int room = trailing_->sizeHint().width();
    trailing_->setGeometry(width() - room - padding_ / 2, 0, room, height());
    // With an icon, a padding of 10 and 20 of trailing widgets, the text keeps 10 + 16 + 6 = 32
    // free on the left and 30 on the right. The trailing widgets end 5 from the edge, at half the
    // padding.
    const QMargins margins(padding_ + (icon_ == Icon::None ? 0 : kIconSize + kIconGap), 0,
                           padding_ + room, 0);
    // Setting margins announces a new geometry to the layout, so it is spared on the many calls
    // that change nothing.
    if (margins != textMargins())
        setTextMargins(margins);
}

TextArea::TextArea(const QString& hint, const TextStyle& style)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setFrameShape(QFrame::NoFrame);
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applyStyle(*this, style);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(8);
    // Makes the layout ask for sizeHint again whenever typing or wrapping changes the height; this
    // is how the area grows.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &QWidget::updateGeometry);
}

void TextArea::setBare()
{
    bare_ = true;
    document()->setDocumentMargin(3);
}

void TextArea::setMaxLines(int lines)
{
    // Uses the font and the margin of this moment, so call it after setBare. Three lines of 16
    // give 64 with the margin of 8, but 54 with the bare margin of 3.
    setMaximumHeight(qRound(lines * fontMetrics().height() + 2 * document()->documentMargin()));
}

QSize TextArea::sizeHint() const
{
    const double oneLine = fontMetrics().height() + 2 * document()->documentMargin();
    // Rounded up, so that a fraction of a pixel does not leave the text slightly too high for the
    // area.
    return {200, int(std::ceil(std::max(oneLine, document()->size().height())))};
}

void TextArea::paintEvent(QPaintEvent* event)
{
    auto box = kFieldBox;
    if (hasFocus())
        box.borderColor = VlTheme::kPrimary;
    if (!bare_) {
        // A QTextEdit draws on its viewport, so the box must go there too. The block ends this
        // painter before the base class starts its own.
        QPainter painter(viewport());
        paintBox(painter, viewport()->rect(), box);
    }
    QTextEdit::paintEvent(event);
}

void TextArea::contextMenuEvent(QContextMenuEvent* event)
{
    showEditMenu(this, textCursor().hasSelection(), event->pos());
}

EditableValue::EditableValue(const TextStyle& style)
    : shown_(label({})->align(Qt::AlignHCenter)), field_(new TextField)
{
    field_->hide();
    field_->setPadding(0);
    field_->setAlignment(Qt::AlignCenter);
    // Keeps the field's own size hint of 200 by 36 from enlarging the value when the edit begins.
    field_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setLayout(row(0, {shown_, field_}));
    setCursor(Qt::IBeamCursor);
    setTextStyle(style);
    connect(field_, &TextField::returnPressed, this, [this] { endEdit(true); });
    connect(field_, &TextField::focusLost, this, [this] { endEdit(true); });
    connect(field_, &TextField::escaped, this, [this] { endEdit(false); });
}

EditableValue::~EditableValue()
{
    field_->disconnect(this);  // it loses the focus while this is being destroyed
}

void EditableValue::setValue(const QString& shown, const QString& editable)
{
    shown_->setText(shown);
    // A running edit keeps its text; the field takes this up at the next beginEdit.
    editable_ = editable;
}

void EditableValue::setTextStyle(const TextStyle& style)
{
    shown_->setTextStyle(style);
    field_->setTextStyle(style);
}

void EditableValue::setInputFilter(const QRegularExpression& pattern)
{
    // With a validator QLineEdit emits returnPressed only for text that matches in full, while
    // losing the focus commits what stands there.
    field_->setValidator(new QRegularExpressionValidator(pattern, field_));
}

void EditableValue::beginEdit()
{
    // A further call during an edit must not put the old text back over what was typed.
    if (std::exchange(editing_, true))
        return;
    shown_->hide();
    field_->setText(editable_);
    field_->show();
    field_->focusAndSelectAll();
}

void EditableValue::endEdit(bool commit)
{
    // Hiding the field below takes its focus away, which calls this again with commit set. The
    // flag is already cleared by then, so Escape stays a cancel and Enter commits once.
    if (!std::exchange(editing_, false))
        return;
    field_->hide();
    shown_->show();
    // Comes last, when the label is back, so a receiver can call setValue or even beginEdit.
    if (commit)
        emit committed(field_->text());
}

}  // namespace vl
