// Every reader of a file the user or a packager can put in place, against
// FIFOs, devices that never end, sockets and folders, directly and through
// a link: each refuses at once, none waits for a writer or reads forever.

#include "app/Tray.h"
#include "emulator/KeyboardState.h"
#include "macro/MacroStore.h"
#include "skin/Picture.h"
#include "support/Decoys.h"
#include "sys/Ini.h"
#include "update/FirmwareImage.h"
#include "update/FirmwareProvision.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace q905 {
namespace {

using test::Decoy;

// Runs the read on a thread of its own, so a read that blocks fails the
// case instead of hanging the run; true when it refused the file.
bool RefusesInTime(const std::function<bool()>& refuses) {
  auto result = std::make_shared<std::promise<bool>>();
  std::future<bool> done = result->get_future();
  std::thread([result, refuses] { result->set_value(refuses()); }).detach();
  if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "the read still waits after 10 s";
    return false;
  }
  return done.get();
}

TEST(Readers, RefuseWhatIsNotARegularFileWithoutWaiting) {
  struct Reader {
    const char* name;
    std::function<bool(const QString&)> refuses;
  };
  const Reader readers[] = {
      {"firmware image",
       [](const QString& path) {
         FirmwareImage image;
         return !LoadFirmwareImage(image, path, nullptr, nullptr, 0);
       }},
      {"unlock file", [](const QString& path) { return !ReadUnlockFile(path, 6); }},
      {"skin picture", [](const QString& path) { return !LoadPicture(path); }},
      {"tray icon", [](const QString& path) { return IconFromFile(path).isNull(); }},
      {"macro file", [](const QString& path) { return !ReadMacroExportFile(path); }},
      {"INI file", [](const QString& path) { return ReadIniString(path, "Setting", "Key", "none") == "none"; }},
      {"emulator state", [](const QString& path) { return !KeyboardState().Load(path); }},
  };
  const struct {
    Decoy kind;
    bool throughLink;
  } decoys[] = {
      {Decoy::Fifo, false},   {Decoy::Fifo, true},    {Decoy::EndlessDevice, false},  {Decoy::EndlessDevice, true},
      {Decoy::Socket, false}, {Decoy::Folder, false}, {Decoy::CharacterDevice, true},
  };
  QTemporaryDir dir;
  int n = 0;
  for (const auto& decoy : decoys) {
    // The firmware reader goes by the name's ending.
    const QString target = dir.filePath(QStringLiteral("%1.hex").arg(n++));
    const QString path = decoy.throughLink ? dir.filePath(QStringLiteral("%1-link.hex").arg(n)) : target;
    if (!test::MakeDecoy(decoy.kind, target)) {
      ASSERT_NE(::geteuid(), 0u);
      continue;  // device nodes need root
    }
    if (decoy.throughLink) {
      ASSERT_TRUE(QFile::link(target, path));
    }
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.name) + " on a " + test::DecoyName(decoy.kind) +
                   (decoy.throughLink ? " through a link" : ""));
      EXPECT_TRUE(RefusesInTime([refuses = reader.refuses, path] { return refuses(path); }));
    }
  }
}

// Read as bytes, the program's own tray icon keeps every size it holds.
TEST(Readers, TheTrayIconKeepsEverySize) {
  for (const char* name : {"/Icon.ico", "/IconUnplug.ico"}) {
    const QString path = QStringLiteral(Q905_ICONS_BUILD_DIR) + QLatin1String(name);
    const QIcon icon = IconFromFile(path);
    ASSERT_FALSE(icon.isNull()) << name;
    EXPECT_EQ(icon.availableSizes(), QIcon(path).availableSizes()) << name;
    EXPECT_GE(icon.availableSizes().size(), 2) << name;
  }
}

}  // namespace
}  // namespace q905
