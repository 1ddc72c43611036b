#pragma once

// The other process of the pipes' tests and benchmarks: BridgePeer.exe, beside the program that starts it.
//
//     BridgePeer echo NAME                  sends every message of pipe NAME_in back through NAME_out
//     BridgePeer events NAME                sets NAME_pong for each NAME_ping, until NAME_stop
//     BridgePeer write NAME WRITERS COUNT   writes COUNT messages {writer, sequence} from each of WRITERS threads
//     BridgePeer client NAME                connects as the client end of bridge NAME and dies at its first request
//     BridgePeer wrapper NAME               runs a plug-in that passes two channels through, until the host goes

#include "base/windows/Win32.h"
#include "support/windows/SiblingProcess.h"

#include <cstdint>

namespace kestrin {

/// A message of the echo and write modes. A message of one byte ends the echo.
struct TPeerMessage {
    int32_t Writer = 0, Sequence = 0;
};

/// Starts the peer; it ends by itself once its work is done.
class TPeerProcess {
public:
    explicit TPeerProcess(TStringView arguments) : FProcess(StartBesideThisProgram(u"BridgePeer.exe", arguments)) {}
    ~TPeerProcess() { ExitCode(); }
    TPeerProcess(const TPeerProcess&) = delete;
    TPeerProcess& operator=(const TPeerProcess&) = delete;

    bool Started() const { return FProcess != nullptr; }
    HANDLE Handle() const { return FProcess; }

    /// Waits for the end; ~0 when it never started or did not end in time.
    DWORD ExitCode() {
        DWORD code = ~0u;
        if (FProcess && WaitForSingleObject(FProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(FProcess, &code);
        if (FProcess) CloseHandle(FProcess);
        FProcess = nullptr;
        return code;
    }

private:
    HANDLE FProcess = nullptr;
};

} // namespace kestrin
