#pragma once
// Switching the keyboard to a game's profile when the game starts: while
// switching is active, every program start the source reports is matched
// against the profiles' bound program paths, and each match is posted to
// the main window (select, apply without making active, tick report).

#include "platform/ProgramPaths.h"
#include "platform/ProgramStartSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace q905 {

class DeviceTable;

struct ProfileMatch {
  int device = 0;
  int profile = 0;
  bool operator==(const ProfileMatch&) const = default;
};

// Every (device, profile) whose bound path equals one of the candidates, in
// table and profile order; a profile appears once however many forms match.
std::vector<ProfileMatch> MatchBoundProfiles(const DeviceTable& devices, const QStringList& candidates);

class GameSwitcher {
 public:
  using PostSwitch = std::function<void(int device, int profile)>;
  using FactsReader = std::function<std::optional<ProcessFacts>(pid_t)>;

  GameSwitcher(
      DeviceTable& devices, std::unique_ptr<ProgramStartSource> source, PostSwitch post,
      FactsReader facts = [](pid_t pid) { return ReadProcessFacts(pid); });

  // Follows the shell's game-switching state.
  void SetActive(bool active);
  bool Active() const { return source_ && source_->Running(); }
  QString SourceName() const { return source_ ? source_->Name() : QString(); }

  void OnProgramEvent(ProgramEvent event, pid_t pid);

 private:
  DeviceTable& devices_;
  std::unique_ptr<ProgramStartSource> source_;
  PostSwitch post_;
  FactsReader facts_;
};

}  // namespace q905
