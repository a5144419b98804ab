#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>

namespace vl {

using WordCounts = QHash<QString, std::int64_t>;

// How often Chinese words occur: the model by which a text is cut into words.
class ChineseWordIndex {
public:
    virtual ~ChineseWordIndex() = default;

    // The counts of those of `words` that are listed. Empty when the list cannot be read.
    virtual WordCounts frequencies(const QSet<QString>& words) const = 0;

    // The total that turns a count into a probability.
    virtual std::int64_t segmentTotal() const = 0;
};

}  // namespace vl
