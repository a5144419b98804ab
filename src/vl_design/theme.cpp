/*
 * Sets the application's style, palette and default font, and turns a TextStyle into fonts and
 * measures. install() does the application-wide part once, and Navigator's constructor calls it.
 * DarkStyle changes a few answers of Fusion and leaves the rest to it. The colour helpers serve
 * the palette, the style and painting elsewhere, and the font lists are chosen by whether a text
 * holds CJK characters.
 */
#include "vl_design/theme.h"

#include "vl_design/icon.h"
#include "vl_design/painting.h"
#include "vl_design/tooltips.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

QIcon pictureOf(Icon icon)
{
    constexpr int kSize = 64;
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintIcon(painter, icon, picture.rect(), kSize,
              icon == Icon::Folder ? VlTheme::kPrimary : VlTheme::kTextSecondary);
    // The painter has to let go of the pixmap before the return statement turns it into an icon.
    painter.end();
    return picture;
}

// What Qt's own widgets still draw: thin scroll bars that float over the content, and the icons of
// the file dialog.
class DarkStyle : public QProxyStyle {
public:
    DarkStyle() : QProxyStyle("Fusion") {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override
    {
        switch (hint) {
        case SH_ScrollBar_Transient:
        // Transient bars are those that float over the content. With the second hint, a left click
        // in the groove jumps to that place instead of moving by a page.
        case SH_ScrollBar_LeftClickAbsolutePosition:
            return 1;
        case SH_DialogButtonBox_ButtonsHaveIcons:
        case SH_ScrollBar_ContextMenu:
        case SH_ToolTip_FallAsleepDelay:
            return 0;
        case SH_ToolTip_WakeUpDelay:
            return int(Tooltips::kShowDelay.count());
        case SH_LineEdit_PasswordCharacter:
            return u'•';
        default:
            return QProxyStyle::styleHint(hint, option, widget, answer);
        }
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent:
        // An overlap equal to the extent lets the bar lie wholly over the content, which then
        // keeps its full width.
        case PM_ScrollView_ScrollBarOverlap:
            return 10;
        case PM_ScrollBarSliderMin:
            return 36;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        static const std::map<StandardPixmap, Icon> kIcons{
            {SP_ArrowBack, Icon::ArrowBack},
            {SP_ArrowForward, Icon::ArrowForward},
            {SP_ComputerIcon, Icon::Storage},
            {SP_DirHomeIcon, Icon::Home},
            {SP_DirIcon, Icon::Folder},
            {SP_DirLinkIcon, Icon::Folder},
            {SP_DriveHDIcon, Icon::Storage},
            {SP_FileDialogDetailedView, Icon::Article},
            {SP_FileDialogListView, Icon::Checklist},
            {SP_FileDialogNewFolder, Icon::Add},
            {SP_FileDialogToParent, Icon::ArrowUpward},
            {SP_FileIcon, Icon::InsertDriveFile},
            {SP_FileLinkIcon, Icon::InsertDriveFile},
        };
        // Pictures without an entry come from the base style. Those with one are painted anew at
        // each call, as only the map is kept.
        const auto found = kIcons.find(which);
        return found == kIcons.end() ? QProxyStyle::standardIcon(which, option, widget)
                                     : pictureOf(found->second);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        // Just the handle of a scroll bar is painted, without groove or arrows, so the content
        // shows through around it.
        if (control != CC_ScrollBar)
            return QProxyStyle::drawComplexControl(control, option, painter, widget);
        const bool lively = option->state & (State_MouseOver | State_Sunken);
        // Of the extent of 10, a handle at rest fills 4 and one that is hovered or pressed fills
        // 6.
        const int inset = lively ? 2 : 3;
        const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        paintBox(*painter, handle.adjusted(inset, inset, -inset, -inset),
                 {.color = withOpacity(VlTheme::kWhite, lively ? 0.38 : 0.2),
                  .radius = VlTheme::kRadiusPill});
    }
};

}  // namespace

QColor withOpacity(QColor color, double opacity)
{
    // QColor takes an alpha from 0 to 1, so values beyond either end are held to it.
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor mixed(const QColor& from, const QColor& to, double amount)
{
    // Each colour counts by its alpha as well as by its share, so a transparent one does not tint
    // the result. Halfway from an alpha of 0 to a red of 200 at an alpha of 0.6, both the weight
    // and the alpha are 0.3, and the red stays 200.
    const double fromShare = from.alphaF() * (1 - amount);
    const double toShare = to.alphaF() * amount;
    const double alpha = fromShare + toShare;
    // Two colours without any weight would lead to a division by zero below.
    if (alpha <= 0)
        return VlTheme::kTransparent;
    const auto channel = [&](int a, int b) {
        return qRound((a * fromShare + b * toShare) / alpha);
    };
    return withOpacity({channel(from.red(), to.red()), channel(from.green(), to.green()),
                        channel(from.blue(), to.blue())},
                       alpha);
}

QPalette VlTheme::dark()
{
    // This constructor derives the remaining roles from the button and window colours. The lines
    // below replace those that matter here.
    QPalette palette(kRaised, kBackground);
    palette.setColor(QPalette::Base, kSurface);
    palette.setColor(QPalette::AlternateBase, kRaised);
    palette.setColor(QPalette::Highlight, mixed(kSurface, kPrimary, 0.5));
    palette.setColor(QPalette::Link, kPrimary);
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        // Setting a role without a group sets it for all groups, so the disabled colour has to
        // come second.
        palette.setColor(role, kText);
        palette.setColor(QPalette::Disabled, role, kTextMuted);
    }
    palette.setColor(QPalette::PlaceholderText, kTextMuted);
    return palette;
}

void VlTheme::install()
{
    // A Tooltips object directly under the application marks the theme as installed, so each new
    // navigator can call this. The application has to exist by then.
    if (qApp->findChild<Tooltips*>({}, Qt::FindDirectChildrenOnly))
        return;
    QApplication::setStyle(new DarkStyle);
    QApplication::setPalette(dark());
    QApplication::setFont(TextStyle().font());
    qApp->installEventFilter(new Tooltips(qApp));
}

TextStyle VlTheme::title()
{
    return {.size = 17, .weight = 600};
}

TextStyle VlTheme::caption()
{
    return {.size = 11, .color = kTextMuted};
}

TextStyle VlTheme::subtitle(double size, bool dimmed)
{
    return {.size = size,
            .weight = 500,
            .color = dimmed ? kTextSecondary : kText,
            .lineHeight = 1.35,
            .shadow = TextShadow{withOpacity(kBlack, 0.8), {0, 1}, 8}};
}

TextStyle VlTheme::reading(double size)
{
    return {.size = size, .weight = 500, .lineHeight = 1.55};
}

namespace {

// Whether `text` holds ideographs, kana, hangul or the punctuation and forms that go with them.
bool holdsCjk(const QString& text)
{
    // Whole code points are needed, because rarer ideographs take two UTF-16 units and neither
    // half has a script of its own.
    return std::ranges::any_of(text.toUcs4(), [](char32_t c) {
        switch (QChar::script(c)) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
        case QChar::Script_Bopomofo:
            return true;
        default:
            // Punctuation such as the ideographic full stop, U+3002, and full-width forms such as
            // U+FF01 belong to the common script, so their ranges are tested by number.
            return (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
        }
    });
}

QFont fontOf(const TextStyle& style, const QStringList& families)
{
    QFont font(families);
    // QFont rejects a pixel size of 0 or less. A size of 11.4 becomes 11, and one of 0.3 becomes
    // 1.
    font.setPixelSize(std::max(1, qRound(style.size)));
    font.setWeight(QFont::Weight(style.weight));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return font;
}

}  // namespace

QFont TextStyle::font() const
{
    // The order is a preference: Qt takes the first family that is available and turns to later
    // ones for characters it lacks.
    static const QStringList kFamilies{"NotoSansSC",  "Microsoft YaHei UI", "Microsoft YaHei",
                                       "PingFang SC", "Hiragino Sans GB",   "Noto Sans CJK SC",
                                       "Noto Sans SC"};
    return fontOf(*this, kFamilies);
}

QFont TextStyle::font(const QString& text) const
{
    // The Chinese cuts of the Noto face set the curly quotes full width, as Chinese wants, and
    // would open a wide gap after every apostrophe of an English line. Their Japanese cut has the
    // same Latin letters and sets those quotes proportional, so a text without ideographs tries it
    // just ahead of each Chinese cut; every other family keeps its place. (The ellipsis is full
    // width in both.)
    static const QStringList kLatinFamilies{
        "NotoSansJP",   "NotoSansSC",       "Microsoft YaHei UI", "Microsoft YaHei",
        "PingFang SC",  "Hiragino Sans GB", "Noto Sans CJK JP",   "Noto Sans CJK SC",
        "Noto Sans JP", "Noto Sans SC"};
    // An empty text holds no CJK characters and so gets the Latin list, unlike font() without a
    // text.
    return holdsCjk(text) ? font() : fontOf(*this, kLatinFamilies);
}

int TextStyle::linePixels() const
{
    // A size of 17 with a line height of 1.55 gives 26.35, rounded to 26.
    return qRound(size * lineHeight);
}

int TextStyle::widthOf(const QString& text) const
{
    // Rounded up, because paintText() cuts a line that is wider than its area by any fraction. An
    // advance of 50.2 needs 51. The font is chosen from the same text there, so the two measures
    // agree.
    return int(std::ceil(QFontMetricsF(font(text)).horizontalAdvance(text)));
}

}  // namespace vl
