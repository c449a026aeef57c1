// q905ctl's --json answers and --version.

#include "CtlFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace q905::cli {
namespace {

// Parses the answers of --json and checks types as well as values, so that a number sent as text
// is caught. Changes are made by separate commands first, and the answers must reflect them. The
// helper reports a parse error as a test failure and still returns an object, empty if the text
// was no JSON object.
QJsonObject Json(const CtlRun& run) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
  return document.object();
}

TEST_F(Q905ctl, JsonAnswersCarryNumbersAsNumbersAndFollowTheChanges) {
  // The key is changed before profile 2 becomes active, so the keys below show it only if status
  // follows the activation.
  ASSERT_EQ(Ctl({"key", "set", "2", "1", "2", "VolInc"}).status, 0);
  ASSERT_EQ(Ctl({"profile", "activate", "2"}).status, 0);
  ASSERT_EQ(Ctl({"light", "set", "--brightness", "3", "--colour", "2"}).status, 0);
  // Before and after the command mean the same.
  for (const QStringList& words : {QStringList{"status", "--json"}, QStringList{"--json", "status"}}) {
    const QJsonObject status = Json(Ctl(words));
    // The default of -1 keeps a missing or non-numeric value from passing as a real 0.
    EXPECT_EQ(status["activeProfile"].toInt(-1), 2);
    EXPECT_TRUE(status["activeProfile"].isDouble());
    EXPECT_EQ(status["brightness"].toInt(-1), 3);
    EXPECT_EQ(status["colour"].toInt(-1), 2);
    EXPECT_EQ(status["gameMode"].type(), QJsonValue::Bool);
    EXPECT_EQ(status["device"]["name"].toString(), "Q905");
    const QJsonArray keys = status["keys"].toArray();
    // An assertion, because the entries are indexed below. The array counts from 0 and the keys
    // from 1, so key 2 is keys[1].
    ASSERT_EQ(keys.size(), 6);
    EXPECT_EQ(keys[1]["key"].toInt(), 2);
    EXPECT_EQ(keys[1]["caption"].toString(), "Volume +");
    EXPECT_GE(keys[1]["code"].toInt(-1), 0);
  }
  const QJsonArray devices = Json(Ctl({"devices", "--json"}))["devices"].toArray();
  ASSERT_EQ(devices.size(), 1);
  EXPECT_TRUE(devices[0]["compatible"].toBool());
  const CtlRun macros = Ctl({"macro", "list", "--json"});
  ASSERT_EQ(macros.status, 0) << macros.err.toStdString();
  EXPECT_TRUE(Json(macros)["macros"].isArray());
  // --json elsewhere is a usage error, as any unknown word.
  EXPECT_EQ(Ctl({"profile", "activate", "1", "--json"}).status, 2);
}

TEST_F(Q905ctl, VersionIsOneLine) {
  const CtlRun run = Ctl({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^q905ctl \\d+\\.\\d+\\.\\d+\\.\\d+\n$")).match(run.out).hasMatch())
      << run.out.toStdString();
}

}  // namespace
}  // namespace q905::cli
