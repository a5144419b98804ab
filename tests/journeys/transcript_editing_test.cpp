/*
 * Edits a film's sidecar subtitle in the transcript panel and compares the bytes of the file on
 * disk with what the edit should leave there. The file starts in a legacy encoding with CR LF, so
 * a save that changed either would show. The tests cover replacing the original, saving to a copy,
 * and a save that fails while the drafts stay.
 */
#include "journeys/transcript_journey.h"
#include "vl_design/controls/text_fields.h"

#include <QDir>

namespace vl::test {
namespace {

class TranscriptEditing : public TranscriptJourney {
protected:
    // In GB18030, with CR LF.
    static QByteArray legacySrt(const QStringList& texts)
    {
        // Only this one phrase is converted. Any other text beyond ASCII would stay in UTF-8 and
        // leave the file in two encodings.
        return srtOf(texts)
            .replace("\n", "\r\n")
            .replace("你好世界", "\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7");
    }

    void startEditing()
    {
        startWith(original);
        click("编辑字幕");
    }

    // Types at the end of the last row.
    static void append(const QString& text)
    {
        click("正文（清空后保存会删除这条）");
        press(Qt::CTRL | Qt::Key_End);
        type(text);
    }

    static void save(const QString& mode)
    {
        click("保存字幕");
        click(mode);
    }

    const QByteArray original = legacySrt({"The cat sat.", "你好世界", "A Cat ran"});
    const QString sidecar = folder.path("film.srt");
};

TEST_F(TranscriptEditing, SavingKeepsTheFilesEncodingAndOutlastsARestart)
{
    startEditing();
    append(" far");
    press(Qt::CTRL | Qt::Key_F);
    // Matches "cat" and "Cat", hence two hits. The replacement must go in literally, with $1 not
    // read as a reference to a captured group.
    type("cat");
    press(Qt::Key_Tab);
    type("$1dog");
    EXPECT_TRUE(appears("1/2"));
    screenshot("transcript-find");
    click("全部替换");
    EXPECT_TRUE(appears("已替换 2 处"));
    click("保存字幕");
    waitForWidget("替换原字幕");
    screenshot("transcript-save");
    click("替换原字幕");
    EXPECT_TRUE(appears("编辑字幕"));
    EXPECT_EQ(contentOf(sidecar), legacySrt({"The $1dog sat.", "你好世界", "A $1dog ran far"}));

    restart();
    showPlayer(folder.path("film.mkv"));
    session();
    lineOf("A $1dog ran far");
    EXPECT_TRUE(appears("已修改"));
}

TEST_F(TranscriptEditing, ACopyLeavesTheFileUntouchedHoweverOftenItIsSaved)
{
    startEditing();
    click("删除这条字幕");
    click("在末尾插入一条字幕");
    type("Brand new, and long enough to need a second line of the row that holds it");
    screenshot("transcript-insert");
    save("另存为新字幕");
    click("编辑字幕");
    append("!");
    // By now the copy is the current subtitle, so replacing the original writes to the copy and
    // leaves film.srt alone.
    save("替换原字幕");
    EXPECT_TRUE(appears("编辑字幕"));

    const auto& cues = session().timeline().cues();
    ASSERT_EQ(cues.size(), 3);
    EXPECT_TRUE(cues.back().plainText.endsWith("holds it!"));
    // The second cue runs from 5 s to 8 s, and the inserted one starts where it ends, in place of
    // the deleted third.
    EXPECT_EQ(cues.back().start, 8s);
    EXPECT_EQ(contentOf(sidecar), original);
}

TEST_F(TranscriptEditing, AFailedSaveKeepsTheDraftsAndTheOldFile)
{
    startEditing();
    append(" off");
    click("结束时间");
    press(Qt::Key_End);
    // Makes the end time unreadable. The save is refused until the backspace below removes the
    // letter again.
    type("x");
    EXPECT_TRUE(appears("结束时间格式应为 HH:MM:SS.mmm"));
    save("替换原字幕");
    EXPECT_TRUE(appears("第 3 条字幕的结束时间格式不正确"));
    EXPECT_EQ(contentOf(sidecar), original);
    click("结束时间");
    press(Qt::Key_End);
    press(Qt::Key_Backspace);

    // A directory now has the sidecar's name, so the save can't replace the file there.
    ASSERT_TRUE(QFile::rename(sidecar, sidecar + ".away") && QDir().mkdir(sidecar));
    save("替换原字幕");
    ASSERT_TRUE(appears("原字幕文件已不存在"));
    EXPECT_EQ(visibleTexts(window()).count("原字幕文件已不存在"), 1);  // a snack, and no pill
    // The timeline keeps the old text, while the editor still holds the draft after leaving is
    // called off.
    EXPECT_EQ(session().timeline().cues().back().plainText, "A Cat ran");
    click("退出编辑模式");
    click("继续编辑");
    EXPECT_EQ(findVisible<TextArea>(panel())->toPlainText(), "A Cat ran off");

    session().subtitles().disableSubtitle();
    EXPECT_TRUE(appears("字幕已切换，未保存的修改已丢弃"));
    EXPECT_TRUE(appears("字幕已关闭\n点击控制栏的「字幕」重新打开"));
}

}  // namespace
}  // namespace vl::test
