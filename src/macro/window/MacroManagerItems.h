#pragma once
// The item lists the macro manager and its insert page share: the insert
// page names its delay box and radios as the manager does.

#include "macro/RecordSettings.h"
#include "skin/Skin.h"
#include "skin/SkinItems.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace q905 {

inline const QStringList MacroDelayRadios = {skin_items::macro_manager::ButtonDelayOn,
                                             skin_items::macro_manager::ButtonDelayOff,
                                             skin_items::macro_manager::ButtonDelayOnFixed};
inline const QStringList MacroRecordButtons = {skin_items::macro_manager::ButtonStartRecord,
                                               skin_items::macro_manager::ButtonRecordStart,
                                               skin_items::macro_manager::ButtonRecordStop};

// The "DELAY TIME" box and the delay radios as the recording flags say.
inline void ShowDelayChecks(Skin& s, uint8_t flags) {
  namespace manager = skin_items::macro_manager;
  const DelayChecks checks = DelayChecksOf(flags);
  s.SetItemChecked(manager::ButtonDelayOnOff, checks.box);
  s.SetItemChecked(manager::ButtonDelayOn, checks.recorded);
  s.SetItemChecked(manager::ButtonDelayOff, checks.without);
  s.SetItemChecked(manager::ButtonDelayOnFixed, checks.fixed);
}

// The delay choice of the box or a radio; nullopt for any other item.
inline std::optional<DelayChoice> DelayChoiceOf(const QString& name) {
  namespace manager = skin_items::macro_manager;
  if (name == manager::ButtonDelayOnOff) return DelayChoice::Box;
  if (name == manager::ButtonDelayOn) return DelayChoice::Recorded;
  if (name == manager::ButtonDelayOff) return DelayChoice::Without;
  if (name == manager::ButtonDelayOnFixed) return DelayChoice::Fixed;
  return std::nullopt;
}

}  // namespace q905
