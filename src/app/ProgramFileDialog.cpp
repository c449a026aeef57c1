/*
 * Runs Qt's open dialog behind a proxy model that thins its list: folders stay so the user can
 * walk through them, and a file stays only when IsOfferedProgram accepts its path.
 */
#include "app/ProgramFileDialog.h"

#include "macro/window/TextDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace q905 {
namespace {

class ProgramFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    return files->isDir(index) || IsOfferedProgram(files->filePath(index));
  }
};

}  // namespace

QString ChooseProgramFile(QWidget* parent, const QString& folder, const QString& current) {
  QFileDialog dialog(parent, QString(), folder);
  // A native dialog would ignore the proxy model set below and list files the filter refuses.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // The dialog is the filter's parent and deletes it.
  dialog.setProxyModel(new ProgramFilter(&dialog));
  if (!current.isEmpty()) dialog.selectFile(current);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

}  // namespace q905
