#pragma once

#include "vl_design/controls/clickable.h"
#include "vl_netsource/netdrive/net_drive_service.h"

namespace vl {

// Walks through the folders of a net drive until a video is picked that can be streamed.
class NetDriveBrowser : public QWidget {
public:
    using OnPicked = std::function<void(const NetDriveFileRef&)>;

    NetDriveBrowser(NetDriveService& drives, QString providerId, OnPicked onPicked);

private:
    Task<> loadFiles();
    Task<> pick(NetDriveFile file);
    void onFileTap(const NetDriveFile& file);
    void goUp();
    void showOnly(QWidget* content);
    void showFailure(const Failure& failure);
    QWidget* fileRow(const NetDriveFile& file);

    NetDriveService& drives_;
    QString providerId_;
    OnPicked onPicked_;
    QStringList folderPath_;  // the way down from the root
    QBoxLayout* list_ = column(2);
    Scope scope_;
};

}  // namespace vl
