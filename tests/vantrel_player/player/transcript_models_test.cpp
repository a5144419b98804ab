/*
 * Exercises the models behind the transcript on small cue lists, without a player session.
 * EditSession holds the drafts and counts what differs from the cues, and DraftFinder searches and
 * replaces in that same session, so an edit made beside the finder calls for a refresh. The
 * remaining tests cover the marks of grouped cues and the short text kept of a looked-up word.
 */
#include "support/test.h"
#include "vantrel_player/player/study/word_lookup_target.h"
#include "vantrel_player/player/transcript/cue_selection.h"
#include "vantrel_player/player/transcript/draft_finder.h"

namespace vl::test {
namespace {

std::vector<Cue> cuesOf(const QStringList& texts)
{
    std::vector<Cue> cues;
    cues.reserve(texts.size());
    for (int index = 0; index < texts.size(); ++index) {
        // Cues start 4 s apart and last 3 s, so cue 0 ends at 3 s and cue 1 runs from 4 s to 7 s.
        cues.push_back({.id = cueIdFor("t", index),
                        .index = index,
                        .start = index * 4s,
                        .end = index * 4s + 3s,
                        .plainText = texts[index]});
    }
    return cues;
}

TEST(EditSession, CountsOnlyWhatSavingWouldChange)
{
    EditSession edit(cuesOf({"one", "two"}));
    // Outer blanks and another way of writing 4 s and 7 s are no change, and neither is the empty
    // draft inserted next.
    edit.change(1, {"t_1", " two ", "0:04,000", "7"});
    edit.insertAt(2);
    EXPECT_EQ(edit.changedCount(), 0);

    edit.change(0, {"t_0", "one", "0", "soon"});
    edit.insertAt(1);
    // The draft before it ends at the unreadable "soon", yet the new one gets 3 s, the end of cue
    // 0, and lasts 2 s.
    EXPECT_EQ(edit.drafts()[1], (SubtitleEditDraft{"__new_2", "", "00:00:03.000", "00:00:05.000"}));
    edit.remove(0);
    // The inserted draft has moved up to index 0. Dropping it costs nothing, so the one change
    // left is the removal of t_0.
    edit.remove(0);
    EXPECT_EQ(edit.changedCount(), 1);
    EXPECT_EQ(edit.filledCount(), 1);
}

TEST(DraftFinder, ReplacingMovesOnEvenWhenTheReplacementMatches)
{
    EditSession edit(cuesOf({"cat, Cat", "a cat"}));
    DraftFinder finder(edit);
    finder.find(" cat ");
    // Three hits, found whatever their case. Since "cats" contains "cat", a cursor that stayed put
    // would find its own replacement again; here it passes on and wraps to 0.
    for (int hit = 0; hit < 3; ++hit)
        finder.replaceCurrent("cats");
    EXPECT_EQ(edit.drafts()[0].text, "cats, cats");
    EXPECT_EQ(edit.drafts()[1].text, "a cats");
    EXPECT_EQ(finder.matches().cursor(), 0);

    // Wraps back to the third match, which goes with its draft; refresh then pulls the cursor to
    // the last of the two left.
    finder.step(-1);
    edit.remove(1);
    finder.refresh();
    EXPECT_EQ(finder.matches().cursor(), 1);
}

TEST(GroupMark, CountsOnlyUnbrokenRuns)
{
    auto cues = cuesOf({"1", "2", "3", "4"});
    cues[0].groupId = cues[1].groupId = cues[3].groupId = "g";
    EXPECT_EQ(groupMarkOf(cues, 1), (GroupMark{2, 2}));
    EXPECT_FALSE(groupMarkOf(cues, 2));
    // Cue 3 has the same group id, but cue 2 breaks the run, and a run of one gets no mark.
    EXPECT_FALSE(groupMarkOf(cues, 3));
}

TEST(WordLookupTarget, ASnapshotKeepsTheFirstFewTranslations)
{
    const Senses senses{
        {.headword = "run", .partOfSpeech = "v", .translations = {"A", "B", "C", "D"}},
        {.headword = "Run", .translations = {"E"}},
        {.headword = "away", .translations = {"F"}}};
    // For a single word, senses match whatever the case of the headword and keep three
    // translations each, so D and "away" are left out.
    EXPECT_EQ(WordLookupTarget().translationSnapshot(senses), "v. A；B；C\nE");
    // A phrase gets one line for each headword with at most two translations, so the second "run"
    // sense adds nothing.
    EXPECT_EQ(WordLookupTarget{.isPhrase = true}.translationSnapshot(senses), "run: A；B\naway: F");
    EXPECT_FALSE(WordLookupTarget().translationSnapshot({{.headword = "run"}}));
}

}  // namespace
}  // namespace vl::test
