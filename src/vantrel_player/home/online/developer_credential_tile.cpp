/*
 * Offers a folded form for a provider's own application credentials. The inputs are created from
 * the provider's list of fields and kept by field key, and `load()` and `save()` use the same keys
 * to match them with the stored credential. Both run as coroutines in the tile's scope.
 */
#include "vantrel_player/home/online/developer_credential_tile.h"

#include "vl_design/kit.h"
#include "vl_netsource/netdrive/net_drive_provider.h"
#include "vl_netsource/netdrive/net_drive_token_store.h"

namespace vl {

DeveloperCredentialTile::DeveloperCredentialTile(const SettingsNetDriveTokenStore& store,
                                                 const NetDriveProvider& provider, Action onSaved)
    : store_(store), provider_(provider), onSaved_(std::move(onSaved))
{
    QWidget* form = buildForm();
    form->hide();
    Button* toggle = textButton("自建应用凭证（开发者）", {}, Icon::ExpandMore)->compact();
    toggle->setColor(VlTheme::kTextSecondary);
    connect(toggle, &Button::clicked, this, [form, toggle] {
        // `isHidden()` tells only whether the form itself was hidden, so the toggle also works out
        // right while a parent is not on screen.
        form->setHidden(!form->isHidden());
        toggle->setIcon(form->isHidden() ? Icon::ExpandMore : Icon::ExpandLess);
    });
    setLayout(column(8, {aligned(Qt::AlignLeft, toggle), form}));
    scope_.spawn(load());
}

QWidget* DeveloperCredentialTile::buildForm()
{
    const auto& console = provider_.developerConsole;
    const QString purpose = "只有自己建了应用、想用自己的配额时才需要填。"
                            + (console ? "应用在 " + *console + " 创建。" : QString())
                            + "普通使用者不用管这一栏。";
    QBoxLayout* form = column(8, {paragraph(purpose, VlTheme::caption())});
    for (const NetDriveCredentialField& field : provider_.credentialFields) {
        // `save()` writes exactly the keys registered here.
        auto* input = fields_[field.key] = new TextField;
        input->setAccessibleName(field.label);
        input->setEchoMode(field.secret ? QLineEdit::Password : QLineEdit::Normal);
        append(form, column(4, {label(field.label, {.size = 12, .color = VlTheme::kTextSecondary}),
                                input}));
    }
    save_ = outlinedButton("保存并覆盖内置凭证", [this] { scope_.spawn(save()); });
    append(form, aligned(Qt::AlignLeft, save_));
    return widgetOf(form);
}

// The form can be used before the store has answered, so only inputs that are still empty are
// filled and typed text is kept.
Task<> DeveloperCredentialTile::load()
{
    const NetDriveCredential stored = co_await store_.readCredential(provider_.id);
    for (const auto& [key, input] : fields_.asKeyValueRange()) {
        if (input->text().isEmpty())
            input->setText(stored.value(key));
    }
}

// Outer spaces are cut off, and a field left empty is written as an empty value, not skipped. The
// button is off during the write, so two saves started from it cannot overlap. `onSaved_` runs
// only after success; a failure shows its message and leaves the inputs as they are.
Task<> DeveloperCredentialTile::save()
{
    NetDriveCredential credential;
    for (const auto& [key, input] : fields_.asKeyValueRange())
        credential[key] = input->text().trimmed();
    save_->setEnabled(false);
    const auto written = co_await store_.writeCredential(provider_.id, credential);
    save_->setEnabled(true);
    if (written)
        onSaved_();
    else
        showSnack(this, written.error().message, SnackKind::Error);
}

}  // namespace vl
