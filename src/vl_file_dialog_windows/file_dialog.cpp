/*
 * Asks the native side for a file dialog over a method channel and sorts its reply into a path, a
 * cancellation or an error. The parameters are taken by value because the coroutine outlives the
 * call that started it.
 */
#include "vl_file_dialog_windows/file_dialog.h"

#include "vl_platform/method_channel.h"

namespace vl {

Task<VlFileDialogWindows::Answer>
VlFileDialogWindows::show(QStringList extensions, QString label, VlFileDialogMode mode,
                          std::optional<QString> suggestedName) const
{
    const MethodChannel channel(messenger_, channels::kFileDialog, Messenger::Side::Application);
    const QVariantMap request{
        {"mode", mode == VlFileDialogMode::Save ? "save" : "open"},
        {"extensions", QVariantList(extensions.begin(), extensions.end())},
        {"suggestedName", suggestedName ? QVariant(*suggestedName) : QVariant()},
        {"label", label},
    };
    const MethodResult path = co_await channel.invoke("show", request);
    if (!path)
        co_return tl::unexpected(path.error());
    // An invalid variant is the reply of a cancelled dialog, so it must be sorted out before the
    // type check, which would call it an error.
    if (!path->isValid())
        co_return std::nullopt;
    if (path->typeId() != QMetaType::QString) {
        co_return tl::unexpected(
            MethodError{"badResult", QString("原生侧返回了意外的类型：") + path->typeName()});
    }
    co_return path->toString();
}

}  // namespace vl
