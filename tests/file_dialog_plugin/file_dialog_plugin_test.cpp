/*
 * Drives the file dialog plugin through its method channel, as the application would, and works on
 * the real Qt dialogs that it opens. A test invokes "show", finds the dialog by a text or an
 * object name, acts on it and then awaits the answer. An accepted dialog answers with a path, a
 * rejected one with an invalid QVariant. Since the call stays open as long as its dialog, tests
 * must not await it before ending the dialog.
 */
#include "file_dialog_plugin/file_dialog_plugin.h"

#include "support/test.h"
#include "support/widgets.h"
#include "vl_platform/method_channel.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTreeView>

namespace vl::test {
namespace {

class FileDialogPlugin : public testing::Test {
protected:
    FileDialogPlugin()
    {
        // The current folder is thereby not the home folder, so a dialog that wrongly started in
        // it would fail the tests that expect home.
        QDir::setCurrent(folder.path());
        VlFileDialogWindowsPluginRegisterWithRegistrar(&messenger);
    }

    // Waits for the widget and climbs to its window; the result is null if that window is no
    // QFileDialog.
    static QFileDialog* dialogAround(const QString& text)
    {
        return qobject_cast<QFileDialog*>(waitForWidget(text)->window());
    }

    // Declared first and so destroyed last, after the messenger and the channel.
    TempFolder folder;
    Messenger messenger;
    MethodChannel channel{messenger, channels::kFileDialog, Messenger::Side::Application};
};

TEST_F(FileDialogPlugin, RefusesWhatItDoesNotKnow)
{
    // Method names are matched by letter case, so "Show" is unknown, while "show" with a list is a
    // known method with unusable arguments.
    EXPECT_EQ(await(channel.invoke("Show", QVariantMap())).error().code, "notImplemented");
    EXPECT_EQ(await(channel.invoke("show", QVariantList())).error().code, "badArgs");
}

TEST_F(FileDialogPlugin, ListsTheEndingsInAnyLetterCase)
{
    // "d.5" would be listed if the number 5 among the extensions were taken for an ending.
    for (const char* name : {"a.srt", "b.ASS", "c.txt", "d.5"})
        folder.write(name, "");
    // "SAVE" is not "save", so this opens a dialog for opening. The empty string and the number
    // are left out of the filter.
    channel.invoke(
        "show", QVariantMap{{"mode", "SAVE"}, {"extensions", QVariantList{"srt", "", 5, "ass"}}});
    QFileDialog* dialog = dialogAround("fileNameEdit");
    dialog->setDirectory(folder.path());
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog->selectedNameFilter(), "允许的文件 (*.srt *.ass)");
    const auto* files = dialog->findChild<QListView*>("listView");
    // a.srt and b.ASS remain. The folder is read in the background, hence the polling.
    EXPECT_TRUE(eventually([&] { return files->model()->rowCount(files->rootIndex()) == 2; }));
}

TEST_F(FileDialogPlugin, FitsTheScreenAndShowsWholeValuesInChinese)
{
    QDir(folder.path()).mkdir("sub");
    // 12,800,000 / 1,048,576 is 12.207, shown as "12.2 MB".
    QFile(folder.write("film.mp4", "")).resize(12'800'000);
    channel.invoke("show", QVariantMap{{"label", "打开本地文件"}});
    QFileDialog* dialog = dialogAround("打开本地文件");
    dialog->setDirectory(folder.path());
    dialog->setViewMode(QFileDialog::Detail);
    EXPECT_TRUE(dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
        << dialog->frameGeometry().width() << "×" << dialog->frameGeometry().height();

    const auto* files = dialog->findChild<QTreeView*>("treeView");
    const QModelIndex root = files->rootIndex();
    ASSERT_TRUE(eventually([&] { return files->model()->rowCount(root) == 2; }));
    QStringList texts;
    for (int column = 0; column < 4; ++column) {
        texts << files->model()->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < 2; ++row) {
            const QString text = files->model()->index(row, column, root).data().toString();
            // Column 0 holds the names of the files themselves, which need not be Chinese.
            if (column > 0) {
                texts << text;
                // The column must fit the whole value and 12 pixels more, or it would be shown
                // shortened.
                EXPECT_GE(files->header()->sectionSize(column),
                          files->fontMetrics().horizontalAdvance(text) + 12)
                    << text.toStdString();
            }
        }
    }
    // Dates and headers are in the list too, so only these three are asked for.
    EXPECT_THAT(texts, testing::IsSupersetOf({"文件夹", "MP4 视频", "12.2 MB"}));
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        // Line edits are left out, as they hold names or paths instead of the dialog's own
        // wording.
        if (widget->isVisible() && !qobject_cast<const QLineEdit*>(widget))
            texts << widget->property("text").toString() << widget->toolTip();
    }
    // Only the file's own ending, the unit and the letters of shortcut keys are not Chinese.
    texts.replaceInStrings(QRegularExpression(R"(\(&\w\))"), "");
    // Keeps just the texts with a Latin letter, so any untranslated label would turn up as an
    // extra element below.
    texts.removeIf(
        [](const QString& text) { return !text.contains(QRegularExpression("[A-Za-z]")); });
    EXPECT_THAT(texts, testing::UnorderedElementsAre("MP4 视频", "12.2 MB"));
}

TEST_F(FileDialogPlugin, AnswersEachOfTwoDialogsWhenItEnds)
{
    const auto opening = channel.invoke("show", QVariantMap{{"label", "选择字幕文件"}});
    const auto saving = channel.invoke("show", QVariantMap{{"mode", "save"},
                                                           {"extensions", QVariantList{"pdf"}},
                                                           {"suggestedName", "生词本"},
                                                           {"label", "PDF 文档"}});
    // The dialog opened second ends first; the other call must stay open, which shows that each
    // answer reaches its own call.
    click("PDF 文档");
    // The suggested name had no ending, so ".pdf" was added, and the folder is home because
    // nothing had been chosen before.
    EXPECT_EQ(await(saving)->toString(), QDir::home().filePath("生词本.pdf"));
    EXPECT_FALSE(opening.isDone());
    dialogAround("选择字幕文件")->reject();
    EXPECT_FALSE(await(opening)->isValid());
}

TEST_F(FileDialogPlugin, OpensWhereTheLastFileWasChosen)
{
    // Saves under the typed path and returns the folder in which the dialog had opened, which is
    // read before the typing.
    const auto save = [&](const QString& typed) {
        const auto saving =
            channel.invoke("show", QVariantMap{{"mode", "save"}, {"label", "保存"}});
        const QString opened = dialogAround("保存")->directory().absolutePath();
        qobject_cast<QLineEdit*>(waitForWidget("fileNameEdit"))->setText(typed);
        click("保存");
        EXPECT_EQ(await(saving)->toString(), typed);
        return opened;
    };
    QDir(folder.path()).mkdir("sub");
    // Each call opens in the folder chosen by the one before: home, then the test folder, then
    // "sub".
    EXPECT_EQ(save(folder.path("a.srt")), QDir::homePath());
    EXPECT_EQ(save(folder.path("sub/b.srt")), folder.path());
    EXPECT_EQ(save(folder.path("sub/c.srt")), folder.path("sub"));

    // Cancelled, and then the folder is gone.
    const auto opening = channel.invoke("show", QVariantMap{{"label", "选择字幕文件"}});
    dialogAround("选择字幕文件")->reject();
    await(opening);
    // rmdir removes only an empty folder; this works because choosing a path to save creates no
    // file.
    QDir(folder.path()).rmdir("sub");
    // The remembered folder no longer exists, so the dialog falls back to home.
    EXPECT_EQ(save(QDir::home().filePath("d.srt")), QDir::homePath());
}

TEST_F(FileDialogPlugin, SavesOnlyIntoAFolderThatIsThere)
{
    const auto saving = channel.invoke("show", QVariantMap{{"mode", "save"}, {"label", "保存"}});
    qobject_cast<QLineEdit*>(waitForWidget("fileNameEdit"))->setText(folder.path("no/a.srt"));
    click("保存");
    // The message names the missing folder, not the typed file, and the dialog stays open with its
    // call unanswered.
    EXPECT_TRUE(appears("路径不存在：" + folder.path("no")));
    EXPECT_FALSE(saving.isDone());
    qobject_cast<QLineEdit*>(waitForWidget("fileNameEdit"))->setText(folder.path("a.srt"));
    // Editing the name is enough to take the message away, without another click.
    EXPECT_TRUE(disappears("路径不存在：" + folder.path("no")));
    dialogAround("保存")->reject();
    EXPECT_FALSE(await(saving)->isValid());
}

}  // namespace
}  // namespace vl::test
