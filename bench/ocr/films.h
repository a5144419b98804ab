// The films the bench makes: a picture, a face, a size and lines to burn into them.
#pragma once

#include <QSize>
#include <QString>

#include <vector>

namespace vl::bench {

struct Look {
    const char* name;
    bool busy;
    // A filter graph with the inputs `[still]`, when it needs one, and the output `[picture]`;
    // %1 and %2 are the width and height.
    const char* picture;
    // Where the fractal of `[still]` is seen.
    const char* still = "start_x=-0.7436:start_y=0.1318:start_scale=0.01";
};

struct Film {
    QString language;  // "en" or "zh"
    int height;
    const Look* look;
    bool hasText = true;
    QString font = {};              // other than the set's for the language
    QString colour = {};            // of the text, when not white: &HBBGGRR&
    int textPixels = 0;             // other than the set's for the height
    const char* lines = nullptr;    // other than the set's for the language
    const char* replies = nullptr;  // the short lines, other than some of `lines`
    int shadowPixels = 0;           // of a shadow cast instead of an outline
    int fade = 0;                   // ms in which each line rises and fades
    bool repliesBetween = false;    // every short line comes between two others at once
    double outlinePixels = 0;       // other than the set's for the height

    QString name() const
    {
        return QString("%1 %2p %3%4%5%6%7%8%9")
            .arg(language == "en" ? "English" : "Chinese")
            .arg(height)
            .arg(look->name)
            .arg(hasText ? "" : " without text")
            .arg(font.isEmpty() ? "" : ", " + font)
            .arg(colour.isEmpty() ? "" : ", coloured")
            .arg(textPixels > 0 ? QString(", %1 px").arg(textPixels) : QString())
            .arg(shadowPixels > 0 ? ", shadow" : "")
            .arg(fade > 0 ? ", fading" : "");
    }
    QSize size() const { return {(height * 16 / 9 + 1) / 2 * 2, height}; }
};

struct FilmSet {
    QString englishFont;
    QString chineseFont;
    const char* english;
    const char* chinese;
    std::vector<Film> films;
};

// The films whose figures count, of faces, pictures and lines that no rule was tuned on.
FilmSet benchSet();

// Films of other faces, pictures and lines, on which the recogniser's rules may be tried.
FilmSet tuningSet();

}  // namespace vl::bench
