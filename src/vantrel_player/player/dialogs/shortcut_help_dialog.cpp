/*
 * Builds a static help card from two tables, one for keys and one for mouse gestures. The
 * constructor turns each table entry into a line through helpRow, under a section label, and adds
 * a closing note and a close button. The texts are plain literals, so a changed shortcut must be
 * changed here by hand.
 */
#include "vantrel_player/player/dialogs/shortcut_help_dialog.h"

#include "vl_design/kit.h"

namespace vl {
namespace {

const TextStyle kRowText{.size = 12, .color = VlTheme::kTextSecondary};

struct HelpRow {
    const char* input;
    const char* effect;
};

constexpr HelpRow kKeys[] = {
    {"Space", "播放 / 暂停"},
    {"← →", "后退 / 前进 5 秒"},
    {"J L", "上一句 / 下一句"},
    {"[ ]", "减速 / 加速 0.1x"},
    {"A B", "设置循环起点 / 终点"},
    {"R", "逐句复读"},
    {"S", "打开跟读"},
    {"↑ ↓", "音量 ±5%"},
    {"M", "静音 / 恢复"},
    {"Ctrl F", "搜索字幕"},
    {"Esc", "清除循环 / 关闭浮层"},
};

constexpr HelpRow kGestures[] = {
    {"点画面", "播放 / 暂停"},          {"点字幕里的词", "查离线释义"},
    {"横向划选多个词", "查整段短语"},   {"悬停进度条", "预览画面与时间"},
    {"拖动进度条", "快速定位"},         {"悬停音量图标", "展开音量条"},
    {"在音量图标上滚滚轮", "微调音量"}, {"点字幕面板里的偏移数值", "直接输入秒数"},
};

// Puts the input into a cell of fixed width, so that the effects start at the same x in both
// sections, whether the input is a key hint or a label.
QLayout* helpRow(QWidget* input, const QString& effect)
{
    constexpr int kCellWidth = 140;  // holds the longest gesture on one line
    QWidget* cell = widgetOf(row(0, {input, stretch}));
    cell->setFixedWidth(kCellWidth);
    return row(8, {cell, expanded(label(effect, kRowText))});
}

}  // namespace

ShortcutHelpDialog::ShortcutHelpDialog() : Dialog(488)
{
    auto* title = row(8, {new IconView(Icon::HelpOutline, 20, VlTheme::kPrimary),
                          expanded(label("操作说明", VlTheme::title()))});
    auto* body = column(6, {title, gap(8), new VlSectionLabel("键盘")});
    for (const auto& [key, effect] : kKeys)
        append(body, helpRow(new VlKeyHint(key), effect));
    append(body, gap(6));
    append(body, new VlSectionLabel("鼠标"));
    // Gestures are phrases rather than keys, so they get a plain label in place of a key hint.
    for (const auto& [gesture, effect] : kGestures)
        append(body, helpRow(label(gesture, kRowText), effect));
    append(body, label("快捷键只在应用内生效，不注册全局热键。",
                       {.size = 10, .color = VlTheme::kTextMuted}));
    setBody({}, body, {textButton("关闭", [this] { dismiss(); })});
}

}  // namespace vl
