// No two source files of a folder use each other, directly or in a ring.
#include "repo/UnitCycles.h"

#include <gtest/gtest.h>

namespace q905::test {
namespace {

TEST(UnitCycles, PairsAndRingsAreFoundAndChainsAreNot) {
  const UnitGraph graph = {
      {"a/A", {"a/B"}}, {"a/B", {"a/A"}},                    // a pair
      {"b/X", {"b/Y"}}, {"b/Y", {"b/Z"}}, {"b/Z", {"b/X"}},  // a ring
      {"c/P", {"c/Q"}}, {"c/Q", {"c/R"}}, {"c/R", {}},       // a chain
  };
  EXPECT_EQ(FindUnitCycles(graph), (QList<QStringList>{{"a/A", "a/B"}, {"b/X", "b/Y", "b/Z"}}));
}

TEST(UnitCycles, NoFolderOfTheSourcesHasOne) {
  const UnitGraph graph = SourceUnitGraph(QStringLiteral(Q905_SOURCE_DIR "/src/"));
  ASSERT_GT(graph.size(), 50) << "the sources were not found";
  for (const QStringList& cycle : FindUnitCycles(graph))
    ADD_FAILURE() << "these use each other: " << cycle.join(", ").toStdString();
}

}  // namespace
}  // namespace q905::test
