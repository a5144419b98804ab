#pragma once

#include "journeys/player_journey.h"
#include "vantrel_player/player/transcript/cue_row.h"
#include "vantrel_player/player/transcript/transcript_panel.h"

namespace vl::test {

// A journey through the transcript of a film.
class TranscriptJourney : public PlayerJourney {
protected:
    // One cue for each text: three seconds long, the first from 1 s on and then every four.
    static QByteArray srtOf(const QStringList& texts)
    {
        const auto clock = [](int second) {
            return QTime(0, 0).addSecs(second).toString() + ",000";
        };
        QStringList blocks;
        for (int index = 0; index < texts.size(); ++index) {
            blocks << QString("%1\n%2 --> %3\n%4\n")
                          .arg(index + 1)
                          .arg(clock(4 * index + 1), clock(4 * index + 4), texts[index]);
        }
        return blocks.join('\n').toUtf8();
    }

    PlayerSessionController& startWith(QByteArrayView sidecar)
    {
        folder.write("film.srt", sidecar);
        return startPaused(makeVideo(folder, "film.mkv", {.seconds = 120}));
    }

    TranscriptPanel& panel() const
    {
        if (!eventually([&] { return findVisible<TranscriptPanel>(window()) != nullptr; }))
            throw std::runtime_error("no transcript is shown");
        return *findVisible<TranscriptPanel>(window());
    }

    // The line of the transcript that reads `text`, once it is in sight.
    SubtitleLine* lineOf(const QString& text) const
    {
        waitForWidget(text, &panel());
        settle();
        return static_cast<SubtitleLine*>(waitForWidget(text, &panel()));
    }

    QPoint pointOf(const QString& word, const SubtitleLine* line) const
    {
        const int start = int(line->content().cue.plainText.indexOf(word));
        return line->boxesOf({start, start + int(word.size())}).front().center().toPoint();
    }

    void clickWord(const QString& word, const QString& text) const
    {
        SubtitleLine* line = lineOf(text);
        click(line, pointOf(word, line));
    }
};

}  // namespace vl::test
