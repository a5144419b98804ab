/*
 * Shows one panel for a net drive, whose text and button depend on whether it has a connector,
 * credentials and a token. The constructor starts load, which adds the panel only after these have
 * been asked for, so the card is empty until then.
 */
#include "vantrel_player/home/online/net_drive_card.h"

#include "vl_design/kit.h"
#include "vl_netsource/netdrive/net_drive_service.h"

namespace vl {

QString noCredentialText(const NetDriveProvider& provider)
{
    return provider.noCredentialHint.value_or("这个版本没有内置" + provider.displayName
                                              + "的登录凭证。");
}

NetDriveCard::NetDriveCard(NetDriveService& drives, const NetDriveProvider& provider,
                           Action onBrowse)
    : drives_(drives), provider_(provider), onBrowse_(std::move(onBrowse))
{
    setLayout(column(0));
    scope_.spawn(load());
}

Task<> NetDriveCard::load()
{
    const QString name = provider_.displayName;
    const NetDriveConnector* connector = drives_.connectorOf(provider_.id);
    const auto origin = co_await drives_.credentialOrigin(provider_.id);
    bool signedIn = false;
    // A drive without a connector cannot be signed into and is not asked for a token.
    if (connector)
        signedIn = (co_await connector->currentToken()).has_value();

    // The text for a drive without a connector, which gets no button. The branches below replace
    // it for the others.
    QString text = name + "还没有开放给第三方播放器的官方接口。" + provider_.shareLinkHint;
    Button* action = nullptr;
    // Tested before the token: with the credentials missing, the card offers to enter keys even if
    // a token is still stored.
    if (connector && origin == NetDriveCredentialOrigin::Missing) {
        text = noCredentialText(provider_);
        action = textButton("自建应用凭证…", onBrowse_)->compact();
    } else if (signedIn) {
        text = "可以直接浏览网盘里的视频。";
        action = outlinedButton("浏览我的" + name, onBrowse_, Icon::FolderOpen);
    } else if (connector) {
        text = "登录后就能直接挑选网盘里的视频播放，不用先下载到本地。";
        action = outlinedButton("登录" + name, onBrowse_, Icon::Login);
    }
    layout()->addWidget(new VlPanel(
        column(10, {row(8, {new IconView(Icon::Cloud, 18,
                                         signedIn ? VlTheme::kGreen : VlTheme::kTextSecondary),
                            label(name, {.weight = 600}),
                            signedIn ? new Tag("已登录", VlTheme::kGreen) : nullptr, stretch}),
                    paragraph(text, {.size = 12, .color = VlTheme::kTextSecondary}),
                    aligned(Qt::AlignLeft, action)}),
        {.padding = QMargins() + 14}));
}

}  // namespace vl
