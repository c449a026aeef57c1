#include "app/ShellDialogs.h"

#include "app/ShellContext.h"
#include "device/KeyboardLimits.h"
#include "keyboard/AssignmentMenu.h"
#include "keyboard/KeyboardDevice.h"
#include "keyboard/ProfileRecord.h"
#include "text/Texts.h"

#include <cstring>

namespace q905 {

namespace {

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

constexpr int TextProgramPrompt = 169, TextStringPrompt = 170, TextSetupNote = 178;

ShellContext& Context() {
  static ShellContext none;
  return Installed<ShellContext>::GetOr(none);
}

bool EditInMacroWindow(const MacroDialog& dialog, const ActionImage& image, MacroRecord* record) {
  const auto& open = Context().openMacroWindow;
  if (!open) return false;
  MacroRecord scratch{};
  if (record) {
    // The fire dialogs start from the key's action only.
    if (dialog.mode == 1 || dialog.mode == 2)
      scratch.image = record->image;
    else
      scratch = *record;
  }
  if (scratch.image.Kind() != (image.kind & 0x7F)) scratch.image = image;
  if (open(QString::fromLatin1(dialog.skin), dialog.mode, scratch) != 1) return false;
  if (record) *record = scratch;
  return true;
}

bool EditText(TClassDevice& device, bool program, int key, const char* itemName, const ActionImage& image,
              MacroRecord* record) {
  const auto& open = Context().openTextDialog;
  auto* keyboard = dynamic_cast<KeyboardDevice*>(&device);
  if (!open || !keyboard || !record) return false;
  uint8_t flag = 0;
  Le16* destination = program ? keyboard->Model().GetKeyProgram(key, &flag, -1)
                              : keyboard->Model().GetKeyString(key, &flag, -1);
  if (!destination) return false;
  const AssignmentMenuEntry* entry = FindAssignmentEntry(itemName);
  const QString title = entry ? GetText(entry->captionText) : QString();
  QString text;
  const int result = open(QString::fromLatin1(program ? "skin_lanuch_program.ini" : "skin_send_string.ini"),
                          ReadUtf16Field(destination, PathMaxChars), title,
                          GetText(program ? TextProgramPrompt : TextStringPrompt), GetText(TextSetupNote), text);
  if (result != 1 || text.isEmpty()) return false;
  WriteUtf16Field(destination, PathUnits, PathMaxChars, text.left(PathMaxChars));
  record->image = image;
  record->image.SetEvent(0, uint16_t(record->image.Event(0) | flag));
  return true;
}

}  // namespace

std::optional<bool> EditKeyAssignmentInDialog(TClassDevice& device, const char* itemName, int key,
                                              const ActionImage& image, MacroRecord* record) {
  for (const MacroDialog& dialog : MacroDialogs)
    if (std::strcmp(itemName, dialog.item) == 0) return EditInMacroWindow(dialog, image, record);
  if (std::strcmp(itemName, "AssignLaunch") == 0) return EditText(device, true, key, itemName, image, record);
  if (std::strcmp(itemName, "AssignString") == 0) return EditText(device, false, key, itemName, image, record);
  return std::nullopt;
}

}  // namespace q905

#include "app/ControlPlacement.h"
#include "app/KeyboardHook.h"
#include "app/ProgramFileDialog.h"
#include "app/ShellMenus.h"
#include "app/ShellServices.h"
#include "app/ShellState.h"
#include "sys/Trace.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/TextDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

namespace q905 {

namespace {

void WireShell(SkinnedWindowHooks& hooks, ShellState& shell, std::function<QRect()> mainRect) {
  hooks.markDialogOpen = [&shell](bool open) { shell.MarkDialogOpen(open); };
  hooks.hideEditControls = [](QWidget* window) { HideEditControls(window); };
  hooks.placeOnItem = [](TSkin* skin, const QString& item, QWidget* control, bool focus, uint32_t font,
                         uint32_t background) { return PlaceControlOnItem(skin, item, control, focus, font, background); };
  hooks.mainWindowRect = std::move(mainRect);
}

}  // namespace

std::unique_ptr<TFormSetup> CreateMacroWindow(MacroStore& store, ShellState& shell, std::function<QRect()> mainRect) {
  MacroWindowHooks hooks;
  WireShell(hooks, shell, std::move(mainRect));
  hooks.messageBox = [](const QString& skin, const QString& text) {
    return ShowMessageBox(skin, text, GetText(54), QString());
  };
  hooks.keyboardHook = [](bool on) { SetKeyboardHook(on); };
  hooks.popupAtItem = [](QMenu* menu, TSkin* skin, const TSkinButton* item) {
    return PopupMenuAtItem(menu, skin, item, false);
  };
  hooks.macroFile = [](bool save, const QString& name) {
    QFileDialog dialog(nullptr, QString(), QString(), QStringLiteral("Macro (*.macro)"));
    dialog.setDefaultSuffix(QStringLiteral("macro"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
  };
  auto window = std::make_unique<TFormSetup>(store, std::move(hooks));
  QPointer<TFormSetup> target(window.get());
  SetKeyboardHookTarget([target](const HookKeyEvent& e) {
    return target && target->OnHookKey(RecordedKey{e.virtualKey, e.scanCode, e.flags, e.variant, e.time});
  });
  return window;
}

namespace {

// Q905_OPEN_ASSIGNMENT=ENTRY:KEY (for example MacroManagement:0) opens that
// entry's dialog for the key once a keyboard is there; for trying and testing
// the dialogs before the key assignment page offers them.
void OpenAssignmentFromEnvironment() {
  const QString wanted = QString::fromLocal8Bit(qgetenv("Q905_OPEN_ASSIGNMENT"));
  if (wanted.isEmpty()) return;
  const QByteArray entry = wanted.section(QLatin1Char(':'), 0, 0).toLatin1();
  const int key = wanted.section(QLatin1Char(':'), 1, 1).toInt();
  const std::optional<ActionImage> image = AssignmentTemplate(entry.toStdString());
  if (!image) return;
  auto* timer = new QTimer(QCoreApplication::instance());
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, entry, key, image] {
    if (!GetCurrentDevice() && ++*tries < 100) return;
    timer->deleteLater();
    if (!GetCurrentDevice()) return;
    const bool changed = EditKeyAssignment(entry.constData(), key, *image);
    TraceEvent(lcKeyboard(), QStringLiteral("%1 for key %2: %3")
                                 .arg(QLatin1String(entry))
                                 .arg(key)
                                 .arg(changed ? "changed" : "unchanged"));
  });
  timer->start(100);
}

}  // namespace

namespace {

QString BrowseProgram(const QString& current) {
  return ChooseProgramFile(nullptr, QFileInfo(current).absolutePath(), current);
}

}  // namespace

std::unique_ptr<TFormEditText> CreateTextDialog(ShellState& shell, std::function<QRect()> mainRect) {
  TextDialogHooks hooks;
  WireShell(hooks, shell, std::move(mainRect));
  hooks.browseProgram = BrowseProgram;
  return std::make_unique<TFormEditText>(std::move(hooks));
}

void ConnectShellDialogs(ShellContext& context, TFormSetup* macroWindow, TFormEditText* textDialog) {
  QPointer<TFormEditText> edit(textDialog);
  context.openTextDialog = [edit](const QString& skin, const QString& text, const QString& title, const QString& prompt,
                                  const QString& note, QString& result) {
    if (!edit) return 2;
    const int answer = edit->OpenTextDialog(skin, nullptr, text, title, prompt, note);
    result = edit->Text();
    return answer;
  };
  QPointer<TFormSetup> window(macroWindow);
  context.openMacroWindow = [window](const QString& skin, int mode, MacroRecord& record) {
    return window ? window->OpenMacroWindow(skin, mode, record) : 2;
  };
  OpenAssignmentFromEnvironment();
}

}  // namespace q905
