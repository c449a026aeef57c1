/*
 * Checks how command-line words and options turn into StartOptions. Each table row pairs an
 * argument list with the expected options, built by With as a change to the defaults, and Fields
 * turns both sides into tuples for comparison. A second test covers the overload that takes an
 * argument vector, whose first element is not an option.
 */
#include "app/StartOptions.h"

#include <gtest/gtest.h>

#include <tuple>

namespace q905 {
namespace {

// The tuple supplies the equality test. A field missing here is never compared, so a new member of
// StartOptions has to be added.
auto Fields(const StartOptions& o) {
  return std::tuple(o.destroy, o.deleteConfiguration, o.showAtFirstDevice, o.demo, o.beta, o.emulate, o.stateFile,
                    o.debug, o.version, o.help, o.error);
}

// Takes a plain function pointer, so the lambdas in the table cannot capture anything.
StartOptions With(void (*change)(StartOptions&)) {
  StartOptions options;
  change(options);
  return options;
}

struct Row {
  QStringList arguments;
  StartOptions expected;
};

TEST(ParseStartOptions, WordsAndOptions) {
  const Row rows[] = {
      {{}, {}},
      {{"Destroy"}, With([](StartOptions& o) { o.destroy = true; })},
      {{"Destroy", "DestroyDelete"}, With([](StartOptions& o) { o.destroy = o.deleteConfiguration = true; })},
      {{"DestroyDelete", "Destroy"}, With([](StartOptions& o) { o.destroy = o.deleteConfiguration = true; })},
      // Without Destroy nothing is deleted and the program starts.
      {{"DestroyDelete"}, {}},
      {{"Hide"}, With([](StartOptions& o) { o.showAtFirstDevice = false; })},
      {{"Demo", "Beta"}, With([](StartOptions& o) { o.demo = o.beta = true; })},
      {{"Beta", "Hide", "Beta"}, With([](StartOptions& o) {
         o.beta = true;
         o.showAtFirstDevice = false;
       })},
      // Exact, case-sensitive, whole words; anything else is ignored.
      {{"destroy", "HIDE", "Demo ", " Beta", "Destroyer", "Hide=1", "-Hide", "DestroyDelete"}, {}},
      {{"-platform", "offscreen", "--unknown", "Demo"}, With([](StartOptions& o) { o.demo = true; })},
      {{"--emulate"}, With([](StartOptions& o) { o.emulate = true; })},
      {{"--emulate=build/emulator.state", "Hide"}, With([](StartOptions& o) {
         o.emulate = true;
         o.stateFile = "build/emulator.state";
         o.showAtFirstDevice = false;
       })},
      {{"--emulate=a", "--emulate"}, With([](StartOptions& o) { o.emulate = true; })},
      {{"--emulate="}, With([](StartOptions& o) {
         o.emulate = true;
         o.error = "--emulate= needs a state file name";
       })},
      {{"--Emulate", "-emulate", "--emulatex"}, {}},
      {{"--debug", "--version", "--help"}, With([](StartOptions& o) { o.debug = o.version = o.help = true; })},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Fields(ParseStartOptions(row.arguments)), Fields(row.expected)) << row.arguments.join(' ').toStdString();
}

TEST(ParseStartOptions, ArgumentVectorSkipsTheProgramName) {
  // The program name is deliberately a valid word: if it were parsed, destroy would be set. The
  // bytes c3 a9 are one character in UTF-8, so the state file name must be decoded as such.
  const char* const argv[] = {"Destroy", "Hide", "--emulate=s\xc3\xa9.state"};
  const StartOptions options = ParseStartOptions(3, argv);
  EXPECT_FALSE(options.destroy);
  EXPECT_FALSE(options.showAtFirstDevice);
  EXPECT_EQ(options.stateFile, QString::fromUtf8("s\xc3\xa9.state"));
}

}  // namespace
}  // namespace q905
