// The open-file and folder dialogs over Qt's own QFileDialog.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <utility>

#include "platform/gui/Dialogs.h"
#include "platform/gui/Forms.h"
#include "platform/gui/QtText.h"

namespace {

// The extensions a default extension names, without their dots: "fb2" of "fb2" or ".fb2",
// each of "*.fb2;*.fbz;*.zip"; a part with a wildcard left in it names none.
QStringList DefaultExtensions(const WideString& defaultExt) {
  QStringList extensions;
  for (QString part : ToQString(defaultExt).split(u';', Qt::SkipEmptyParts)) {
    part = part.trimmed();
    if (part.startsWith(u"*.")) part.remove(0, 2);
    if (part.startsWith(u'.')) part.remove(0, 1);
    if (!part.isEmpty() && !part.contains(u'*') && !part.contains(u'?') && !part.contains(u'/')) extensions << part;
  }
  return extensions;
}

// Asks the dialog's OnCanClose before it closes on a confirmation. A name typed for a file
// that must exist is the file of that name; only where there is none, and the name has no
// extension, is it the first of the default extensions that makes a file's name. (Qt's
// own default suffix would be added to every name without an extension, so that a file
// named without one could not be chosen.)
class TOpenFileDialog : public QFileDialog {
public:
  TOpenFileDialog(TOpenDialog& owner, std::vector<WideString>& files, QStringList extensions)
      : QFileDialog(QApplication::activeWindow()), FOwner(owner), FFiles(files), FExtensions(std::move(extensions)) {}

  void accept() override {
    FFiles.clear();
    QStringList chosen;
    bool allFiles = true;
    for (const QString& name : selectedFiles()) {
      chosen << ExistingName(name);
      allFiles = allFiles && QFileInfo(chosen.back()).isFile();
    }
    // Anything else (a folder to open, a name of nothing) is Qt's to answer.
    if (chosen.isEmpty() || !allFiles || fileMode() == AnyFile) return Confirm(selectedFiles(), true);
    Confirm(chosen, false);
  }

private:
  QString ExistingName(const QString& name) const {
    const QFileInfo typed(name);
    if (typed.exists() || !typed.suffix().isEmpty()) return name;
    for (const QString& extension : FExtensions)
      if (QFileInfo(name + u'.' + extension).isFile()) return name + u'.' + extension;
    return name;
  }

  void Confirm(const QStringList& names, bool byQt) {
    for (const QString& name : names) FFiles.push_back(FromQString(name));
    bool canClose = true;
    if (FOwner.OnCanClose && Application) Application->Guard([&] { canClose = FOwner.OnCanClose(FOwner); });
    if (!canClose) {
      FFiles.clear();
      return;
    }
    if (byQt)
      QFileDialog::accept();
    else
      QDialog::accept();
  }

  TOpenDialog& FOwner;
  std::vector<WideString>& FFiles;
  QStringList FExtensions;
};

}  // namespace

bool TOpenDialog::Execute() {
  FFiles.clear();
  const QStringList extensions = DefaultExtensions(FDefaultExt);
  TOpenFileDialog dialog(*this, FFiles, extensions);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode((FOptions & ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                     : (FOptions & ofFileMustExist)  ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setWindowTitle(ToQString(FTitle));
  if (!FInitialDir.empty()) dialog.setDirectory(ToQString(FInitialDir));
  QStringList filters;
  for (const WideString& f : ConvertFilter(FFilter)) filters << ToQString(f);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    if (FFilterIndex >= 1 && FFilterIndex <= filters.size()) dialog.selectNameFilter(filters[FFilterIndex - 1]);
  }
  // A name that need not exist takes the default extension from Qt; one that must exist
  // is matched to a file by the dialog above.
  if (!(FOptions & ofFileMustExist) && !extensions.isEmpty()) dialog.setDefaultSuffix(extensions.front());
  if (!FFileName.empty()) dialog.selectFile(ToQString(FFileName));
  dialog.setLabelText(QFileDialog::Accept, ToQString(FTexts.OK));
  dialog.setLabelText(QFileDialog::Reject, ToQString(FTexts.Cancel));
  dialog.setLabelText(QFileDialog::FileName, ToQString(FTexts.FileName));
  dialog.setLabelText(QFileDialog::FileType, ToQString(FTexts.FileType));
  dialog.setLabelText(QFileDialog::LookIn, ToQString(FTexts.LookIn));
  // Qt gives only the file-name label a buddy; with one, every label shows its "&" as
  // the accelerator of its field.
  for (const auto& [label, field] :
       {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}})
    if (auto* text = dialog.findChild<QLabel*>(label)) text->setBuddy(dialog.findChild<QWidget*>(field));
  if (OnShow) QTimer::singleShot(0, &dialog, [this, &dialog] { OnShow(*this, &dialog); });
  if (dialog.exec() != QDialog::Accepted) return false;
  FFileName = FFiles.empty() ? WideString() : FFiles.front();
  FFilterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

bool SelectDirectory(const WideString& caption, const WideString& root, WideString& directory,
                     const std::function<void(void* qtDialog)>& onShow) {
  if (!directory.empty() && !QFileInfo(ToQString(directory)).isDir()) directory.clear();
  QFileDialog dialog(QApplication::activeWindow(), ToQString(caption));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  if (!directory.empty())
    dialog.setDirectory(ToQString(directory));
  else if (!root.empty())
    dialog.setDirectory(ToQString(root));
  if (onShow) QTimer::singleShot(0, &dialog, [&] { onShow(&dialog); });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  directory = FromQString(dialog.selectedFiles().front());
  return true;
}
