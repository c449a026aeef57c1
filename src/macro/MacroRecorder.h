#pragma once
// Turns the keyboard hook's keystrokes into event rows: drops auto-repeat,
// releases the keys that send no release, measures the gaps between keys as
// delays (recorded, fixed or none, as the record's flags say) and inserts at
// the insert cursor. It also answers the key capture of the key-combination
// and keyboard-fire dialogs.

#include "macro/EventRows.h"
#include "macro/MacroRecord.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace q905 {

inline constexpr uint8_t RecordDelays = 0x01;
inline constexpr uint8_t RecordFixedDelay = 0x02;
inline constexpr uint8_t RecordAfter = 0x04;

inline constexpr int LongestGapMs = 5000;
inline constexpr int SelfReleaseDelayMs = 10;

// One keystroke as the keyboard hook hands it over.
struct RecordedKey {
  int virtualKey = 0;
  int scanCode = 0;
  int flags = 0;  // 0x01 extended, 0x80 release
  int variant = 0;
  uint32_t time = 0;
};

// The window's side of a keystroke.
struct HookSituation {
  bool windowActive = false;
  bool keyCapture = false;  // the key edit is shown and has the focus
};

struct HookOutcome {
  bool swallow = false;
  bool captured = false;  // a key press for the key edit
  QString captureName;
  uint16_t captureWord = 0;
  bool full = false;  // the list reached its limit; recording has to stop
  // A press was left out: the list had no room left for its release.
  bool pressDropped = false;
};

// The name and usage code of a keystroke; the program's key name tables by default.
struct KeyConversion {
  QString name;
  uint16_t usage = 0;
};
using KeyConverter = std::function<KeyConversion(const RecordedKey&)>;
KeyConversion ProgramKeyConversion(const RecordedKey& key);

class MacroRecorder {
 public:
  explicit MacroRecorder(MacroEventRows& rows, KeyConverter convert = ProgramKeyConversion);

  // settings: the recording flags and fixed delay in effect.
  HookOutcome OnHookKey(const RecordedKey& key, HookSituation situation, const MacroHeader& settings);

  bool Recording() const { return recording_; }
  void SetRecordingFlag(bool on);
  // -1 appends; otherwise the row the next recorded row goes to.
  int InsertCursor() const { return cursor_; }
  void SetInsertCursor(int row) { cursor_ = row; }
  // Auto-repeat memory and the gap clock start afresh whenever the hook is switched.
  void ResetHookMemory();

 private:
  // Adds a row at the cursor the way recorded rows go in; false when refused.
  bool AddAtCursor(uint16_t word, bool delay, int ms);
  // Whether rows more rows fit beside the releases of the keys still held.
  bool Fits(int rows, bool delays) const;

  MacroEventRows& rows_;
  KeyConverter convert_;
  bool recording_ = false;
  int cursor_ = -1;
  uint16_t lastKey_ = 0;
  int lastFlags_ = 0;
  bool firstEvent_ = true;
  uint32_t lastTime_ = 0;
  // Keys whose press is in the list and whose release is not yet; keys whose
  // press was left out, so their release is left out too.
  std::vector<uint16_t> held_;
  std::vector<uint16_t> dropped_;
};

}  // namespace q905
