#include "file_dialog_plugin/file_dialog_plugin.h"

#include "vl_core/readable_size.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTranslator>
#include <QTreeView>

#include <list>

namespace vl {
namespace {

struct DialogRequest {
    bool save = false;
    QStringList extensions;
    QString suggestedName;
    QString label;
};

QString stringOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

DialogRequest requestFrom(const QVariantMap& arguments)
{
    DialogRequest request{.save = stringOf(arguments["mode"]) == "save",
                          .suggestedName = stringOf(arguments["suggestedName"]),
                          .label = stringOf(arguments["label"])};
    if (arguments["extensions"].typeId() == QMetaType::QVariantList) {
        for (const QVariant& item : arguments["extensions"].toList())
            request.extensions.append(stringOf(item));
        request.extensions.removeAll(QString());
    }
    return request;
}

// Like a desktop's own dialog, a place to save in must be a folder that exists; Qt's own takes
// any path that is typed. The refusal shows under the name, until the name changes.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override
    {
        const QFileInfo chosen(selectedFiles().value(0));
        if (acceptMode() == AcceptSave && !chosen.isDir() && !chosen.dir().exists())
            return refuse("路径不存在：" + chosen.absolutePath());
        QFileDialog::accept();
    }

private:
    void refuse(const QString& text)
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!refusal_ && grid) {
            refusal_ = new QLabel(this);
            grid->addWidget(refusal_, grid->rowCount(), 0, 1, -1);
            if (auto* name = findChild<QLineEdit*>("fileNameEdit"))
                connect(name, &QLineEdit::textChanged, refusal_, &QLabel::hide);
        }
        if (refusal_) {
            refusal_->setText(text);
            refusal_->show();
        }
    }

    QLabel* refusal_ = nullptr;
};

// The columns of the detail view in Chinese, whatever the system's language: Qt's own translation
// leaves "Folder" in English, and file types and times follow the system's locale.
class ChineseColumns : public QIdentityProxyModel {
public:
    enum Column { kName, kSize, kType, kModified };

    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || index.column() == kName || !files)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case kSize:
            return info.isDir() ? QString() : readableSize(info.size());
        case kType:
            return typeOf(info);
        case kModified:
            return info.lastModified().toString("yyyy-MM-dd HH:mm");
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList kTitles{"名称", "大小", "类型", "修改日期"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < kTitles.size())
            return kTitles[section];
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // "MP4 视频", "SRT 字幕", "TORRENT 种子", "文件夹"; by the name alone, for a look into each
    // file would be slow.
    static QString typeOf(const QFileInfo& info)
    {
        if (info.isDir())
            return "文件夹";
        static const QStringList kSubtitles{"srt", "vtt", "ass", "ssa", "sub"};
        const QString suffix = info.suffix().toLower();
        const QString mime =
            QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
        QString kind = "文件";
        if (kSubtitles.contains(suffix))
            kind = "字幕";
        else if (suffix == "torrent")
            kind = "种子";
        else if (mime.startsWith("video/"))
            kind = "视频";
        else if (mime.startsWith("audio/"))
            kind = "音频";
        else if (mime.startsWith("image/"))
            kind = "图片";
        return suffix.isEmpty() ? kind : suffix.toUpper() + ' ' + kind;
    }
};

// Room for whole values in every column, and for the names of the places.
void fitColumns(QFileDialog& dialog)
{
    if (auto* places = dialog.findChild<QSplitter*>("splitter"))
        places->setSizes({170, dialog.width() - 170});
    auto* files = dialog.findChild<QTreeView*>("treeView");
    if (!files)
        return;
    const QFontMetrics metrics = files->fontMetrics();
    const int padding = 2 * files->style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
    const auto widest = [&](const QStringList& samples) {
        int width = 0;
        for (const QString& sample : samples)
            width = std::max(width, metrics.horizontalAdvance(sample));
        return width + padding;
    };
    QHeaderView* header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ChineseColumns::kName, QHeaderView::Stretch);
    header->resizeSection(ChineseColumns::kSize, widest({"名称", "1023.9 MB"}));
    header->resizeSection(ChineseColumns::kType, widest({"TORRENT 种子", "文件夹"}));
    header->resizeSection(ChineseColumns::kModified, widest({"2026-12-31 23:59"}));
}

// Like a desktop's own dialog, it opens over the window that the learner works in, and inside its
// screen whatever the scale.
void placeOnScreen(QFileDialog& dialog)
{
    const QWidget* active = QApplication::activeWindow();
    const QScreen* screen = active ? active->screen() : QGuiApplication::primaryScreen();
    constexpr int kFrame = 24;  // each side's share of the window manager's title bar and borders
    const QRect room = screen->availableGeometry().marginsRemoved(QMargins() + kFrame);
    const QSize size = QSize(820, 520).boundedTo(room.size()).expandedTo(dialog.minimumSizeHint());
    const QRect over = active ? active->frameGeometry() : room;
    QRect placed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, over);
    placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() - size.width())));
    placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() - size.height())));
    dialog.resize(size);
    dialog.move(placed.topLeft());
}

void configure(QFileDialog& dialog, const DialogRequest& request, const QString& folder)
{
    // Unlike a desktop's own dialog, this one matches endings in any letter case.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setProxyModel(new ChineseColumns(&dialog));
    placeOnScreen(dialog);
    fitColumns(dialog);
    dialog.setDirectory(QFileInfo(folder).isDir() ? folder : QDir::homePath());
    if (!request.extensions.isEmpty()) {
        dialog.setNameFilter((request.label.isEmpty() ? "允许的文件" : request.label) + " (*."
                             + request.extensions.join(" *.") + ')');
    }
    if (request.save) {
        dialog.setDefaultSuffix(request.extensions.value(0));
        dialog.selectFile(request.suggestedName);
    }
    if (!request.label.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.label);
}

class VlFileDialogWindowsPlugin {
public:
    VlFileDialogWindowsPlugin()
    {
        if (texts_.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&texts_);
    }

    ~VlFileDialogWindowsPlugin()
    {
        for (const QPointer<QFileDialog>& dialog : dialogs_)
            delete dialog.data();
    }

    void handleShowCall(const MethodCall& call, MethodReply reply)
    {
        if (call.method != "show")
            return reply(methodError(MethodError::kNotImplemented));
        if (call.argument.typeId() != QMetaType::QVariantMap)
            return reply(methodError("badArgs", "show 需要一个 map 参数"));

        auto* dialog = new FileDialog;
        dialogs_.remove(nullptr);
        dialogs_.emplace_back(dialog);
        configure(*dialog, requestFrom(call.argument.toMap()), lastFolder_);
        QObject::connect(dialog, &QDialog::finished,
                         [this, dialog, reply = std::move(reply)](int end) {
                             const QString chosen = dialog->selectedFiles().value(0);
                             if (end == QDialog::Accepted)
                                 lastFolder_ = QFileInfo(chosen).absolutePath();
                             reply(end == QDialog::Accepted ? QVariant(chosen) : QVariant());
                             dialog->deleteLater();
                         });
        dialog->show();
    }

private:
    QTranslator texts_;  // Qt's own, of the dialog's buttons and labels
    std::list<QPointer<QFileDialog>> dialogs_;
    // Like a desktop's own dialog, the next one opens where the learner last chose a file, while
    // that folder is there, and at first in the home folder rather than wherever the program was
    // started.
    QString lastFolder_ = QDir::homePath();
};

}  // namespace
}  // namespace vl

void VlFileDialogWindowsPluginRegisterWithRegistrar(vl::Messenger* registrar)
{
    using namespace vl;
    registrar->setHandler(Messenger::Side::Native, channels::kFileDialog,
                          std::bind_front(&VlFileDialogWindowsPlugin::handleShowCall,
                                          std::make_shared<VlFileDialogWindowsPlugin>()));
}
