// q905ctl's desktop set-up commands: the udev rule for the configured ids
// and the XDG autostart entry.

#include "cli/Autostart.h"
#include "cli/UdevRule.h"
#include "CtlFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace q905::cli {
namespace {

// Checks the texts that q905ctl's set-up commands produce and the effect of running those
// commands. The first tests call the text builders directly and pin the rule and the quoting
// character by character, because udev and the desktop read them, not q905. The later tests run
// the real program and compare its output with what the same builders return, so wording is pinned
// in one place and wiring in another. RuleLine picks the first line that is neither empty nor a
// comment, and gives an empty string when there is none.
QString RuleLine(const QString& rule) {
  for (const QString& line : rule.split(QLatin1Char('\n')))
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) return line;
  return {};
}

TEST(UdevRule, RuleLineForIdPairs) {
  struct Case {
    uint16_t vendor, product;
    const char* vendorText;
    const char* productText;
  };
  const Case cases[] = {
      {0x1209, 0x0001, "1209", "0001"},
      {0x046D, 0xC33C, "046d", "c33c"},  // sysfs writes lower case
      {0x0000, 0x000A, "0000", "000a"},
      {0xFFFF, 0xFFFF, "ffff", "ffff"},
  };
  for (const Case& c : cases) {
    // Both ids must come out as four lower-case hex digits, since udev compares them as text:
    // 0x000A has to become 000a, not a or 000A.
    const QString rule = UdevRuleText(c.vendor, c.product);
    EXPECT_EQ(
        RuleLine(rule).toStdString(),
        QStringLiteral("SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%1\", ATTRS{idProduct}==\"%2\", TAG+=\"uaccess\"")
            .arg(QLatin1String(c.vendorText), QLatin1String(c.productText))
            .toStdString());
    // The comment part of the rule names the pair too, so a reader can tell which keyboard an
    // installed rule is for.
    EXPECT_TRUE(rule.contains(QStringLiteral("%1:%2").arg(QLatin1String(c.vendorText), QLatin1String(c.productText))));
    EXPECT_TRUE(rule.contains(QStringLiteral("\n#   sudo udevadm control --reload\n#   sudo udevadm trigger\n")));
    EXPECT_TRUE(rule.contains(QStringLiteral("/etc/udev/rules.d/70-q905.rules")));
    EXPECT_EQ(rule.count(QLatin1Char('\n')), rule.split(QLatin1Char('\n')).size() - 1);
  }
}

// With the interface known, the ids (the USB device's attributes) lead to
// a line of their own for the interface number (its interface's): udev
// matches the ATTRS of one line against one device.
TEST(UdevRule, AKnownInterfaceLimitsTheRuleToIt) {
  // Read as udev runs it: a device with the ids jumps to q905_keyboard, any other falls through to
  // the GOTO that skips to q905_end. Only after the jump is the interface number compared, on a
  // line without ids.
  const QString rule = UdevRuleText(0x046D, 0xC33C, 2);
  QStringList rules;
  for (const QString& line : rule.split(QLatin1Char('\n')))
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) rules << line;
  // All active lines are joined and compared at once, because their order matters as much as their
  // text: without the second line, other devices would reach the interface test as well.
  EXPECT_EQ(rules.join('\n').toStdString(),
            "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"046d\", ATTRS{idProduct}==\"c33c\", GOTO=\"q905_keyboard\"\n"
            "GOTO=\"q905_end\"\n"
            "LABEL=\"q905_keyboard\"\n"
            "ATTRS{bInterfaceNumber}==\"02\", TAG+=\"uaccess\"\n"
            "LABEL=\"q905_end\"");
  EXPECT_TRUE(rule.contains("interface 2"));
  // The interface number is two hex digits, so 11 becomes 0b and not 11.
  EXPECT_TRUE(UdevRuleText(0x1209, 0x0001, 11).contains("ATTRS{bInterfaceNumber}==\"0b\""));
  // Without it, the comment says the rule covers every interface and how
  // to find the keyboard's.
  const QString every = UdevRuleText(0x1209, 0x0001);
  EXPECT_TRUE(every.contains("on every USB interface"));
  EXPECT_TRUE(every.contains("\"q905ctl probe\""));
  EXPECT_TRUE(every.contains("Interface=N"));
}

TEST(UdevRule, PackagedRuleIsTheDefaultPairs) {
  QFile file(QStringLiteral(Q905_SOURCE_DIR "/packaging/70-q905.rules"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The whole file is compared, comments included, so a change to the wording in UdevRuleText
  // needs the same change in the packaged rule.
  EXPECT_EQ(QString::fromUtf8(file.readAll()).toStdString(), UdevRuleText(0x1209, 0x0001).toStdString());
}

TEST_F(Q905ctl, UdevRuleFollowsTheConfiguredIds) {
  // No ini file has been written yet, so the command falls back on the default pair.
  EXPECT_EQ(Ctl({"udev-rule"}).out.toStdString(), UdevRuleText(0x1209, 0x0001).toStdString());
  ASSERT_TRUE(QDir().mkpath(Path("config")));
  QFile ini(Path("config/config_Q905.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Device]\r\nVendorId=046D\r\nProductId=C33C\r\n");
  // Closing flushes the text to disk before the child process reads it.
  ini.close();
  const CtlRun run = Ctl({"udev-rule"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.toStdString(), UdevRuleText(0x046D, 0xC33C).toStdString());
  // The ids are set but Interface is not, so the rule covers every interface and stderr points to
  // the probe command. Stdout stays the bare rule, fit for redirecting into a file.
  EXPECT_TRUE(run.err.contains("q905ctl probe")) << run.err.toStdString();
  // Opening with WriteOnly truncates, so the second text replaces the first instead of following
  // it.
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Device]\r\nVendorId=046D\r\nProductId=C33C\r\nInterface=1\r\n");
  ini.close();
  const CtlRun limited = Ctl({"udev-rule"});
  EXPECT_EQ(limited.out.toStdString(), UdevRuleText(0x046D, 0xC33C, 1).toStdString());
  EXPECT_TRUE(limited.err.isEmpty()) << limited.err.toStdString();
  // The command needs no keyboard and leaves no state file behind.
  EXPECT_FALSE(QFileInfo::exists(Path("state")));
}

// Two layers of escaping apply in turn. Inside double quotes, a dollar sign, quote or backslash
// gets a backslash in front; then the desktop file's string rules double each backslash. So one
// backslash in a path ends as four, and a dollar sign gets two in front. A percent sign is doubled
// because it starts a field code, but needs no quotes by itself.
TEST(Autostart, ExecArgumentQuoting) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/q905", "/usr/bin/q905"},
      {"/opt/my tools/bin/q905", "\"/opt/my tools/bin/q905\""},
      {"/opt/100%/q905", "/opt/100%%/q905"},
      {"/opt/a$b/q905", "\"/opt/a\\\\$b/q905\""},
      {"/opt/say\"hi\"/q905", "\"/opt/say\\\\\"hi\\\\\"/q905\""},
      {"/opt/back\\slash/q905", "\"/opt/back\\\\\\\\slash/q905\""},
  };
  for (const auto& [path, expected] : cases)
    EXPECT_EQ(DesktopExecArgument(QString::fromUtf8(path)).toStdString(), expected) << path;
}

// Runs q905ctl without --emulate or --config, with its own config home.
class AutostartCommand : public Q905ctl {
 protected:
  // Takes the fixture's environment and replaces XDG_CONFIG_HOME, so the entry is written under
  // the fixture's path and not in the autostart folder of whoever runs the tests.
  CtlRun Run(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = Environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path("xdg"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(Q905CTL_PATH), arguments);
    return Finish(process);
  }
  // Has to agree with the XDG_CONFIG_HOME set in Run, or the tests would look for the entry in the
  // wrong place.
  QString Entry() const { return Path("xdg/autostart/q905.desktop"); }
};

TEST_F(AutostartCommand, OnWritesTheEntryOffRemovesIt) {
  // The entry is expected to start the q905 that lies beside q905ctl, by absolute path.
  const QString q905 = QFileInfo(QStringLiteral(Q905CTL_PATH)).absolutePath() + QStringLiteral("/q905");
  CtlRun run = Run({"autostart", "status"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.toStdString(), QStringLiteral("autostart: off (%1)\n").arg(Entry()).toStdString());

  run = Run({"autostart", "on"});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), QStringLiteral("autostart: on (%1)\n").arg(Entry()).toStdString());
  QFile file(Entry());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  file.close();
  EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
  // The line breaks on both sides pin the complete line, so nothing may stand before Exec or after
  // Hide.
  EXPECT_TRUE(text.contains(QStringLiteral("\nExec=%1 Hide\n").arg(q905))) << text.toStdString();
  EXPECT_EQ(Run({"autostart", "status"}).out.toStdString(), run.out.toStdString());

  run = Run({"autostart", "off"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.toStdString(), QStringLiteral("autostart: off (%1)\n").arg(Entry()).toStdString());
  EXPECT_FALSE(QFileInfo::exists(Entry()));
  // Switching off twice is no error: with the entry already gone the command still succeeds.
  EXPECT_EQ(Run({"autostart", "off"}).status, 0);
}

TEST_F(AutostartCommand, EntrySwitchedOffByTheDesktopAndBadWords) {
  ASSERT_TRUE(QDir().mkpath(Path("xdg/autostart")));
  QFile file(Entry());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The added key makes the entry count as off although the file exists, so status has to read the
  // contents and not just look for the file.
  file.write(AutostartEntry(QStringLiteral("/usr/bin/q905")).toUtf8() + "Hidden=true\n");
  file.close();
  EXPECT_TRUE(Run({"autostart", "status"}).out.startsWith(QStringLiteral("autostart: off")));
  // A missing word, an unknown word and a surplus word all give the usage status.
  for (const QStringList& words :
       {QStringList{"autostart"}, QStringList{"autostart", "yes"}, QStringList{"autostart", "on", "now"}}) {
    const CtlRun run = Run(words);
    EXPECT_EQ(run.status, 2) << words.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("autostart on|off|status")));
  }
  // None of the refused command lines may have touched the entry.
  EXPECT_TRUE(QFileInfo::exists(Entry()));
}

}  // namespace
}  // namespace q905::cli
