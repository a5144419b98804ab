/*
 * Asks for a link and classifies the text on each change, which decides the hint, its colour and
 * whether loading is enabled. Only a recognised subtitle file or an address of unknown kind can be
 * loaded. The accepted text is trimmed and becomes the prompt's answer.
 */
#include "vantrel_player/player/dialogs/subtitle_url_dialog.h"

#include "vl_design/kit.h"
#include "vl_netsource/sources/online_source.h"

namespace vl {
namespace {

using enum OnlineSourceKind;

// Gives the reason for each kind that has a fixed text. Unsupported and Invalid leave the switch
// and use the classifier's own hint, or an empty string if there is none.
QString hintFor(const OnlineSource& source)
{
    switch (source.kind) {
    case SubtitleFile:
        return {};
    case Unknown:
        return "地址里看不出格式，会尝试当作字幕解析";
    case DirectMedia:
    case Hls:
    case Dash:
        return "这是视频地址，不是字幕文件";
    case Netdrive:
        return "这是网盘链接，需要字幕文件的直链";
    case NetdriveFile:
        return "这是网盘文件引用，需要字幕文件的直链";
    case WebPage:
        return "这是网页地址，不是字幕文件";
    case Magnet:
    case TorrentFile:
        return "这是种子，不是字幕文件";
    case Unsupported:
    case Invalid:
        break;
    }
    return source.hint.value_or(QString());
}

}  // namespace

SubtitleUrlDialog::SubtitleUrlDialog() : Prompt(468)
{
    auto* field = new TextField("https://…/episode01.srt");
    Label* hint = paragraph({}, {.size = 12});
    Button* load = filledButton("加载", [this, field] { answer(field->text().trimmed()); });
    setBody("从链接加载字幕",
            column(8, {field, hint,
                       paragraph("支持 .srt / .vtt / .ass / .ssa，GB2312 / UTF-16 编码会自动识别。",
                                 VlTheme::caption())}),
            {textButton("取消", [this] { dismiss(); }), load});
    setFocusProxy(field);

    // Unknown is a caution rather than an error: the button stays enabled and the hint takes the
    // secondary colour.
    const auto classify = [hint, load](const QString& text) {
        const OnlineSource source = OnlineSource::classify(text);
        load->setEnabled(source.kind == SubtitleFile || source.kind == Unknown);
        hint->setText(hintFor(source));
        hint->setColor(source.kind == Unknown ? VlTheme::kTextSecondary : VlTheme::kError);
        hint->setVisible(source.kind != SubtitleFile);
    };
    // textChanged comes only with a change, so the empty field has to be classified once by hand
    // to set up button and hint.
    classify({});
    connect(field, &TextField::textChanged, this, classify);
    connect(field, &TextField::returnPressed, load, &Button::click);
}

}  // namespace vl
