#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way closing the window does: the frame in
// progress finishes, the preferences are saved and the autoplay card is printed; the exit
// status is then 128 + the signal.
#include <string>

/// Installs the handlers; they only note the signal. A second signal of the same kind ends the
/// process at once (the handler is reset by the first).
void InstallQuitSignals();
/// The signal that asked to quit; 0 for none.
int QuitSignal();
/// Forgets a noted signal (tests).
void ResetQuitSignal();

/// Removes the temporaries an interrupted atomic write of `filePath` left in its folder (the
/// names FileIO gives them: ".<name>.tmp-" and six characters); returns how many went.
int RemoveStaleTemporaries(const std::string& filePath);
