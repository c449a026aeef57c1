#pragma once
// The exit statuses of q905ctl.

namespace q905::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

}  // namespace q905::cli
