#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

#include <optional>

namespace vl {

constexpr QColor rgb(QRgb value)
{
    return {qRed(value), qGreen(value), qBlue(value)};
}

QColor withOpacity(QColor color, double opacity);

// The colour `amount` of the way from `from` to `to`. Either may be transparent.
QColor mixed(const QColor& from, const QColor& to, double amount);

struct TextStyle;

// The one dark look. Screens take colours, radii and text styles from here by name.
struct VlTheme {
    static constexpr QColor kBackground = rgb(0x0B0C0F);  // window, pages, top bars
    static constexpr QColor kSurface = rgb(0x15171C);     // panels, cards, the rail
    static constexpr QColor kRaised = rgb(0x1E2128);      // dialogs, menus, chips, hovered buttons
    static constexpr QColor kText = rgb(0xE9EBF1);
    static constexpr QColor kTextSecondary = rgb(0x9BA1AD);  // also idle icons
    static constexpr QColor kTextMuted = rgb(0x6C7382);      // captions
    static constexpr QColor kPrimary = rgb(0x5B8DEF);
    static constexpr QColor kSecondary = rgb(0x03DAC6);
    static constexpr QColor kError = rgb(0xE05252);
    static constexpr QColor kGreen = rgb(0x6FD08C);   // success, loops, mastered
    static constexpr QColor kAmber = rgb(0xF2C55C);   // warnings, collected
    static constexpr QColor kViolet = rgb(0x9B8CDB);  // sentences
    static constexpr QColor kWhite = rgb(0xFFFFFF);
    static constexpr QColor kBlack = rgb(0x000000);
    static constexpr QColor kOnPrimary = kBlack;
    static constexpr QColor kHairline{255, 255, 255, 31};  // dividers and borders
    static constexpr QColor kHoverTint{255, 255, 255, 15};
    static constexpr QColor kScrim{0, 0, 0, 138};
    static constexpr QColor kTransparent{0, 0, 0, 0};

    static constexpr double kRadius = 10;      // panels, dialogs, menus
    static constexpr double kRadiusSmall = 6;  // fields, tooltips, rows
    static constexpr double kRadiusPill = 999;
    static constexpr int kTopBarHeight = 56;

    static QPalette dark();

    // Gives the whole application the dark palette, the font, and our scroll bars and tooltips.
    // Only the first call does anything.
    static void install();

    static TextStyle title();                                     // of a dialog or a section
    static TextStyle caption();                                   // small and muted
    static TextStyle subtitle(double size, bool dimmed = false);  // a cue's line
    static TextStyle reading(double size);
};

struct TextShadow {
    QColor color;
    QPointF offset;
    double blur = 0;
};

// Written in place: label("已修改", {.size = 11, .color = VlTheme::kPrimary}). Figures are tabular.
struct TextStyle {
    double size = 13;  // in logical pixels
    int weight = 400;
    QColor color = VlTheme::kText;
    double lineHeight = 1.45;  // as a multiple of the size
    double letterSpacing = 0;
    std::optional<TextShadow> shadow;  // for painters of subtitle lines; a Label draws none

    QFont font() const;
    // The font to set `text` in: a text without ideographs gets proportional quotes.
    QFont font(const QString& text) const;
    int linePixels() const;

    // The width of `text` on one line, rounded up.
    int widthOf(const QString& text) const;
};

}  // namespace vl
