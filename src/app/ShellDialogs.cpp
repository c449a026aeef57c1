/*
 * Opens the dialog an assignment entry needs and stores the confirmed result for the key.
 * EditKeyAssignment is the way in: it tries the macro window's entries, then the two text entries,
 * and for an entry without a dialog it stores the given image directly. The two windows are
 * created here with hooks back into the shell, and ConnectShellDialogs installs the openers; while
 * an opener is not set, its entries change nothing. Openers and cancels hold guarded pointers, so
 * a window that is gone acts like a cancelled one.
 */
#include "app/ShellDialogs.h"

#include "app/ControlPlacement.h"
#include "app/KeyboardHook.h"
#include "app/ProgramFileDialog.h"
#include "app/ShellMenus.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "device/KeyboardLimits.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyAssignment.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/ProfileRecord.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/TextDialog.h"
#include "sys/ExchangeFolder.h"
#include "sys/Trace.h"
#include "text/Texts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <cstring>

namespace q905 {

namespace {

// Ties an entry's name to the mode and skin file the macro window opens with: "KeyboardRepeat",
// for example, opens mode 2 with skin_fire_keyboard.ini.
struct MacroDialog {
  const char* item;
  int mode;
  const char* skin;
};
constexpr MacroDialog MacroDialogs[] = {
    {"HotKey", 0, "skin_shortcut.ini"},
    {"MouseBtnRepeat", 1, "skin_fire_button.ini"},
    {"KeyboardRepeat", 2, "skin_fire_keyboard.ini"},
    {"MacroManagement", 3, "skin_macro_manager.ini"},
    {"MacroSelect", 4, "skin_select_macro.ini"},
};

// The window edits a scratch record, which is copied over the key's record only after the answer
// 1, so a cancel loses nothing. With a null record the window still opens and a confirmed result
// is dropped, though the answer is true.
bool EditInMacroWindow(const ShellServices& shell, const MacroDialog& dialog, const ActionImage& image,
                       MacroRecord* record) {
  const auto& open = shell.OpenMacroWindow();
  if (!open) return false;
  MacroRecord scratch = MakeAssignmentScratch(dialog.mode, record, image);
  if (open(QString::fromLatin1(dialog.skin), dialog.mode, scratch) != 1) return false;
  if (record) *record = scratch;
  return true;
}

// Stores in two places: the text goes into the key's field in the keyboard's model, and the record
// gets the image that makes the key use it. Both are written only after a confirmed, non-empty
// text, so emptying the text counts as a cancel and does not clear the assignment.
bool EditText(const ShellServices& shell, DeviceModel& device, bool program, int key, const char* itemName,
              const ActionImage& image, MacroRecord* record) {
  const auto& open = shell.OpenTextDialog();
  auto* keyboard = dynamic_cast<KeyboardDevice*>(&device);
  if (!open || !keyboard || !record) return false;
  // Filled in by GetKeyProgram or GetKeyString together with the field, and needed again below for
  // the record's event.
  uint8_t flag = 0;
  Le16* destination =
      program ? keyboard->Model().GetKeyProgram(key, &flag, -1) : keyboard->Model().GetKeyString(key, &flag, -1);
  if (!destination) return false;
  const AssignmentMenuEntry* entry = FindAssignmentEntry(itemName);
  const QString title = entry ? GetText(entry->captionText) : QString();
  QString text;
  const int result = open(QString::fromLatin1(program ? "skin_lanuch_program.ini" : "skin_send_string.ini"),
                          ReadUtf16Field(destination, PathMaxChars), title,
                          GetText(program ? TextId::EnterOrSelectProgram : TextId::PleaseEnterTheString),
                          GetText(TextId::SetupNote), text);
  if (result != 1 || text.isEmpty()) return false;
  // The text is cut to PathMaxChars, the same limit the field was read with; what lies beyond it
  // is dropped without a message.
  WriteUtf16Field(destination, PathUnits, PathMaxChars, text.left(PathMaxChars));
  record->image = image;
  // The flag is added after the image is copied; in the other order the copy would wipe it out.
  // The other bits of event 0 stay as the image has them.
  record->image.SetEvent(0, uint16_t(record->image.Event(0) | flag));
  return true;
}

// Sets the hooks both windows have in common. They keep a reference to the shell state, which
// therefore has to outlive the windows.
void WireShell(SkinnedWindowHooks& hooks, ShellState& shell, std::function<QRect()> mainRect) {
  hooks.markDialogOpen = [&shell](bool open) { shell.MarkDialogOpen(open); };
  hooks.hideEditControls = [](QWidget* window) { HideEditControls(window); };
  hooks.placeOnItem = [](q905::Skin* skin, const QString& item, QWidget* control, bool focus, uint32_t font,
                         uint32_t background) {
    return PlaceControlOnItem(skin, item, control, focus, font, background);
  };
  hooks.mainWindowRect = std::move(mainRect);
}

// Q905_OPEN_ASSIGNMENT=ENTRY:KEY (for example MacroManagement:0) opens that
// entry's dialog for the key once a keyboard is there; the X tests reach the
// dialogs this way without driving the assignment menu.
void OpenAssignmentFromEnvironment(ShellServices& shell) {
  const QString wanted = QString::fromLocal8Bit(qgetenv("Q905_OPEN_ASSIGNMENT"));
  if (wanted.isEmpty()) return;
  const QByteArray entry = wanted.section(QLatin1Char(':'), 0, 0).toLatin1();
  // A missing or unreadable number reads as key 0.
  const int key = wanted.section(QLatin1Char(':'), 1, 1).toInt();
  const std::optional<ActionImage> image = AssignmentTemplate(entry.toStdString());
  if (!image) return;
  // The keyboard may arrive after the start, so the timer looks every 100 ms. It gives up at the
  // hundredth try, about ten seconds on.
  auto* timer = new QTimer(QCoreApplication::instance());
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [&shell, timer, tries, entry, key, image] {
    if (!shell.CurrentDevice() && ++*tries < 100) return;
    timer->deleteLater();
    if (!shell.CurrentDevice()) return;
    const bool changed = shell.EditKeyAssignment(entry.constData(), key, *image);
    TraceEvent(
        lcKeyboard(),
        QStringLiteral("%1 for key %2: %3").arg(QLatin1String(entry)).arg(key).arg(changed ? "changed" : "unchanged"));
  });
  timer->start(100);
}

// For "/usr/bin/foo" the dialog opens in "/usr/bin" with foo chosen.
QString BrowseProgram(const QString& current) {
  return ChooseProgramFile(nullptr, QFileInfo(current).absolutePath(), current);
}

// None when the entry opens no dialog; otherwise whether the key changed.
std::optional<bool> EditKeyAssignmentInDialog(const ShellServices& shell, DeviceModel& device, const char* itemName,
                                              int key, const ActionImage& image, MacroRecord* record) {
  for (const MacroDialog& dialog : MacroDialogs)
    if (std::strcmp(itemName, dialog.item) == 0) return EditInMacroWindow(shell, dialog, image, record);
  if (std::strcmp(itemName, "AssignLaunch") == 0) return EditText(shell, device, true, key, itemName, image, record);
  if (std::strcmp(itemName, "AssignString") == 0) return EditText(shell, device, false, key, itemName, image, record);
  return std::nullopt;
}

}  // namespace

bool ShellServices::EditKeyAssignment(const char* itemName, int key, const ActionImage& image) {
  DeviceModel* device = CurrentDevice();
  if (!device || key < 0) return false;
  MacroRecord* record = device->GetKeyRecord(key, -1);
  // A dialog's answer is final even when it is false: falling through after a cancel would store
  // the bare image on the key.
  if (const std::optional<bool> dialog = EditKeyAssignmentInDialog(*this, *device, itemName, key, image, record))
    return *dialog;
  // Entries without a dialog end here, and the image itself is the whole assignment.
  if (!record) return false;
  record->image = image;
  return true;
}

std::unique_ptr<MacroWindow> CreateMacroWindow(MacroStore& store, ShellServices& shell,
                                               std::function<QRect()> mainRect) {
  MacroWindowHooks hooks;
  WireShell(hooks, shell.State(), std::move(mainRect));
  hooks.messageBox = [&shell](const QString& skin, const QString& text) {
    return shell.ShowMessageBox(skin, text, GetText(TextId::MenuMacroManager), QString());
  };
  hooks.keyboardHook = [](bool on) { SetKeyboardHook(on); };
  hooks.popupAtItem = [](QMenu* menu, q905::Skin* skin, const SkinItem* item) {
    return PopupMenuAtItem(menu, skin, item, false);
  };
  // One dialog serves both directions: saving allows a new name and suggests one, opening demands
  // a file that exists. A cancel gives an empty text. When the folder cannot be remembered, that
  // is only traced and the chosen path is still returned.
  hooks.macroFile = [](bool save, const QString& name) {
    QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("Macro (*.macro)"));
    dialog.setDefaultSuffix(QStringLiteral("macro"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDirectory(ExchangeStartFolder());
    if (save) dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    if (!RememberExchangeFolder(dialog.selectedFiles().constFirst()))
      TraceEvent(lcShell(), QStringLiteral("the last folder used could not be kept"));
    return dialog.selectedFiles().constFirst();
  };
  auto window = std::make_unique<MacroWindow>(store, std::move(hooks));
  // The hook's target may be called after the window is destroyed. The guarded pointer is null by
  // then, and the key is answered with false.
  QPointer<MacroWindow> target(window.get());
  SetKeyboardHookTarget([target](const HookKeyEvent& e) {
    return target && target->OnHookKey(RecordedKey{e.virtualKey, e.scanCode, e.flags, e.variant, e.time});
  });
  return window;
}

std::unique_ptr<TextDialog> CreateTextDialog(ShellState& shell, std::function<QRect()> mainRect) {
  TextDialogHooks hooks;
  WireShell(hooks, shell, std::move(mainRect));
  hooks.browseProgram = BrowseProgram;
  return std::make_unique<TextDialog>(std::move(hooks));
}

void ConnectShellDialogs(ShellServices& shell, MacroWindow* macroWindow, TextDialog* textDialog) {
  QPointer<TextDialog> edit(textDialog);
  QPointer<MacroWindow> window(macroWindow);
  shell.SetDialogOpeners(
      [window](const QString& skin, int mode, MacroRecord& record) {
        // 2 stands for a window that is gone; EditInMacroWindow and EditText accept only 1 as
        // confirmed.
        return window ? window->OpenMacroWindow(skin, mode, record) : 2;
      },
      [edit](const QString& skin, const QString& text, const QString& title, const QString& prompt, const QString& note,
             QString& result) {
        if (!edit) return 2;
        const int answer = edit->OpenTextDialog(skin, nullptr, text, title, prompt, note);
        // The text is handed out whatever the answer was, so a caller has to check the answer
        // before using it.
        result = edit->Text();
        return answer;
      });
  shell.AddWindowCancel([edit] {
    if (edit) edit->Finish(2);
  });
  shell.AddWindowCancel([window] {
    if (window) window->Cancel();
  });
  OpenAssignmentFromEnvironment(shell);
}

}  // namespace q905
