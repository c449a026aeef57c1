#pragma once
// The outcome of a keyboard service operation: done, or why not, in a kind
// a front end maps to its own form (an exit status, a named bus error).

#include <QString>

namespace q905 {

enum class ServiceError {
  None,
  InvalidArgument,  // the request itself is wrong; nothing was tried
  NotConnected,     // the keyboard is not there or cannot be used
  Busy,             // another operation runs; nothing was changed
  Failed,           // tried, and it did not arrive
};

struct ServiceResult {
  ServiceError error = ServiceError::None;
  QString message;  // a fixed English line a user can act on

  bool Ok() const { return error == ServiceError::None; }
  static ServiceResult Done() { return {}; }
  static ServiceResult Fail(ServiceError error, const QString& message) { return {error, message}; }
};

}  // namespace q905
