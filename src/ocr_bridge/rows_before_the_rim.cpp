#include "ocr_bridge/rows_before_the_rim.h"

#include "ocr_bridge/cut_lines.h"
#include "ocr_bridge/ink_pages.h"
#include "ocr_bridge/specks.h"
#include "ocr_bridge/textures.h"

#include <algorithm>
#include <span>

namespace vl::ink {
namespace {

struct Kept {
    // The pictures are kept with the rows, so that no other image takes their cache keys.
    QImage image;
    QImage colours;
    Script script = Script::Letters;
    std::vector<RowsBeforeTheRim> findings;
};

struct Finding {
    bool isActive = false;
    bool takes = false;  // with the rim dropped, from `kept`
    std::size_t next = 0;
};

Kept& kept()
{
    thread_local Kept rows;
    return rows;
}

Finding& finding()
{
    thread_local Finding now;
    return now;
}

// Whether a bright shape that no outline rings stands among the letters of `row` as a letter
// does: within the line from end to end, of at least half its height and within its rows, and
// apart from its ink. A thin outline, over a picture nearly as bright as the text on the side
// away from its shadow, rings some of a line's letters and not others.
bool leavesOutLetters(const Row& row, std::span<const QRect> unringed)
{
    const QRect& line = row.bounds;
    const int slack = line.height() / 4;
    return std::ranges::any_of(unringed, [&](const QRect& shape) {
        return 2 * shape.height() >= line.height() && shape.left() > line.left()
               && shape.right() < line.right() && shape.top() >= line.top() - slack
               && shape.bottom() <= line.bottom() + slack
               && std::ranges::none_of(
                   row.shapes,
                   [&](const Shape& letter) { return letter.bounds.intersects(shape); });
    });
}

}  // namespace

RimFinding::RimFinding(const QImage& image, const QImage& colours, Script script, Rim rim)
{
    Finding& now = finding();
    Kept& rows = kept();
    if (rim == Rim::Kept) {
        rows = {image, colours, script, {}};
        now = {.isActive = true, .takes = false};
        return;
    }
    const bool same = !image.isNull() && !colours.isNull() && !rows.image.isNull()
                      && rows.image.cacheKey() == image.cacheKey()
                      && rows.colours.cacheKey() == colours.cacheKey() && rows.script == script;
    now = {.isActive = same, .takes = true};
}

RimFinding::~RimFinding()
{
    finding() = {};
}

std::optional<RowsBeforeTheRim> rowsFoundWithTheRim()
{
    Finding& now = finding();
    const std::vector<RowsBeforeTheRim>& found = kept().findings;
    if (!now.isActive || !now.takes)
        return std::nullopt;
    const std::size_t at = now.next++;
    return at < found.size() ? std::optional(found[at]) : std::nullopt;
}

void keepRowsBeforeTheRim(const RowsBeforeTheRim& found)
{
    if (finding().isActive && !finding().takes)
        kept().findings.push_back(found);
}

void forgetRowsBeforeTheRim()
{
    kept() = {};
}

InkPages pagesAfterTheRim(const Luma& luma, RowsBeforeTheRim found, bool isWhite, Script script,
                          Rim rim)
{
    std::vector<Row>& rows = found.rows;
    if (rim == Rim::Dropped)
        dropPictureAtTheRimOfDeepOutlines(luma, rows, script);
    // Whether a line runs on is judged before the specks apart from it are dropped: the bright
    // specks of a busy picture just beyond the end of a line, which joined its row, would pass for
    // the stems of letters that its page left out.
    std::vector<bool> runsOn;
    std::vector<bool> amidRim;
    for (const Row& row : rows) {
        runsOn.push_back(isWhite && runsOnBeyondEnd(luma, row));
        amidRim.push_back(rim == Rim::Kept && liesAtTheRimOfDeepOutlines(luma, row, script));
    }
    dropSpecksApartFromLines(rows, luma.rect().width());
    InkPages pages = pagesOf(luma, rows, 0);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        pages[index].runsOn = runsOn[index];
        pages[index].amidRimOfOutline = amidRim[index];
        pages[index].leavesOutLetters = isWhite && leavesOutLetters(rows[index], found.unringed);
    }
    return pages;
}

}  // namespace vl::ink
