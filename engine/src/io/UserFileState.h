#pragma once

// What loading found in a file the user can change, and so whether saving may replace it.
enum class UserFileState {
    // Read whole; the caller checks its content.
    Loaded,
    // Absent: the defaults apply and are saved under its name.
    Missing,
    // There but not readable (permissions, an I/O error, not a regular file): the defaults apply and
    // the file is never written over.
    Unreadable,
    // Failed its check and moved aside; the defaults apply and are saved under its name.
    SetAside,
};

// False only for a file that is there but could not be read.
constexpr bool maySaveOver(UserFileState state) {
    return state != UserFileState::Unreadable;
}
