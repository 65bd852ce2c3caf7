#pragma once

namespace tomiza::host {

// The whole life of the desktop host: the shared cells, the configuration (built on a thread with
// an 8 MiB stack), the application with its main window, the setup hook and the event loop. The
// process ends with the event loop's exit code, or through a fatal stop.
[[noreturn]] void run(int argc, char** argv);

}  // namespace tomiza::host
