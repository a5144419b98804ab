/*
 * Builds PGS subtitles segment by segment: each is "PG", a time stamp, a type, a length and its
 * data. A `DisplaySet` opens with its composition, gathers palettes and objects through chained
 * calls, and `bytes` closes it with the end segment. The order of calls is thus the order in the
 * stream, and `bytes` or `feed` comes last and only once. `withPgsTrack` joins such sets into a
 * .sup file and muxes it into a copy of a video.
 */
#pragma once

#include "support/files.h"
#include "vl_core/bytes.h"
#include "vl_subtitle_core/pgs/pgs_decoder.h"

#include <QPainter>

// Blu-ray subtitles, made by hand.
namespace vl::test {

// A value below 256 gives a zero byte and then that byte, which callers use to write two one-byte
// fields as one word.
inline QByteArray words(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        appendBigEndian<std::uint16_t>(bytes, value);
    return bytes;
}

// A display set as it stands in a .sup file.
class DisplaySet {
public:
    struct Place {
        int x = 0;
        int y = 0;
        bool cropped = false;
    };

    // Shows object 0 at each of `places`.
    DisplaySet(Duration time, const std::vector<Place>& places, QSize screen = {1280, 720})
        : time_(time)
    {
        // Without places the object count is 0, so the set shows nothing; `withPgsTrack` ends each
        // line this way.
        QByteArray data = words({screen.width(), screen.height(), 0x1000})
                          + QByteArray::fromHex(places.empty() ? "00000000" : "00800000")
                          + static_cast<char>(places.size());
        // A cropped place has eight more bytes, all 1, so each of its four 16-bit crop fields is
        // 0x0101, or 257.
        for (const auto& [x, y, cropped] : places)
            data += words({0, cropped ? 0x80 : 0, x, y}) + QByteArray(cropped ? 8 : 0, 1);
        add(0x16, data);
    }

    // Entries of index, Y, Cr, Cb and alpha.
    DisplaySet& palette(const char* hex)
    {
        return add(0x14, words({0}) + QByteArray::fromHex(hex));
    }

    // Pixels take the colours 1 to `colours` in turn.
    DisplaySet& object(QSize size, int colours = 1)
    {
        // Run-length data in which a non-zero byte is one pixel of that colour and a zero starts
        // an escape; two zeros end the row. Colours therefore start at 1. The first pixel of a row
        // is written as an escaped run of one; with 3 colours, row 0 reads 1, 2, 3, 1.
        QByteArray data = words({size.width(), size.height()});
        for (int y = 0; y < size.height(); ++y) {
            data += QByteArray::fromHex("0081 01");
            for (int x = 1; x < size.width(); ++x)
                data += static_cast<char>((x + y) % colours + 1);
            data += words({0});
        }
        return objectOf(data);
    }

    // White text, in a palette and an object.
    DisplaySet& text(const QString& line)
    {
        QImage picture(900, 70, QImage::Format_Grayscale8);
        picture.fill(Qt::black);
        QFont font("Noto Sans CJK SC");
        font.setPixelSize(44);
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, line);

        // Pixels from grey 128 up take the opaque white entry 1, the rest the transparent entry 2.
        // Each pixel costs a byte, so the data has 4 + 70 × 902 = 63,144 bytes, more than one
        // fragment holds.
        QByteArray data = words({picture.width(), picture.height()});
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                data += qGray(picture.pixel(x, y)) >= 128 ? '\1' : '\2';
            data += words({0});
        }
        return palette("01 EB8080FF  02 10808000").objectOf(data);
    }

    QByteArray bytes() { return add(0x80, {}).bytes_; }
    void feed(PgsDecoder& decoder) { decoder.addBlock(time_, bytes()); }

private:
    DisplaySet& objectOf(QByteArray data)
    {
        // The length has 24 bits: two words make four bytes, and the first is dropped. It counts
        // the width and height but not itself: 63,144 becomes 00 F6 A8.
        data.prepend(words({int(data.size() >> 16), int(data.size() & 0xFFFF)}).mid(1));
        constexpr qsizetype kFragment = 60'000;
        // A segment's length field has 16 bits, so long objects are split. 0x80 marks the first
        // fragment and 0x40 the last; a lone one has both. A line from `text` gives fragments of
        // 60,000 and 3,147 bytes.
        for (qsizetype at = 0; at < data.size(); at += kFragment) {
            const int flags = (at == 0 ? 0x80 : 0) | (at + kFragment >= data.size() ? 0x40 : 0);
            add(0x15, words({0, flags}) + data.mid(at, kFragment));
        }
        return *this;
    }

    DisplaySet& add(int type, const QByteArray& data)
    {
        bytes_ += "PG";
        // Time stamps tick at 90 kHz, so 1 s is written as 90,000.
        appendBigEndian<std::uint32_t>(bytes_, wholeMilliseconds(time_) * 90);
        bytes_ += words({0, 0}) + static_cast<char>(type) + words({int(data.size())}) + data;
        return *this;
    }

    Duration time_;
    QByteArray bytes_;
};

// A copy of `video` with a track that shows one of `lines` every two seconds. Answers its path.
inline QString withPgsTrack(const TempFolder& folder, const QString& video,
                            const QStringList& lines, const QString& language)
{
    QByteArray sets;
    // The first line shows from 1 s to 2.5 s, the second from 3 s to 4.5 s, and so on.
    for (Duration time = 1s; const QString& line : lines) {
        sets += DisplaySet(time, {{100, 600}}).text(line).bytes()
                + DisplaySet(time + 1500ms, {}).bytes();
        time += 2s;
    }
    const QString film = folder.path("pgs.mkv");
    runTool("mkvmerge",
            {"-o", film, video, "--language", "0:" + language, folder.write("lines.sup", sets)});
    return film;
}

}  // namespace vl::test
