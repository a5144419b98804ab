#include "file_dialog_plugin/file_dialog_plugin.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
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

void configure(QFileDialog& dialog, const DialogRequest& request, const QString& folder)
{
    // Unlike a desktop's own dialog, this one matches endings in any letter case.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.resize(820, 520);
    if (auto* places = dialog.findChild<QSplitter*>("splitter"))
        places->setSizes({170, 650});  // room for the names of the places
    if (auto* files = dialog.findChild<QTreeView*>("treeView"))
        files->header()->resizeSection(3, 150);  // the whole time a file was changed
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
