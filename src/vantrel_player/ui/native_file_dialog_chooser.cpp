/*
 * Adapts the Windows file dialog to the app's path chooser, translating the request on the way in
 * and an error on the way out.
 */
#include "vantrel_player/ui/native_file_dialog_chooser.h"

#include "vl_file_dialog_windows/file_dialog.h"

namespace vl {
namespace {

Task<Result<std::optional<QString>>> choosePath(VlFileDialogWindows dialog,
                                                PathSelectionRequest request)
{
    const auto mode =
        request.mode == PathSelectionMode::Save ? VlFileDialogMode::Save : VlFileDialogMode::Open;
    const auto path =
        co_await dialog.show(request.extensions, request.label, mode, request.suggestedName);
    // Only a failed dialog ends here. An empty optional counts as success and is passed on as it
    // is.
    if (!path) {
        co_return Err(StorageFailure("文件选择失败，可直接粘贴完整路径",
                                     path.error().code + ": " + path.error().message));
    }
    co_return *path;
}

}  // namespace

AppPathChooser createAppPathChooser(Messenger& messenger)
{
    // The chooser keeps the dialog, and the coroutine takes it by value, so it lasts through the
    // await.
    return std::bind_front(choosePath, VlFileDialogWindows(messenger));
}

}  // namespace vl
