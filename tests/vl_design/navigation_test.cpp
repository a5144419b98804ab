/*
 * Drives the design kit's pages, dialogs, sheets, menus and small controls with real clicks and
 * key presses in a window. The fixture puts a page with a button and a text field at the bottom of
 * a Navigator; tests open something over it and check who receives the input and who has the focus
 * afterwards. Handlers append to one shared list of events, so a single comparison shows both what
 * happened and what did not. Animated or delayed effects are awaited or polled.
 */
#include "support/test.h"
#include "support/widgets.h"
#include "vl_design/kit.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

// Records the keys that reach the page itself, which shows whether a control or an overlay let
// them through.
class KeyedPage : public Page {
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class Navigation : public testing::Test {
protected:
    Navigation()
    {
        home->setLayout(column(8, {button, field, stretch}));
        navigator.push(home);
        showWindow(navigator, {800, 600});
    }

    // Declared before the navigator and so destroyed after it, because handlers may still append
    // while pages are torn down.
    QStringList events;
    Navigator navigator;
    KeyedPage* home = new KeyedPage;
    Button* button = filledButton("按钮", [this] { events << "pressed"; });
    TextField* field = new TextField("提示");
};

TEST_F(Navigation, APageCoversTheOneBelowAndGivesItsFocusBack)
{
    QObject::connect(home, &Page::covered, [&] { events << "covered"; });
    QObject::connect(home, &Page::uncovered, [&] { events << "uncovered"; });
    click("提示");
    auto* second = new Page;
    // A page that is not opaque leaves the one below visible; switching the property later takes
    // effect at once.
    second->setOpaque(false);
    const Future<> closed = navigator.push(second);
    EXPECT_TRUE(home->isVisible());
    second->setOpaque(true);
    EXPECT_FALSE(home->isVisible());

    // The dialog belongs to the second page, so dismissing that page also closes the dialog and
    // answers its question with no.
    const Future<bool> answer = confirm(second, {.title = "题", .text = "文", .yes = "好"});
    second->dismiss();
    await(closed);

    EXPECT_FALSE(await(answer));
    EXPECT_THAT(events, ElementsAre("covered", "uncovered"));
    // The field had the focus before it was covered, from the click on it. Only the bottom page is
    // left now, and that one cannot be popped.
    EXPECT_TRUE(field->hasFocus());
    EXPECT_FALSE(navigator.maybePop());
}

TEST_F(Navigation, RoutesAreDestroyedFromTheTopDown)
{
    for (const QString name : {"second", "third"}) {
        navigator.push(new Page);
        QObject::connect(navigator.top(), &QObject::destroyed, [this, name] { events << name; });
    }
    await(navigator.clear());
    EXPECT_THAT(events, ElementsAre("third", "second"));
}

TEST_F(Navigation, ADialogAnswersAndShieldsThePage)
{
    const Question question{.title = "删除字幕轨", .text = "<b>真的</b>", .yes = "删除"};
    Future<bool> answer = confirm(home, question);
    // More steps than the dialog is likely to have stops, so the focus would leave it if Tab were
    // not confined.
    for (int step = 0; step < 4; ++step)
        press(Qt::Key_Tab);
    press(Qt::Key_A);
    EXPECT_TRUE(navigator.top()->isAncestorOf(navigator.focusWidget()));
    click("删除");
    EXPECT_TRUE(await(answer));

    answer = confirm(home, question);
    press(Qt::Key_Escape);
    EXPECT_FALSE(await(answer));

    answer = confirm(home, question);
    // The click lands outside the card: it answers no, and the button beneath must not notice it.
    click(button);
    EXPECT_FALSE(await(answer));
    EXPECT_THAT(events, testing::IsEmpty());
    EXPECT_THAT(home->keys, testing::IsEmpty());
}

TEST_F(Navigation, ATallPromptScrollsAndCanInsistOnAnAnswer)
{
    auto* prompt = new Prompt<int>;
    Label* text = paragraph("短");
    prompt->setBody("题", text, {textButton("七", [prompt] { prompt->answer(7); })});
    // Neither Escape nor a click outside may now close the prompt; only its own button answers.
    prompt->setDismissible(false);
    const auto answer = prompt->ask(home);
    press(Qt::Key_Escape);
    click(button);
    const QWidget* scroller = prompt->findChild<QScrollArea*>();
    // A short text takes exactly one line, so the scroll area adds no empty space.
    EXPECT_EQ(scroller->height(), TextStyle().linePixels());

    // The text grows while the prompt is open; it must grow with it, yet leave the answer button
    // within reach in a window 600 high.
    text->setText(QString("长\n").repeated(200));
    ASSERT_TRUE(eventually([&] { return scroller->height() > 400; }));
    click("七");
    EXPECT_EQ(await(answer), 7);
}

// Centred on the window, a card may end just where a dark panel of the page begins; the card's
// edge must then be its own, not the panel's.
TEST_F(Navigation, ADialogsCardDrawsItsOwnEdge)
{
    auto* dialog = new Dialog(440);
    dialog->setBody({}, label("正在判断字幕语言…"));
    dialog->open(home);
    const QWidget* card = dialog->findChild<QWidget*>({}, Qt::FindDirectChildrenOnly);
    // The card is laid out in steps, so its place is compared only once it has its full width and
    // is centred.
    const auto settled = [&] {
        const QRect place = card->geometry();
        return place.width() == 440 && place.center().y() == navigator.rect().center().y();
    };
    ASSERT_TRUE(eventually(settled));

    const QImage painted = navigator.grab().toImage();
    const QRect place = card->geometry();
    const int middle = place.center().y();
    // Four pixels inside the right edge lies the plain fill, the measure for the three edge points
    // below.
    const QColor fill = painted.pixelColor(place.right() - 4, middle);
    EXPECT_EQ(fill, VlTheme::kRaised);
    for (const QPoint edge : {QPoint(place.right(), middle), QPoint(place.left(), middle),
                              QPoint(place.center().x(), place.top())})
        EXPECT_GT(painted.pixelColor(edge).lightness(), fill.lightness())
            << edge.x() << ',' << edge.y();
}

TEST_F(Navigation, ASheetKeepsItsFooterInViewUnderALongBody)
{
    auto* sheet = new BottomSheet;
    Button* footer = filledButton("收下", [] {});
    sheet->setBody(paragraph(QString("长\n").repeated(200)), footer);
    sheet->open(home);
    // Being visible is not enough: the visible region must equal the whole button, so that nothing
    // clips or covers it.
    const auto footerIsWhole = [&] {
        const QRect place(footer->mapTo(&navigator, QPoint()), footer->size());
        return footer->isVisible() && navigator.rect().contains(place)
               && footer->visibleRegion() == QRegion(footer->rect());
    };
    EXPECT_TRUE(eventually(footerIsWhole));
    EXPECT_LE(sheet->findChild<QScrollArea*>()->height(), navigator.height());
}

TEST_F(Navigation, KeysStayWithThePageAfterClicksAndVanishingFields)
{
    click("按钮");
    // Clicking the button must not leave the focus on it, or Space would press it again; the
    // events below hold a single press.
    press(Qt::Key_Space);
    click("提示");
    EXPECT_TRUE(isEditingText());
    // A focused field that is hidden, or deleted as below, has to hand the focus back to the page.
    // With the first press that makes three spaces.
    field->hide();
    press(Qt::Key_Space);
    field->show();
    click("提示");
    delete field;
    press(Qt::Key_Space);

    EXPECT_THAT(events, ElementsAre("pressed"));
    EXPECT_EQ(home->keys, std::vector<int>(3, Qt::Key_Space));
}

TEST_F(Navigation, AMenuIsDrivenByPointerOrKeysAndGoesWithItsAnchor)
{
    const std::vector<MenuItem> items{{.text = "甲", .onChosen = [&] { events << "甲"; }},
                                      {.text = "乙", .enabled = false},
                                      {.text = "丙", .onChosen = [&] { events << "丙"; }}};
    showMenu(button, items);
    click("甲");
    showMenu(button, items);
    // The first Down takes the first item and the second skips the disabled one, so Return chooses
    // the third.
    for (const auto key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
        press(key);
    showMenu(button, items);
    // A click on the anchor only closes the menu; the button's own action would have added
    // "pressed".
    click(button);
    const Future<> closed = showMenu(button, items);
    navigator.push(new Page);
    await(closed);

    EXPECT_THAT(events, ElementsAre("甲", "丙"));
    EXPECT_FALSE(findWidget("甲"));
}

TEST_F(Navigation, AnEditableValueCommitsOnEnterOrATapElsewhere)
{
    auto* value = new EditableValue;
    value->setFixedSize(60, 26);
    // The first text is shown and the second is what an edit starts from.
    value->setValue("1.0x", "1.0");
    value->setInputFilter(QRegularExpression("[0-9.]*"));
    home->layout()->addWidget(value);
    QObject::connect(value, &EditableValue::committed,
                     [&](const QString& text) { events << text; });
    const auto edit = [](const QString& text) {
        // Finding the control by its shown text works again after a commit, because the value
        // changes only through setValue, which the handler does not call.
        click("1.0x");
        type(text);
    };

    // The filter drops the letter, which leaves 2.5.
    edit("2a.5");
    press(Qt::Key_Return);
    edit("3");
    // Escape gives up the edit without committing, and the page must not see the key, since it was
    // meant for the editor.
    press(Qt::Key_Escape);
    edit("4");
    click(home);

    EXPECT_THAT(events, ElementsAre("2.5", "4"));
    EXPECT_THAT(home->keys, testing::Not(testing::Contains(Qt::Key_Escape)));
    edit("5");  // and may be destroyed in the middle of an edit
}

TEST_F(Navigation, ASnackReplacesTheLastAndLeavesByItself)
{
    showSnack(button, "第一");
    showSnack(button, "第二", SnackKind::Error);
    // The first is gone as soon as the second is shown; the two are never queued or stacked.
    EXPECT_FALSE(findWidget("第一"));
    EXPECT_TRUE(findWidget("第二"));
    EXPECT_TRUE(disappears("第二"));
}

TEST_F(Navigation, ATooltipShowsUnderAPointerThatRests)
{
    // The tags must appear as typed, so the text is not taken as markup.
    button->setToolTip("<i>说明</i>");
    const auto shown = [&] { return visibleTexts(navigator).contains("<i>说明</i>"); };
    hover(button);
    ASSERT_TRUE(eventually(shown));
    hover(home);
    EXPECT_TRUE(eventually(std::not_fn(shown)));
}

TEST(HoverLatch, HoldsAcrossAShortAbsence)
{
    int changes = 0;
    HoverLatch latch([&] { ++changes; }, 0ms);
    latch.hoverEnter();
    // The exit is only noted and takes effect after the delay, so entering again before the loop
    // runs cancels it: one change, not three.
    latch.hoverExit();
    latch.hoverEnter();
    settle();
    EXPECT_EQ(changes, 1);
    latch.hoverExit();
    EXPECT_TRUE(eventually([&] { return changes == 2 && !latch.hovered(); }));
}

}  // namespace
}  // namespace vl::test
