#pragma once

#include "vl_core/result.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace vl {

// Reads the text of sample `index`.
using ReadSample = std::function<Result<QString>(int index)>;

// The texts of samples in a row, and which of them were read. One that was not takes the text of a
// reading beside it: it tells how long that line shows, but is no reading of its own, and where the
// line is chosen it has no say.
struct SampleTexts {
    QStringList texts;
    QList<bool> isRead;
};

// The texts of `count` samples in a row, every `stride`-th of which is read, the first and the last
// among them. Between two that show different subtitles, the sample halfway is read, and so on
// until the change lies between neighbours; a sample between two readings of one subtitle takes
// the text of the nearer, and one halfway between them the clearer. Between two that show nothing,
// every sample is read where `blanksMayHideLines` or one of the every-`stride`-th shows a line;
// elsewhere those between take no text. So a line shown for a single sample is found, between two
// others or amid gaps, and the first failure ends the reading.
Result<SampleTexts> readSampleGrid(int count, int stride, const ReadSample& read,
                                   bool blanksMayHideLines = true);

}  // namespace vl
