#pragma once

namespace veldran::report {

// Makes SIGINT, SIGTERM and SIGHUP remove the temporary file of an output being written
// before they end the program as they would have; the target is never touched.
void removeTemporaryOnSignals();
// The temporary file now being written (copied), or nullptr when there is none.
void noteTemporary(const char* path);

}  // namespace veldran::report
