/*
 * Turns program starts into profile switches. The source calls OnProgramEvent with a process id,
 * the facts reader describes that process, and the candidates made from the facts are compared
 * with the bound programs of the devices in the table. Matches go out through the post callback;
 * nothing here changes a device. SetActive starts and stops the source.
 */
#include "app/GameSwitcher.h"

#include "device/DeviceTable.h"
#include "sys/Trace.h"

#include <QDir>

#include <unistd.h>

namespace q905 {

std::vector<ProfileMatch> MatchBoundProfiles(const DeviceTable& devices, const QStringList& candidates) {
  std::vector<ProfileMatch> matches;
  for (int d = 0; d < devices.Count(); ++d) {
    DeviceModel* device = devices.Get(d);
    for (int profile = 0; profile < ProfileCount; ++profile) {
      for (const QString& candidate : candidates) {
        if (device->MatchProfileProgram(profile, candidate) >= 0) {
          matches.push_back({d, profile});
          break;
        }
      }
    }
  }
  return matches;
}

GameSwitcher::GameSwitcher(DeviceTable& devices, std::unique_ptr<ProgramStartSource> source, PostSwitch post,
                           FactsReader facts)
    : devices_(devices), source_(std::move(source)), post_(std::move(post)), facts_(std::move(facts)) {}

void GameSwitcher::SetActive(bool active) {
  // Asking for the state the source is already in does nothing, so a running source is not started
  // twice.
  if (!source_ || active == source_->Running()) return;
  if (!active) {
    source_->Stop();
    TraceEvent(lcGame(), QStringLiteral("game switching paused"));
    return;
  }
  const bool started = source_->Start([this](ProgramEvent event, pid_t pid) { OnProgramEvent(event, pid); });
  TraceEvent(lcGame(), started ? QStringLiteral("game switching watches the %1").arg(source_->Name())
                               : QStringLiteral("game switching cannot watch the %1").arg(source_->Name()));
}

void GameSwitcher::OnProgramEvent(ProgramEvent event, pid_t pid) {
  // A closing window never switches back.
  if (event != ProgramEvent::WindowCreated || pid <= 0 || pid == ::getpid()) return;
  const std::optional<ProcessFacts> facts = facts_(pid);
  // Without facts there is nothing to match, so the event is dropped.
  if (!facts) return;
  const QStringList candidates = ProgramCandidates(*facts, QDir::homePath());
  // One start can post several switches: if profiles 1 and 3 of a device are bound to the same
  // program, both are posted, 3 last.
  for (const ProfileMatch& match : MatchBoundProfiles(devices_, candidates)) {
    TraceEvent(lcGame(), QStringLiteral("game switching: %1 (pid %2) selects profile %3 of device %4")
                             .arg(candidates.join(QStringLiteral(" | ")))
                             .arg(pid)
                             .arg(match.profile + 1)
                             .arg(match.device));
    if (post_) post_(match.device, match.profile);
  }
}

}  // namespace q905
